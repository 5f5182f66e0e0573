// The table-state handler against the real table, fed whole generated states:
// mostly well-shaped, with seat counts, colours, token cells, scores, turns,
// dice and missed turns that are out of range or of the wrong kind. Beyond "no
// crash":
//   - a state the reader refuses (or one after the match ended) changes nothing
//     at all: the whole scene and the client are as before;
//   - after an accepted state every token stands on a board cell and, once the
//     walks are over, on the cell the last state that could place it gave it; no score shows
//     anything but a whole number of at least zero; at most one roll prompt;
//   - no label shows broken UTF-8, a hidden control or an overlong text, and no
//     layout number is NaN or infinite;
//   - nothing ends by an exception.
#include "match/table_state.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "net/json_util.h"
#include "scene_checks.h"
#include "table/table_fixture.h"
#include "ui/button.h"

using nlohmann::json;
using namespace table_test;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "table_state: %s\n", what.c_str());
    std::abort();
}

void QuietLog() {
    static const bool once = [] {
        eng::Log::SetSink([](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Error && line.find("exception") != std::string::npos)
                Fail("logged: " + line);
        });
        return true;
    }();
    (void)once;
}

// A member value: usually the typical one, sometimes another number, a number
// as text, a fraction, a huge or negative number, or a value of the wrong kind.
// Nothing means the member is left out.
std::optional<json> Value(FuzzedDataProvider& in, const json& typical) {
    switch (in.ConsumeIntegralInRange(0, 31)) {
        case 0:
            return std::nullopt;
        case 1:
            return in.ConsumeIntegralInRange<int>(-3, 100);
        case 2:
            return std::to_string(in.ConsumeIntegralInRange<int>(-3, 100));
        case 3:
            return in.ConsumeIntegral<std::int64_t>();
        case 4:
            return in.ConsumeFloatingPoint<double>();
        case 5:
            return json(nullptr);
        case 6:
            return in.ConsumeBool();
        case 7:
            return json::object();
        case 8:
            return json::array({typical});
        case 9:
            return in.ConsumeRandomLengthString(12);
        case 10:
            return typical.is_number() ? json(typical.dump()) : typical;
        default:
            return typical;
    }
}

void Put(json& o, const char* key, FuzzedDataProvider& in, const json& typical) {
    if (auto v = Value(in, typical)) o[key] = std::move(*v);
}

constexpr const char* kColours[4] = {"red", "yellow", "green", "blue"};
const std::string kIds[5] = {"7", "55", "60", "61", "42"};

// The match as the generator keeps it between states, so later states move
// tokens on from where the earlier ones put them.
struct World {
    bool classic = true;
    std::array<bool, 4> seated{};
    std::array<std::array<int, 4>, 4> pos{}, dist{};
    std::array<std::string, 4> id;
};

int NextPos(FuzzedDataProvider& in, const World& w, int c, int k) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            return in.ConsumeIntegralInRange(0, 91);  // any cell
        case 1:
            return in.ConsumeIntegralInRange(-5, 200);
        case 2:
            return 4 * c + k;  // back in the yard
        default: {             // a few steps along its own walk
            const int ring = (w.pos[c][k] < 16 ? 16 + 13 * c : w.pos[c][k]);
            int p = ring + in.ConsumeIntegralInRange(0, 6);
            if (p > 67 && w.pos[c][k] < 68) p = 16 + (p - 16) % 52;
            return p;
        }
    }
}

