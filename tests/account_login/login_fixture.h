#pragma once
// The login screen inside the real app frame (every other screen a bare
// node) on a headless engine, talking to tests/peers/login_peer.js on the
// API's port. The peer answers with success unless a test scripts otherwise,
// and records what it received.
//
// Network waits run real frames with short sleeps; once the answer has been
// handled, timings are checked with exact virtual steps from that frame.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "account/login_sign_up.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/web_services.h"
#include "support/child_process.h"
#include "support/loopback.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace login_test {

using nlohmann::json;

constexpr double kFrame = 1.0 / 30.0;

// The scripted peer, driven through its stdin and stdout.
class LoginPeer {
  public:
    // On the API's port of this process's own loopback address, which nothing else holds.
    LoginPeer()
        : child_(std::make_unique<testing_support::ChildProcess>(testing_support::PeerArgv(
              "login_peer.js", {"3000", testing_support::OwnLoopback()}))) {
        child_->ReadPort(10000, &startLine);
    }

    bool Ok() const { return startLine == "3000"; }

    std::string Command(const json& cmd) { return child_->Ask(cmd.dump(), 5000); }
    // A sticky answer for requests of that method whose path starts with `path`.
    void Answer(const std::string& method, const std::string& path, int status,
                const std::string& body) {
        EXPECT_EQ(Command({{"op", "answer"},
                           {"method", method},
                           {"path", path},
                           {"status", status},
                           {"body", body}}),
                  "ok");
    }
    // No answer at all: the connection is closed.
    void Drop(const std::string& method, const std::string& path) {
        EXPECT_EQ(Command({{"op", "answer"}, {"method", method}, {"path", path}, {"drop", true}}),
                  "ok");
    }
    json Requests() { return json::parse(Command({{"op", "requests"}}), nullptr, false); }
    void Reset() { EXPECT_EQ(Command({{"op", "reset"}}), "ok"); }

    std::string startLine;

  private:
    std::unique_ptr<testing_support::ChildProcess> child_;
};

class LoginScreenTest : public ::testing::Test {
  protected:
    LoginScreenTest() {
        setenv("LUDO_BASE_URL", ("http://" + testing_support::OwnLoopback()).c_str(), 1);
    }

    void SetUp() override {
        ASSERT_TRUE(peer.Ok()) << "login peer did not start on " << testing_support::OwnLoopback()
                               << ":3000 (" << peer.startLine << ")";
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        screens[static_cast<int>(MainMenuScreens::Login_SignUp_Otp)] = [](MainMenuScreens) {
            return BuildLoginSignUpScreen();
        };
        StartAppFrame(app.Root(), screens);
        menu = MainMenuController::instance;
        app.Advance(2.0 + kFrame);  // Loading, then the login screen
        s = Login_SignUp::instance;
        ASSERT_NE(s, nullptr);
    }
    void TearDown() override { GlobalGameManager::playerToken.clear(); }

    // Runs real frames until every request has been answered and handled (its
    // callback ran in the last frame).
    void Settle(double seconds = 10) {
        auto& client = WebServices::instance->Client();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            app.Frame();
            if (client.ActiveCount() == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "no answer within " << seconds << " s";
    }
    // The visible node of that name on the screen (several panels reuse a name), or null.
    eng::Node* Visible(const std::string& name) const { return FindVisible(s, name); }
    static eng::Node* FindVisible(eng::Node* n, const std::string& name) {
        if (!n->IsVisible()) return nullptr;
        if (n->Name() == name) return n;
        for (auto& c : n->Children())
            if (eng::Node* hit = FindVisible(c.get(), name)) return hit;
        return nullptr;
    }
    // A finger on the node the user would tap, through the hit test (as the console's "tap").
    ui::TapResult TryPress(const std::string& name) {
        eng::Node* n = Visible(name);
        if (!n) return {false, "no visible " + name};
        return ui::Tap(n);
    }
    void Press(const std::string& name) {
        ui::TapResult r = TryPress(name);
        EXPECT_TRUE(r.ok) << "tap " << name << ": " << r.reason;
    }
    // Presses and waits for the answer to be handled.
    void PressAndSettle(const std::string& button) {
        Press(button);
        Settle();
    }

    std::vector<std::string> Open() const { return menu->OpenScreenNames(); }
    bool Shown(const eng::Node* n) const { return n && n->IsVisible(); }
    static bool IsRed(const ui::Label* l) { return l->Color() == eng::Color{1, 0, 0, 1}; }
    static bool IsGreen(const ui::Label* l) { return l->Color() == eng::Color{0, 1, 0, 1}; }

    // The label shows `text` now and hides exactly `seconds` after this frame.
    void ExpectMessageFor(ui::Label* label, const std::string& text, double seconds) {
        ASSERT_TRUE(label->IsActiveSelf()) << "no message, expected \"" << text << "\"";
        EXPECT_EQ(label->Text(), text);
        app.Advance(seconds - kFrame);
        EXPECT_TRUE(label->IsActiveSelf()) << "\"" << text << "\" gone before " << seconds << " s";
        EXPECT_EQ(label->Text(), text);
        app.Frame();
        EXPECT_FALSE(label->IsActiveSelf())
            << "\"" << text << "\" still shown after " << seconds << " s";
    }

    // Fills the six boxes as a finger would.
    void TypeOtp(const std::string& digits) {
        for (std::size_t i = 0; i < digits.size() && i < 6; ++i)
            s->otpInputsArr[i]->TypeText(digits.substr(i, 1));
    }

    // Brings the screen to the OTP panel after an accepted sign-up.
    void SignUpTo(const std::string& mobile = "9876543210",
                  const std::string& password = "secret12") {
        s->mobileNoInput->SetText(mobile);
        s->passwordInput->SetText(password);
        PressAndSettle("onclick_signUp");
        ASSERT_TRUE(Shown(s->otpParent));
    }
    // Brings the screen to the OTP panel after a sent forgot-password OTP.
    void ForgotPasswordTo(const std::string& mobile = "9876543210") {
        if (!Visible("forget_password")) Press("show_login_with_mobile");  // on the login panel
        Press("forget_password");
        s->mobileNoForgotPWInput->SetText(mobile);
        PressAndSettle("onclick_send_otp");
        ASSERT_TRUE(Shown(s->otpParent));
    }

    LoginPeer peer;
    testing_support::TestApp app;
    MainMenuController* menu = nullptr;
    Login_SignUp* s = nullptr;
};

}  // namespace login_test
