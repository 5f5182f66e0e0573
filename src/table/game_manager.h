#pragma once
// The table's tokens (four per colour, token k for chip k) and the four
// seats' dice.
#include <array>

#include "engine/node.h"

class Players;
class DiceManager;

class GameManager : public eng::Node {
  public:
    static inline GameManager* instance = nullptr;
    GameManager() : eng::Node("GameManager") {}
    const char* TypeName() const override { return "GameManager"; }

    std::array<Players*, 4> redPlayers{}, yellowPlayers{}, greenPlayers{}, bluePlayers{};
    std::array<Players*, 16> allPlayers{};
    // Indexed by seat (3 = the signed-in player).
    std::array<DiceManager*, 4> manageRollingDice{};

    std::array<Players*, 4>& PlayersOf(int color);
    Players* Token(int color, int k);

    void HideOptionsRedPlayers();
    void HideOptionsYellowPlayers();
    void HideOptionsGreenPlayers();
    void HideOptionsBluePlayers();
    void HideOptionsOf(int color);

  protected:
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
