#pragma once
// Small pieces every wallet screen uses.
#include <string>

#include "core/main_menu_controller.h"
#include "core/player_game_details.h"

namespace wallet {

// The signed-in user's record, or null.
PlayerGameDetails* Record();

void PlayClick();
void Open(MainMenuScreens screen);
void Close(MainMenuScreens screen);

}  // namespace wallet
