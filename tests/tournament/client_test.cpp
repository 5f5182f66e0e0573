// The tournament client without a server: switching on and off, the requests
// with their members and kinds, and the routing of every tournament event.
#include <algorithm>

#include "engine/log.h"
#include "table/quit_confirm.h"
#include "table/table_fixture.h"
#include "tournament/tournament_game_play.h"
#include "tournament_fixture.h"

using nlohmann::json;
using tournament_test::TournamentApp;

namespace {

// The client exists before it is switched on, but instance is null until then. Counting reconnects
// tells a real start from a repeated call: three SwitchOn calls leave reConnectCount at 2, as the
// second finds the client already on.
TEST(TournamentClient, SwitchesOnOnceAndAfreshAfterOff) {
    TournamentApp t;
    auto* c = t.client;
    ASSERT_EQ(t.gm->tournamentSocketController, c);
    EXPECT_FALSE(c->IsOn());
    EXPECT_EQ(T_SocketController::instance, nullptr);
    c->SwitchOn();
    EXPECT_EQ(T_SocketController::instance, c);
    EXPECT_EQ(c->socketState, SocketState::Connecting);
    EXPECT_EQ(c->reConnectCount, 1);
    c->SendGetTourneyList();
    c->SwitchOn();  // on already: no reconnect, the queue stays
    EXPECT_EQ(c->reConnectCount, 1);
    EXPECT_EQ(c->requestQueue.size(), 1u);

    // Set by hand, since no server answers in this test; it lets the check below see that
    // SwitchOff clears it.
    c->IsScocketConnectedOnce = true;
    c->SwitchOff();
    EXPECT_FALSE(c->IsOn());
    EXPECT_FALSE(c->IsScocketConnectedOnce);
    EXPECT_TRUE(c->socketManager) << "the connection itself is not closed";
    // SwitchOff leaves the request queued, and it is the next SwitchOn that drops it. The second
    // that passes here shows that nothing takes it off in between.
    t.app.Advance(1.0);
    EXPECT_EQ(c->requestQueue.size(), 1u) << "no pump runs while off";
    c->SwitchOn();
    EXPECT_EQ(c->reConnectCount, 2);
    EXPECT_TRUE(c->requestQueue.empty()) << "a fresh start discards what was queued";
    EXPECT_NE(t.classic->socketManager.get(), c->socketManager.get());
}

TEST(TournamentClient, RequestsCarryTheirMembersInOrderWithIdsAsNumbersWhenTheyAreNumbers) {
    TournamentApp t;
    auto* c = t.client;
    c->gameId = "1700000000";
    c->gamePlayerId = "42";
    c->SendGetTourneyList();
    c->SendTournamentRegister("3");
    c->SendTournamentJoin("17", "3");
    // A roll takes no arguments and travels as a move with pos 92 and number 0; PlayerMove fills
    // those members from its own two arguments, here 21 and 0.
    c->RollDice();
    c->PlayerMove(21, 0);
    c->SendRemovePlayer();  // no tournament selected: nothing
    c->tournamentSelected = TournamentSelected{};
    c->tournamentSelected->registrationId = "17";
    c->SendRemovePlayer();
    // Whole strings are compared, so the order of the members and the spelling of the keys count
    // as much as the values. Seven calls give six entries, because the first SendRemovePlayer
    // queues nothing. The player id is a number in a roll and text in PlayerMove, while the game
    // id is text in both.
    EXPECT_EQ(
        t.Queued(),
        (std::vector<std::string>{
            R"(getTourneyList {})",
            R"(registerTournament {"userId":42,"tourneyId":3})",
            R"(joinTournament {"registartionId":17,"userId":42,"tourneyId":3})",
            R"(move {"gameId":"1700000000","playerId":42,"pos":92,"number":0,"chipsToMove":1})",
            R"(move {"gameId":"1700000000","playerId":"42","pos":21,"number":0,"chipsToMove":1})",
            R"(removePlayer {"registartionId":17})",
        }));
}

// In these cases an id becomes a number only if that number, written out again, gives the same
// text: 007 and +7 would both come back as 7 and -0 as 0, so they stay text. The last case has 23
// digits, more than a 64-bit integer can hold.
TEST(TournamentClient, IdsOfAnyOtherFormTravelAsTextAndTheMessageStaysWellFormed) {
    const struct {
        const char* text;
        json wire;
    } cases[] = {
        {"42", 42},
        {"-3", -3},
        {"0", 0},
        {"007", "007"},
        {"+7", "+7"},
        {"12a", "12a"},
        {"", ""},
        {"-", "-"},
        {"-0", "-0"},
        {"5\",\"admin\":true", "5\",\"admin\":true"},
        {"99999999999999999999999", "99999999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json(T_SocketController::BareId(c.text)), c.wire) << c.text;

    TournamentApp t;
    t.client->SendTournamentRegister("5\",\"admin\":true");
    ASSERT_EQ(t.client->requestQueue.size(), 1u);
    const auto body = json::parse(t.client->requestQueue[0].requestDataStructure);
    // The two members are userId and tourneyId. If the quotes in the id went into the JSON text
    // unescaped, admin would turn up as a third.
    EXPECT_EQ(body.size(), 2u);
    EXPECT_EQ(body["tourneyId"], "5\",\"admin\":true");
}

TEST(TournamentEvents, GameStartAndPlayerNameReachTheFindingScreen) {
    TournamentApp t;
    t.Open(MainMenuScreens::TournamentPlayerFinding);
    // Both flags start at values that gameStart has to change, so the checks after it cannot pass
    // by default.
    t.client->gameIsCompleted = true;
    t.client->isGameObjectFirstTime = 1;
    // The event's one argument is itself a list of players, hence the array within an array. The
    // names arrive before gameStart and must still show after it.
    t.Event("playerName",
            json::array({json::array({{{"playerId", "42"}, {"playerName", "Meera"}},
                                      {{"playerId", "7"}, {"playerName", "Bot 7"}}})}));
    t.Event("gameStart", json::array({"1700000001"}));
    EXPECT_FALSE(t.client->gameIsCompleted);
    EXPECT_EQ(t.client->gameId, "1700000001");
    EXPECT_EQ(t.client->isGameObjectFirstTime, 0);
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/roomCode"), "ROOM CODE : 1700000001");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/selfName"), "Meera");
    EXPECT_EQ(t.Text("TournamentPlayerFinding/**/opponentName"), "Bot 7");
    // Two names were sent, so the slot for a third player stays hidden.
    EXPECT_FALSE(t.Shown("TournamentPlayerFinding/**/thirdPlayerBGParent"));
}

TEST(TournamentEvents, TournamentStatusOpensTheResultOnlyForTheUserAndTheSelectedTournament) {
    TournamentApp t;
    // Every call but the last misses one condition: no tournament selected, another tournament,
    // another winner, no winner at all. The last one sends its ids as numbers instead of text, and
    // 3 must still match the selected "3".
    const auto status = [&](json p) { t.Event("tournamentStatus", json::array({p})); };
    status({{"id", "3"}, {"winnerId", "42"}});  // nothing selected
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentWinning));
    t.client->tournamentSelected = TournamentSelected{};
    t.client->tournamentSelected->id = "3";
    status({{"id", "4"}, {"winnerId", "42"}});
    status({{"id", "3"}, {"winnerId", "7"}});
    status({{"id", "3"}});
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentWinning));
    status({{"id", 3}, {"winnerId", 42}});
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::TournamentWinning));
}

