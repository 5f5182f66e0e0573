#pragma once
// The wallet screens inside the real app frame and table of screens (the dashboard a bare node),
// signed in, on a headless engine, against tests/peers/rest_peer.js on the API's port of a
// loopback address of this process's own. Answers are scripted per method and path; what the app
// sent is read back from the peer byte for byte.
//
// Network waits run real frames with short sleeps; once an answer has been handled, timings are
// checked with exact virtual steps from that frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "support/child_process.h"
#include "support/loopback.h"
#include "support/rest_peer.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace wallet_test {

using nlohmann::json;

constexpr double kFrame = 1.0 / 30.0;
constexpr const char* kRupee = "\xE2\x82\xB9";

using testing_support::OwnLoopback;

// The shared scripted peer, read back by path prefix whatever the method.
class RestPeer : public testing_support::ScriptedRestPeer {
  public:
    RestPeer() : ScriptedRestPeer("rest_peer.js") {}
    std::vector<json> Received(const std::string& prefix) {
        const json r = RequestsTo("", prefix);
        return {r.begin(), r.end()};
    }
};

inline json Ok(const json& data) {
    return {{"code", 200}, {"data", data}};
}

class WalletTest : public ::testing::Test {
  protected:
    WalletTest() { setenv("LUDO_BASE_URL", ("http://" + OwnLoopback()).c_str(), 1); }

    void SetUp() override {
        ASSERT_TRUE(peer.Ok()) << "rest peer did not start on " << OwnLoopback() << " ("
                               << peer.startLine << ")";
        PrefsManager::SetPlayerGameData(Record());
        auto screens = BuildScreenTable();
        // The dashboard is not under test: a bare screen, so it asks the peer nothing.
        screens[static_cast<int>(MainMenuScreens::Dashboard)] = [](MainMenuScreens) {
            return std::make_unique<eng::Node>("Dashboard");
        };
        gm = StartAppFrame(app.Root(), screens);
        menu = MainMenuController::instance;
        // The stored form leaves some balances out; the screens read the record in memory.
        PlayerManager::instance->SetPlayerGameData(Record());
        gm->walletBalance = "1550";
        app.Frame();
    }
    void TearDown() override { GlobalGameManager::playerToken.clear(); }

    virtual PlayerGameDetails Record() {
        PlayerGameDetails r;
        r.userId = "42";
        r.mobileNo = "9000000042";
        r.token = "tok-42";
        r.name = "Meera";
        r.wallet = "1550";
        r.mainBalance = "500";
        r.bonus = "50";
        r.winning = "1000";
        r.kyc = "Yes";
        return r;
    }

    void Show(MainMenuScreens s) {
        menu->ShowScreen(s);
        app.Frame();
    }

    // Runs real frames until every request has been answered and handled (its callback ran in
    // the last frame).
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

    // The node at `path` ("Screen/a/**/b") of the open screens.
    eng::Node* Node(const std::string& path) const {
        auto slash = path.find('/');
        int s = MainMenuScreensFromName(path.substr(0, slash));
        eng::Node* screen =
            s < 0 ? nullptr : menu->ActiveScreenObject(static_cast<MainMenuScreens>(s));
        if (!screen || slash == std::string::npos) return screen;
        return screen->FindPath(path.substr(slash + 1));
    }
    template <class T>
    T* As(const std::string& path) const {
        return dynamic_cast<T*>(Node(path));
    }
    std::string Text(const std::string& path) const {
        if (auto* l = As<ui::Label>(path)) return l->Text();
        if (auto* f = As<ui::InputField>(path)) return f->Text();
        return "<nothing at " + path + ">";
    }
    bool Shown(const std::string& path) const {
        eng::Node* n = Node(path);
        return n && n->IsVisible();
    }
    // Taps as a finger would; fails the test when the tap does not land.
    void Tap(const std::string& path) {
        eng::Node* n = Node(path);
        ASSERT_NE(n, nullptr) << path;
        auto r = ui::Tap(n);
        ASSERT_TRUE(r.ok) << path << ": " << r.reason;
    }
    void TapAndSettle(const std::string& path) {
        Tap(path);
        Settle();
    }
    // Taps the field and types into it character by character, through its filter.
    void Type(const std::string& path, const std::string& text) {
        auto* f = As<ui::InputField>(path);
        ASSERT_NE(f, nullptr) << path;
        Tap(path);
        f->TypeText(text);
        f->EndEdit();
    }
    void Clear(const std::string& path) {
        auto* f = As<ui::InputField>(path);
        ASSERT_NE(f, nullptr) << path;
        f->SetText("");
    }
    bool Interactable(const std::string& path) const {
        auto* b = As<ui::Button>(path);
        return b && b->IsInteractable();
    }
    std::vector<std::string> Open() const { return menu->OpenScreenNames(); }
    PlayerGameDetails& User() { return *PlayerManager::instance->GetPlayerGameData(); }
    static bool IsRed(const ui::Label* l) { return l && l->Color() == eng::Color{1, 0, 0, 1}; }
    static bool IsGreen(const ui::Label* l) { return l && l->Color() == eng::Color{0, 1, 0, 1}; }

    // The label at `path` shows `text` now and hides exactly `seconds` after this frame.
    void ExpectMessageFor(const std::string& path, const std::string& text, double seconds) {
        auto* label = As<ui::Label>(path);
        ASSERT_NE(label, nullptr) << path;
        ASSERT_TRUE(label->IsActiveSelf()) << "no message, expected \"" << text << "\"";
        EXPECT_EQ(label->Text(), text);
        app.Advance(seconds - kFrame);
        EXPECT_TRUE(label->IsActiveSelf()) << "\"" << text << "\" gone before " << seconds << " s";
        EXPECT_EQ(label->Text(), text);
        app.Frame();
        EXPECT_FALSE(label->IsActiveSelf())
            << "\"" << text << "\" still shown after " << seconds << " s";
    }

    RestPeer peer;
    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
};

}  // namespace wallet_test
