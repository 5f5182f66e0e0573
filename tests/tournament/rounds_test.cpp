// The join screen, the finding screen, the round and the result screens as a
// player moves through them.
#include "engine/log.h"
#include "tournament/tournament_join.h"
#include "tournament/tournament_rounds.h"
#include "tournament/tournaments.h"
#include "tournament_fixture.h"

using nlohmann::json;
using tournament_test::TournamentApp;

namespace {

// Stands for what a row of the list hands over. The default game type "2" selects quick mode, and
// 3 registered of 8 reads "3/8". Winning amount and entry fee differ, 72 and 20, so a mix-up
// between them shows.
TournamentSelected Cup(const std::string& gameTypeId = "2") {
    TournamentSelected ts;
    ts.id = "3";
    ts.registrationId = "17";
    ts.title = "Quick <b>Four</b> Cup";  // markup in a name reads as typed
    ts.playerType = "4";
    ts.playerSize = "8";
    ts.winningAmount = "72";
    ts.entryFee = "20";
    ts.gameTypeId = gameTypeId;
    ts.registered_users_count = 3;
    return ts;
}

struct JoinTest : ::testing::Test {
    TournamentApp t;
    // The screen has to be open before it can take the data, since its instance is reached only
    // then. The ASSERT ends this helper alone, not the test that calls it.
    void OpenJoin(const TournamentSelected& ts) {
        t.Open(MainMenuScreens::TournamentJoin);
        ASSERT_NE(TournamentJoin::instance, nullptr);
        TournamentJoin::instance->SetDataFromTournamentList(ts);
    }
};

TEST_F(JoinTest, ShowsTheTournamentAndJoinsOnceWithTheChosenColour) {
    OpenJoin(Cup());
    EXPECT_EQ(t.As<ui::Label>("TournamentJoin/**/tournamentNameTMP")->DisplayedUtf8(),
              "Quick <b>Four</b> Cup");
    EXPECT_EQ(t.Text("TournamentJoin/**/playersTypeTMP"), "4 PLAYERS");
    EXPECT_EQ(t.Text("TournamentJoin/**/winAmountTMP"),
              "\xE2\x82\xB9"
              "72");
    EXPECT_EQ(t.Text("TournamentJoin/**/playersTMP"), "3/8");
    EXPECT_EQ(t.Text("TournamentJoin/**/entryAmountTMP"),
              "\xE2\x82\xB9"
              "20");
    EXPECT_EQ(t.Text("TournamentJoin/**/walletAmountTMP"),
              "\xE2\x82\xB9"
              "1550");
    ASSERT_TRUE(t.TryTap("TournamentJoin/**/GreenToggle").ok);
    ASSERT_TRUE(t.TryTap("TournamentJoin/**/join").ok);
    EXPECT_FALSE(t.TryTap("TournamentJoin/**/join").ok) << "held off until an answer";
    EXPECT_TRUE(t.client->IsOn());
    // The colour is kept as the name of the toggle tapped, so renaming a toggle in the layout
    // changes what the client holds.
    EXPECT_EQ(t.client->selectedGotiColor, "GreenToggle");
    EXPECT_EQ(t.client->mode, MatchMode::Quick);
    // The game amount is the winning amount, 72, not the entry fee of 20.
    EXPECT_EQ(t.client->gameAmount, "72");
    EXPECT_EQ(t.client->gameTypeId, "2");
    // Asserted first because the lines below read through it.
    ASSERT_TRUE(t.client->tournamentSelected);
    EXPECT_EQ(t.client->tournamentSelected->registrationId, "17");
    EXPECT_EQ(t.Queued(), std::vector<std::string>{
                              R"(joinTournament {"registartionId":17,"userId":42,"tourneyId":3})"});

    // A refusal shows the server's text and gives the button back.
    t.Event("gameError", json::array({{{"message", "The tournament has not started yet"}}}));
    EXPECT_EQ(t.Text("TournamentJoin/**/errorTMP"), "The tournament has not started yet");
    EXPECT_TRUE(t.Shown("TournamentJoin/**/errorTMP"));
    // The error has been seen on screen above; 2.6 seconds later it is gone by itself, without any
    // tap.
    t.app.Advance(2.6);
    EXPECT_FALSE(t.Shown("TournamentJoin/**/errorTMP"));
    EXPECT_TRUE(t.TryTap("TournamentJoin/**/join").ok);

    // "userJoined": the finding screen above the join screen.
    t.Event("userJoined", json::array({{{"playerId", 42}, {"token", "tk"}}}));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentPlayerFinding));
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::TournamentJoin));
    EXPECT_EQ(t.As<ui::Label>("TournamentPlayerFinding/**/tournamentTitle")->DisplayedUtf8(),
              "Quick <b>Four</b> Cup");
    // A table of four: all four seats from the start, the empty ones searching.
    EXPECT_TRUE(t.Shown("TournamentPlayerFinding/**/opponent4Parent"));
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/opponent3Name"), "Searching...");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/priceMoney"),
              "\xE2\x82\xB9"
              "72");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/enterAmount"),
              "\xE2\x82\xB9"
              "20");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/playerType"), "4 PLAYERS");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/selfName"), "meera");
}