TEST(TournamentEvents, RemovePlayerFromTheTournamentServerChangesNothing) {
    TournamentApp t;
    t.client->SwitchOn();
    t.Open(MainMenuScreens::TournamentPlayerFinding);
    t.client->gameId = "9";
    // Taken once the setup is done, so a difference found later comes from the event. The event
    // shares its name with the request that leaves a tournament, yet it must neither close the
    // screen nor switch the client off.
    const auto before = t.client->StateJson();
    t.Event("removePlayer", json::array({{{"registartionId", "17"}}}));
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::TournamentPlayerFinding));
    EXPECT_TRUE(t.client->IsOn());
    EXPECT_EQ(t.client->StateJson(), before);
}

TEST(TournamentEvents, WaitingForPlayersShowsTheQualifiedRound) {
    TournamentApp t;
    t.client->tournamentSelected = TournamentSelected{};
    t.client->tournamentSelected->title = "Classic Four Cup";
    t.client->tournamentSelected->playerType = "4";
    t.client->tournamentSelected->winningAmount = "180";
    // Starts at 1 so that the reset is seen. With 0, the next state counts as the first of a round
    // and opens the table.
    t.client->isGameObjectFirstTime = 1;
    t.Event("waitingforPlayers", json::array({{{"tourneyId", "3"}}}));
    EXPECT_EQ(t.client->isGameObjectFirstTime, 0);
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentNextRound));
    EXPECT_EQ(t.Text("TournamentNextRound/**/wowTMP"), "WOW!!!");
    EXPECT_EQ(t.Text("TournamentNextRound/**/nextRountTMP"),
              "YOU ARE QUALIFIED\nTO THE NEXT ROUND");
    EXPECT_EQ(t.Text("TournamentNextRound/**/tournamentNameTMP"), "Classic Four Cup");
    EXPECT_EQ(t.Text("TournamentNextRound/**/playersTypeTMP"), "4 PLAYERS");
    // The bytes are the rupee sign, U+20B9. The literal is split because a hex escape takes in
    // every hex digit that follows: joined up, \xB9180 would be read as one escape, too large for
    // a char.
    EXPECT_EQ(t.Text("TournamentNextRound/**/winAmountTMP"),
              "\xE2\x82\xB9"
              "180");
}