json MakePlayer(FuzzedDataProvider& in, World& w, int c, bool first) {
    json p = json::object();
    Put(p, "playerId", in, w.id[c]);
    Put(p, "playerName", in, "Player " + w.id[c]);
    Put(p, "color", in, in.ConsumeIntegralInRange(0, 15) ? kColours[c] : kColours[(c + 1) % 4]);
    Put(p, "image", in, "");
    Put(p, "status", in, in.ConsumeIntegralInRange(0, 15) ? "0" : "1");
    json stats = json::object();
    Put(stats, "knockouts", in, in.ConsumeIntegralInRange(0, 4));
    Put(stats, "chipsLost", in, in.ConsumeIntegralInRange(0, 4));
    Put(stats, "totalDistance", in, in.ConsumeIntegralInRange(0, 300));
    if (auto v = Value(in, stats)) p["stats"] = *v;
    json chips = json::array();
    int count = in.ConsumeIntegralInRange(0, 15) ? 4 : in.ConsumeIntegralInRange(0, 6);
    for (int k = 0; k < count; ++k) {
        int pos = first ? (w.classic ? 4 * c + k : 16 + 13 * c) : NextPos(in, w, c, k % 4);
        if (first && !in.ConsumeIntegralInRange(0, 7)) pos = in.ConsumeIntegralInRange(-2, 95);
        int distance = pos < 16 ? 0 : in.ConsumeIntegralInRange(0, 57);
        if (!in.ConsumeIntegralInRange(0, 15)) distance = in.ConsumeIntegralInRange(-5, 80);
        json chip = json::object();
        Put(chip, "pos", in, pos);
        Put(chip, "distance", in, distance);
        chips.push_back(chip);
    }
    if (auto v = Value(in, chips)) p["chips"] = *v;
    if (in.ConsumeBool()) {
        json moves = json::array();
        const int n = in.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < n; ++i) moves.push_back(in.ConsumeIntegralInRange(0, 7));
        Put(p, "preservedMoves", in, moves);
    }
    Put(p, "turnsIdle", in, in.ConsumeIntegralInRange(-1, 4));
    return p;
}

json MakeState(FuzzedDataProvider& in, World& w, bool first) {
    json s = json::object();
    Put(s, "gameId", in, "1700000001");
    Put(s, "playerTurn", in, in.ConsumeIntegralInRange(0, 4));
    Put(s, "waitingForMove", in, in.ConsumeBool());
    json moves = json::array(), dests = json::array();
    const int n = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < n; ++i) {
        moves.push_back(in.ConsumeIntegralInRange(-1, 92));
        dests.push_back(in.ConsumeIntegralInRange(-1, 92));
    }
    Put(s, "posiblePos", in, moves);
    Put(s, "posiblePosDest", in, dests);
    Put(s, "throwsLeft", in, in.ConsumeIntegralInRange(0, 3));
    json winners = json::array();
    if (!in.ConsumeIntegralInRange(0, 15)) winners.push_back(w.id[in.ConsumeIntegralInRange(0, 3)]);
    Put(s, "winners", in, winners);
    json players = json::array();
    const int seats = in.ConsumeIntegralInRange(0, 15) ? 4 : in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < seats; ++i) {
        const int c = i % 4;
        if (!w.seated[c]) {
            players.push_back(in.ConsumeBool() ? json(nullptr) : json::object());
            continue;
        }
        players.push_back(MakePlayer(in, w, c, first));
    }
    if (auto v = Value(in, players)) s["players"] = *v;
    Put(s, "counter", in, "600");
    if (in.ConsumeBool()) Put(s, "info", in, json{{"winnigAmount", 36}});
    Put(s, "idleTimeout", in, "30000");
    return s;
}

// Everything a state may change: the scene tree (names, visibility, texts,
// positions, where each token stands) and the client's own record.
std::string Snapshot(TableApp& t) {
    std::ostringstream out;
    auto walk = [&](auto& self, const eng::Node& n, int depth) -> void {
        out << depth << n.Name() << (n.IsActiveSelf() ? '+' : '-') << n.rect.anchoredPosition.x
            << ',' << n.rect.anchoredPosition.y << ',' << n.rect.rotation;
        if (auto* l = dynamic_cast<const ui::Label*>(&n)) out << '"' << l->Text() << '"';
        if (auto* b = dynamic_cast<const ui::Button*>(&n)) out << (b->IsInteractable() ? 'i' : 'o');
        out << '\n';
        for (const auto& c : n.Children()) self(self, *c, depth + 1);
    };
    walk(walk, t.app.Root(), 0);
    const auto* c = t.client;
    out << c->isGameObjectFirstTime << c->playerTurnIndex << c->lastPlayerTurnIndex
        << c->waitingForMove << c->throwsLeft << c->myColor << c->myPlayerIndex << c->swapIndex
        << c->gameTime.value_or("-") << c->idleTimeout << c->winAmount << c->gameIsCompleted;
    for (int v : c->posiblePos) out << ',' << v;
    for (int v : c->posiblePosDest) out << ';' << v;
    for (int v : c->myPreservedMoves) out << ':' << v;
    return out.str();
}

