// The ways a classic or quick match ends, at two and four seats, against the local backend: the
// opponent leaves, the own player leaves, the own player is removed for missed turns, a drop and
// rejoin, a win, a loss. The endings are forced through the backend's admin hooks instead of
// played out; each case checks the screen the player is shown and, back on the dashboard, the
// balance against the server's own figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_app.h"
#include "support/match_ends.h"

using nlohmann::json;
using testing_support::LocalBackend;
using namespace match_ends;

namespace {

enum class Ending { OpponentLeaves, OwnLeaves, OwnRemovedForMissedTurns, DropAndRejoin, Win, Loss };

struct Case {
    const char* name;
    bool quick;
    int seats;
    Ending ending;
};

std::vector<Case> Cases() {
    const std::pair<Ending, const char*> endings[] = {
        {Ending::OpponentLeaves, "OpponentLeaves"},
        {Ending::OwnLeaves, "OwnLeaves"},
        {Ending::OwnRemovedForMissedTurns, "OwnRemovedForMissedTurns"},
        {Ending::DropAndRejoin, "DropAndRejoin"},
        {Ending::Win, "Win"},
        {Ending::Loss, "Loss"},
    };
    static std::vector<std::string> names;
    std::vector<Case> out;
    names.reserve(24);
    for (bool quick : {false, true})
        for (int seats : {2, 4})
            for (auto [ending, what] : endings) {
                names.push_back(std::string(quick ? "Quick" : "Classic") +
                                (seats == 2 ? "Two" : "Four") + what);
                out.push_back({names.back().c_str(), quick, seats, ending});
            }
    return out;
}

class MatchEndsE2E : public MatchEndsFixture, public ::testing::WithParamInterface<Case> {
  protected:
    MatchEndsE2E() : MatchEndsFixture("E2e-ends-pass1", "ends") {}
};

TEST_P(MatchEndsE2E, TheResultAndTheBalanceFollowTheServer) {
    const Case c = GetParam();
    const Stake stake = StakeOf(c.seats);
    LogInDemo();
    const double before = ServerWallet();
    ASSERT_GT(before, 0);
    StartMatch(c.quick ? "quick_ludo" : "classic_ludo", stake, "GreenToggle");
    if (HasFatalFailure()) return;
    const std::vector<std::string> bots = Bots();
    ASSERT_EQ(bots.size(), static_cast<std::size_t>(c.seats - 1));

    std::string expected;  // the result headline, or "" when the player leaves to the lobby
    switch (c.ending) {
        case Ending::OpponentLeaves:
            ASSERT_EQ(LeaveSeat(bots[0]), 200);
            if (c.seats == 4) {
                // The match goes on with three: the own roll's state reaches the table.
                PlayerSeesTheServersTable();
                ASSERT_EQ(LeaveSeat(bots[1]), 200);
                ASSERT_EQ(LeaveSeat(bots[2]), 200);
            }
            expected = "You Won";
            break;
        case Ending::OwnLeaves:
            app->Ok("tap " + kTable + "/**/back");
            app->Ok("tap QuitConfirm/**/yes");
            break;
        case Ending::OwnRemovedForMissedTurns:
            ASSERT_EQ(LocalBackend::Post("/admin/expire-turns", R"({"userId":1,"turns":3})"), 200);
            if (c.seats == 4) {
                // The bots play on without the player; they may have finished already.
                ASSERT_TRUE(app->WaitFor([&] { return OwnSeatLeft(); }, 30));
                const int end = EndMatch(bots[0]);
                EXPECT_TRUE(end == 200 || end == 404) << end;
            }
            expected = "You Lose";
            break;
        case Ending::DropAndRejoin:
            DropAndRejoin();
            ASSERT_EQ(EndMatch("1"), 200);
            expected = "You Won";
            break;
        case Ending::Win:
            ASSERT_EQ(EndMatch("1"), 200);
            expected = "You Won";
            break;
        case Ending::Loss:
            ASSERT_EQ(EndMatch(bots.back()), 200);
            expected = "You Lose";
            break;
    }
    if (expected.empty()) {
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"}))) << app->Screens().dump();
    } else {
        ExpectResult(expected, stake.prize);
        app->Ok("tap Winner/**/home");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    }
    ExpectDashboardBalance(before - stake.fee + (expected == "You Won" ? stake.prize : 0));
}

INSTANTIATE_TEST_SUITE_P(Endings, MatchEndsE2E, ::testing::ValuesIn(Cases()),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace

namespace {

// The tournament client stays on when its list is left for the lobby through the wallet. A
// player who qualified in round one and waits for round two then leaves a classic wait (or its
// table): only the classic server hears of it, the tournament place is kept.
class TournamentThenClassicE2E : public MatchEndsFixture {
  protected:
    TournamentThenClassicE2E() : MatchEndsFixture("E2e-ends-pass2", "tthenc") {
        backendArgs_.insert(backendArgs_.end(), {"--round-pause-seconds", "600"});
    }
};

json ReceivedBy(const std::string& server) {
    const json j = LocalBackend::GetJson("/admin/received?userId=1");
    return j.is_object() && j.contains("data") ? j["data"]["byServer"][server] : json();
}

TEST_F(TournamentThenClassicE2E, LeavingAClassicWaitKeepsTheTournamentPlace) {
    LogInDemo();
    app->Ok("tap Dashboard/**/tournaments");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Tournaments"})));
    // "Classic Duel Cup": four places, two to a table, so a second round.
    RegisterForTournament(1);
    JoinTournament(1, "GreenToggle");
    if (HasFatalFailure()) return;
    // Round one won; the next round waits.
    ASSERT_EQ(EndMatch("1"), 200);
    ASSERT_TRUE(
        app->WaitFor([&] { return app->Text("TournamentNextRound/**/wowTMP") == "WOW!!!"; }, 30));
    app->Ok("tap TournamentNextRound/**/home");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Tournaments"})));
    app->Ok("tap Tournaments/**/wallet");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Wallet/**/close"); }));
    app->Ok("tap Wallet/**/close");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    EXPECT_EQ(app->State("tournament")["active"], true) << "the tournament client stays on";

    // A classic wait, left with its back button (the match may have started meanwhile: then
    // the table's).
    const std::string S = "QuickLudoSelection";
    app->TapWhenIn("Dashboard/**/classic_ludo");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible(S + "/**/Content/0"); }));
    app->Ok("toggle " + S + "/**/Content/0 on");
    ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }));
    app->Ok("tap " + S + "/**/play");
    ASSERT_TRUE(app->WaitFor([&] {
        return app->Ask("tap PlayerFinding/**/back") == "ok" ||
               app->Ask("tap " + kTable + "/**/back") == "ok";
    }));
    app->Ok("tap QuitConfirm/**/yes");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    EXPECT_TRUE(app->WaitFor([&] { return ReceivedBy("match").value("removals", 0) == 1; }));
    // The tournament client's pump would send its removal within a tenth of a second.
    EXPECT_FALSE(app->WaitFor([&] { return ReceivedBy("tournament").value("removals", 0) > 0; }, 2))
        << "the tournament server was told the player left";
}

}  // namespace
