// A classic match against the local backend's bot, played through the
// automation console as a person would: the table opens on the first state,
// the own dice is tapped to roll, an allowed token is tapped to move, and the
// tokens stand on the cells the server names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "match/match_record.h"
#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ConsoleApp;

namespace {

const char* kDemoPassword = "E2e-table-pass1";
const std::string T = "ClassicLudoGamePlay";

class TableE2E : public testing_support::BackendE2E {
  protected:
    explicit TableE2E(std::vector<std::string> backendArgs = {})
        : BackendE2E(kDemoPassword, "table", std::move(backendArgs)) {}
    void LogIn() {
        LogInDemo();
        app->Ok("wait 1");
    }
    // Opens the classic table against the bot (green seat).
    void StartClassicMatch() { StartFirstFeeMatch("classic_ludo", "GreenToggle"); }
};

// A match that ends by the clock soon, for the cases that play to the result.
class ShortTableE2E : public TableE2E {
  protected:
    ShortTableE2E() : TableE2E({"--match-seconds", "5"}) {}
};

// The cell under every visible token and the four scores, as the table shows them.
json TableSnapshot(ConsoleApp& a) {
    const std::string tree = a.Ask("tree " + T);
    json root = tree.rfind("ok ", 0) == 0 ? json::parse(tree.substr(3), nullptr, false) : json();
    json tokens = json::object();
    std::vector<std::pair<const json*, std::string>> todo{{&root, ""}};
    while (!todo.empty()) {
        auto [n, parent] = todo.back();
        todo.pop_back();
        if (!n->is_object()) continue;
        const std::string name = n->value("name", "");
        const auto at = name.find("Players[");
        if (at != std::string::npos && at > 0 && name.back() == ']' && n->value("visible", false))
            tokens[name] = parent;
        if (auto c = n->find("children"); c != n->end() && c->is_array())
            for (const auto& child : *c) todo.push_back({&child, name});
    }
    json scores = json::array();
    for (int i = 0; i < 4; ++i)
        scores.push_back(a.Text(T + "/**/scoreTextArr[" + std::to_string(i) + "]"));
    return {{"tokens", tokens}, {"scores", scores}};
}

TEST_F(TableE2E, AClassicMatchRollsAndMovesThroughTheConsole) {
    LogIn();
    StartClassicMatch();
    json s = app->State();
    const std::string colour = s["myColor"];
    ASSERT_FALSE(colour.empty());
    EXPECT_EQ(app->Text(T + "/**/gameTypeText"), "CLASSIC");
    EXPECT_EQ(app->Text(T + "/**/roomCodeText"), s["gameId"]);
    EXPECT_TRUE(app->Visible(T + "/**/allUsersPanel[3]"));
    EXPECT_EQ(app->Text(T + "/**/allPlayersName[3]"), "Demo Player");

    // Play until the own token has left the yard and stands where the server put it.
    int rolls = 0, moves = 0;
    bool moved = false;
    for (int round = 0; round < 400 && !moved; ++round) {
        s = app->State();
        const bool ownTurn = s["playerTurnIndex"] == s["myPlayerIndex"];
        if (ownTurn && !s["waitingForMove"].get<bool>() &&
            app->Get(T + "/**/manageRollingDice[3]").value("interactable", false) &&
            app->Visible(T + "/**/manageRollingDice[3]")) {
            app->Ok("tap " + T + "/**/manageRollingDice[3]");
            ++rolls;
        } else if (ownTurn && s["waitingForMove"].get<bool>() && !s["posiblePos"].empty()) {
            const int from = s["posiblePos"][0];
            const int to = s["posiblePosDest"][0];
            const std::string token = OwnTokenOn(T, from, colour);
            ASSERT_FALSE(token.empty()) << "no own token on cell " << from;
            app->Ok("tap " + T + "/**/Spot " + std::to_string(from) + "/" + token);
            ++moves;
            ASSERT_TRUE(app->WaitFor(
                [&] {
                    return app->Get(T + "/**/Spot " + std::to_string(to) + "/" + token)
                        .value("visible", false);
                },
                20))
                << token << " never reached cell " << to;
            moved = true;
        }
        app->Ask("wait 0.2");
    }
    if (const char* shots = std::getenv("LUDO_TABLE_SHOTS"))
        app->Ok("shot " + std::string(shots) + "/e2e_table.png");
    EXPECT_GT(rolls, 0);
    EXPECT_TRUE(moved) << "rolls " << rolls << ", moves " << moves;
}

TEST_F(ShortTableE2E, ARecordedMatchReplaysToTheSameTableWithNoNetworkAndWritesNothing) {
    LogIn();
    StartClassicMatch();
    PlayUntilScreen(T, "match", {"Winner"}, 25);
    const json screensAtTheEnd = app->Screens();
    ASSERT_NE(std::find(screensAtTheEnd.begin(), screensAtTheEnd.end(), "Winner"),
              screensAtTheEnd.end())
        << screensAtTheEnd.dump();
    // The live table once it has stood still for a moment; the record ends there.
    json live;
    for (int i = 0; i < 20; ++i) {
        live = TableSnapshot(*app);
        app->Ok("wait 1.5");
        if (TableSnapshot(*app) == live) break;
    }
    ASSERT_FALSE(live["tokens"].empty());
    const json liveScreens = app->Screens();
    app->Ask("quit");
    app.reset();
    const auto records = MatchRecorder::List(MatchRecorder::Directory(dir / "phone"));
    ASSERT_EQ(records.size(), 1u);

    const fs::path replayData = dir / "replay";
    ConsoleApp replay(replayData, {}, {}, {"--replay", records[0].string(), "--speed", "4"});
    ASSERT_TRUE(replay.Started());
    // The live app's game time ran ahead of the server's clock, so the record is long.
    ASSERT_TRUE(
        replay.WaitFor([&] { return replay.State("replay").value("finished", false); }, 120, 1.0));
    const json state = replay.State("replay");
    EXPECT_EQ(state["stoppedAt"], 0) << state.dump();
    replay.Ok("wait 5");
    EXPECT_EQ(replay.Screens(), liveScreens);
    EXPECT_EQ(TableSnapshot(replay), live);
    const fs::path shot = dir / "replay.png";
    replay.Ok("shot " + shot.string());
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(replay.State("match")["reConnectCount"], 0) << "no connection is made";
    replay.Ask("quit");
    EXPECT_FALSE(fs::exists(replayData)) << "a replay writes nothing";
}

}  // namespace
