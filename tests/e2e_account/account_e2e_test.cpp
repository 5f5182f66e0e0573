// The account screens end to end: the ludo binary driven through its automation console
// (headless, virtual time) against the local backend on its fixed ports, tapping what a person
// taps. A new player edits the profile, verifies an e-mail with the code, uploads a picture
// (then seen on the dashboard) and the three KYC documents (then under review), switches the
// sound off (still off after a restart) and logs out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/picture.h"
#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ConsoleApp;

namespace {

const char* kDemoPassword = "E2e-account-pass1";

// A w x h picture file of one colour.
std::string WritePng(const fs::path& path, int w, int h, std::uint8_t r) {
    eng::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = r;
    std::ofstream(path, std::ios::binary) << eng::EncodePng(p);
    return path.string();
}

class AccountE2E : public testing_support::BackendE2E {
  protected:
    // The uploaded documents stay under review for longer than a test may run (ctest stops one
    // after 300 s), so the pending state below cannot end on a slow machine.
    AccountE2E() : BackendE2E(kDemoPassword, "account", {"--kyc-review-seconds", "3600"}, false) {}
    void SetUp() override {
        BackendE2E::SetUp();
        fs::create_directories(dir / "gallery");
    }
    std::unique_ptr<ConsoleApp> Phone() {
        auto phone = std::make_unique<ConsoleApp>(dir / "phone");
        EXPECT_TRUE(phone->Started());
        return phone;
    }
    // The dashboard of a signed-in start, with its button bar in.
    void ToDashboard(ConsoleApp& phone) {
        ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard"}))) << phone.Screens();
        phone.Ok("wait 1");
    }
    void TypeCode(ConsoleApp& phone, const std::string& screen, const std::string& code) {
        for (int i = 0; i < 6; ++i)
            phone.Ok("type " + screen + "/**/otpInputsArr[" + std::to_string(i) + "] " +
                     code.substr(i, 1));
    }
};

TEST_F(AccountE2E, ProfileEmailPictureKycSoundAndLogout) {
    const std::string mobile = "98" + std::to_string(10000000 + getpid() % 89999999).substr(0, 8);
    const std::string L = "Login_SignUp_Otp", P = "Profile";
    {  // Sign up; the next start goes straight to the dashboard.
        auto phone = Phone();
        phone->Ok("wait 2.1");
        phone->Ok("type " + L + "/**/mobileNoInput " + mobile);
        phone->Ok("type " + L + "/**/passwordInput first-pass1");
        phone->Ok("tap " + L + "/**/onclick_signUp");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible(L + "/otpParent"); }));
        TypeCode(*phone, L, "123456");
        phone->Ok("tap " + L + "/**/confirmOTPBtn");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"ReferralConfirm"}))) << phone->Screens();
        phone->Ok("quit");
    }
    const std::string picture = WritePng(dir / "gallery" / "me at home.png", 90, 70, 40);
    {
        auto phone = Phone();
        ToDashboard(*phone);
        phone->Ok("tap Dashboard/**/profile");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Text(P + "/**/mobileInput") == mobile; }));
        EXPECT_EQ(phone->Text(P + "/**/kycPendingText"), "Your KYC is pending");
        EXPECT_TRUE(phone->WaitFor([&] { return phone->Text(P + "/**/totalMatchesText") == "0"; }));
        EXPECT_EQ(phone->Text(P + "/**/moneyEarnedText"),
                  "\xE2\x82\xB9"
                  "0");

        // The names.
        phone->Ok("clear " + P + "/**/usernameInput");
        phone->Ok("type " + P + "/**/usernameInput e2e_" + mobile.substr(6));
        phone->Ok("clear " + P + "/**/nameInput");
        phone->Ok("type " + P + "/**/nameInput \"Asha Rao\"");
        phone->Ok("tap " + P + "/**/update");
        ASSERT_TRUE(phone->WaitFor(
            [&] { return phone->Text(P + "/**/errorText") == "Profile updated successfully"; }));

        // A new e-mail address, verified with the code, then saved; the screen reloads.
        const std::string email = "asha" + mobile.substr(6) + "@example.com";
        phone->Ok("clear " + P + "/**/emailInput");
        phone->Ok("type " + P + "/**/emailInput " + email);
        EXPECT_EQ(phone->Text(P + "/**/verify_email/Text"), "Send OTP");
        phone->Ok("tap " + P + "/**/verify_email");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible(P + "/**/otpPopUp"); }));
        TypeCode(*phone, P, "123456");
        phone->Ok("tap " + P + "/**/verify_email_otp_btn");
        ASSERT_TRUE(phone->WaitFor([&] {
            return phone->Text(P + "/**/maskForWaitingText") == "Email verified successfully";
        }));
        phone->Ok("wait 3.1");
        ASSERT_TRUE(phone->WaitFor([&] {
            return phone->Text(P + "/**/emailInput") == email &&
                   phone->Text(P + "/**/verify_email/Text") == "Verified";
        }));
        EXPECT_EQ(phone->Text(P + "/**/nameInput"), "Asha Rao");

        // A picture from the gallery; the console answers the picker only while it is open.
        EXPECT_EQ(phone->Ask("pick " + picture), "err no picker open");
        phone->Ok("tap " + P + "/**/profileImageButton");
        EXPECT_TRUE(phone->Visible(P + "/maskForWaitingMyProfile"));
        phone->Ok("pick " + picture);
        ASSERT_TRUE(phone->WaitFor([&] {
            return phone->Visible(P + "/myProfileParent") &&
                   phone->Get(P + "/**/profileImage")["picture"] == json::array({90, 70});
        }));

        // The three documents.
        ASSERT_NO_FATAL_FAILURE(
            UploadKyc(*phone, {WritePng(dir / "gallery" / "pan.jpeg", 60, 40, 200),
                               WritePng(dir / "gallery" / "front.png", 60, 40, 120),
                               WritePng(dir / "gallery" / "back.png", 60, 40, 80)}));
        phone->Ok("tap KYC/**/close");

        // The dashboard shows the new picture; the profile the server's KYC state: pending.
        phone->Ok("tap " + P + "/**/close");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"Dashboard"})));
        ASSERT_TRUE(phone->WaitFor([&] {
            return phone->Get("Dashboard/**/profilePic")["picture"] == json::array({90, 70});
        }));
        phone->Ok("wait 1");
        phone->Ok("tap Dashboard/**/profile");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Text(P + "/**/mobileInput") == mobile; }));
        // The local backend reviews the documents for a while first.
        EXPECT_EQ(phone->Text(P + "/**/kycPendingText"), "Your KYC is pending");
        phone->Ok("tap " + P + "/**/close");

        // Sound off.
        phone->Ok("wait 1");
        phone->TapWhenIn("Dashboard/**/settings");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible("Settings/**/soundToggle"); }));
        phone->Ok("toggle Settings/**/soundToggle off");
        phone->Ok("quit");
    }
    {  // Still off after a restart; then log out.
        auto phone = Phone();
        ToDashboard(*phone);
        // The stored picture is downloaded again, in real time.
        EXPECT_TRUE(phone->WaitFor([&] {
            return phone->Get("Dashboard/**/profilePic")["picture"] == json::array({90, 70});
        })) << phone->Get("Dashboard/**/profilePic");
        phone->TapWhenIn("Dashboard/**/settings");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible("Settings/**/soundToggle"); }));
        EXPECT_EQ(phone->Get("Settings/**/soundToggle")["isOn"], false);
        EXPECT_EQ(phone->Get("Settings/**/vibrationToggle")["isOn"], true);
        phone->Ok("tap Settings/**/logout");
        ASSERT_TRUE(phone->WaitFor([&] {
            json s = phone->Screens();
            return s.is_array() && !s.empty() && s.back() == L;
        })) << phone->Screens();
        phone->Ok("quit");
    }
    {  // Signed out for good.
        auto phone = Phone();
        phone->Ok("wait 2.1");
        EXPECT_EQ(phone->Screens(), json::array({L}));
        phone->Ok("quit");
    }
}

}  // namespace
