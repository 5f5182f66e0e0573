#pragma once
// Small pieces every wallet screen uses.
#include <string>

#include "core/main_menu_controller.h"
#include "core/player_game_details.h"

namespace wallet {

// Amounts are shown as the rupee sign followed by the server's text, unformatted.
std::string Rupees(const std::string& value);

// The signed-in user's record, or null.
PlayerGameDetails* Record();

void PlayClick();
void Open(MainMenuScreens screen);
void Close(MainMenuScreens screen);

}  // namespace wallet
