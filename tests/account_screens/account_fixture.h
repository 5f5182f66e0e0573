#pragma once
// The account screens inside the real app frame on a headless engine, signed in as user 7,
// talking to tests/peers/account_peer.js. The peer listens on port 3000 of a loopback address
// of this process's own (support/loopback.h), so these tests run beside anything else that
// holds the backend's ports. It answers with success unless a test scripts otherwise, and records
// what it received.
//
// The screens are driven through support/screen_driver.h. With LUDO_SHOTS_DIR set, Shot()
// writes the current frame there.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "account/kyc.h"
#include "account/login_sign_up.h"
#include "account/my_profile.h"
#include "account/my_profile_picture.h"
#include "account/settings.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "engine/file_load.h"
#include "engine/picture.h"
#include "engine/sdl_renderer.h"
#include "support/child_process.h"
#include "support/loopback.h"
#include "support/picture_files.h"
#include "support/rest_peer.h"
#include "support/screen_driver.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/toggle.h"

namespace account_test {

using nlohmann::json;

using testing_support::kFrame;

// The scripted peer, one per test process (the backend address is read once per process).
inline testing_support::ScriptedRestPeer& Peer() {
    static testing_support::ScriptedRestPeer peer("account_peer.js");
    return peer;
}

using testing_support::PictureFiles;

class AccountTest : public ::testing::Test, public testing_support::ScreenDriver {
  protected:
    AccountTest() : peer(Peer()) {
        if (peer.Ok()) setenv("LUDO_BASE_URL", ("http://" + peer.Host()).c_str(), 1);
    }

    void SetUp() override {
        ASSERT_TRUE(peer.Ok()) << "account peer did not start on a loopback address";
        peer.Reset();
        if (const char* dir = std::getenv("LUDO_SHOTS_DIR"); dir && *dir) {
            shotsDir = dir;
            if (auto r = eng::CreateRenderer(app.E())) app.E().SetRenderer(std::move(r));
        }
        PrefsManager::SetPlayerGameData(SignedInRecord());
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        auto set = [&screens](MainMenuScreens s, std::unique_ptr<eng::Node> (*build)()) {
            screens[static_cast<int>(s)] = [build](MainMenuScreens) { return build(); };
        };
        set(MainMenuScreens::Profile, &BuildMyProfileScreen);
        set(MainMenuScreens::NameUpdate, &BuildNameUpdateScreen);
        set(MainMenuScreens::KYC, &BuildKycScreen);
        set(MainMenuScreens::Settings, &BuildSettingsScreen);
        set(MainMenuScreens::Login_SignUp_Otp, &BuildLoginSignUpScreen);
        StartAppFrame(app.Root(), screens);
        menu = MainMenuController::instance;
        app.Frame();
    }
    void TearDown() override { GlobalGameManager::playerToken.clear(); }

    static PlayerGameDetails SignedInRecord() {
        PlayerGameDetails r;
        r.userId = "7";
        r.mobileNo = "9876543210";
        r.name = "Test Player";
        r.token = "tok-7";
        return r;
    }
    PlayerGameDetails* Record() { return PlayerManager::instance->GetPlayerGameData(); }

    void Open(MainMenuScreens s) {
        menu->ShowScreen(s);
        Settle();
    }
    MyProfile* OpenProfile() {
        Open(MainMenuScreens::Profile);
        return MyProfile::instance;
    }

    using ScreenDriver::Tap;
    void Tap(eng::Node* screen, const std::string& path) {
        ASSERT_NE(screen, nullptr);
        eng::Node* n = screen->FindPath(path);
        ASSERT_NE(n, nullptr) << "no node " << path;
        Tap(n);
    }
    void TapAndSettle(eng::Node* screen, const std::string& path) {
        Tap(screen, path);
        Settle();
    }
    // Focuses the field and types into it as a keyboard would.
    void Type(ui::InputField* f, const std::string& text) {
        f->SetText("");
        f->Focus();
        f->TypeText(text);
        f->EndEdit();
    }

    bool Shown(const eng::Node* n) const { return n && n->IsVisible(); }
    // Draws a frame (so game time moves on by one): not where a timing is checked.
    void Shot(const std::string& name) {
        if (shotsDir.empty() || !app.E().renderer()) return;
        app.Frame();
        app.E().renderer()->Screenshot(shotsDir + "/" + name + ".png");
    }

    // The multipart body curl sends for these parts (text fields have no content type).
    struct Part {
        std::string name, data;
        std::optional<std::string> fileName;
        std::string contentType;
    };
    static std::string Multipart(const std::string& boundary, const std::vector<Part>& parts) {
        std::string out;
        for (const Part& p : parts) {
            out += "--" + boundary + "\r\n";
            out += "Content-Disposition: form-data; name=\"" + p.name + "\"";
            if (p.fileName) out += "; filename=\"" + *p.fileName + "\"";
            out += "\r\n";
            if (!p.contentType.empty()) out += "Content-Type: " + p.contentType + "\r\n";
            out += "\r\n" + p.data + "\r\n";
        }
        return out + "--" + boundary + "--\r\n";
    }
    static std::string BoundaryOf(const json& request) {
        std::string type = request["headers"].value("content-type", "");
        auto at = type.find("boundary=");
        return at == std::string::npos ? "" : type.substr(at + 9);
    }
    static std::string BodyOf(const json& request);

    testing_support::ScriptedRestPeer& peer;
    testing_support::TestApp app;
    MainMenuController* menu = nullptr;
    std::string shotsDir;
};

inline std::string AccountTest::BodyOf(const json& request) {
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string in = request.value("bodyBase64", "");
    std::string out;
    int val = 0, bits = -8;
    for (char ch : in) {
        auto pos = kAlphabet.find(ch);
        if (pos == std::string::npos) break;
        val = (val << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((val >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

}  // namespace account_test
