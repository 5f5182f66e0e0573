#pragma once
// One "gameObject" table state, read and checked as a whole before any of it
// is applied, so a malformed state never leaves the table half-updated.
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
    std::string color;  // "red", "yellow", "green" or "blue"
    int colorIndex = 0;
    std::string image;
    bool left = false;  // "status" "1"
    int knockouts = 0, chipsLost = 0;
    std::optional<std::string> totalDistance;
    std::array<TableChipState, 4> chips{};
    std::optional<std::vector<int>> preservedMoves;
    std::optional<int> turnsIdle;
};

struct TableState {
    int playerTurn = 0;
    bool waitingForMove = false;
    std::vector<int> posiblePos, posiblePosDest;
    int throwsLeft = 0;
    nlohmann::json winners = nlohmann::json::array();
    // Per colour index; empty for an empty seat (null or {}).
    std::array<std::optional<TablePlayerState>, 4> players;
    std::optional<std::string> counter;
    std::optional<std::string> winnigAmount;
    std::optional<std::string> idleTimeout;
    std::optional<std::string> gameId;
};

// The state, or nothing with the reason in `why`. A state that puts a token
// where its colour can never stand (in a quick match: in the yard) is refused.
std::optional<TableState> ParseTableState(const nlohmann::json& s, std::string* why,
                                          bool quick = false);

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
