#pragma once
// Drives the open screens of the app frame the way a person does: nodes are reached by path
// ("Wallet/**/add_amount", the screen's name first), tapped through the hit test and typed into
// character by character. Network waits run real frames with short sleeps until every answer
// has been handled; after that, timings are checked with exact virtual steps.
//
// It drives the running engine (a TestApp's), so a fixture simply derives from it:
//
//   class WalletTest : public ::testing::Test, public testing_support::ScreenDriver { ... };
//   Type("AddAmount/**/amountInputField", "500");
//   TapAndSettle("AddAmount/**/add_amount");
//   ExpectMessageFor("AddAmount/**/errorText", "Error in add amount!", 2.0);
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/main_menu_controller.h"
#include "core/web_services.h"
#include "engine/engine.h"
#include "engine/file_load.h"
#include "kit/language.h"
#include "net/socketio.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/toggle.h"

namespace testing_support {

constexpr double kFrame = 1.0 / 30.0;

class ScreenDriver {
  public:
    // Runs real frames until every request and file load has been handled (none when nothing
    // is out); the last frame run is the one that handled the last answer. An answer that starts
    // the next request in the same frame is waited for too. With `settleNextFrame` it runs at
    // least one frame and waits also for what an answer starts a frame later (a screen it opens
    // that asks the server in its first frame); the last frame run is then the one after.
    void Settle(double seconds = 10) {
        auto& client = WebServices::instance->Client();
        const auto idle = [&client] {
            return client.ActiveCount() == 0 && eng::PendingFileLoads() == 0;
        };
        const auto frame = [] {
            eng::Engine::Get().RunFrame();
            net::SocketIoClient::PollAll();
        };
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (settleNextFrame || !idle()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no answer within " << seconds << " s";
                return;
            }
            frame();
            if (idle()) {
                if (!settleNextFrame) return;
                frame();
                if (idle()) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The node at `path` ("Screen/a/**/b") of the open screens; the screen itself for "Screen".
    eng::Node* Node(const std::string& path) const {
        auto* menu = MainMenuController::instance;
        const auto slash = path.find('/');
        const int s = MainMenuScreensFromName(path.substr(0, slash));
        eng::Node* screen =
            !menu || s < 0 ? nullptr : menu->ActiveScreenObject(static_cast<MainMenuScreens>(s));
        if (!screen || slash == std::string::npos) return screen;
        return screen->FindPath(path.substr(slash + 1));
    }
    template <class T>
    T* As(const std::string& path) const {
        return dynamic_cast<T*>(Node(path));
    }
    // A label's or a field's text.
    std::string Text(const std::string& path) const {
        if (auto* l = As<ui::Label>(path)) return l->Text();
        if (auto* f = As<ui::InputField>(path)) return f->Text();
        return "<nothing at " + path + ">";
    }
    bool Shown(const std::string& path) const {
        eng::Node* n = Node(path);
        return n && n->IsVisible();
    }
    bool Interactable(const std::string& path) const {
        auto* b = As<ui::Button>(path);
        return b && b->IsInteractable();
    }
    std::vector<std::string> Open() const {
        return MainMenuController::instance ? MainMenuController::instance->OpenScreenNames()
                                            : std::vector<std::string>{};
    }

    // A finger on the node, through the hit test; not ok for a hidden or disabled control.
    ui::TapResult TryTap(const std::string& path) {
        eng::Node* n = Node(path);
        if (!n) return {false, "no node " + path};
        return ui::Tap(n);
    }
    // Fails the test when the tap does not land.
    void Tap(const std::string& path) {
        ui::TapResult r = TryTap(path);
        EXPECT_TRUE(r.ok) << "tap " << path << ": " << r.reason;
    }
    void Tap(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        ui::TapResult r = ui::Tap(n);
        EXPECT_TRUE(r.ok) << "tap " << n->Name() << ": " << r.reason;
    }
    void TapAndSettle(const std::string& path) {
        Tap(path);
        Settle();
    }
    // Taps the field and types into it character by character, through its filter, after
    // what it holds; then ends the editing.
    void Type(const std::string& path, const std::string& text) {
        auto* f = As<ui::InputField>(path);
        ASSERT_NE(f, nullptr) << "no field " << path;
        Tap(path);
        f->TypeText(text);
        f->EndEdit();
    }
    void Clear(const std::string& path) {
        auto* f = As<ui::InputField>(path);
        ASSERT_NE(f, nullptr) << "no field " << path;
        f->SetText("");
    }

    bool settleNextFrame = false;

    static bool IsRed(const ui::Label* l) { return l && l->Color() == eng::Color{1, 0, 0, 1}; }
    static bool IsGreen(const ui::Label* l) { return l && l->Color() == eng::Color{0, 1, 0, 1}; }

    // The label shows `text` now and hides exactly `seconds` after this frame.
    void ExpectMessageFor(ui::Label* label, const std::string& text, double seconds) {
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->IsActiveSelf()) << "no message, expected \"" << text << "\"";
        EXPECT_EQ(label->Text(), text);
        // One of the app's own texts is looked up, so it shows in the player's language.
        if (kit::HindiTexts().count(text)) {
            EXPECT_TRUE(label->IsAppText()) << "\"" << text << "\" shown as outside text";
        }
        eng::Engine::Get().Advance(seconds - kFrame);
        EXPECT_TRUE(label->IsActiveSelf()) << "\"" << text << "\" gone before " << seconds << " s";
        EXPECT_EQ(label->Text(), text);
        eng::Engine::Get().RunFrame();
        EXPECT_FALSE(label->IsActiveSelf())
            << "\"" << text << "\" still shown after " << seconds << " s";
    }
    void ExpectMessageFor(const std::string& path, const std::string& text, double seconds) {
        auto* label = As<ui::Label>(path);
        ASSERT_NE(label, nullptr) << "no label " << path;
        ExpectMessageFor(label, text, seconds);
    }
};

}  // namespace testing_support
