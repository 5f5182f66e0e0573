/*
 * Turns one table state in JSON into a TableState, or into nothing plus a reason. ParseTableState
 * reads the table's own fields, then hands each occupied seat to ReadPlayer; both get whole
 * numbers through ReadInt, which accepts a number or its decimal text. The first bad required
 * field ends the parse, so a caller gets a complete state or none. The rest maps colour names and
 * toggle names to the indices 0 to 3 and turns an index into a seat around the board.
 */
#include "match/table_state.h"

#include <cmath>
#include <limits>

#include "net/json_util.h"

using nlohmann::json;

namespace {

// The order is the colour index itself: it also numbers the seats and enters the cell arithmetic
// below, so it cannot be changed alone.
constexpr const char* kColorNames[4] = {"red", "yellow", "green", "blue"};
// Whether token k of colour c can stand on `pos` (the server's cell numbers:
// 0-15 the yard spots, four per colour; 16-67 the ring; 68 + 6c to 73 + 6c the
// home column and home of colour c). A classic token waits on its own yard
// spot; a quick one never waits in the yard; no colour enters the ring cell
// just before its start.
bool TokenCanStandOn(int pos, int colour, int k, bool quick) {
    // Green is colour 2, so its token 1 waits on 4 * 2 + 1 = 9 and on no other yard spot.
    if (pos >= 0 && pos < 16) return !quick && pos == 4 * colour + k;
    // Starts lie 13 cells apart from 16, so the cells before them are 28, 41 and 54 for colours 1
    // to 3. Colour 0 starts on the first ring cell, so its cell wraps round to the last one, 67.
    const int neverEntered = colour == 0 ? 67 : 16 + 13 * colour - 1;
    if (pos >= 16 && pos <= 67) return pos != neverEntered;
    // Blue, colour 3, gets 86 to 91. Negative numbers and those past the last home also end up
    // here and fail.
    return pos >= 68 + 6 * colour && pos <= 73 + 6 * colour;
}

// A whole number, as a JSON number or a decimal text.
std::optional<int> ReadInt(const json* v) {
    // Null counts as unreadable, so callers can pass on a member lookup without testing it first.
    if (!v) return std::nullopt;
    if (v->is_number_integer()) {
        // Read wide and compared before the cast, so 3000000000 is refused instead of wrapping
        // into some other int.
        auto n = v->get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(n);
    }
    if (v->is_number_float()) {
        double d = v->get<double>();
        // 3.0 passes as 3, while 3.5 does not. The bound of 2e9 lies inside the range of int,
        // which keeps the cast below defined.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2e9) return std::nullopt;
        return static_cast<int>(d);
    }
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        // Ten characters keep the sum below 10^10, so the long long in the loop cannot overflow.
        if (s.empty() || s.size() > 10) return std::nullopt;
        std::size_t i = s[0] == '-' ? 1 : 0;
        // A lone "-" has no digits and is no number.
        if (i == s.size()) return std::nullopt;
        long long n = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            // "-12" builds 1, then 12, and gets its sign after the loop.
            n = n * 10 + (s[i] - '0');
        }
        if (s[0] == '-') n = -n;
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(n);
    }
    return std::nullopt;
}

// One unreadable element fails the whole list. `out` then still holds the elements before it, so a
// caller must drop it on false. An empty array is a valid, empty list.
bool ReadIntArray(const json* v, std::vector<int>& out) {
    if (!v || !v->is_array()) return false;
    out.clear();
    out.reserve(v->size());
    for (const auto& e : *v) {
        auto n = ReadInt(&e);
        if (!n) return false;
        out.push_back(*n);
    }
    return true;
}

