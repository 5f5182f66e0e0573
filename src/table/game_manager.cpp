/*
 * Looks tokens up by colour and number and hides the options of a whole colour, with 0 red, 1
 * yellow, 2 green and 3 blue.
 */
#include "table/game_manager.h"

#include "table/players.h"

std::array<Players*, 4>& GameManager::PlayersOf(int color) {
    switch (color) {
        case 0:
            return redPlayers;
        case 1:
            return yellowPlayers;
        case 2:
            return greenPlayers;
        // Any number outside 0 to 2 lands on blue, so Token and HideOptionsOf check the range
        // before they call this.
        default:
            return bluePlayers;
    }
}

Players* GameManager::Token(int color, int k) {
    if (color < 0 || color > 3 || k < 0 || k > 3) return nullptr;
    return PlayersOf(color)[static_cast<std::size_t>(k)];
}

void GameManager::HideOptionsOf(int color) {
    if (color < 0 || color > 3) return;
    for (Players* t : PlayersOf(color))
        if (t) t->HideOptions();
}

void GameManager::HideOptionsRedPlayers() {
    HideOptionsOf(0);
}
void GameManager::HideOptionsYellowPlayers() {
    HideOptionsOf(1);
}
void GameManager::HideOptionsGreenPlayers() {
    HideOptionsOf(2);
}
void GameManager::HideOptionsBluePlayers() {
    HideOptionsOf(3);
}
