#pragma once
// What a screen tells a match client before it asks to play.
#include <string>

// The rules a match is played by; None before a game is chosen.
enum class MatchMode { None, Classic, Quick };

struct MatchSetup {
    MatchMode mode = MatchMode::None;
    std::string gameTypeId, gameVarientId;
    // What the player stands to lose by leaving, as the server gave it.
    std::string gameAmount;
    // The toggle of the token colour the player picked.
    std::string colour;
    // Seats at the table, when the game lookup said (0: not known).
    int tableSeats = 0;
};
