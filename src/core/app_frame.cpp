/*
 * Builds the app's node tree from the top down. StartAppFrame creates the manager under the given
 * root, registers a factory for the dashboard scene and starts the manager, which calls that
 * factory and then the scene's Start. The scene starts the player record before the menu, because
 * the menu picks its first screen from that record.
 */
#include "core/app_frame.h"

#include "core/aspect_ratio.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "core/storage_notice.h"
#include "core/web_services.h"
#include "ui/image.h"

MainDashboardScene::MainDashboardScene(std::array<ScreenBuilder, kMainMenuScreenCount> screens)
    : SceneRoot("MainDashboard"), screens_(std::move(screens)) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
}

MainDashboardScene::~MainDashboardScene() = default;

void MainDashboardScene::Start() {
    auto* bg = Add<ui::Image>("Background");
    bg->rect.anchorMin = {0, 0};
    bg->rect.anchorMax = {1, 1};
    bg->rect.sizeDelta = {0, 0};
    bg->SetGradient(eng::Color::Rgb(0x1B, 0x14, 0x46), eng::Color::Rgb(0x2A, 0x1F, 0x6B));

    Add<AspectRatio>();
    auto* players = Add<PlayerManager>();
    Add<SoundManager>();
    // Held by the scene itself rather than added to the tree, so it lives as long as the scene
    // object.
    webServices_ = std::make_unique<WebServices>();
    auto* menu = Add<MainMenuController>();
    menu->screens = screens_;
    // Over every screen: the notice that the phone's storage is full.
    Add<StorageNotice>();
    players->Start();  // the record is loaded before the screen manager decides
    menu->Start();
}

GlobalGameManager* StartAppFrame(eng::Node& root,
                                 std::array<ScreenBuilder, kMainMenuScreenCount> screens,
                                 const std::function<void(GlobalGameManager&)>& extra) {
    auto* gm = root.Add<GlobalGameManager>();
    // The builders are captured by value, because the manager keeps this factory after
    // StartAppFrame has returned.
    gm->gameScens[static_cast<int>(Scenes::MainDashboard)] = [screens] {
        return std::make_unique<MainDashboardScene>(screens);
    };
    if (extra) extra(*gm);
    gm->Start();
    return gm;
}
