// From login into a match and around the lobby, end to end: the ludo binary
// driven through its automation console (headless, virtual time) against the
// local backend on its fixed ports, tapping what a person taps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ConsoleApp;

namespace {

const char* kDemoPassword = "E2e-lobby-pass1";
const std::string R = "\xE2\x82\xB9";

class LobbyE2E : public testing_support::BackendE2E {
  protected:
    // A match ends on its clock soon enough.
    LobbyE2E() : BackendE2E(kDemoPassword, "lobby", {"--match-seconds", "12"}) {}

    // The demo account, as a person logs in; ends on the dashboard with its answers in.
    void LogIn() {
        LogInDemo();
        ASSERT_TRUE(
            app->WaitFor([&] { return app->Text("Dashboard/**/mainBalanceText") == "1550"; }));
        app->Ok("wait 1");  // the button bar slides in
    }

    // A whole match from the dashboard: the mode's card, a fee and a colour, the wait, the table
    // played to the result against the bot, and "play_again" back to the selection in that mode.
    void PlayAMatch(bool classic, const std::string& feeItem, const std::string& colour,
                    const std::string& fee, const std::string& prize) {
        const std::string S = "QuickLudoSelection", T = "ClassicLudoGamePlay";
        const std::string title = classic ? "CLASSIC LUDO" : "QUICK LUDO";
        app->Ok(std::string("tap Dashboard/**/") + (classic ? "classic_ludo" : "quick_ludo"));
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible(S + "/**/Content/" + feeItem); }));
        EXPECT_EQ(app->Text(S + "/**/titleText"), title);
        EXPECT_EQ(app->Text(S + "/**/Content/" + feeItem + "/Info/amountText"), R + fee);
        app->Ok("toggle " + S + "/**/Content/" + feeItem + " on");
        app->Ok("toggle " + S + "/**/" + colour + " on");
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }));
        app->Ok("tap " + S + "/**/play");
        ASSERT_TRUE(app->WaitForScreens(json::array({"PlayerFinding"})));
        json state = app->State();
        EXPECT_EQ(state["gameAmount"], fee);
        EXPECT_EQ(state["selectedGotiColor"], colour);
        EXPECT_EQ(state["isClassicLudo"], classic);
        EXPECT_EQ(state["isQuickLudo"], !classic);
        // While it searches: the own name and the prize. The bot takes the other seat when the
        // match starts, in the same moment as the first table state, which opens the table over
        // this screen with both players seated and the room code.
        ASSERT_TRUE(
            app->WaitFor([&] { return app->Text("PlayerFinding/**/selfName") == "Demo Player"; }));
        EXPECT_EQ(app->Text("PlayerFinding/**/priceMoney"), R + prize);
        ASSERT_TRUE(app->WaitForScreens(json::array({T}), 30));
        EXPECT_EQ(app->Text(T + "/**/roomCodeText"), app->State()["gameId"]);
        int seated = 0;
        for (int seat = 0; seat < 4; ++seat)
            seated += app->Visible(T + "/**/allUsersPanel[" + std::to_string(seat) + "]");
        EXPECT_EQ(seated, 2);

        // Play every own turn until the result shows (the backend's match clock is short).
        Played played = PlayToTheResult(60);
        const json screens = app->Screens();
        ASSERT_NE(std::find(screens.begin(), screens.end(), "Winner"), screens.end())
            << "no result; screens " << screens.dump();
        EXPECT_GT(played.rolls, 0);
        ASSERT_TRUE(app->WaitFor([&] { return !app->Text("Winner/**/youWonTMP").empty(); }));
        EXPECT_EQ(app->Text("Winner/**/amountTMP"), R + prize);
        EXPECT_TRUE(app->Visible("Winner/**/play_again"));

        // Once more in the same mode: the selection opens again with its title and fees.
        ASSERT_TRUE(app->WaitFor([&] { return app->Ask("tap Winner/**/play_again") == "ok"; }, 10));
        ASSERT_TRUE(app->WaitForScreens(json::array({S}), 20)) << app->Screens().dump();
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible(S + "/**/Content/0"); }));
        EXPECT_EQ(app->Text(S + "/**/titleText"), title);
        EXPECT_EQ(app->State()["isClassicLudo"], classic);

        // And home: the dashboard, with the match in the history.
        app->Ok("tap " + S + "/**/close");
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    }
};

TEST_F(LobbyE2E, ClassicWithAFeeAndBluePlayedToTheResultAndAgain) {
    LogIn();
    EXPECT_TRUE(app->Visible("Dashboard/**/quickLudoObj"));
    EXPECT_EQ(app->Text("Dashboard/**/classicLudoObj/Info/typeName"), "CLASSIC LUDO");
    PlayAMatch(true, "0", "BlueToggle", "10", "18");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Dashboard/**/classicLudoObj"); }));
    app->Ok("wait 1");
    app->TapWhenIn("Dashboard/**/game_history");
    ASSERT_TRUE(app->WaitFor([&] {
        return app->Text("GameHistory/**/scrollContent/Content/gameHistoryItem/gameType") ==
               "CLASSIC LUDO";
    }));
    EXPECT_FALSE(app->Visible("GameHistory/noDataTextObject"));
}

TEST_F(LobbyE2E, QuickWithAFeeAndRedPlayedToTheResultAndAgain) {
    LogIn();
    PlayAMatch(false, "1", "RedToggle", "50", "90");
}

TEST_F(LobbyE2E, TheListsOpenFromTheDashboardAndCloseBack) {
    LogIn();
    app->TapWhenIn("Dashboard/**/leaderboard");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard", "Leaderboard"})));
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Leaderboard/noDataText"); }));
    app->Ok("toggle Leaderboard/**/weeklyOptionToggle on");
    EXPECT_TRUE(app->Visible("Leaderboard/**/weeklyParent"));
    app->Ok("tap Leaderboard/**/close");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    app->Ok("wait 1");
    app->TapWhenIn("Dashboard/**/game_history");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard", "GameHistory"})));
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("GameHistory/noDataTextObject"); }));
    app->Ok("toggle GameHistory/**/tournamentHistoryToggle on");
    EXPECT_TRUE(app->Visible("GameHistory/**/tournamentHistoryPanel"));
    app->Ok("tap GameHistory/**/close");
    EXPECT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
}

}  // namespace
