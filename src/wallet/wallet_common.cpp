/*
 * Shortcuts to the menu controller and the user record that tolerate a missing singleton: without
 * a controller the calls do nothing, and without a player manager the record is null.
 */
#include "wallet/wallet_common.h"

#include "core/player_manager.h"

namespace wallet {

PlayerGameDetails* Record() {
    return PlayerManager::instance ? PlayerManager::instance->GetPlayerGameData() : nullptr;
}

void PlayClick() {
    if (auto* menu = MainMenuController::instance) menu->PlayButtonSound();
}

void Open(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->ShowScreen(screen);
}

void Close(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->DestroyScreen(screen);
}

}  // namespace wallet
