#pragma once
// The account screens inside the real app frame on a headless engine, signed in as user 7,
// talking to tests/peers/account_peer.js. The peer listens on port 3000 of a loopback address
// of this process's own (support/loopback.h), so these tests run beside anything else that
// holds the backend's ports. It answers with success unless a test scripts otherwise, and records
// what it received.
//
// Network waits run real frames with short sleeps; once the answer has been handled, timings
// are checked with exact virtual steps from that frame. With LUDO_SHOTS_DIR set, Shot() writes
// the current frame there.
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
#include "support/rest_peer.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/toggle.h"

namespace account_test {

using nlohmann::json;

constexpr double kFrame = 1.0 / 30.0;

// The scripted peer, one per test process (the backend address is read once per process).
inline testing_support::ScriptedRestPeer& Peer() {
    static testing_support::ScriptedRestPeer peer("account_peer.js");
    return peer;
}

// A picture file in a fresh directory whose path holds a blank (the name is sent as given).
struct PictureFiles {
    std::filesystem::path dir;
    PictureFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("ludo account " + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir);
    }
    ~PictureFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A w x h PNG of one colour; returns its path.
    std::string Png(const std::string& name, int w = 40, int h = 30,
                    std::array<std::uint8_t, 3> rgb = {200, 60, 60}) {
        eng::Picture p;
        p.width = w;
        p.height = h;
        p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            p.rgba[i] = rgb[0];
            p.rgba[i + 1] = rgb[1];
            p.rgba[i + 2] = rgb[2];
            p.rgba[i + 3] = 255;
        }
        return Write(name, eng::EncodePng(p));
    }
    // A PNG of random pixels: hardly compresses, so its size is about w x h x 4 bytes.
    std::string NoisePng(const std::string& name, int w, int h) {
        eng::Picture p;
        p.width = w;
        p.height = h;
        p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        std::mt19937 gen(7);
        for (auto& b : p.rgba) b = static_cast<std::uint8_t>(gen());
        return Write(name, eng::EncodePng(p));
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string Read(const std::string& path) { return eng::ReadFileNow(path).bytes; }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

class AccountTest : public ::testing::Test {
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

    // Runs real frames until every request and file load has been handled.
    void Settle(double seconds = 10) {
        auto& client = WebServices::instance->Client();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // A handled answer starts the next step of a chain in the same frame.
        while (client.ActiveCount() > 0 || eng::PendingFileLoads() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no answer within " << seconds << " s";
                return;
            }
            app.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void Open(MainMenuScreens s) {
        menu->ShowScreen(s);
        Settle();
    }
    MyProfile* OpenProfile() {
        Open(MainMenuScreens::Profile);
        return MyProfile::instance;
    }

    // Taps a node the way a finger would; fails the test when the tap does not land.
    void Tap(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        ui::TapResult r = ui::Tap(n);
        ASSERT_TRUE(r.ok) << "tap on " << n->Name() << ": " << r.reason;
    }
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
    static bool IsRed(const ui::Label* l) { return l->Color() == eng::Color{1, 0, 0, 1}; }
    static bool IsGreen(const ui::Label* l) { return l->Color() == eng::Color{0, 1, 0, 1}; }

    // The label shows `text` now and hides exactly `seconds` after this frame.
    void ExpectMessageFor(ui::Label* label, const std::string& text, double seconds) {
        ASSERT_TRUE(label->IsActiveSelf()) << "no message, expected \"" << text << "\"";
        EXPECT_EQ(label->Text(), text);
        app.Advance(seconds - kFrame);
        EXPECT_TRUE(label->IsActiveSelf()) << "\"" << text << "\" gone before " << seconds << " s";
        app.Frame();
        EXPECT_FALSE(label->IsActiveSelf())
            << "\"" << text << "\" still shown after " << seconds << " s";
    }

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
