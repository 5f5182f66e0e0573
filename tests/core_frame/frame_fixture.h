/*
 * Starts the whole frame under a test engine, with a user record stored beforehand if asked, and
 * hands tests the game manager and menu controller.
 */
#pragma once
// The app frame on a headless engine, with every screen a bare named node.
#include <array>
#include <string>
#include <vector>

#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/prefs_manager.h"
#include "support/test_app.h"

struct Frame {
    explicit Frame(const std::string& storedRecord = "", bool storeRecord = false) {
        // The record has to be stored before StartAppFrame, because the start picks its first
        // screen from it.
        if (storeRecord) app.E().store().Set("PlayerGameData", storedRecord);
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        gm = StartAppFrame(app.Root(), screens);
        menu = MainMenuController::instance;
    }
    std::vector<std::string> Open() const { return menu->OpenScreenNames(); }
    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
};
