// One classic match against the local backend's bot through fifty dropped connections and a
// spell of refused ones, played through the console as a person plays it (taps on the dice
// and the tokens): every drop rejoins once, the match ends on its result screen, and the
// server received exactly the rolls and moves that were tapped, none lost and none twice.
// Nothing here waits on a clock: the match and turn clocks are long, the refused spell ends
// once the app has been refused, and the backend ends the match after the fiftieth drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/console_app.h"

using nlohmann::json;
using testing_support::LocalBackend;

namespace {

const char* kDemoPassword = "E2e-faults-pass1";
const std::string T = "ClassicLudoGamePlay";
constexpr int kDrops = 50;
constexpr int kRefusedDrop = 25;        // this drop comes while the game servers refuse connections
constexpr int kRefusedConnections = 2;  // connection objects refused before the spell ends
// A limit for a hung run only: a loaded machine plays slower, never differently.
constexpr int kDeadlineSeconds = 240;

class FaultE2E : public testing_support::BackendE2E {
  protected:
    FaultE2E()
        : BackendE2E(
              kDemoPassword, "faults",
              {"--admin", "--seed", "7", "--match-seconds", "900", "--turn-seconds", "120"}) {}
};

// What the game servers received from the demo player's sockets.
struct Received {
    int rolls = -1, moves = -1, rejoins = -1, refused = -1;
};
Received ServerReceived() {
    const json j = LocalBackend::GetJson("/admin/received?userId=1");
    const json d = j.is_object() ? j.value("data", json::object()) : json::object();
    return {d.value("rolls", -1), d.value("moves", -1), d.value("rejoins", -1),
            d.value("refused", -1)};
}

bool Contains(const json& list, const std::string& name) {
    return list.is_array() && std::find(list.begin(), list.end(), name) != list.end();
}

TEST_F(FaultE2E, FiftyDropsAndRefusedConnectionsLoseNoPickAndSendNoneTwice) {
    LogInDemo();
    app->Ok("wait 1");
    // The bot (the backend's first) never rolls a six, so it never leaves its yard and the
    // match lasts until the player has brought every token home.
    std::string noSix;
    for (int i = 0; i < 100; ++i) noSix += (i ? "," : "") + std::to_string(1 + i % 5);
    ASSERT_EQ(
        LocalBackend::Post("/admin/next-dice", R"({"userId":"900001","values":[)" + noSix + "]}"),
        200);
    StartFirstFeeMatch("classic_ludo", "GreenToggle");
    if (HasFatalFailure()) return;
    const auto start = std::chrono::steady_clock::now();

    int rolls = 0, moves = 0, doubleTaps = 0, tapsInGap = 0;
    int drops = 0, tapsSinceDrop = 0, connectionsAtDrop = 0;
    double lastDropAt = 0;
    bool rejoining = false, refusing = false;
    std::vector<int> connectionsPerDrop;
    const std::string dice = T + "/**/manageRollingDice[3]";
    const auto deadline = start + std::chrono::seconds(kDeadlineSeconds);
    while (std::chrono::steady_clock::now() < deadline && (drops < kDrops || rejoining)) {
        json s = app->State();
        const int rejoins = s["rejoinCount"];
        ASSERT_LE(rejoins, drops) << "a drop rejoined more than once";
        ASSERT_FALSE(Contains(app->Screens(), "Winner")) << "the match ended first";
        // The refused spell ends once the app has been refused that often.
        if (refusing && s["reConnectCount"].get<int>() - connectionsAtDrop > kRefusedConnections) {
            ASSERT_EQ(LocalBackend::Post("/admin/pause-accept", R"({"seconds":0})"), 200);
            refusing = false;
        }
        if (rejoining && rejoins == drops && s["IsSocketConnected"] == true) {
            rejoining = false;
            connectionsPerDrop.push_back(s["reConnectCount"].get<int>() - connectionsAtDrop);
        }
        const bool ownTurn = s["playerTurnIndex"] == s["myPlayerIndex"];
        const bool rollPrompt = ownTurn && s["waitingForMove"] == false && app->Visible(dice) &&
                                app->Get(dice).value("interactable", false);
        // The next drop once the last one has rejoined and nothing tapped is still on its way
        // (a message the server has not read when it cuts the line is lost in any client); until
        // a tap has landed in the gap, only at a roll prompt, so that the roll below does.
        if (!rejoining && drops < kDrops && tapsSinceDrop > 0 && !s["pickAwaitingAnswer"] &&
            s["L_SocketRequest"].empty() && (tapsInGap > 0 || rollPrompt)) {
            const Received r = ServerReceived();
            if (r.rolls == rolls && r.moves == moves) {
                if (drops + 1 == kRefusedDrop) {
                    ASSERT_EQ(LocalBackend::Post("/admin/pause-accept", R"({"seconds":600})"), 200);
                    refusing = true;
                }
                ASSERT_EQ(LocalBackend::Post("/admin/drop-user", R"({"userId":1})"), 200);
                ++drops;
                lastDropAt =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                rejoining = true;
                tapsSinceDrop = 0;
                connectionsAtDrop = s["reConnectCount"];
                // No wait: the app has not seen the drop yet, so the taps below may land in
                // the gap, and must still arrive once.
            }
        }
        // With LUDO_SHOT_DIR set, the table as the player sees it while connections are refused.
        const char* shots = std::getenv("LUDO_SHOT_DIR");
        if (shots && rejoining && drops == kRefusedDrop &&
            s["reConnectCount"].get<int>() - connectionsAtDrop == 3)
            app->Ok("shot " + std::string(shots) + "/fault-refused.png");
        if (rollPrompt) {
            if (app->Ask("tap " + dice) == "ok") {
                ++rolls;
                ++tapsSinceDrop;
                tapsInGap += rejoining && tapsSinceDrop == 1;
            }
        } else if (ownTurn && s["waitingForMove"] == true && !s["pickAwaitingAnswer"] &&
                   s["posiblePos"].is_array() && !s["posiblePos"].empty()) {
            const int from = s["posiblePos"][0];
            const std::string token = OwnTokenOn(T, from, s["myColor"]);
            const std::string path = T + "/**/Spot " + std::to_string(from) + "/" + token;
            if (!token.empty() && app->Ask("tap " + path) == "ok") {
                const std::string bubble = path + "/tokenOptionForMove";
                if (app->Visible(bubble)) {
                    // Several dice values to choose from: the bubble's first shown value.
                    for (int j = 0; j < 3; ++j)
                        if (app->Ask("tap " + bubble + "/**/optionButtons[" + std::to_string(j) +
                                     "]") == "ok") {
                            ++moves;
                            break;
                        }
                } else {
                    ++moves;
                    // Now and then a finger taps twice: the second tap must send nothing.
                    if (moves % 5 == 0 && app->Ask("tap " + path) == "ok") ++doubleTaps;
                }
                ++tapsSinceDrop;
                tapsInGap += rejoining && tapsSinceDrop == 1;
            }
        }
        app->Ask("wait 0.1");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(drops == kDrops && !rejoining)
        << "no " << kDrops << " drops and rejoins within " << kDeadlineSeconds << " s";
    // The last rejoin is in and nothing tapped is on its way: the backend ends the match, won
    // by the player (the bot never left its yard).
    ASSERT_TRUE(app->WaitFor(
        [&] {
            const json s = app->State();
            const Received r = ServerReceived();
            return s["rejoinCount"] == drops && s["IsSocketConnected"] == true &&
                   !s["pickAwaitingAnswer"] && r.rolls == rolls && r.moves == moves;
        },
        60));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(LocalBackend::Post("/admin/end-match", R"({"userId":1,"winnerId":1})"), 200);
    ASSERT_TRUE(app->WaitFor([&] { return !app->Text("Winner/**/youWonTMP").empty(); }, 60));
    EXPECT_EQ(app->Text("Winner/**/youWonTMP"), "You Won");

    json s = app->State();
    EXPECT_EQ(s["rejoinCount"], drops) << "one rejoin per drop";
    Received r;
    app->WaitFor([&] {
        r = ServerReceived();
        return r.rolls == rolls && r.moves == moves;
    });
    EXPECT_EQ(r.rolls, rolls) << "rolls tapped against rolls received";
    EXPECT_EQ(r.moves, moves) << "token moves tapped against moves received";
    EXPECT_EQ(r.rejoins, drops) << "rejoins received";
    // A pick sent twice, or one sent on a state it no longer fits, is refused. Only a pick
    // held through the refused spell may meet a turn that has passed meanwhile.
    EXPECT_LE(r.refused, 2) << "picks the table refused";
    EXPECT_GT(doubleTaps, 0);
    EXPECT_GT(tapsInGap, 0) << "no tap landed while the connection was down";
    ASSERT_EQ(connectionsPerDrop.size(), static_cast<std::size_t>(drops));
    EXPECT_GE(connectionsPerDrop[kRefusedDrop - 1], 2) << "the refused connections were retried";

    std::vector<int> others = connectionsPerDrop;
    others.erase(others.begin() + kRefusedDrop - 1);
    const auto [lo, hi] = std::minmax_element(others.begin(), others.end());
    double sum = 0;
    for (int n : others) sum += n;
    std::printf(
        "fault run: %d drops in the first %.1f s of a %.1f s match (%d taps landed in the gap); "
        "%d rolls, %d moves, %d double taps; server received %d rolls, %d moves, %d rejoins, "
        "refused %d; connection objects per drop %d-%d (mean %.2f), %d while refused\n",
        drops, lastDropAt, seconds, tapsInGap, rolls, moves, doubleTaps, r.rolls, r.moves,
        r.rejoins, r.refused, *lo, *hi, sum / static_cast<double>(others.size()),
        connectionsPerDrop[kRefusedDrop - 1]);

    app->Ok("tap Winner/**/home");
    EXPECT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
}

}  // namespace
