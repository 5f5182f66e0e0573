#pragma once
// One "gameObject" table state, read and checked as a whole before any of it is applied, so a
// state that cannot be used never leaves the table half-updated. Only a state without a turn,
// a "waitingForMove" flag, a players list or a seat of the signed-in player is refused; an odd
// value inside it falls back as a missing one does (the old value is kept, a fraction is
// rounded toward zero, a token on an impossible cell is skipped) and is noted in `oddValues`.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct TableChipState {
    int pos = 0;
    int distance = 0;
};

struct TablePlayerState {
    std::string playerId;
    std::string playerName;
    std::string color;  // "red", "yellow", "green" or "blue": the seat's own colour
    int colorIndex = 0;
    std::string image;
    bool left = false;  // "status" "1"
    // Absent when unreadable: the last known value stands.
    std::optional<int> knockouts, chipsLost;
    std::optional<std::string> totalDistance;
    // Absent for a token whose cell or distance cannot be: it stays where it was.
    std::array<std::optional<TableChipState>, 4> chips{};
    std::optional<std::vector<int>> preservedMoves;
    std::optional<int> turnsIdle;
};

struct TableState {
    int playerTurn = 0;
    bool waitingForMove = false;
    std::vector<int> posiblePos, posiblePosDest;
    std::optional<int> throwsLeft;  // absent when unreadable: the old value stands
    nlohmann::json winners = nlohmann::json::array();
    // Per colour index; empty for an empty seat (null or {}) or one that is no player.
    std::array<std::optional<TablePlayerState>, 4> players;
    std::optional<std::string> counter;
    std::optional<std::string> winnigAmount;
    std::optional<std::string> idleTimeout;  // whole milliseconds
    std::optional<std::string> gameId;
    // What was odd and fell back, one line each, for the log.
    std::vector<std::string> oddValues;
};

struct TableReadOptions {
    bool quick = false;
    // The signed-in player's ids at the table (the game's player id, the user id): a state
    // seats them or cannot be used. Empty: not checked.
    std::vector<std::string> ownIds;
};

// The state, or nothing with the reason in `why`.
std::optional<TableState> ParseTableState(const nlohmann::json& s, std::string* why,
                                          const TableReadOptions& options);

// Colour index of a colour name ("red" 0 ... "blue" 3), or -1.
int ColorIndexOf(const std::string& colorName);
const char* ColorNameOf(int colorIndex);
// Colour index of a lobby colour toggle's name ("RedToggle" 0 ... "BlueToggle" 3), or -1.
int ToggleColorIndex(const std::string& toggleName);
// The colour the own tokens are drawn in: the chosen toggle's when one was chosen, else the
// server's (`serverIndex`). The board is recoloured that way, so texts must name it too.
int ShownOwnColorIndex(const std::string& toggleName, int serverIndex);

// Seat around the turned board of a colour index: seat 3 is the signed-in
// player (own colour `myColor`), the others follow in turn order. An unknown
// colour or an index outside 0..3 is returned unchanged.
int IndexSwapForTableRotation(const std::string& myColor, int playerTurnIndex);
