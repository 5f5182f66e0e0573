#include "match/table_state.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "net/json_util.h"

using nlohmann::json;

namespace {

constexpr const char* kColorNames[4] = {"red", "yellow", "green", "blue"};
// Whether token k of colour c can stand on `pos` (the server's cell numbers:
// 0-15 the yard spots, four per colour; 16-67 the ring; 68 + 6c to 73 + 6c the
// home column and home of colour c). A classic token waits on its own yard
// spot; a quick one never waits in the yard, unless its player has left (the
// leaver's tokens go back to the yard in either mode); no colour enters the
// ring cell just before its start.
bool TokenCanStandOn(int pos, int colour, int k, bool quick, bool left) {
    if (pos >= 0 && pos < 16) return (!quick || left) && pos == 4 * colour + k;
    const int neverEntered = colour == 0 ? 67 : 16 + 13 * colour - 1;
    if (pos >= 16 && pos <= 67) return pos != neverEntered;
    return pos >= 68 + 6 * colour && pos <= 73 + 6 * colour;
}

// A number as a JSON number or a decimal text ("12", "-3", "30000.0"); nothing for anything
// else or a value beyond the integers. `truncate`: a fraction is rounded toward zero (and
// `rounded` set), else it is no whole number.
std::optional<int> ReadNumber(const json* v, bool truncate, bool* rounded = nullptr) {
    if (!v) return std::nullopt;
    double d = 0;
    if (v->is_number_integer()) {
        if (v->is_number_unsigned()) {
            const auto u = v->get<unsigned long long>();
            if (u > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return std::nullopt;
            return static_cast<int>(u);
        }
        const auto n = v->get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(n);
    } else if (v->is_number_float()) {
        d = v->get<double>();
    } else if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        if (s.empty() || s.size() > 24) return std::nullopt;
        // Digits, an optional sign and one decimal point: no exponents, spaces, hex or "inf".
        std::size_t i = s[0] == '-' ? 1 : 0, digits = 0, points = 0;
        for (std::size_t j = i; j < s.size(); ++j) {
            if (s[j] >= '0' && s[j] <= '9')
                ++digits;
            else if (s[j] == '.' && ++points == 1)
                continue;
            else
                return std::nullopt;
        }
        if (!digits || (points && !truncate)) return std::nullopt;
        if (points && rounded) *rounded = true;  // a decimal text is no whole number's form
        d = std::strtod(s.c_str(), nullptr);
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(d)) return std::nullopt;
    const double whole = std::trunc(d);
    if (whole != d && !truncate) return std::nullopt;
    if (whole != d && rounded) *rounded = true;
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

std::optional<int> ReadInt(const json* v) {
    return ReadNumber(v, false);
}

// The members that are whole numbers; anything else in the list is noted and left out.
std::vector<int> ReadIntList(const json* v, const std::string& name,
                             std::vector<std::string>& odd) {
    std::vector<int> out;
    if (!v || !v->is_array()) {
        odd.push_back("\"" + name + "\" is no list");
        return out;
    }
    out.reserve(v->size());
    for (const auto& e : *v) {
        if (auto n = ReadInt(&e))
            out.push_back(*n);
        else
            odd.push_back("\"" + name + "\" holds a value that is no position");
    }
    return out;
}

// Returns false in each case, so a bool reader can record its reason and refuse in one statement.
// `why` may be null when the caller wants no reason.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// One seat. Whatever is odd in it is noted and falls back; a seat is always usable.
TablePlayerState ReadPlayer(const json& p, int index, bool quick, std::vector<std::string>& odd) {
    const std::string at = "players[" + std::to_string(index) + "]";
    TablePlayerState out;
    if (auto id = net::json::MemberText(p, "playerId"))
        out.playerId = *id;
    else
        odd.push_back(at + " has no \"playerId\"");
    out.playerName = net::json::MemberText(p, "playerName").value_or("");
    // The seats are in colour order: seat i is colour i, whatever its "color" says.
    out.colorIndex = index;
    out.color = kColorNames[index];
    if (net::json::MemberText(p, "color") != out.color)
        odd.push_back(at + " has not its own \"color\"");
    out.image = net::json::MemberText(p, "image").value_or("");
    out.left = net::json::MemberText(p, "status") == "1";
    const json* stats = net::json::Member(p, "stats");
    if (stats && !stats->is_object()) stats = nullptr;
    bool rounded = false;
    auto readCount = [&](const char* name) {
        return stats ? ReadNumber(net::json::Member(*stats, name), true, &rounded) : std::nullopt;
    };
    out.knockouts = readCount("knockouts");
    out.chipsLost = readCount("chipsLost");
    if (!out.knockouts || !out.chipsLost || rounded)
        odd.push_back(at + " has no whole \"knockouts\" and \"chipsLost\"");
    // The score is shown as it comes, a fraction rounded toward zero; anything but a number
    // from zero up is no score, and the last one stays.
    if (const json* td = stats ? net::json::Member(*stats, "totalDistance") : nullptr;
        td && !td->is_null()) {
        rounded = false;
        auto score = ReadNumber(td, true, &rounded);
        if (score && *score >= 0) out.totalDistance = std::to_string(*score);
        if (!score || *score < 0 || rounded) odd.push_back(at + " has no whole \"totalDistance\"");
    }
    const json* chips = net::json::Member(p, "chips");
    if (!chips || !chips->is_array() || chips->size() != 4)
        odd.push_back(at + " has no four \"chips\"");
    const std::size_t count = chips && chips->is_array() ? chips->size() : 0;
    for (int k = 0; k < 4 && static_cast<std::size_t>(k) < count; ++k) {
        const json& c = (*chips)[static_cast<std::size_t>(k)];
        auto pos = ReadInt(net::json::Member(c, "pos"));
        auto dist = ReadInt(net::json::Member(c, "distance"));
        if (!pos || !dist || !TokenCanStandOn(*pos, index, k, quick, out.left) || *dist < 0 ||
            *dist > 57) {
            odd.push_back(at + ".chips[" + std::to_string(k) + "] is no token");
            continue;
        }
        out.chips[static_cast<std::size_t>(k)] = TableChipState{*pos, *dist};
    }
    if (const json* pm = net::json::Member(p, "preservedMoves"); pm && !pm->is_null()) {
        std::vector<int> v;
        bool ok = pm->is_array();
        if (ok)
            for (const auto& e : *pm) {
                auto d = ReadInt(&e);
                if (!d || *d < 1 || *d > 6) ok = false;
                if (ok) v.push_back(*d);
            }
        if (ok && v.size() <= 3)
            out.preservedMoves = std::move(v);
        else
            odd.push_back(at + ".preservedMoves is not up to three dice values");
    }
    out.turnsIdle = ReadInt(net::json::Member(p, "turnsIdle"));
    return out;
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

std::optional<TableState> ParseTableState(const json& s, std::string* why,
                                          const TableReadOptions& options) {
    if (!s.is_object()) {
        Fail(why, "the state is no object");
        return std::nullopt;
    }
    TableState t;
    auto& odd = t.oddValues;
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
    const json* players = net::json::Member(s, "players");
    if (!players || !players->is_array()) {
        Fail(why, "no \"players\" list");
        return std::nullopt;
    }
    if (players->size() != 4) odd.push_back("\"players\" has not four seats");
    for (int i = 0; i < 4 && static_cast<std::size_t>(i) < players->size(); ++i) {
        const json& p = (*players)[static_cast<std::size_t>(i)];
        if (p.is_null() || (p.is_object() && p.empty())) continue;
        if (!p.is_object()) {
            odd.push_back("players[" + std::to_string(i) + "] is no player");
            continue;
        }
        t.players[static_cast<std::size_t>(i)] = ReadPlayer(p, i, options.quick, odd);
    }
    if (!options.ownIds.empty()) {
        bool seated = false;
        for (const auto& p : t.players)
            for (const auto& id : options.ownIds)
                seated = seated || (p && !id.empty() && p->playerId == id);
        if (!seated) {
            Fail(why, "no seat of the signed-in player");
            return std::nullopt;
        }
    }
    t.posiblePos = ReadIntList(net::json::Member(s, "posiblePos"), "posiblePos", odd);
    t.posiblePosDest = ReadIntList(net::json::Member(s, "posiblePosDest"), "posiblePosDest", odd);
    t.throwsLeft = ReadInt(net::json::Member(s, "throwsLeft"));
    if (!t.throwsLeft) odd.push_back("no whole \"throwsLeft\"");
    const json* winners = net::json::Member(s, "winners");
    if (winners && winners->is_array())
        t.winners = *winners;
    else
        odd.push_back("no \"winners\" list");
    t.counter = net::json::MemberText(s, "counter");
    if (const json* info = net::json::Member(s, "info"))
        t.winnigAmount = net::json::MemberText(*info, "winnigAmount");
    if (const json* idle = net::json::Member(s, "idleTimeout"); idle && !idle->is_null()) {
        bool rounded = false;
        auto ms = ReadNumber(idle, true, &rounded);
        if (ms) t.idleTimeout = std::to_string(*ms);
        if (!ms || rounded) odd.push_back("no whole number of milliseconds in \"idleTimeout\"");
    }
    t.gameId = net::json::MemberText(s, "gameId");
    return t;
}
