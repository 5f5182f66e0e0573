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

class SecretsE2E : public testing_support::BackendE2E {
  protected:
    SecretsE2E() : BackendE2E(kDemoPassword, "secrets", {}, false) {}
    void SetUp() override {
        BackendE2E::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir / "bin");
        // The system browser for the payment page: does nothing.
        std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
        fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
        eng::Picture p;
        p.width = p.height = 8;
        p.rgba.assign(8 * 8 * 4, 200);
        std::ofstream(dir / "doc.png", std::ios::binary) << eng::EncodePng(p);
    }
    // The app at its most verbose, its log in a file of its own.
    std::unique_ptr<ConsoleApp> Phone(const std::string& name) {
        logs.push_back(dir / (name + "-" + std::to_string(logs.size()) + ".log"));
        auto phone = std::make_unique<ConsoleApp>(
            dir / name,
            std::vector<std::string>{"LUDO_DEBUG=1",
                                     "PATH=" + (dir / "bin").string() + ":" + std::getenv("PATH")},
            logs.back());
        EXPECT_TRUE(phone->Started());
        return phone;
    }
    // The session token in a phone's user record.
    std::string TokenOf(const std::string& phone) {
        json store = json::parse(ReadFile(dir / phone / "prefs.json"), nullptr, false);
        json record = json::parse(store.value("PlayerGameData", ""), nullptr, false);
        return record.is_object() ? record.value("token", "") : "";
    }

    std::vector<fs::path> logs;
};

TEST_F(SecretsE2E, NoPasswordOneTimePasswordOrTokenInAnyLogOrFile) {
    const std::string mobile = "97" + std::to_string(10000000 + getpid() % 89999999).substr(0, 8);
    {  // Sign-up with the one-time password.
        auto phone = Phone("new");
        phone->Ok("wait 2.1");
        phone->Ok("type " + L + "/**/mobileNoInput " + mobile);
        phone->Ok("type " + L + "/**/passwordInput " + kNewPassword);
        phone->Ok("tap " + L + "/**/onclick_signUp");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible(L + "/otpParent"); }));
        for (int i = 0; i < 6; ++i)
            phone->Ok("type " + L + "/**/otpInputsArr[" + std::to_string(i) + "] " +
                      std::string(1, kOtp[i]));
        phone->Ok("tap " + L + "/**/confirmOTPBtn");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"ReferralConfirm"}))) << phone->Screens();
        phone->Ok("quit");
    }
    {  // Signed in at the next start: the profile and the KYC documents.
        auto phone = Phone("new");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"Dashboard"}))) << phone->Screens();
        phone->Ok("wait 1");
        phone->Ok("tap Dashboard/**/profile");
        ASSERT_TRUE(
            phone->WaitFor([&] { return phone->Text("Profile/**/mobileInput") == mobile; }));
        const std::string doc = (dir / "doc.png").string();
        ASSERT_NO_FATAL_FAILURE(UploadKyc(*phone, {doc, doc, doc}));
        phone->Ok("quit");
    }
    {  // The demo account logs in, starts a deposit and finds a match.
        auto phone = Phone("demo");
        phone->Ok("wait 2.1");
        phone->Ok("tap " + L + "/signUpParent/**/show_login_with_mobile");
        phone->Ok("type " + L + "/**/mobileNoLoginInput 9999999999");
        phone->Ok("type " + L + "/**/passwordLoginInput " + kDemoPassword);
        phone->Ok("tap " + L + "/**/onclick_login");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"Dashboard"}))) << phone->Screens();
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible("Dashboard/**/classicLudoObj"); }));
        phone->Ok("wait 1");
        phone->Ok("tap Dashboard/**/wallet");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"Dashboard", "Wallet"})));
        phone->Ok("tap Wallet/**/add_amount");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"Dashboard", "Wallet", "AddAmount"})));
        phone->Ok("type AddAmount/**/amountInputField 100");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible("AddAmount/**/gstDetailsPanel"); }));
        phone->Ok("tap AddAmount/**/add_amount");
        phone->Ok("wait 1");
        phone->Ok("tap AddAmount/**/close");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"Dashboard", "Wallet"})));
        phone->Ok("tap Wallet/**/close");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"Dashboard"}))) << phone->Screens();
        ASSERT_TRUE(phone->WaitFor([&] { return phone->Visible("Dashboard/**/classic_ludo"); }));
        phone->Ok("tap Dashboard/**/classic_ludo");
        ASSERT_TRUE(
            phone->WaitFor([&] { return phone->Visible("QuickLudoSelection/**/Content/0"); }));
        phone->Ok("toggle QuickLudoSelection/**/Content/0 on");
        ASSERT_TRUE(phone->WaitFor([&] { return phone->State()["IsSocketConnected"] == true; }));
        phone->Ok("tap QuickLudoSelection/**/play");
        ASSERT_TRUE(phone->WaitForScreens(json::array({"PlayerFinding"}))) << phone->Screens();
        // The match starts: the table opens over the finding screen, and the player plays.
        ASSERT_TRUE(phone->WaitFor(
            [&] {
                const json screens = phone->Screens();
                return !screens.empty() && screens[0] == "ClassicLudoGamePlay";
            },
            30))
            << phone->Screens();
        phone->Ok("wait 3");
        phone->Ok("quit");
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
