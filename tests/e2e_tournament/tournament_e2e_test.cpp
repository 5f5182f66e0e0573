// A tournament end to end: the ludo binary driven through its automation
// console (headless, virtual time) against the local backend, tapping what a
// person taps: the list, registering for a four-player tournament, joining
// when it starts, the waiting screen, the round's table, and leaving it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"
#include "support/match_ends.h"

using nlohmann::json;

namespace {

constexpr int kRoundSeconds = 15;
const std::string T = "TournamentGamePlay";

class TournamentE2E : public testing_support::BackendE2E {
  protected:
    TournamentE2E()
        : BackendE2E("E2e-tournament-pass1", "tournament",
                     {"--admin", "--match-seconds", std::to_string(kRoundSeconds)}) {}
};

TEST_F(TournamentE2E, RegisterJoinPlayTheRoundsThroughADropAndSeeTheResult) {
    LogInDemo();
    app->Ok("tap Dashboard/**/tournaments");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Tournaments"})));
    // The seeded "Classic Four Cup" (id 3): eight places, four to a table, so two rounds.
    const std::string row = "Tournaments/**/upcomingContent/tournyItem[3]";
    ASSERT_TRUE(app->WaitFor([&] { return app->Text(row + "/**/regButton") == "REGISTER"; }));
    EXPECT_EQ(app->Text(row + "/**/playersTMP"), "4 PLAYERS");
    RegisterForTournament(3);
    if (HasFatalFailure()) return;
    // The place is paid for: the list, and then the join screen, show what the server holds.
    const std::string paid = match_ends::kRupee + match_ends::Amount(match_ends::ServerWallet());
    EXPECT_EQ(paid, match_ends::kRupee + "1525") << "the demo wallet less the fee of 25";
    EXPECT_TRUE(app->WaitFor([&] { return app->Text("Tournaments/**/mainBalanceText") == paid; }))
        << app->Text("Tournaments/**/mainBalanceText");
    const std::string joined = JoinedRow(3);
    EXPECT_EQ(app->Text(joined + "/**/startsLabel"), "RUNNING");
    app->Ok("tap " + joined + "/**/regButton");
    ASSERT_TRUE(app->WaitForScreens(json::array({"TournamentJoin"})));
    EXPECT_EQ(app->Text("TournamentJoin/**/tournamentNameTMP"), "Classic Four Cup");
    EXPECT_EQ(app->Text("TournamentJoin/**/walletAmountTMP"), paid);
    app->Ok("tap TournamentJoin/**/GreenToggle");
    app->Ok("tap TournamentJoin/**/join");

    // Joined: the waiting screen, then the round's first table state opens the table.
    ASSERT_TRUE(
        app->WaitFor([&] { return app->Screens() == json::array({"TournamentGamePlay"}); }, 30));
    const json state = app->State("tournament");
    EXPECT_EQ(state["isGameObjectFirstTime"], 1);
    EXPECT_EQ(state["selectedGotiColor"], "GreenToggle");
    EXPECT_EQ(state["tournamentSelected"]["id"], "3");
    EXPECT_FALSE(state["tournamentSelected"]["registrationId"].get<std::string>().empty());
    EXPECT_EQ(app->Text("TournamentGamePlay/**/winAmountTMP"),
              "\xE2\x82\xB9"
              "180");
    EXPECT_EQ(app->Text("TournamentGamePlay/**/roomCodeText"), state["gameId"]);

    // Round one against the bots; the connection drops on the way and the client rejoins
    // with the registration id. The dice are loaded: sixes and fives for the player, ones for
    // the bots (player ids from 900001), who then never leave their yards; the clock finds
    // the player ahead, they qualify and play round two, the final.
    auto loadTheDice = [] {
        auto load = [](const std::string& player, const std::function<int(int)>& value) {
            std::string values;
            for (int i = 0; i < 100; ++i) values += (i ? "," : "") + std::to_string(value(i));
            EXPECT_EQ(testing_support::LocalBackend::Post(
                          "/admin/next-dice",
                          R"({"userId":")" + player + R"(","values":[)" + values + "]}"),
                      200);
        };
        load("1", [](int i) { return i % 2 ? 5 : 6; });
        for (int bot = 900001; bot <= 900024; ++bot)
            load(std::to_string(bot), [](int) { return 1; });
    };
    auto dropped = [&] {
        EXPECT_EQ(testing_support::LocalBackend::Post("/admin/drop-user", R"({"userId":1})"), 200);
        ASSERT_TRUE(app->WaitFor([&] { return app->State("tournament")["rejoinCount"] == 1; }, 20));
        ASSERT_TRUE(app->WaitFor(
            [&] { return app->State("tournament")["IsSocketConnected"] == true; }, 20));
    };
    bool qualified = false;
    int rounds = 0;
    for (int round = 1; round <= 2; ++round) {
        rounds = round;
        const std::string room = app->Text(T + "/**/roomCodeText");
        loadTheDice();
        // The final's winner is shown the result without the round screen.
        Played p = PlayUntilScreen(T, "tournament", {"TournamentNextRound", "TournamentWinning"},
                                   kRoundSeconds + 40,
                                   round == 1 ? std::function<void()>(dropped) : nullptr);
        EXPECT_GT(p.rolls, 0) << "round " << round;
        // The final's winner goes on to the result at once.
        ASSERT_TRUE(app->WaitFor([&] {
            return !app->Text("TournamentNextRound/**/wowTMP").empty() ||
                   app->Visible("TournamentWinning/**/home");
        }));
        if (app->Visible("TournamentWinning/**/home")) {
            qualified = true;
            break;
        }
        qualified = app->Text("TournamentNextRound/**/wowTMP") == "WOW!!!";
        if (round == 1) {
            ASSERT_TRUE(qualified) << "loaded dice lost round one";
        }
        EXPECT_EQ(app->Text("TournamentNextRound/**/nextRountTMP"),
                  qualified ? "YOU ARE QUALIFIED\nTO THE NEXT ROUND"
                            : "YOU ARE DISQUALIFIED\nTO THE NEXT ROUND");
        EXPECT_EQ(app->Text("TournamentNextRound/**/tournamentNameTMP"), "Classic Four Cup");
        if (!qualified || round == 2) break;
        // Round two: its first state replaces the round screen with a fresh table.
        ASSERT_TRUE(app->WaitFor(
            [&] {
                return app->Screens() == json::array({T}) &&
                       app->Text(T + "/**/roomCodeText") != room;
            },
            30));
    }
    EXPECT_EQ(rounds, 2) << "the winner of round one plays the final";
    EXPECT_EQ(app->State("tournament")["rejoinCount"], 1) << "one rejoin for one drop";
    RecordProperty("rounds", rounds);
    RecordProperty("qualified", qualified ? "yes" : "no");

    // Anyone may ask for the result.
    if (!app->Visible("TournamentWinning/**/home")) app->Ok("tap TournamentNextRound/**/next");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("TournamentWinning/**/home"); }));
    EXPECT_EQ(app->Text("TournamentWinning/**/playersTypeTMP"), "4 PLAYER");
    EXPECT_EQ(app->Text("TournamentWinning/**/winAmountTMP"),
              "\xE2\x82\xB9"
              "180");
    app->Ok("tap TournamentWinning/**/home");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Tournaments"})));
}

}  // namespace
