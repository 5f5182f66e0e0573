// The "gameObject" handler against the real table: first states, turns,
// the roll prompt, players who leave, missed-turn dots, and states that are
// malformed or arrive after the match ended.
#include <gtest/gtest.h>

#include "table/table_fixture.h"
#include "ui/button.h"
#include "ui/input.h"

using namespace table_test;

namespace {

// The two colours not named stay empty seats, and the own player (id 7, as the fixture's client
// expects) is on turn.
StateSpec Two(int own, int other, bool quick = false) {
    StateSpec s;
    s.seats[static_cast<std::size_t>(own)] = AtStart(own, "7", "You", quick);
    s.seats[static_cast<std::size_t>(other)] = AtStart(other, "55", "Meera", quick);
    s.turn = own;
    return s;
}

bool AnyWalking() {
    for (auto* p : GameManager::instance->allPlayers)
        if (p->IsWalking()) return true;
    return false;
}

TEST(TableState, FirstClassicStateFindsTheOwnColourSeatsAndWalksNothing) {
    TableApp t;
    // Green is the own colour and red the opponent, so the own index differs from 0 and from the
    // screen seat 3.
    t.Send(MakeState(Two(2, 0)));
    ASSERT_NE(t.Table(), nullptr) << "the first state opens the table";
    EXPECT_TRUE(t.menu->IsScreenActive(MainMenuScreens::ClassicLudoGamePlay));
    EXPECT_EQ(t.client->isGameObjectFirstTime, 1);
    EXPECT_EQ(t.client->myColor, "green");
    EXPECT_EQ(t.client->myPlayerIndex, 2);
    EXPECT_EQ(t.Table()->tempInfoTMP->Text(), "Your color is green");
    EXPECT_EQ(t.Table()->gameTypeText->Text(), "CLASSIC");
    EXPECT_EQ(t.Table()->roomCodeText->Text(), "1700000001");
    // The escape takes exactly four hex digits, so this is the rupee sign followed by 36, the
    // amount MakeState puts in the state.
    EXPECT_EQ(t.Table()->winAmountTMP->Text(), "\u20B936");
    EXPECT_FLOAT_EQ(t.client->winAmount, 36);
    EXPECT_FALSE(AnyWalking());
    // Yard cell 4 * 2 + 1 = 9: the token was placed there without a walk.
    EXPECT_EQ(t.CellOf(2, 1), "Spot 9");
    EXPECT_TRUE(t.Token(2, 0)->IsActiveSelf());
    EXPECT_FALSE(t.Token(1, 0)->IsActiveSelf()) << "an empty seat's tokens stay hidden";
    // Own seat 3, red (index 0) one after green in turn order: seat 1.
    EXPECT_TRUE(t.Table()->allUsersPanel[3]->IsActiveSelf());
    EXPECT_EQ(t.Table()->allPlayersName[3]->Text(), "You");
    EXPECT_TRUE(t.Table()->allUsersPanel[1]->IsActiveSelf());
    EXPECT_EQ(t.Table()->allPlayersName[1]->Text(), "Meera");
    EXPECT_FALSE(t.Table()->allUsersPanel[0]->IsActiveSelf());
    // The own roll prompt: own dice, timer, skip button.
    EXPECT_TRUE(GameManager::instance->manageRollingDice[3]->IsActiveSelf());
    EXPECT_TRUE(t.Table()->IdleTimerRunning());
    // The skip button follows the turn before the own colour is known: not yet on the first state.
    EXPECT_FALSE(t.Table()->selfTurnSkipBtn->IsInteractable());
    EXPECT_EQ(t.Sounds("YourTurnSound"), 1);
}

// The own tokens are drawn in the colour chosen in the lobby; the colour line names that one.
TEST(TableState, TheOwnColourLineNamesTheColourTheTokensAreDrawnIn) {
    // A known toggle overrides the server's colour on screen, while an empty or unknown one falls
    // back to it: server colour 2 with "PinkToggle" stays green. The text is compared exactly,
    // including the capital in "Red".
    const struct {
        int serverColor;
        const char* toggle;
        const char* line;
        int shown;
    } cases[] = {
        {0, "GreenToggle", "Your color is green", 2},   {2, "RedToggle", "Your color is Red", 0},
        {3, "YellowToggle", "Your color is yellow", 1}, {1, "", "Your color is yellow", 1},
        {2, "PinkToggle", "Your color is green", 2},
    };
    for (const auto& c : cases) {
        TableApp t;
        t.client->selectedGotiColor = c.toggle;
        t.Send(MakeState(Two(c.serverColor, (c.serverColor + 2) % 4)));
        ASSERT_NE(t.Table(), nullptr);
        EXPECT_EQ(t.Table()->tempInfoTMP->Text(), c.line) << c.serverColor << " " << c.toggle;
        // The own tokens really are drawn in that colour.
        EXPECT_EQ(t.Table()->DisplayColor(c.serverColor), c.shown) << c.toggle;
    }
}

TEST(TableState, FirstQuickStatePutsEveryTokenOnItsStartCell) {
    TableApp t(false);
    StateSpec s = Two(0, 2, true);
    s.seats[1] = AtStart(1, "60", "Kabir", true);
    s.seats[3] = AtStart(3, "61", "Isha", true);
    t.Send(MakeState(s));
    EXPECT_EQ(t.Table()->gameTypeText->Text(), "QUICK");
    EXPECT_EQ(t.client->myColor, "red");
    // The start cells are 16, 29, 42 and 55, each holding four tokens.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(t.CellOf(c, k), "Spot " + std::to_string(16 + 13 * c)) << c << k;
    // Cell 29 is yellow's start cell, checked while four tokens share it.
    EXPECT_EQ(WayPointPathPrent::instance->Cell(29)->gridCellSize, (eng::Vec2{15, 17}));
    EXPECT_TRUE(t.Table()->scoreTextArr[3]->Parent()->IsActiveSelf());
}

TEST(TableState, RollPromptTimerAndHighlightsFollowWhatTheServerWaitsFor) {
    TableApp t;
    StateSpec s = Two(3, 1);
    t.Send(MakeState(s));
    // Rolled a six: the server waits for a pick; no prompt, no new timer, movable tokens pulse.
    StateSpec pick = s;
    pick.waiting = true;
    // Blue's yard is cells 12 to 15, so these two entries allow tokens 0 and 1; both would land on
    // blue's start cell, 16 + 13 * 3 = 55.
    pick.posiblePos = {12, 13};
    pick.posiblePosDest = {55, 55};
    // The first state started the timer and showed the dice. Both are switched off by hand so that
    // the checks below fail if the pick state turns them on again.
    t.Table()->StopIdleTimerFunc();
    GameManager::instance->manageRollingDice[3]->SetActive(false);
    t.Send(MakeState(pick));
    EXPECT_FALSE(GameManager::instance->manageRollingDice[3]->IsActiveSelf());
    EXPECT_FALSE(t.Table()->IdleTimerRunning());
    EXPECT_TRUE(t.Token(3, 0)->TokenAnim());
    EXPECT_TRUE(t.Token(3, 1)->TokenAnim());
    EXPECT_FALSE(t.Token(3, 2)->TokenAnim());
    // One of them picked on a held value: the other stops pulsing, the moved one may go on.
    pick.seats[3]->chips[0] = {55, 1};
    pick.posiblePos = {55};
    pick.posiblePosDest = {60};
    t.Send(MakeState(pick));
    t.Run(1.0);
    EXPECT_TRUE(t.Token(3, 0)->TokenAnim());
    EXPECT_FALSE(t.Token(3, 1)->TokenAnim());
    // No throws left and no pick: no prompt either.
    StateSpec none = s;
    // Built from the first state, so no pick is awaited; the lack of throws alone must hold back
    // the prompt.
    none.throwsLeft = 0;
    t.Send(MakeState(none));
    EXPECT_FALSE(GameManager::instance->manageRollingDice[3]->IsActiveSelf());
    EXPECT_FALSE(t.Table()->IdleTimerRunning());
    // The opponent's roll: their dice shows, tokens stop pulsing, the skip button is off.
    StateSpec theirs = s;
    theirs.turn = 1;
    t.Send(MakeState(theirs));
    // The seats expected in these tests fit (colour - own colour + 3) % 4. With blue as own
    // colour, yellow lands in (1 - 3 + 3) % 4 = 1, and the own colour lands in 3.
    const int seat = IndexSwapForTableRotation("blue", 1);
    EXPECT_TRUE(
        GameManager::instance->manageRollingDice[static_cast<std::size_t>(seat)]->IsActiveSelf());
    EXPECT_FALSE(GameManager::instance->manageRollingDice[3]->IsActiveSelf());
    EXPECT_FALSE(t.Token(3, 0)->TokenAnim());
    EXPECT_FALSE(t.Table()->selfTurnSkipBtn->IsInteractable());
    // The turn before this one was blue's, index 3.
    EXPECT_EQ(t.client->lastPlayerTurnIndex, 3);
    EXPECT_EQ(t.client->swapIndex, seat);
}

TEST(TableState, TheTurnPassingOnClearsPreservedDiceAndBubbles) {
    TableApp t;
    StateSpec s = Two(0, 2);
    t.Send(MakeState(s));
    StateSpec sixes = s;
    sixes.waiting = true;
    // Red's distance 5 is cell 16 + 5 - 1 = 20, which is also among the allowed positions below,
    // so a tap on this token counts.
    sixes.seats[0]->chips[0] = {20, 5};
    sixes.seats[0]->preserved = {6, 6, 3};
    sixes.posiblePos = {0, 1, 2, 3, 20};
    t.Send(MakeState(sixes));
    EXPECT_EQ(t.client->myPreservedMoves, (std::vector<int>{6, 6, 3}));
    // The own player is red here; these dice show the own held values whatever the colour.
    for (auto* d : t.Table()->blueUserDiceWhen6) EXPECT_TRUE(d->IsActiveSelf());
    // Gives the token time to walk from the yard to cell 20 before it is tapped.
    t.Run(1.0);
    // With both a 6 and a 3 held, the tap opens the bubble to choose a value instead of sending a
    // move.
    ui::Tap(t.Token(0, 0));
    EXPECT_TRUE(t.Token(0, 0)->tokenOptionForMove->IsActiveSelf());
    // Set by hand, so the zero expected after the turn passes proves a reset.
    t.client->btnClickRecordWhenDiceValue6[1] = 1;
    StateSpec passed = sixes;
    passed.turn = 2;
    passed.waiting = false;
    passed.seats[0]->preserved.clear();
    t.Send(MakeState(passed));
    EXPECT_TRUE(t.client->myPreservedMoves.empty());
    for (auto* d : t.Table()->blueUserDiceWhen6) EXPECT_FALSE(d->IsActiveSelf());
    EXPECT_EQ(t.client->btnClickRecordWhenDiceValue6[1], 0);
    EXPECT_FALSE(t.Token(0, 0)->tokenOptionForMove->IsActiveSelf());
    EXPECT_FALSE(t.Table()->selfTurnSkipBtn->IsInteractable());
}

TEST(TableState, APlayerWhoLeftLosesPanelAndTokens) {
    TableApp t;
    StateSpec s = Two(0, 2);
    t.Send(MakeState(s));
    StateSpec out = s;
    // Distance 3 from green's start cell 42 is 42 + 3 - 1 = 44. One token has to be out on the
    // ring, or the return to the yard would prove nothing.
    out.seats[2]->chips[0] = {44, 3};
    t.Send(MakeState(out));
    t.Run(1.0);
    out.seats[2]->left = true;
    out.seats[2]->chips[0] = {8, 0};
    t.Send(MakeState(out));
    EXPECT_FALSE(t.Table()->allUsersPanel[IndexSwapForTableRotation("red", 2)]->IsActiveSelf());
    // Checked with no frame in between: the tokens must be hidden and back in the yard at once,
    // not after a capture walk.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(t.Token(2, k)->IsActiveSelf());
        EXPECT_EQ(t.CellOf(2, k), "Spot " + std::to_string(8 + k));
    }
    // Longer than the one-second pause before a classic capture walk, so a walk left pending would
    // show up here.
    t.Run(3.0);
    EXPECT_EQ(t.CellOf(2, 0), "Spot 8");
}

