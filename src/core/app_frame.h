#pragma once
// Puts the app frame together: the app-wide manager, and the dashboard scene
// with the user-record holder, sound, REST client and screen manager, in the
// order the start decision needs (the record is loaded first).
#include <array>
#include <functional>

#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"

class WebServices;

class MainDashboardScene : public SceneRoot {
  public:
    explicit MainDashboardScene(std::array<ScreenBuilder, kMainMenuScreenCount> screens);
    ~MainDashboardScene() override;
    void Start() override;

  private:
    std::array<ScreenBuilder, kMainMenuScreenCount> screens_;
    std::unique_ptr<WebServices> webServices_;
};

// Creates GlobalGameManager under `root` and starts it; `extra` runs on the
// manager before the scene loads (the app adds the game-server clients there).
GlobalGameManager* StartAppFrame(eng::Node& root,
                                 std::array<ScreenBuilder, kMainMenuScreenCount> screens,
                                 const std::function<void(GlobalGameManager&)>& extra = nullptr);