// A two-player classic table: the user (player 42) green, a bot red.
json State(std::vector<int> winners = {}, const std::string& gameId = "1700000001") {
    // Winners are given as seat indexes: State({2}) makes the user win, State({0}) the bot, and
    // State() is a round still in play. The game id replaces the one from MakeState, so that a
    // test can present a different game as a new round.
    table_test::StateSpec spec;
    spec.seats[0] = table_test::AtStart(0, "900", "Bot", false);
    spec.seats[2] = table_test::AtStart(2, "42", "Meera", false);
    spec.winners = std::move(winners);
    json s = table_test::MakeState(spec);
    s["gameId"] = gameId;
    return json::array({s});
}

// Starts each table test with the client on and a tournament selected. Of that tournament only the
// title is filled in: a test that depends on the id, which status events are matched by, or on the
// registration id, which a removal carries, sets it itself.
struct TableTest : ::testing::Test {
    TournamentApp t;
    void SetUp() override {
        t.client->SwitchOn();
        t.client->mode = MatchMode::Classic;
        t.client->gamePlayerId = "42";
        t.client->gameAmount = "72";
        t.client->tournamentSelected = TournamentSelected{};
        t.client->tournamentSelected->title = "Classic Duel Cup";
    }
    std::string Prize() const { return t.Text("TournamentGamePlay/**/winAmountTMP"); }
};

TEST_F(TableTest, TheFirstStateOfARoundOpensTheTableWithTheTournamentsPrize) {
    t.Open(MainMenuScreens::TournamentPlayerFinding);
    t.Event("gameObject", State());
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentPlayerFinding));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentGamePlay));
    EXPECT_EQ(t.client->gameId, "1700000001");
    EXPECT_EQ(t.Text("TournamentGamePlay/**/roomCodeText"), "1700000001");
    EXPECT_EQ(t.Text("TournamentGamePlay/**/gameTypeText"), "TOURNAMENT \u00B7 ROUND 1");
    EXPECT_EQ(t.client->myPlayerIndex, 2);
    EXPECT_EQ(t.client->winAmount, 72);
    EXPECT_EQ(Prize(),
              "\xE2\x82\xB9"
              "72");
    EXPECT_NE(T_Panel_Controller::instance, nullptr);
}

TEST_F(TableTest, APrizeThatIsNoWholeNumberLeavesTheLabelAsBuilt) {
    t.client->gameAmount = "99.5";
    t.Open(MainMenuScreens::TournamentGamePlay);
    // Read before the state arrives, so this is the text the label has with no prize put in.
    // "99.5" is not cut down to 99: winAmount is 0 and the label keeps its text.
    const std::string built = Prize();
    t.client->isGameObjectFirstTime = 0;
    t.Event("gameObject", State());
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentGamePlay));
    EXPECT_EQ(Prize(), built);
    EXPECT_EQ(t.client->winAmount, 0);
}

