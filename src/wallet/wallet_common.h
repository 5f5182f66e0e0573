#pragma once
// Small pieces every wallet screen uses.
#include <string>

#include "core/main_menu_controller.h"

namespace wallet {

// Amounts are shown as the rupee sign followed by the server's text, unformatted.
std::string Rupees(const std::string& value);

void PlayClick();
void Open(MainMenuScreens screen);
void Close(MainMenuScreens screen);

}  // namespace wallet
