// A drop at the moment a match ends, forced through the backend's admin hooks: the connection is
// cut right before the last state, right after it (so "gameCompleted" is missed), right after
// "gameCompleted", and in a classic or quick match also once the result is shown. In every case
// the result still shows, the balance is the server's, and nothing waits on a rejoin for the
// match the server has closed: the way back to the lobby works at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_app.h"
#include "support/match_ends.h"

using nlohmann::json;
using testing_support::LocalBackend;
using namespace match_ends;

namespace {

struct Drop {
    const char* name;
    bool quick;
    const char* moment;  // the admin hook's drop, or "" for a drop once the result shows
    int rejoins;         // what the app sends: none once it knows the match is over
};

class DropAtEndE2E : public MatchEndsFixture, public ::testing::WithParamInterface<Drop> {
  protected:
    DropAtEndE2E() : MatchEndsFixture("E2e-drop-end-pass1", "dropend") {}
};

TEST_P(DropAtEndE2E, TheResultShowsAndTheWayHomeWorks) {
    const Drop d = GetParam();
    const Stake stake = StakeOf(2);
    LogInDemo();
    const double before = ServerWallet();
    StartMatch(d.quick ? "quick_ludo" : "classic_ludo", stake, "BlueToggle");
    if (HasFatalFailure()) return;
    int connections = app->State()["reConnectCount"];
    ASSERT_EQ(EndMatch("1", d.moment), 200);
    ExpectResult("You Won", stake.prize);
    if (std::string(d.moment).empty()) {
        connections = app->State()["reConnectCount"];
        ASSERT_EQ(LocalBackend::Post("/admin/drop-user", R"({"userId":1})"), 200);
    }
    ExpectBackWithRejoins("match", connections, d.rejoins);
    EXPECT_TRUE(app->WaitFor([&] { return app->State()["gameIsCompleted"] == true; }, 30));
    app->Ok("tap Winner/**/home");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    // The leave reaches the server, whose answer closes the match client.
    EXPECT_TRUE(app->WaitFor([&] { return app->State()["active"] == false; }, 30))
        << app->State().dump();
    ExpectDashboardBalance(before - stake.fee + stake.prize);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DropAtEndE2E,
    ::testing::Values(Drop{"ClassicBeforeTheLastState", false, "before-state", 1},
                      Drop{"ClassicAfterTheLastState", false, "after-state", 1},
                      Drop{"ClassicAfterGameCompleted", false, "after-completed", 0},
                      Drop{"ClassicAfterTheResult", false, "", 0},
                      Drop{"QuickBeforeTheLastState", true, "before-state", 1},
                      Drop{"QuickAfterTheLastState", true, "after-state", 1},
                      Drop{"QuickAfterGameCompleted", true, "after-completed", 0},
                      Drop{"QuickAfterTheResult", true, "", 0}),
    [](const auto& c) { return std::string(c.param.name); });

// The seeded running "Lunch Classic" (four players, one table: its only round is the final):
// the player joins, wins it, and the connection is cut at the end.
class TournamentDropAtEndE2E : public MatchEndsFixture, public ::testing::WithParamInterface<Drop> {
  protected:
    TournamentDropAtEndE2E() : MatchEndsFixture("E2e-drop-end-pass2", "tdropend") {}

    void JoinTheRunningTournament() {
        app->Ok("tap Dashboard/**/tournaments");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Tournaments"})));
        JoinTournament(5, "GreenToggle");
    }
};

TEST_P(TournamentDropAtEndE2E, TheRoundAndTheTournamentResultShow) {
    const Drop d = GetParam();
    LogInDemo();
    const double before = ServerWallet();
    JoinTheRunningTournament();
    if (HasFatalFailure()) return;
    const int connections = app->State("tournament")["reConnectCount"];
    ASSERT_EQ(EndMatch("1", d.moment), 200);
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("TournamentWinning/**/home"); }, 30))
        << app->Screens().dump();
    EXPECT_EQ(app->Text("TournamentWinning/**/tournamentNameTMP"), "Lunch Classic");
    ExpectBackWithRejoins("tournament", connections, d.rejoins);
    app->Ok("tap TournamentWinning/**/home");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Tournaments"})));
    app->Ok("tap Tournaments/**/back");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    ExpectDashboardBalance(before + 36);  // the seeded registration was paid before
}

INSTANTIATE_TEST_SUITE_P(Moments, TournamentDropAtEndE2E,
                         ::testing::Values(Drop{"BeforeTheLastState", false, "before-state", 1},
                                           Drop{"AfterTheLastState", false, "after-state", 1},
                                           Drop{"AfterTheResult", false, "after-completed", 1}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