// A join answer without "playerId" still opens the finding screen (the join button stayed
// held off for good before); the user id stands in for the player id at the table.
TEST_F(JoinTest, AJoinAnswerWithoutThePlayerIdStillMovesOn) {
    OpenJoin(Cup());
    ASSERT_TRUE(t.TryTap("TournamentJoin/**/GreenToggle").ok);
    ASSERT_TRUE(t.TryTap("TournamentJoin/**/join").ok);
    t.client->gamePlayerId.clear();
    int warnings = 0;
    // Counts messages of level Warn and above. The sink refers to the local counter, so the old
    // one must be put back before this test ends; otherwise later messages would write to a
    // variable that is gone.
    auto old = eng::Log::SetSink(
        [&](eng::LogLevel lv, const std::string&) { warnings += lv >= eng::LogLevel::Warn; });
    t.Event("userJoined", json::array({{{"token", "tk"}}}));
    eng::Log::SetSink(old);
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::TournamentPlayerFinding));
    EXPECT_EQ(t.client->gamePlayerId, "42");
    EXPECT_FALSE(t.client->gameIsCompleted);
}

TEST_F(JoinTest, IncompleteDataOrAnOtherGameTypeLeaveTheRuleFlags) {
    // Without a registration id the tap itself goes through but no request is queued. No answer
    // can then come to give the button back, so the second tap fails.
    TournamentSelected noRegistration = Cup();
    noRegistration.registrationId.clear();
    OpenJoin(noRegistration);
    ASSERT_TRUE(t.TryTap("TournamentJoin/**/join").ok);
    EXPECT_TRUE(t.client->requestQueue.empty());
    EXPECT_FALSE(t.TryTap("TournamentJoin/**/join").ok) << "stays held off";

    // Set to another mode beforehand, so that a switch to quick mode would show. Game type "9"
    // leaves the mode alone, yet the join is still sent, and with no colour tapped it goes out
    // with BlueToggle.
    t.client->mode = MatchMode::Classic;
    OpenJoin(Cup("9"));
    ASSERT_TRUE(t.TryTap("TournamentJoin/**/join").ok);
    EXPECT_EQ(t.client->mode, MatchMode::Classic);
    EXPECT_EQ(t.client->selectedGotiColor, "BlueToggle");
    EXPECT_EQ(t.client->requestQueue.size(), 1u);
}