TEST_F(TableTest, WinnersEndTheRoundQualifiedOrOutAndTheNextRoundOpensAFreshTable) {
    for (const auto& [winner, qualified] : {std::pair{2, true}, std::pair{0, false}}) {
        // The pass before has ended a round, so both flags are put back to let the next State()
        // open a table as the first of its round.
        t.client->isGameObjectFirstTime = 0;
        t.client->gameIsCompleted = false;
        t.Event("gameObject", State());
        t.Event("gameObject", State({winner}));
        EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentNextRound));
        // The round screen comes after a short pause, not with the last state itself: it is absent
        // right after the event and there a quarter of a second later.
        t.app.Advance(0.25);
        ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentNextRound)) << winner;
        EXPECT_TRUE(t.IsOpen(MainMenuScreens::TournamentGamePlay)) << "the table stays beneath";
        EXPECT_EQ(t.Text("TournamentNextRound/**/wowTMP"), qualified ? "WOW!!!" : "OOPS!!!");
        EXPECT_EQ(t.Text("TournamentNextRound/**/tournamentNameTMP"), "Classic Duel Cup");
        EXPECT_EQ(t.client->isGameObjectFirstTime, 0);
    }
    // The next round: its first state replaces the round screen with a fresh table.
    auto* before = T_Panel_Controller::instance;
    t.Event("gameStart", json::array({"1700000009"}));
    t.Event("gameObject", State({}, "1700000009"));
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentNextRound));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentGamePlay));
    // Only the addresses are compared; before is not followed, as the old table may be gone by
    // now.
    EXPECT_NE(T_Panel_Controller::instance, before);
    EXPECT_EQ(t.Text("TournamentGamePlay/**/roomCodeText"), "1700000009");
    // A table built again for the same game (the loop above) is no new round.
    EXPECT_EQ(t.Text("TournamentGamePlay/**/gameTypeText"), "TOURNAMENT \u00B7 ROUND 2");
}

// "waitingforPlayers" can bring the round screen before the pause after the last state is
// over: a player who leaves it for the list is not brought the round screen again there.
TEST_F(TableTest, TheRoundsEndIsNotForcedOverTheListThePlayerWentTo) {
    t.Event("gameObject", State());
    t.Event("gameObject", State({2}));
    // The order matters: the winners in the state before have started the pause, and this event
    // opens the round screen while the pause is still running.
    t.Event("waitingforPlayers", json::array({{{"tourneyId", "1"}}}));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentNextRound));
    ASSERT_TRUE(t.TryTap("TournamentNextRound/**/home").ok);
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::Tournaments));
    // Twice the 0.25 seconds that are enough for the round screen in the test above, so an end
    // still pending would have shown itself by now.
    t.app.Advance(0.5);
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentNextRound));
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::Tournaments));
    // The round's last state again (a rejoin brings it): the round's end is not shown twice.
    t.Open(MainMenuScreens::TournamentGamePlay);
    t.Event("gameObject", State({2}));
    t.app.Advance(0.5);
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentNextRound));
}

// Next after a round opens the result: the trophy and the prize headline are the winner's; a
// player who is out, or one still in the running, sees their own outcome with the summary.
TEST_F(TableTest, TheResultAfterNextShowsThePlayersOwnOutcome) {
    t.client->tournamentSelected->id = "3";
    t.client->tournamentSelected->playerType = "2";
    t.client->tournamentSelected->winningAmount = "72";
    struct Case {
        int winner;
        const char* title;
        const char* caption;
        bool trophy;
    };
    // Neither outcome of a single round shows the trophy; it is expected only after the loop, once
    // the server names the winner of the tournament.
    for (const Case& c : {Case{0, "YOU ARE OUT", "BETTER LUCK NEXT TIME", false},
                          Case{2, "YOU ARE QUALIFIED", "NEXT ROUND STARTS SOON", false}}) {
        t.client->isGameObjectFirstTime = 0;
        t.client->gameIsCompleted = false;
        t.Event("gameObject", State());
        t.Event("gameObject", State({c.winner}));
        t.app.Advance(0.25);
        ASSERT_TRUE(t.TryTap("TournamentNextRound/**/next").ok) << c.winner;
        ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentWinning));
        EXPECT_EQ(t.Text("TournamentWinning/**/Title"), c.title);
        EXPECT_EQ(t.Text("TournamentWinning/**/firstPrizeTMP"), c.caption);
        EXPECT_EQ(t.Shown("TournamentWinning/**/Trophy"), c.trophy) << c.winner;
        EXPECT_EQ(t.Text("TournamentWinning/**/tournamentNameTMP"), "Classic Duel Cup");
        EXPECT_EQ(t.Text("TournamentWinning/**/winAmountTMP"),
                  "\xE2\x82\xB9"
                  "72");
        ASSERT_TRUE(t.TryTap("TournamentWinning/**/home").ok);
    }
    // Out in one round, then the tournament's winner after all (the server says so last).
    t.client->knockedOut = true;
    t.Event("tournamentStatus", json::array({{{"id", "3"}, {"winnerId", "42"}}}));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentWinning));
    EXPECT_EQ(t.Text("TournamentWinning/**/Title"), "TOURNAMENT RESULT");
    EXPECT_EQ(t.Text("TournamentWinning/**/firstPrizeTMP"), "FIRST PRIZE");
    EXPECT_TRUE(t.Shown("TournamentWinning/**/Trophy"));
}