TEST(TableState, MissedTurnDotsGoOneByOneAndComeBack) {
    TableApp t;
    StateSpec s = Two(0, 1);
    t.Send(MakeState(s));
    auto& dots = t.Table()->idleTimeDots.seats[0].gChild;  // yellow sits in seat 0
    // A count of 2 hides the second dot alone; the first stays because no state with a count of 1
    // came before.
    s.seats[1]->turnsIdle = 2;
    t.Send(MakeState(s));
    EXPECT_TRUE(dots[0]->IsActiveSelf());
    EXPECT_FALSE(dots[1]->IsActiveSelf());
    s.seats[1]->turnsIdle = 0;
    t.Send(MakeState(s));
    for (auto* d : dots) EXPECT_TRUE(d->IsActiveSelf());
    s.seats[1]->turnsIdle = 1;
    t.Send(MakeState(s));
    // A jump from 1 to 4 leaves the first dot hidden and does not touch the second.
    s.seats[1]->turnsIdle = 4;
    t.Send(MakeState(s));
    EXPECT_FALSE(dots[0]->IsActiveSelf());
    EXPECT_TRUE(dots[1]->IsActiveSelf());
}

TEST(TableState, MalformedStatesAndStatesAfterTheEndChangeNothing) {
    TableApp t;
    StateSpec s = Two(0, 2);
    t.Send(MakeState(s));
    // Differs from the state on the table in red's token 0 and in the turn. If any part of a
    // broken copy were applied, one of the checks in the loop would see it.
    StateSpec moved = s;
    moved.seats[0]->chips[0] = {16, 1};
    moved.turn = 2;
    const json good = MakeState(moved);
    std::vector<json> broken;
    for (const char* member :
         {"playerTurn", "waitingForMove", "posiblePos", "throwsLeft", "players", "winners"}) {
        json b = good;
        b.erase(member);
        broken.push_back(b);
    }
    {
        json b = good;
        // The bad value sits in the last token of the last player, after red's valid move, so the
        // whole state has to be checked before any of it is applied.
        b["players"][2]["chips"][3]["pos"] = "far";
        broken.push_back(b);
    }
    {
        json b = good;
        b["players"][2]["color"] = "purple";
        broken.push_back(b);
        b["players"][2]["color"] = "red";  // the seats are in colour order
        broken.push_back(b);
    }
    {
        json b = good;
        // A token is home at distance 57, so 80 lies beyond the path.
        b["players"][0]["chips"][0]["distance"] = 80;
        broken.push_back(b);
    }
    {
        json b = good;
        b["waitingForMove"] = "yes";
        broken.push_back(b);
    }
    {
        json b = good;
        // A state needs all four seats, with null for the empty ones.
        b["players"] = json::array({nullptr, nullptr});
        broken.push_back(b);
    }
    // A token where its colour never stands, a score that is no whole number from zero up,
    // a number beyond the integers.
    for (const json& pos : {json(75), json(67), json(4), json(92), json(-1), json("9999999999")}) {
        json b = good;
        b["players"][0]["chips"][1]["pos"] = pos;
        broken.push_back(b);
    }
    for (const json& score : {json(true), json("abc"), json(-5), json(1.5), json::object()}) {
        json b = good;
        // Green's score is broken while red's move stays valid; one player's bad statistics reject
        // the whole state.
        b["players"][2]["stats"]["totalDistance"] = score;
        broken.push_back(b);
    }
    {
        json b = good;
        b["players"][2]["stats"]["knockouts"] = "9999999999";
        broken.push_back(b);
    }
    // All broken states go to the same table, and the dump in the message tells which one got
    // through.
    for (const auto& b : broken) {
        t.Send(b);
        EXPECT_EQ(t.client->playerTurnIndex, 0) << b.dump();
        EXPECT_EQ(t.Token(0, 0)->currentWayPointInt, 0) << b.dump();
        EXPECT_FALSE(t.Token(0, 0)->IsWalking());
    }
    t.client->gameIsCompleted = true;
    t.Send(good);
    EXPECT_EQ(t.client->playerTurnIndex, 0);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 0");
    // The same state is accepted once the flag is cleared, which shows that the refusals above
    // came from the damage and the flag, not from the base state.
    t.client->gameIsCompleted = false;
    t.Send(good);
    t.Run(1.0);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 16");
}

TEST(TableState, ClearVariableStartsTheNextMatchWithAFirstState) {
    TableApp t;
    t.Send(MakeState(Two(1, 3)));
    t.client->ClearVariable();
    // The first state sets this to 1; back at 0, the next state is handled as a first one and
    // finds the own seat again. Index -1 stands for no seat known, since 0 is red.
    EXPECT_EQ(t.client->isGameObjectFirstTime, 0);
    EXPECT_EQ(t.client->myPlayerIndex, -1);
    EXPECT_EQ(t.client->myColor, "");
    EXPECT_FLOAT_EQ(t.client->winAmount, 0);
}

}  // namespace
