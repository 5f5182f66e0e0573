#pragma once
// The login screen inside the real app frame (every other screen a bare
// node) on a headless engine, talking to tests/peers/login_peer.js on the
// API's port. The peer answers with success unless a test scripts otherwise,
// and records what it received.
//
// The screen is driven through support/screen_driver.h.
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
#include "support/rest_peer.h"
#include "support/screen_driver.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace login_test {

using nlohmann::json;

using testing_support::kFrame;

// The scripted peer on the API's port of this process's own loopback address, which nothing
// else holds.
class LoginPeer : public testing_support::ScriptedRestPeer {
  public:
    LoginPeer() : ScriptedRestPeer("login_peer.js") {}
    // A sticky answer for requests of that method whose path starts with `path`.
    void Answer(const std::string& method, const std::string& path, int status,
                const std::string& body) {
        ScriptedRestPeer::Answer(method, path, body, status);
    }
};

class LoginScreenTest : public ::testing::Test, public testing_support::ScreenDriver {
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

    bool Shown(const eng::Node* n) const { return n && n->IsVisible(); }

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
