// From login into a match and around the lobby, end to end: the ludo binary
// driven through its automation console (headless, virtual time) against the
// local backend on its fixed ports, tapping what a person taps.
#include <gtest/gtest.h>
#include <unistd.h>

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
    LobbyE2E() : BackendE2E(kDemoPassword, "lobby") {}

    // The demo account, as a person logs in; ends on the dashboard with its answers in.
    void LogIn() {
        LogInDemo();
        ASSERT_TRUE(
            app->WaitFor([&] { return app->Text("Dashboard/**/mainBalanceText") == R + "1550"; }));
        app->Ok("wait 1");  // the button bar slides in
    }
};

TEST_F(LobbyE2E, ClassicWithAFeeAndBlueFindsItsPlayers) {
    LogIn();
    EXPECT_TRUE(app->Visible("Dashboard/**/quickLudoObj"));
    EXPECT_EQ(app->Text("Dashboard/**/classicLudoObj/Info/typeName"), "CLASSIC LUDO");
    app->Ok("tap Dashboard/**/classic_ludo");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("QuickLudoSelection/**/Content/0"); }));
    EXPECT_EQ(app->Text("QuickLudoSelection/**/titleText"), "CLASSIC LUDO");
    EXPECT_EQ(app->Text("QuickLudoSelection/**/mainBalanceText"), R + "1550");
    app->Ok("toggle QuickLudoSelection/**/Content/0 on");
    app->Ok("toggle QuickLudoSelection/**/BlueToggle on");
    ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }));
    app->Ok("tap QuickLudoSelection/**/play");
    ASSERT_TRUE(app->WaitForScreens(json::array({"PlayerFinding"})));
    json state = app->State();
    EXPECT_EQ(state["gameAmount"], "10");
    EXPECT_EQ(state["selectedGotiColor"], "BlueToggle");
    EXPECT_EQ(state["isClassicLudo"], true);
    // While it searches: the own name and the prize. The bots take the other seat when the
    // match starts, in the same moment as the first table state, which opens the table over
    // this screen with both players seated and the room code.
    ASSERT_TRUE(
        app->WaitFor([&] { return app->Text("PlayerFinding/**/selfName") == "Demo Player"; }));
    EXPECT_EQ(app->Text("PlayerFinding/**/priceMoney"), R + "18");
    ASSERT_TRUE(app->WaitForScreens(json::array({"ClassicLudoGamePlay"}), 30));
    EXPECT_EQ(app->Text("ClassicLudoGamePlay/**/roomCodeText"), app->State()["gameId"]);
    int seated = 0;
    for (int seat = 0; seat < 4; ++seat)
        seated +=
            app->Visible("ClassicLudoGamePlay/**/allUsersPanel[" + std::to_string(seat) + "]");
    EXPECT_EQ(seated, 2);
}

TEST_F(LobbyE2E, TheListsOpenFromTheDashboardAndCloseBack) {
    LogIn();
    app->Ok("tap Dashboard/**/leaderboard");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard", "Leaderboard"})));
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("Leaderboard/noDataText"); }));
    app->Ok("toggle Leaderboard/**/weeklyOptionToggle on");
    EXPECT_TRUE(app->Visible("Leaderboard/weeklyParent"));
    app->Ok("tap Leaderboard/**/close");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    app->Ok("wait 1");
    app->Ok("tap Dashboard/**/game_history");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard", "GameHistory"})));
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("GameHistory/noDataTextObject"); }));
    app->Ok("toggle GameHistory/**/tournamentHistoryToggle on");
    EXPECT_TRUE(app->Visible("GameHistory/tournamentHistoryPanel"));
    app->Ok("tap GameHistory/**/close");
    EXPECT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
}

}  // namespace
