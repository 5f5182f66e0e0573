// No secret leaves the app: a whole session (sign-up with its one-time password, KYC, login,
// a deposit, a match) against the local backend, with the app logging everything it can;
// then every log line and every file the app wrote is searched for the passwords, the
// one-time password and the session tokens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/picture.h"
#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ConsoleApp;

namespace {

const char* kDemoPassword = "E2e-secret-demo-pass1";
const char* kNewPassword = "Never-Logged-pass7";
const char* kOtp = "123456";  // the local backend's one-time password
const std::string L = "Login_SignUp_Otp";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SecretsE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir / "bin");
        // The system browser for the payment page: does nothing.
        std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
        fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
        eng::Picture p;
        p.width = p.height = 8;
        p.rgba.assign(8 * 8 * 4, 200);
        std::ofstream(dir / "doc.png", std::ios::binary) << eng::EncodePng(p);
        backend = std::make_unique<testing_support::LocalBackend>(dir / "backend", kDemoPassword);
        ASSERT_TRUE(backend->Ok()) << backend->Why();
    }
    void TearDown() override {
        backend.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The app at its most verbose, its log in a file of its own.
    std::unique_ptr<ConsoleApp> Phone(const std::string& name) {
        logs.push_back(dir / (name + "-" + std::to_string(logs.size()) + ".log"));
        auto app = std::make_unique<ConsoleApp>(
            dir / name,
            std::vector<std::string>{"LUDO_DEBUG=1",
                                     "PATH=" + (dir / "bin").string() + ":" + std::getenv("PATH")},
            logs.back());
        EXPECT_TRUE(app->Started());
        return app;
    }
    // The session token in a phone's user record.
    std::string TokenOf(const std::string& phone) {
        json store = json::parse(ReadFile(dir / phone / "prefs.json"), nullptr, false);
        json record = json::parse(store.value("PlayerGameData", ""), nullptr, false);
        return record.is_object() ? record.value("token", "") : "";
    }

    fs::path dir = testing_support::FreshTempDir("ludo_e2e_secrets_");
    std::unique_ptr<testing_support::LocalBackend> backend;
    std::vector<fs::path> logs;
};

