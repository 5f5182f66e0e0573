// The app's --replay of a record that ends with the player going home: the replay stops on the
// result screen under its bar, and nothing reaches any server on the way (the table's player
// cards and pictures, the lobby the player went back to).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"
#include "support/rest_peer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Builds one line of the record. The kind decides the key that holds the data: "in" uses args,
// "out" uses body and "context" uses context; for another kind the data is dropped. An empty event
// leaves that key out. So 14.0, "out", "removePlayer" with userId 1 gives t, kind, event and a
// body holding userId.
json RecordLineOf(double t, const std::string& kind, const std::string& event, json data) {
    json line = {{"t", t}, {"kind", kind}};
    if (!event.empty()) line["event"] = event;
    if (kind == "in") line["args"] = std::move(data);
    if (kind == "out") line["body"] = std::move(data);
    if (kind == "context") line["context"] = std::move(data);
    return line;
}

// The color must be 0 to 3, as it indexes the names and also places the chips.
json SeatOf(int color, const std::string& id, const std::string& name) {
    static const char* kColors[4] = {"red", "yellow", "green", "blue"};
    json chips = json::array();
    // Each color owns four consecutive positions, 4 * color + k: red (0) gets 0 to 3 and green (2)
    // gets 8 to 11. Distance 0 means no chip has moved.
    for (int k = 0; k < 4; ++k) chips.push_back({{"pos", 4 * color + k}, {"distance", 0}});
    return {{"playerId", id},
            {"playerName", name},
            {"color", kColors[color]},
            {"status", "0"},
            {"stats", {{"knockouts", 0}, {"chipsLost", 0}, {"totalDistance", 0}}},
            {"chips", chips},
            {"turnsIdle", 0}};
}

// The players list is indexed by color, so red sits at 0, green at 2, and the two empty seats stay
// null. Only the winners list differs between the two states in the record.
json TableStateOf(const json& winners, const std::string& picture) {
    json red = SeatOf(0, "1", "Demo Player"), green = SeatOf(2, "900001", "Aarav");
    green["image"] = picture;
    return {{"gameId", "555"},
            {"playerTurn", 0},
            {"waitingForMove", false},
            {"posiblePos", json::array()},
            {"posiblePosDest", json::array()},
            {"throwsLeft", 1},
            {"winners", winners},
            {"players", {red, nullptr, green, nullptr}},
            {"counter", "120"},
            {"info", {{"winnigAmount", 18}}},
            {"idleTimeout", "30000"}};
}

TEST(ConsoleReplay, ARecordEndingAtHomeStopsOnTheResultAndSendsNothing) {
    // Started first because its URL goes into the record, and kept to the end so that its list of
    // requests covers the whole replay.
    testing_support::ScriptedRestPeer peer("rest_peer.js");
    ASSERT_TRUE(peer.Ok()) << peer.startLine;
    const fs::path dir = testing_support::FreshTempDir("ludo_console_replay_");
    fs::create_directories(dir);
    // The picture address leads to the scripted peer, so an attempt to fetch it would show up in
    // the request list checked at the end.
    const std::string picture = peer.Url("/uploads/aarav.png");
    const json context = {
        {"userId", "1"},     {"isClassicLudo", true},    {"isQuickLudo", false},
        {"gameTypeId", "1"}, {"gameVarientId", "1"},     {"gameAmount", "10"},
        {"gameId", "555"},   {"gameIsCompleted", false}, {"selectedGotiColor", "RedToggle"},
        {"result", ""}};
    const json players = json::array({{{"playerId", "1"},
                                       {"playerName", "Demo Player"},
                                       {"image", picture},
                                       {"winningAmount", 18}},
                                      {{"playerId", "900001"},
                                       {"playerName", "Aarav"},
                                       {"image", picture},
                                       {"winningAmount", 18}}});
    // The times never go backwards. The arguments of an "in" event form a list, hence the extra
    // array around players. At 10.0 the winners change from none to seat 0, the red seat of player
    // 1, which is why "You Won" is expected. The last two lines are that player leaving.
    const json lines[] = {
        {{"t", 0}, {"kind", "record"}, {"version", 1}, {"client", "L_"}, {"started", "x"}},
        RecordLineOf(0.2, "context", "", context),
        RecordLineOf(0.2, "out", "register", {{"gameId", 1}, {"varient", "1"}, {"userId", 1}}),
        RecordLineOf(0.3, "in", "playerAdded",
                     json::array({{{"playerId", "1"}, {"token", "***"}}})),
        RecordLineOf(9.0, "in", "playerName", json::array({players})),
        RecordLineOf(9.0, "in", "gameStart", json::array({"555"})),
        RecordLineOf(9.1, "in", "gameObject", json::array({TableStateOf(json::array(), picture)})),
        RecordLineOf(10.0, "in", "gameObject", json::array({TableStateOf({0}, picture)})),
        RecordLineOf(10.0, "in", "gameCompleted", json::array({{{"gameId", "555"}}})),
        RecordLineOf(14.0, "out", "removePlayer", {{"userId", 1}}),
        RecordLineOf(14.1, "in", "removePlayer", json::array({{{"userId", "1"}}})),
    };
    const fs::path record = dir / "match.jsonl";
    {
        // The inner block closes the stream, so all lines are on disk before the app opens the
        // record.
        std::ofstream out(record);
        for (const json& l : lines) out << l.dump() << "\n";
    }
    testing_support::ConsoleApp app(dir / "phone", {}, {}, {"--replay", record.string()});
    ASSERT_TRUE(app.Started());
    // The default false covers a state that has no "finished" key yet.
    ASSERT_TRUE(app.WaitFor([&] { return app.State("replay").value("finished", false); }, 30, 0.5));
    // Runs on past the end, so that a late request or a change of screen would still be caught by
    // the checks below.
    app.Ok("wait 5");
    EXPECT_EQ(app.Screens(), json::array({"ClassicLudoGamePlay", "Winner"}))
        << "the replay stops where the player left the table";
    EXPECT_EQ(app.Text("StandaloneReplay/**/replayStatusText"), "REPLAY ENDED");
    EXPECT_EQ(app.Text("Winner/**/youWonTMP"), "You Won");
    EXPECT_EQ(peer.Requests(), json::array()) << "a replay sends nothing";
    app.Ask("quit");
    // Takes the place of a TempDir here: the record and the app's data go together, and a failed
    // removal does not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