bool WholeNumberText(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

bool AnyWalking() {
    for (auto* p : GameManager::instance->allPlayers)
        if (p && p->IsWalking()) return true;
    return false;
}

// Where each token must stand: the cell the last state that could place it gave it (a token
// on a cell its colour can never reach is skipped and stays).
using Expected = std::array<std::array<std::optional<int>, 4>, 4>;

void CheckTable(TableApp& t, const std::optional<TableState>& last, const Expected& expected,
                bool settled) {
    auto* table = t.Table();
    if (!table) return;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) {
            auto* token = t.Token(c, k);
            if (!token) continue;
            auto* cell = dynamic_cast<WayPoints*>(token->Parent());
            if (!cell) Fail("a token stands on no cell: " + token->Name());
            const auto& p = last ? last->players[static_cast<std::size_t>(c)] : std::nullopt;
            const auto& want = expected[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
            if (settled && p && !p->left && !t.client->gameIsCompleted && want) {
                if (cell->position != *want && token->IsActiveSelf())
                    Fail(token->Name() + " stands on " + std::to_string(cell->position) +
                         ", the state says " + std::to_string(*want));
            }
        }
    for (auto* score : table->scoreTextArr)
        if (score && !WholeNumberText(score->Text())) Fail("score shows \"" + score->Text() + "\"");
    if (auto why = fuzz::SceneProblem(t.app.Root()); !why.empty()) Fail(why);
    int prompts = 0;
    for (auto* dice : GameManager::instance->manageRollingDice)
        if (dice && dice->IsActiveSelf()) ++prompts;
    if (prompts > 1) Fail(std::to_string(prompts) + " roll prompts at once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietLog();
    FuzzedDataProvider in(data, size);
    World w;
    w.classic = in.ConsumeBool();
    for (int c = 0; c < 4; ++c) {
        w.seated[c] = in.ConsumeIntegralInRange(0, 3) != 0;
        w.id[c] = kIds[in.ConsumeIntegralInRange(0, 4)];
        for (int k = 0; k < 4; ++k) w.pos[c][k] = w.classic ? 4 * c + k : 16 + 13 * c;
    }
    if (in.ConsumeIntegralInRange(0, 7)) {  // usually the signed-in player sits at the table
        const auto own = static_cast<std::size_t>(in.ConsumeIntegralInRange(0, 3));
        w.seated[own] = true;
        w.id[own] = "7";
    }

    TableApp t(w.classic);
    std::optional<TableState> last;
    Expected expected{};
    TableReadOptions read;
    read.quick = !w.classic;
    read.ownIds = {"7", "42"};  // the fixture's player id in the match and user id
    bool opened = false;
    const int states = in.ConsumeIntegralInRange(1, 10);
    for (int i = 0; i < states && in.remaining_bytes() > 0; ++i) {
        const json state = MakeState(in, w, !opened);
        const bool ended = t.client->gameIsCompleted;
        const auto parsed = ParseTableState(state, nullptr, read);
        const std::string before = Snapshot(t);
        if (std::getenv("TABLE_STATE_PRINT"))
            std::fprintf(stderr, "state %s\n", net::json::Dump(state).c_str());
        t.Send(state);
        if (!parsed || ended) {
            if (Snapshot(t) != before)
                Fail("a state that was skipped changed the table: " + net::json::Dump(state));
        } else {
            opened = true;
            last = parsed;
            for (int c = 0; c < 4; ++c)
                if (const auto& p = parsed->players[static_cast<std::size_t>(c)])
                    for (int k = 0; k < 4; ++k)
                        if (const auto& chip = p->chips[static_cast<std::size_t>(k)]) {
                            w.pos[c][k] = chip->pos;
                            expected[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] =
                                chip->pos;
                        }
            CheckTable(t, last, expected, false);
        }
        const int frames = in.ConsumeIntegralInRange(0, 90);
        for (int f = 0; f < frames; ++f) t.app.Frame();
    }
    for (int f = 0; f < 900 && t.Table() && AnyWalking(); ++f) t.app.Frame();
    if (t.Table() && !AnyWalking()) CheckTable(t, last, expected, true);
    return 0;
}