// The final's last state and the server's word that the player won it come together: the pause
// before the round screen ends after the result is up, and the winner keeps the result.
TEST_F(TableTest, TheWinnerOfTheFinalIsNotToldOfANextRound) {
    t.client->tournamentSelected->id = "3";
    t.Event("gameObject", State());
    // Starts the pause that otherwise ends in the round screen. The status event opens the result
    // while it runs, and after 0.5 seconds the result must still be up.
    t.Event("gameObject", State({2}));
    t.Event("tournamentStatus", json::array({{{"id", "3"}, {"winnerId", "42"}}}));
    t.app.Advance(0.5);
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentNextRound));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentWinning));
    EXPECT_EQ(t.Text("TournamentWinning/**/Title"), "TOURNAMENT RESULT");
    EXPECT_TRUE(t.Shown("TournamentWinning/**/Trophy"));
    // The next tournament's rounds are told as before.
    t.Event("gameStart", json::array({"1700000009"}));
    t.Event("gameObject", State({}, "1700000009"));
    t.Event("gameObject", State({2}, "1700000009"));
    t.app.Advance(0.5);
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentNextRound));
    EXPECT_EQ(t.Text("TournamentNextRound/**/wowTMP"), "WOW!!!");
}

TEST_F(TableTest, TheTablesBackButtonLeavesTheTournament) {
    t.client->tournamentSelected->registrationId = "17";
    t.Event("gameObject", State());
    // Emptied so that the removal is the first entry. Only that entry is checked, which leaves
    // room for requests made on the way back to the list.
    t.client->requestQueue.clear();
    ASSERT_TRUE(t.TryTap("TournamentGamePlay/**/back").ok);
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::QuitConfirm));
    ASSERT_TRUE(t.TryTap("QuitConfirm/**/yes").ok);
    ASSERT_FALSE(t.Queued().empty());
    EXPECT_EQ(t.Queued()[0], R"(removePlayer {"registartionId":17})");
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::Tournaments));
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentGamePlay));
}

// The tournament client stays on after its list is left for the lobby (through the wallet,
// say): leaving a classic wait or table then must not reach the tournament server, which
// would put the player out of the tournament.
TEST_F(TableTest, LeavingAClassicMatchSendsNoTournamentRemoval) {
    // With a tournament selected and a registration id set, a removal has all it needs to be sent,
    // so an empty queue means that none was asked for.
    t.client->tournamentSelected->registrationId = "17";
    for (auto where : {MainMenuScreens::PlayerFinding, MainMenuScreens::ClassicLudoGamePlay}) {
        t.client->requestQueue.clear();
        t.classic->Activate();
        t.Open(MainMenuScreens::Dashboard);
        t.Open(where);
        kit::OpenLeaveMatchQuestion();
        ASSERT_NE(QuitConfirm::instance, nullptr);
        // The same dialog can also ask about quitting the app; this makes sure that yes answers
        // the question about the match.
        ASSERT_FALSE(QuitConfirm::instance->isQuitApp);
        ASSERT_TRUE(t.TryTap("QuitConfirm/**/yes").ok);
        // The message after << is evaluated only when the check fails, that is when the queue has
        // an entry, so Queued()[0] is not read from an empty list.
        EXPECT_TRUE(t.Queued().empty()) << MainMenuScreensName(where) << ": " << t.Queued()[0];
        EXPECT_FALSE(t.IsOpen(MainMenuScreens::Tournaments));
    }
}