TEST_F(SecretsE2E, NoPasswordOneTimePasswordOrTokenInAnyLogOrFile) {
    const std::string mobile = "97" + std::to_string(10000000 + getpid() % 89999999).substr(0, 8);
    {  // Sign-up with the one-time password.
        auto app = Phone("new");
        app->Ok("wait 2.1");
        app->Ok("type " + L + "/**/mobileNoInput " + mobile);
        app->Ok("type " + L + "/**/passwordInput " + kNewPassword);
        app->Ok("tap " + L + "/**/onclick_signUp");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible(L + "/otpParent"); }));
        for (int i = 0; i < 6; ++i)
            app->Ok("type " + L + "/**/otpInputsArr[" + std::to_string(i) + "] " +
                    std::string(1, kOtp[i]));
        app->Ok("tap " + L + "/**/confirmOTPBtn");
        ASSERT_TRUE(app->WaitForScreens(json::array({"ReferralConfirm"}))) << app->Screens();
        app->Ok("quit");
    }
    {  // Signed in at the next start: the profile and the KYC documents.
        auto app = Phone("new");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"}))) << app->Screens();
        app->Ok("wait 1");
        app->Ok("tap Dashboard/**/profile");
        ASSERT_TRUE(app->WaitFor([&] { return app->Text("Profile/**/mobileInput") == mobile; }));
        app->Ok("tap Profile/**/kyc");
        ASSERT_TRUE(
            app->WaitFor([&] { return app->Text("KYC/**/errorText") == "Get kyc no data"; }));
        const std::pair<const char*, const char*> docs[] = {{"uploadpan", "panImage"},
                                                            {"uploadaadharfront", "aadharImageF"},
                                                            {"uploadaadharback", "aadharImageB"}};
        for (const auto& [button, preview] : docs) {
            app->Ok(std::string("tap KYC/**/") + button);
            app->Ok("pick " + (dir / "doc.png").string());
            // Read beside the frame loop, in real time: the tile shows the photo once it is in.
            ASSERT_TRUE(app->WaitFor([&, preview = preview] {
                return app->Get(std::string("KYC/**/") + preview)["picture"].is_array();
            })) << preview;
        }
        app->Ok("type KYC/**/panInputField abcde1234f");
        app->Ok("type KYC/**/aadharInputField 234567890123");
        app->Ok("tap KYC/**/submit");
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Text("KYC/**/errorText") == "KYC documents uploaded successfully";
        })) << app->Text("KYC/**/errorText");
        app->Ok("quit");
    }
    {  // The demo account logs in, starts a deposit and finds a match.
        auto app = Phone("demo");
        app->Ok("wait 2.1");
        app->Ok("tap " + L + "/signUpParent/**/show_login_with_mobile");
        app->Ok("type " + L + "/**/mobileNoLoginInput 9999999999");
        app->Ok("type " + L + "/**/passwordLoginInput " + kDemoPassword);
        app->Ok("tap " + L + "/**/onclick_login");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"}))) << app->Screens();
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Dashboard/**/classicLudoObj"); }));
        app->Ok("wait 1");
        app->Ok("tap Dashboard/**/wallet");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard", "Wallet"})));
        app->Ok("tap Wallet/**/add_amount");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard", "Wallet", "AddAmount"})));
        app->Ok("type AddAmount/**/amountInputField 100");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible("AddAmount/**/gstDetailsPanel"); }));
        app->Ok("tap AddAmount/**/add_amount");
        app->Ok("wait 1");
        app->Ok("tap AddAmount/**/close");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard", "Wallet"})));
        app->Ok("tap Wallet/**/close");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"}))) << app->Screens();
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Dashboard/**/classic_ludo"); }));
        app->Ok("tap Dashboard/**/classic_ludo");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible("QuickLudoSelection/**/Content/0"); }));
        app->Ok("toggle QuickLudoSelection/**/Content/0 on");
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }));
        app->Ok("tap QuickLudoSelection/**/play");
        ASSERT_TRUE(app->WaitForScreens(json::array({"PlayerFinding"}))) << app->Screens();
        // The match starts: the table opens over the finding screen, and the player plays.
        ASSERT_TRUE(app->WaitFor(
            [&] {
                const json screens = app->Screens();
                return !screens.empty() && screens[0] == "ClassicLudoGamePlay";
            },
            30))
            << app->Screens();
        app->Ok("wait 3");
        app->Ok("quit");
    }

    const std::string tokens[] = {TokenOf("new"), TokenOf("demo")};
    for (const auto& t : tokens) ASSERT_GE(t.size(), 8u) << "no session token was stored";
    std::vector<std::string> secrets = {kDemoPassword, kNewPassword, kOtp};
    secrets.insert(secrets.end(), std::begin(tokens), std::end(tokens));
    std::size_t lines = 0;
    for (const auto& log : logs) {
        std::istringstream in(ReadFile(log));
        for (std::string line; std::getline(in, line); ++lines)
            for (const auto& s : secrets)
                EXPECT_EQ(line.find(s), std::string::npos) << s << " in " << log << ": " << line;
    }
    EXPECT_GT(lines, 40u) << "the app logged next to nothing";
    // The data directories: the token only in the private store, where the user record keeps it.
    for (const char* phone : {"new", "demo"}) {
        for (const auto& e : fs::recursive_directory_iterator(dir / phone)) {
            if (!e.is_regular_file()) continue;
            const std::string content = ReadFile(e.path());
            const bool store = e.path().filename() == "prefs.json";
            for (const auto& s : secrets) {
                if (store && (s == tokens[0] || s == tokens[1])) continue;
                EXPECT_EQ(content.find(s), std::string::npos) << s << " in " << e.path();
            }
            if (store) {
                struct stat st {};
                ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, 0600) << e.path();
            }
        }
    }
}

}  // namespace
