#pragma once
// The table that maps each screen to the function that builds its view.
#include <array>

#include "core/main_menu_controller.h"

std::array<ScreenBuilder, kMainMenuScreenCount> BuildScreenTable();