// Returns false in each case, so a bool reader can record its reason and refuse in one statement.
// `why` may be null when the caller wants no reason.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Fills `out` field by field and returns false at the first bad one, leaving it half filled;
// ParseTableState then discards it. Reasons start with the seat, such as "players[2]".
bool ReadPlayer(const json& p, int index, bool quick, TablePlayerState& out, std::string* why) {
    const std::string at = "players[" + std::to_string(index) + "]";
    auto id = net::json::MemberText(p, "playerId");
    if (!id) return Fail(why, at + " has no \"playerId\"");
    out.playerId = *id;
    out.playerName = net::json::MemberText(p, "playerName").value_or("");
    auto color = net::json::MemberText(p, "color");
    // A missing or unknown colour becomes -1, which equals no seat index. The check below thus
    // refuses it too, and `color` holds a value from there on.
    out.colorIndex = color ? ColorIndexOf(*color) : -1;
    // The seats are in colour order: seat i is colour i.
    if (out.colorIndex != index) return Fail(why, at + " has not its own \"color\"");
    out.color = *color;
    out.image = net::json::MemberText(p, "image").value_or("");
    // A missing status compares unequal to "1", so that player counts as still present.
    out.left = net::json::MemberText(p, "status") == "1";
    const json* stats = net::json::Member(p, "stats");
    auto knockouts = stats ? ReadInt(net::json::Member(*stats, "knockouts")) : std::nullopt;
    auto lost = stats ? ReadInt(net::json::Member(*stats, "chipsLost")) : std::nullopt;
    // Without "stats" both numbers are empty, so this also guarantees that `stats` is not null in
    // the lines below.
    if (!knockouts || !lost) return Fail(why, at + " has no whole \"knockouts\" and \"chipsLost\"");
    out.knockouts = *knockouts;
    out.chipsLost = *lost;
    // The score is shown as it comes; anything but a whole number from zero up is no score.
    if (const json* td = net::json::Member(*stats, "totalDistance"); td && !td->is_null()) {
        auto score = ReadInt(td);
        if (!score || *score < 0) return Fail(why, at + " has no whole \"totalDistance\"");
        // Written back from the number, so a text "0042" is shown as "42". When the member is
        // absent or null, the field stays empty.
        out.totalDistance = std::to_string(*score);
    }
    const json* chips = net::json::Member(p, "chips");
    if (!chips || !chips->is_array() || chips->size() != 4)
        return Fail(why, at + " has no four \"chips\"");
    for (int k = 0; k < 4; ++k) {
        const json& c = (*chips)[static_cast<std::size_t>(k)];
        auto pos = ReadInt(net::json::Member(c, "pos"));
        auto dist = ReadInt(net::json::Member(c, "distance"));
        // Yellow's token 2 may stand on yard spot 6 in a classic match, but not on ring cell 28.
        // The distance is checked for its range alone, not against the position.
        if (!pos || !dist || !TokenCanStandOn(*pos, out.colorIndex, k, quick) || *dist < 0 ||
            *dist > 57)
            return Fail(why, at + ".chips[" + std::to_string(k) + "] is no token");
        out.chips[static_cast<std::size_t>(k)] = {*pos, *dist};
    }
    // Absent or null leaves the field empty, while [] sets an empty list, so the two stay
    // distinguishable.
    if (const json* pm = net::json::Member(p, "preservedMoves"); pm && !pm->is_null()) {
        std::vector<int> v;
        if (!ReadIntArray(pm, v) || v.size() > 3)
            return Fail(why, at + ".preservedMoves is not up to three dice values");
        for (int d : v)
            if (d < 1 || d > 6) return Fail(why, at + ".preservedMoves holds a non-dice value");
        out.preservedMoves = std::move(v);
    }
    // Optional: an absent or unreadable value leaves it empty and does not refuse the player.
    out.turnsIdle = ReadInt(net::json::Member(p, "turnsIdle"));
    return true;
}

}  // namespace

// The match is exact, including case. ReadPlayer and IndexSwapForTableRotation rely on -1 for an
// unknown name.
int ColorIndexOf(const std::string& colorName) {
    for (int i = 0; i < 4; ++i)
        if (colorName == kColorNames[i]) return i;
    return -1;
}

const char* ColorNameOf(int colorIndex) {
    // Out of range gives an empty text, never null.
    return colorIndex >= 0 && colorIndex < 4 ? kColorNames[colorIndex] : "";
}

