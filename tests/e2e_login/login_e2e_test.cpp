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

class LoginE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir);
        backend = std::make_unique<testing_support::LocalBackend>(dir / "backend", kDemoPassword);
        ASSERT_TRUE(backend->Ok()) << backend->Why();
    }
    void TearDown() override {
        backend.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir = testing_support::FreshTempDir("ludo_e2e_login_");
    std::unique_ptr<testing_support::LocalBackend> backend;
};

TEST_F(LoginE2E, SignUpRecoverThePasswordLogInAndStaySignedIn) {
    const std::string S = "Login_SignUp_Otp";
    // A number nobody has: the backend's data is fresh, but keep it away from the demo user's.
    const std::string mobile = "7" + std::to_string(100000000 + getpid() % 800000000);

    {  // Sign-up, with a step back from the OTP panel on the way.
        App app(dir / "phone-a");
        ASSERT_TRUE(app.Started());
        app.Ok("wait 2.1");
        ASSERT_EQ(app.Screens(), json::array({S}));
        app.Ok("type " + S + "/**/mobileNoInput " + mobile);
        app.Ok("type " + S + "/**/passwordInput first-pass1");
        app.Ok("tap " + S + "/**/onclick_signUp");
        ASSERT_TRUE(app.WaitFor([&] { return app.Visible(S + "/otpParent"); }));
        EXPECT_EQ(app.Get(S + "/**/titleOTPText")["text"], "Welcome!!");

        app.Ok("key back");
        app.Ok("wait 0.1");
        EXPECT_TRUE(app.Visible(S + "/signUpParent"));
        EXPECT_EQ(app.Get(S + "/**/mobileNoInput")["text"], "");
        app.Ok("tap QuitConfirm/**/no");
        app.Ok("wait 0.1");

        app.Ok("type " + S + "/**/mobileNoInput " + mobile);
        app.Ok("type " + S + "/**/passwordInput first-pass1");
        app.Ok("tap " + S + "/**/onclick_signUp");
        ASSERT_TRUE(app.WaitFor([&] { return app.Visible(S + "/otpParent"); }));
        app.TypeOtp("123456");
        app.Ok("tap " + S + "/**/confirmOTPBtn");
        ASSERT_TRUE(app.WaitForScreens(json::array({"ReferralConfirm"}))) << app.Screens();
        app.Ok("quit");
    }

    {  // Another phone: forgot password, then log in with the new one.
        App app(dir / "phone-b");
        ASSERT_TRUE(app.Started());
        app.Ok("wait 2.1");
        app.Ok("tap " + S + "/signUpParent/**/show_login_with_mobile");
        app.Ok("tap " + S + "/**/forget_password");
        app.Ok("type " + S + "/**/mobileNoForgotPWInput " + mobile);
        app.Ok("tap " + S + "/**/onclick_send_otp");
        ASSERT_TRUE(app.WaitFor([&] { return app.Visible(S + "/otpParent"); }));
        EXPECT_EQ(app.Get(S + "/**/titleOTPText")["text"], "Forget Password");
        app.TypeOtp("123456");
        app.Ok("tap " + S + "/**/confirmOTPBtn");
        ASSERT_TRUE(app.WaitFor([&] { return app.Visible(S + "/mobileNoFPWFinalParent"); }));
        EXPECT_EQ(app.Get(S + "/**/mobileNoForgotPWFinalInput")["text"], mobile);
        app.Ok("type " + S + "/**/newPWForgotPWFinalInput second-pass2");
        app.Ok("tap " + S + "/**/forget_password_final");
        ASSERT_TRUE(app.WaitFor([&] { return app.Visible(S + "/loginParent"); }));
        EXPECT_EQ(app.Get(S + "/**/errorLoginText")["text"],
                  "Password changed successfully, Please Login");
        EXPECT_EQ(app.Get(S + "/**/mobileNoLoginInput")["text"], mobile);

        // The old password is refused with the server's own text.
        app.Ok("type " + S + "/**/passwordLoginInput first-pass1");
        app.Ok("wait 2.6");
        app.Ok("tap " + S + "/**/onclick_login");
        ASSERT_TRUE(app.WaitFor([&] { return app.Visible(S + "/**/errorLoginText"); }));
        EXPECT_EQ(app.Get(S + "/**/errorLoginText")["text"], "Invalid mobile number or password");
        EXPECT_EQ(app.Screens(), json::array({S}));

        app.Ok("tap " + S + "/loginParent/**/show_sign_up");  // and back, to a fresh login panel
        app.Ok("tap " + S + "/signUpParent/**/show_login_with_mobile");
        app.Ok("type " + S + "/**/mobileNoLoginInput " + mobile);
        app.Ok("type " + S + "/**/passwordLoginInput second-pass2");
        app.Ok("tap " + S + "/**/onclick_login");
        ASSERT_TRUE(app.WaitForScreens(json::array({"Dashboard"}))) << app.Screens();
        app.Ok("quit");
    }

    {  // The demo user logs in; the next start goes straight to the dashboard.
        App app(dir / "phone-c");
        ASSERT_TRUE(app.Started());
        app.Ok("wait 2.1");
        app.Ok("tap " + S + "/signUpParent/**/show_login_with_mobile");
        app.Ok("type " + S + "/**/mobileNoLoginInput 9999999999");
        app.Ok("type " + S + "/**/passwordLoginInput " + std::string(kDemoPassword));
        app.Ok("tap " + S + "/**/onclick_login");
        ASSERT_TRUE(app.WaitForScreens(json::array({"Dashboard"}))) << app.Screens();
        app.Ok("quit");
    }
    {
        App app(dir / "phone-c");
        ASSERT_TRUE(app.Started());
        app.Ok("wait 0.1");
        EXPECT_EQ(app.Screens(), json::array({"Dashboard"}));
        app.Ok("quit");
    }
}

}  // namespace
