// Sign-up, password recovery and login end to end: the ludo binary driven
// through its automation console (headless, virtual time) against the local
// backend on its fixed ports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* kDemoPassword = "E2e-demo-pass1";

// The app on a data directory, with the helpers the flows need.
class App : public testing_support::ConsoleApp {
  public:
    using ConsoleApp::ConsoleApp;
    void TypeOtp(const std::string& digits) {
        for (int i = 0; i < 6; ++i)
            Ok("type Login_SignUp_Otp/**/otpInputsArr[" + std::to_string(i) + "] " +
               digits.substr(i, 1));
    }
};

class LoginE2E : public testing_support::BackendE2E {
  protected:
    LoginE2E() : BackendE2E(kDemoPassword, "login", {}, false) {}
};

TEST_F(LoginE2E, SignUpRecoverThePasswordLogInAndStaySignedIn) {
    const std::string S = "Login_SignUp_Otp";
    // A number nobody has: the backend's data is fresh, but keep it away from the demo user's.
    const std::string mobile = "7" + std::to_string(100000000 + getpid() % 800000000);

    {  // Sign-up, with a step back from the OTP panel on the way.
        App phone(dir / "phone-a");
        ASSERT_TRUE(phone.Started());
        phone.Ok("wait 2.1");
        ASSERT_EQ(phone.Screens(), json::array({S}));
        phone.Ok("type " + S + "/**/mobileNoInput " + mobile);
        phone.Ok("type " + S + "/**/passwordInput first-pass1");
        phone.Ok("tap " + S + "/**/onclick_signUp");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible(S + "/otpParent"); }));
        EXPECT_EQ(phone.Get(S + "/**/titleOTPText")["text"], "Welcome!!");

        phone.Ok("key back");
        phone.Ok("wait 0.1");
        EXPECT_TRUE(phone.Visible(S + "/signUpParent"));
        EXPECT_EQ(phone.Get(S + "/**/mobileNoInput")["text"], "");
        phone.Ok("tap QuitConfirm/**/no");
        phone.Ok("wait 0.1");

        phone.Ok("type " + S + "/**/mobileNoInput " + mobile);
        phone.Ok("type " + S + "/**/passwordInput first-pass1");
        phone.Ok("tap " + S + "/**/onclick_signUp");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible(S + "/otpParent"); }));
        phone.TypeOtp("123456");
        phone.Ok("tap " + S + "/**/confirmOTPBtn");
        ASSERT_TRUE(phone.WaitForScreens(json::array({"ReferralConfirm"}))) << phone.Screens();
        phone.Ok("quit");
    }

    {  // Another phone: forgot password, then log in with the new one.
        App phone(dir / "phone-b");
        ASSERT_TRUE(phone.Started());
        phone.Ok("wait 2.1");
        phone.Ok("tap " + S + "/signUpParent/**/show_login_with_mobile");
        phone.Ok("tap " + S + "/**/forget_password");
        phone.Ok("type " + S + "/**/mobileNoForgotPWInput " + mobile);
        phone.Ok("tap " + S + "/**/onclick_send_otp");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible(S + "/otpParent"); }));
        EXPECT_EQ(phone.Get(S + "/**/titleOTPText")["text"], "Forget Password");
        phone.TypeOtp("123456");
        phone.Ok("tap " + S + "/**/confirmOTPBtn");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible(S + "/mobileNoFPWFinalParent"); }));
        EXPECT_EQ(phone.Get(S + "/**/mobileNoForgotPWFinalInput")["text"], mobile);
        phone.Ok("type " + S + "/**/newPWForgotPWFinalInput second-pass2");
        phone.Ok("tap " + S + "/**/forget_password_final");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible(S + "/loginParent"); }));
        EXPECT_EQ(phone.Get(S + "/**/errorLoginText")["text"],
                  "Password changed successfully, Please Login");
        EXPECT_EQ(phone.Get(S + "/**/mobileNoLoginInput")["text"], mobile);

        // The old password is refused with the server's own text.
        phone.Ok("type " + S + "/**/passwordLoginInput first-pass1");
        phone.Ok("wait 2.6");
        phone.Ok("tap " + S + "/**/onclick_login");
        ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible(S + "/**/errorLoginText"); }));
        EXPECT_EQ(phone.Get(S + "/**/errorLoginText")["text"], "Invalid mobile number or password");
        EXPECT_EQ(phone.Screens(), json::array({S}));

        phone.Ok("tap " + S + "/loginParent/**/show_sign_up");  // and back, to a fresh login panel
        phone.Ok("tap " + S + "/signUpParent/**/show_login_with_mobile");
        phone.Ok("type " + S + "/**/mobileNoLoginInput " + mobile);
        phone.Ok("type " + S + "/**/passwordLoginInput second-pass2");
        phone.Ok("tap " + S + "/**/onclick_login");
        ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard"}))) << phone.Screens();
        phone.Ok("quit");
    }

    {  // The demo user logs in; the next start goes straight to the dashboard.
        App phone(dir / "phone-c");
        ASSERT_TRUE(phone.Started());
        phone.Ok("wait 2.1");
        phone.Ok("tap " + S + "/signUpParent/**/show_login_with_mobile");
        phone.Ok("type " + S + "/**/mobileNoLoginInput 9999999999");
        phone.Ok("type " + S + "/**/passwordLoginInput " + std::string(kDemoPassword));
        phone.Ok("tap " + S + "/**/onclick_login");
        ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard"}))) << phone.Screens();
        phone.Ok("quit");
    }
    {
        App phone(dir / "phone-c");
        ASSERT_TRUE(phone.Started());
        phone.Ok("wait 0.1");
        EXPECT_EQ(phone.Screens(), json::array({"Dashboard"}));
        phone.Ok("quit");
    }
}

}  // namespace