// The server ends the round with no winner named: the dialog over the table leaves through the
// tournament server, not the classic one, back to the tournament list.
TEST_F(TableTest, GameCompletedOverTheTableLeavesTheTournament) {
    t.client->tournamentSelected->registrationId = "17";
    t.Event("gameObject", State());
    t.client->requestQueue.clear();
    // What goes to the classic server is checked through the log: a line fails the test only if it
    // contains both "match: " and "removePlayer"; either one alone is accepted.
    std::vector<std::string> lines;
    auto before =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    t.Event("gameCompleted", json::array({}));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::GameCompleted));
    ASSERT_TRUE(t.TryTap("GameCompleted/**/home").ok);
    eng::Log::SetSink(before);
    ASSERT_FALSE(t.Queued().empty());
    EXPECT_EQ(t.Queued()[0], R"(removePlayer {"registartionId":17})");
    // Nothing for the classic server.
    for (const auto& l : lines)
        EXPECT_TRUE(l.find("match: ") == std::string::npos ||
                    l.find("removePlayer") == std::string::npos)
            << l;
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::Tournaments));
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::GameCompleted));
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentGamePlay));
}

TEST_F(TableTest, OfflineOverTheTableShowsNoInternetAndItsRetryReconnectsAndRejoins) {
    t.client->tournamentSelected->registrationId = "17";
    t.Event("gameObject", State());
    // This only changes what the device reports; the screen opens in the frame that follows.
    t.app.device->reachable = false;
    t.app.Frame();
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::NoInternet));
    t.app.device->reachable = true;
    // SetUp has already connected once, so the count is compared with its value just before the
    // tap.
    const int made = t.client->reConnectCount;
    ASSERT_TRUE(t.TryTap("NoInternet/**/reconnect").ok);
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::NoInternet));
    EXPECT_EQ(t.client->reConnectCount, made + 1);
    EXPECT_TRUE(t.client->isCalledRejoinOnce) << "the rejoin waits for the connection";

    // Offline over any other screen: no such screen.
    t.Open(MainMenuScreens::Tournaments);
    // The device was made reachable again above, so this is a second loss of the network, now with
    // the list on screen.
    t.app.device->reachable = false;
    t.app.Frame();
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::NoInternet));
}

TEST_F(TableTest, TheRollRequestGoesToTheTournamentServerWithNumberZero) {
    t.Event("gameObject", State());
    t.client->requestQueue.clear();
    auto* table = T_Panel_Controller::instance;
    ASSERT_NE(table, nullptr);
    // The roll is asked for through the table's policy instead of the client, which covers the way
    // from the table to the tournament client's queue.
    table->Policy().RollDice();
    EXPECT_EQ(
        t.Queued(),
        std::vector<std::string>{
            R"(move {"gameId":"1700000001","playerId":42,"pos":92,"number":0,"chipsToMove":1})"});
}

// Runs without the table fixture: with no table open, gameCompleted sets the flag but shows no
// dialog. While the flag is set a state opens nothing; userJoined clears it and sets the player
// id.
TEST(TournamentEvents, GameCompletedMarksTheMatchAndStatesAreIgnored) {
    TournamentApp t;
    t.Event("gameCompleted", json::array({}));
    EXPECT_TRUE(t.client->gameIsCompleted);
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::GameCompleted));
    t.Event("gameObject", State());
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::TournamentGamePlay));
    t.Event("userJoined", json::array({{{"playerId", "42"}, {"token", "x"}}}));
    EXPECT_FALSE(t.client->gameIsCompleted);
    EXPECT_EQ(t.client->gamePlayerId, "42");
}

TEST(TournamentClient, StateJsonShowsTheSelectedTournamentButNotTheSessionToken) {
    TournamentApp t;
    t.client->gamePlayerToken = "secret";
    t.client->tournamentSelected = TournamentSelected{};
    t.client->tournamentSelected->registrationId = "17";
    const json j = t.client->StateJson();
    // The placeholder tells that a token is present without giving its value.
    EXPECT_EQ(j["gamePlayerToken"], "(set)");
    EXPECT_EQ(j["tournamentSelected"]["registrationId"], "17");
    EXPECT_TRUE(j.contains("T_SocketRequest"));
    // The client is not switched on in this test, and the socket state then reads as the text
    // NULL.
    EXPECT_EQ(j["T_SocketState"], "NULL");
}

}  // namespace