TEST_F(JoinTest, FourPlayersFillTheSeatsAroundTheOwnEntry) {
    t.Open(MainMenuScreens::TournamentPlayerFinding);
    // The argument is an array within an array: the event's one argument is the list of players.
    // The own entry, 42, stands in the middle and is skipped when the other seats are filled in
    // order: 7, 8 and 9 become A, B and C. The fifth player, D, finds no seat left.
    t.Event("playerName", json::array({json::array({{{"playerId", "7"}, {"playerName", "A"}},
                                                    {{"playerId", "8"}, {"playerName", "B"}},
                                                    {{"playerId", "42"}, {"playerName", "Meera"}},
                                                    {{"playerId", "9"}, {"playerName", "C"}},
                                                    {{"playerId", "10"}, {"playerName", "D"}}})}));
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/opponentName"), "A");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/opponent3Name"), "B");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/opponent4Name"), "C");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/selfName"), "Meera");
    EXPECT_TRUE(t.Shown("TournamentPlayerFinding/**/thirdPlayerBGParent"));
}

TEST_F(JoinTest, TheFindingScreensCloseAsksAndLeavesTheTournament) {
    t.client->SwitchOn();
    // Set by hand because the join screen is not passed through here. Its registration id, 17, is
    // what the leave request has to name.
    t.client->tournamentSelected = Cup();
    t.Open(MainMenuScreens::TournamentPlayerFinding);
    ASSERT_TRUE(t.TryTap("TournamentPlayerFinding/**/close").ok);
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::QuitConfirm));
    ASSERT_TRUE(t.TryTap("QuitConfirm/**/yes").ok);
    ASSERT_FALSE(t.Queued().empty());
    // Only the first request is compared, because going back to the list may queue more behind it.
    EXPECT_EQ(t.Queued()[0], R"(removePlayer {"registartionId":17})");
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::Tournaments));
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentPlayerFinding));
}

TEST_F(JoinTest, RoundAndResultScreens) {
    t.client->tournamentSelected = Cup();
    t.Open(MainMenuScreens::TournamentNextRound);
    auto* round = TournamentNextRound::instance;
    ASSERT_NE(round, nullptr);
    // Fills in the texts of the lost round. The result screen opened from here gets no data from
    // the test; it shows the tournament selected in the client above.
    round->SetLoseData(*t.client->tournamentSelected);
    EXPECT_EQ(t.Text("TournamentNextRound/**/wowTMP"), "OOPS!!!");
    EXPECT_EQ(t.Text("TournamentNextRound/**/nextRountTMP"),
              "YOU ARE DISQUALIFIED\nTO THE NEXT ROUND");
    EXPECT_EQ(t.Text("TournamentNextRound/**/winAmountTMP"),
              "\xE2\x82\xB9"
              "72");
    // Next opens the result also after a lost round, in the round screen's place.
    ASSERT_TRUE(t.TryTap("TournamentNextRound/**/next").ok);
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentNextRound));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentWinning));
    EXPECT_EQ(t.As<ui::Label>("TournamentWinning/**/tournamentNameTMP")->DisplayedUtf8(),
              "Quick <b>Four</b> Cup");
    EXPECT_EQ(t.Text("TournamentWinning/**/playersTypeTMP"), "4 PLAYER");
    EXPECT_EQ(t.Text("TournamentWinning/**/winAmountTMP"),
              "\xE2\x82\xB9"
              "72");
    ASSERT_TRUE(t.TryTap("TournamentWinning/**/home").ok);
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::Tournaments));
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentWinning));
}

TEST_F(JoinTest, TheResultWithoutASelectedTournamentKeepsItsLayout) {
    t.Open(MainMenuScreens::TournamentWinning);
    // With nothing selected the name is empty and the amount is the bare sign without a number, so
    // the screen opens instead of failing on the missing tournament.
    EXPECT_EQ(t.Text("TournamentWinning/**/tournamentNameTMP"), "");
    EXPECT_EQ(t.Text("TournamentWinning/**/winAmountTMP"), "\xE2\x82\xB9");
}

}  // namespace
