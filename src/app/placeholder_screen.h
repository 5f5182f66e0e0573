#pragma once
// A stand-in view for a screen that is not built yet: its name as a title
// and a "close" button that closes it, so navigation works everywhere.
#include <memory>

#include "core/main_menu_controller.h"

std::unique_ptr<eng::Node> BuildPlaceholderScreen(MainMenuScreens screen);
