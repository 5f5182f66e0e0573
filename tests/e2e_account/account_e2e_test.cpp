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
#include <tuple>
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

class AccountE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir / "gallery");
        // The uploaded documents stay under review for longer than a test may run (ctest stops
        // one after 300 s), so the pending state below cannot end on a slow machine.
        backend = std::make_unique<testing_support::LocalBackend>(
            dir / "backend", kDemoPassword,
            std::vector<std::string>{"--kyc-review-seconds", "3600"});
        ASSERT_TRUE(backend->Ok()) << backend->Why();
    }
    void TearDown() override {
        backend.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<ConsoleApp> Phone() {
        auto app = std::make_unique<ConsoleApp>(dir / "phone");
        EXPECT_TRUE(app->Started());
        return app;
    }
    // The dashboard of a signed-in start, with its button bar in.
    void ToDashboard(ConsoleApp& app) {
        ASSERT_TRUE(app.WaitForScreens(json::array({"Dashboard"}))) << app.Screens();
        app.Ok("wait 1");
    }
    void TypeCode(ConsoleApp& app, const std::string& screen, const std::string& code) {
        for (int i = 0; i < 6; ++i)
            app.Ok("type " + screen + "/**/otpInputsArr[" + std::to_string(i) + "] " +
                   code.substr(i, 1));
    }

    fs::path dir = testing_support::FreshTempDir("ludo_e2e_account_");
    std::unique_ptr<testing_support::LocalBackend> backend;
};

