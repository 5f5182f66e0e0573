#include "kit/screen.h"

#include "core/player_manager.h"

namespace kit {

PlayerGameDetails* SignedInRecord() {
    return PlayerManager::instance ? PlayerManager::instance->GetPlayerGameData() : nullptr;
}

void PlayButtonSound() {
    if (auto* menu = MainMenuController::instance) menu->PlayButtonSound();
}

void ShowScreen(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->ShowScreen(screen);
}

void DestroyScreen(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->DestroyScreen(screen);
}

void SwitchScreen(MainMenuScreens from, MainMenuScreens to) {
    if (auto* menu = MainMenuController::instance) {
        menu->DestroyScreen(from);
        menu->ShowScreen(to);
    }
}

}  // namespace kit
