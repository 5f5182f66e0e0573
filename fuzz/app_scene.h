#pragma once
// The real app frame on a headless engine for the fuzz targets that drive screens: the test
// user signed in (user 42, "Meera", token tok-42), the app's addresses on 127.0.0.1.
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "engine/log.h"
#include "support/signed_in_record.h"
#include "support/test_app.h"

namespace fuzz {

// The log stays quiet, but an error line about an exception is a finding: `fail` gets it.
inline void QuietAppLog(void (*fail)(const std::string&)) {
    static void (*onException)(const std::string&) = nullptr;
    static const bool once = [] {
        setenv("LUDO_BASE_URL", "http://127.0.0.1", 1);
        eng::Log::SetSink([](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Error && line.find("exception") != std::string::npos &&
                onException)
                onException("logged: " + line);
        });
        return true;
    }();
    (void)once;
    onException = fail;
}

// The parts of `text` between 0xFF bytes (one part when there is none).
inline std::vector<std::string_view> SplitAtFF(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const auto to = text.find('\xFF', from);
        parts.push_back(text.substr(from, to == std::string_view::npos ? to : to - from));
        if (to == std::string_view::npos) return parts;
        from = to + 1;
    }
}

struct SignedInApp {
    explicit SignedInApp(
        std::array<ScreenBuilder, kMainMenuScreenCount> screens = BuildScreenTable(),
        const std::function<void(GlobalGameManager&)>& extra = nullptr) {
        PrefsManager::SetPlayerGameData(testing_support::SignedInRecord());
        gm = StartAppFrame(app.Root(), std::move(screens), extra);
        menu = MainMenuController::instance;
        PlayerManager::instance->SetPlayerGameData(testing_support::SignedInRecord());
        GlobalGameManager::playerToken = "tok-42";
    }
    ~SignedInApp() { GlobalGameManager::playerToken.clear(); }
    SignedInApp(const SignedInApp&) = delete;
    SignedInApp& operator=(const SignedInApp&) = delete;

    // "Screen/**/node": the node on that open screen, or null.
    eng::Node* Node(const std::string& path) const {
        const auto slash = path.find('/');
        const int s = MainMenuScreensFromName(path.substr(0, slash));
        eng::Node* screen =
            s < 0 ? nullptr : menu->ActiveScreenObject(static_cast<MainMenuScreens>(s));
        if (!screen || slash == std::string::npos) return screen;
        return screen->FindPath(path.substr(slash + 1));
    }

    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
};

}  // namespace fuzz