TEST_F(AccountE2E, ProfileEmailPictureKycSoundAndLogout) {
    const std::string mobile = "98" + std::to_string(10000000 + getpid() % 89999999).substr(0, 8);
    const std::string L = "Login_SignUp_Otp", P = "Profile";
    {  // Sign up; the next start goes straight to the dashboard.
        auto app = Phone();
        app->Ok("wait 2.1");
        app->Ok("type " + L + "/**/mobileNoInput " + mobile);
        app->Ok("type " + L + "/**/passwordInput first-pass1");
        app->Ok("tap " + L + "/**/onclick_signUp");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible(L + "/otpParent"); }));
        TypeCode(*app, L, "123456");
        app->Ok("tap " + L + "/**/confirmOTPBtn");
        ASSERT_TRUE(app->WaitForScreens(json::array({"ReferralConfirm"}))) << app->Screens();
        app->Ok("quit");
    }
    const std::string picture = WritePng(dir / "gallery" / "me at home.png", 90, 70, 40);
    {
        auto app = Phone();
        ToDashboard(*app);
        app->Ok("tap Dashboard/**/profile");
        ASSERT_TRUE(app->WaitFor([&] { return app->Text(P + "/**/mobileInput") == mobile; }));
        EXPECT_EQ(app->Text(P + "/**/kycPendingText"), "Your KYC is pending");
        EXPECT_TRUE(app->WaitFor([&] { return app->Text(P + "/**/totalMatchesText") == "0"; }));
        EXPECT_EQ(app->Text(P + "/**/moneyEarnedText"),
                  "\xE2\x82\xB9"
                  "0");

        // The names.
        app->Ok("clear " + P + "/**/usernameInput");
        app->Ok("type " + P + "/**/usernameInput e2e_" + mobile.substr(6));
        app->Ok("clear " + P + "/**/nameInput");
        app->Ok("type " + P + "/**/nameInput \"Asha Rao\"");
        app->Ok("tap " + P + "/**/update");
        ASSERT_TRUE(app->WaitFor(
            [&] { return app->Text(P + "/**/errorText") == "Profile updated successfully"; }));

        // A new e-mail address, verified with the code, then saved; the screen reloads.
        const std::string email = "asha" + mobile.substr(6) + "@example.com";
        app->Ok("clear " + P + "/**/emailInput");
        app->Ok("type " + P + "/**/emailInput " + email);
        EXPECT_EQ(app->Text(P + "/**/verify_email/Text"), "Send OTP");
        app->Ok("tap " + P + "/**/verify_email");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible(P + "/**/otpPopUp"); }));
        TypeCode(*app, P, "123456");
        app->Ok("tap " + P + "/**/verify_email_otp_btn");
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Text(P + "/**/maskForWaitingText") == "Email verified successfully";
        }));
        app->Ok("wait 3.1");
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Text(P + "/**/emailInput") == email &&
                   app->Text(P + "/**/verify_email/Text") == "Verified";
        }));
        EXPECT_EQ(app->Text(P + "/**/nameInput"), "Asha Rao");

        // A picture from the gallery; the console answers the picker only while it is open.
        EXPECT_EQ(app->Ask("pick " + picture), "err no picker open");
        app->Ok("tap " + P + "/**/profileImageButton");
        EXPECT_TRUE(app->Visible(P + "/maskForWaitingMyProfile"));
        app->Ok("pick " + picture);
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Visible(P + "/myProfileParent") &&
                   app->Get(P + "/**/profileImage")["picture"] == json::array({90, 70});
        }));

        // The three documents.
        app->Ok("tap " + P + "/**/kyc");
        ASSERT_TRUE(
            app->WaitFor([&] { return app->Text("KYC/**/errorText") == "Get kyc no data"; }));
        const std::tuple<const char*, const char*, std::string> docs[] = {
            {"uploadpan", "panImage", WritePng(dir / "gallery" / "pan.jpeg", 60, 40, 200)},
            {"uploadaadharfront", "aadharImageF",
             WritePng(dir / "gallery" / "front.png", 60, 40, 120)},
            {"uploadaadharback", "aadharImageB",
             WritePng(dir / "gallery" / "back.png", 60, 40, 80)}};
        for (const auto& [button, preview, path] : docs) {
            app->Ok(std::string("tap KYC/**/") + button);
            app->Ok("pick " + path);
            // The photo is decoded beside the frame loop: on a busy machine it takes a while.
            const std::string shown = std::string("KYC/**/") + preview;
            ASSERT_TRUE(app->WaitFor([&] { return app->Get(shown)["picture"].is_array(); }))
                << preview;
        }
        app->Ok("type KYC/**/panInputField abcde1234f");
        app->Ok("type KYC/**/aadharInputField 234567890123");
        app->Ok("tap KYC/**/submit");
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Text("KYC/**/errorText") == "KYC documents uploaded successfully";
        })) << app->Text("KYC/**/errorText");
        app->Ok("tap KYC/**/close");

        // The dashboard shows the new picture; the profile the server's KYC state: pending.
        app->Ok("tap " + P + "/**/close");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Get("Dashboard/**/profilePic")["picture"] == json::array({90, 70});
        }));
        app->Ok("wait 1");
        app->Ok("tap Dashboard/**/profile");
        ASSERT_TRUE(app->WaitFor([&] { return app->Text(P + "/**/mobileInput") == mobile; }));
        // The local backend reviews the documents for a while first.
        EXPECT_EQ(app->Text(P + "/**/kycPendingText"), "Your KYC is pending");
        app->Ok("tap " + P + "/**/close");

        // Sound off.
        app->Ok("wait 1");
        app->TapWhenIn("Dashboard/**/settings");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Settings/**/soundToggle"); }));
        app->Ok("toggle Settings/**/soundToggle off");
        app->Ok("quit");
    }
    {  // Still off after a restart; then log out.
        auto app = Phone();
        ToDashboard(*app);
        // The stored picture is downloaded again, in real time.
        EXPECT_TRUE(app->WaitFor([&] {
            return app->Get("Dashboard/**/profilePic")["picture"] == json::array({90, 70});
        })) << app->Get("Dashboard/**/profilePic");
        app->TapWhenIn("Dashboard/**/settings");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Settings/**/soundToggle"); }));
        EXPECT_EQ(app->Get("Settings/**/soundToggle")["isOn"], false);
        EXPECT_EQ(app->Get("Settings/**/vibrationToggle")["isOn"], true);
        app->Ok("tap Settings/**/logout");
        ASSERT_TRUE(app->WaitFor([&] {
            json s = app->Screens();
            return s.is_array() && !s.empty() && s.back() == L;
        })) << app->Screens();
        app->Ok("quit");
    }
    {  // Signed out for good.
        auto app = Phone();
        app->Ok("wait 2.1");
        EXPECT_EQ(app->Screens(), json::array({L}));
        app->Ok("quit");
    }
}

}  // namespace