int ToggleColorIndex(const std::string& toggleName) {
    static constexpr const char* kToggles[4] = {"RedToggle", "YellowToggle", "GreenToggle",
                                                "BlueToggle"};
    for (int i = 0; i < 4; ++i)
        if (toggleName == kToggles[i]) return i;
    return -1;
}

int ShownOwnColorIndex(const std::string& toggleName, int serverIndex) {
    // Tested before the toggle, so an unknown server index stays unknown even when a colour was
    // chosen.
    if (serverIndex < 0 || serverIndex > 3) return serverIndex;
    const int chosen = ToggleColorIndex(toggleName);
    return chosen >= 0 ? chosen : serverIndex;
}

int IndexSwapForTableRotation(const std::string& myColor, int playerTurnIndex) {
    const int own = ColorIndexOf(myColor);
    if (own < 0 || playerTurnIndex < 0 || playerTurnIndex > 3) return playerTurnIndex;
    // With own colour green (2), index 2 gives 7 % 4 = 3, the own seat, index 3 gives 0 and index
    // 0 gives 1. The smallest dividend is 0 - 3 + 3 + 4 = 4, so % never meets a negative number.
    return (playerTurnIndex - own + 3 + 4) % 4;
}

std::optional<TableState> ParseTableState(const json& s, std::string* why, bool quick) {
    if (!s.is_object()) {
        Fail(why, "the state is no object");
        return std::nullopt;
    }
    // Filled locally and returned only at the end, so an early return leaves the caller with no
    // partial state.
    TableState t;
    auto turn = ReadInt(net::json::Member(s, "playerTurn"));
    if (!turn || *turn < 0 || *turn > 3) {
        Fail(why, "no colour index in \"playerTurn\"");
        return std::nullopt;
    }
    t.playerTurn = *turn;
    const json* wfm = net::json::Member(s, "waitingForMove");
    if (!wfm || !wfm->is_boolean()) {
        Fail(why, "no flag in \"waitingForMove\"");
        return std::nullopt;
    }
    t.waitingForMove = wfm->get<bool>();
    // The lists are checked one by one; their lengths are not compared with each other.
    if (!ReadIntArray(net::json::Member(s, "posiblePos"), t.posiblePos) ||
        !ReadIntArray(net::json::Member(s, "posiblePosDest"), t.posiblePosDest)) {
        Fail(why, "\"posiblePos\" or \"posiblePosDest\" is no list of positions");
        return std::nullopt;
    }
    auto throws = ReadInt(net::json::Member(s, "throwsLeft"));
    if (!throws) {
        Fail(why, "no whole \"throwsLeft\"");
        return std::nullopt;
    }
    t.throwsLeft = *throws;
    const json* winners = net::json::Member(s, "winners");
    if (!winners || !winners->is_array()) {
        Fail(why, "no \"winners\" list");
        return std::nullopt;
    }
    // Kept as raw JSON: only its being an array is checked, so whoever reads the entries must
    // check them.
    t.winners = *winners;
    const json* players = net::json::Member(s, "players");
    if (!players || !players->is_array() || players->size() != 4) {
        Fail(why, "no four seats in \"players\"");
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        const json& p = (*players)[static_cast<std::size_t>(i)];
        // An empty seat keeps its place in the array, so the position still tells the colour of
        // the seats after it.
        if (p.is_null() || (p.is_object() && p.empty())) continue;
        if (!p.is_object()) {
            Fail(why, "players[" + std::to_string(i) + "] is no player");
            return std::nullopt;
        }
        TablePlayerState ps;
        if (!ReadPlayer(p, i, quick, ps, why)) return std::nullopt;
        t.players[static_cast<std::size_t>(i)] = std::move(ps);
    }
    // From here on nothing can refuse the state: what is missing stays empty.
    t.counter = net::json::MemberText(s, "counter");
    if (const json* info = net::json::Member(s, "info"))
        t.winnigAmount = net::json::MemberText(*info, "winnigAmount");
    t.idleTimeout = net::json::MemberText(s, "idleTimeout");
    t.gameId = net::json::MemberText(s, "gameId");
    return t;
}
