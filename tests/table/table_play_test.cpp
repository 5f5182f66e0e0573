// The table driven by scripted states on the virtual clock: first states in
// each own colour (with screenshots when LUDO_TABLE_SHOTS names a folder),
// walks, captures, taps on dice and tokens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl_renderer.h"
#include "table/table_fixture.h"
#include "ui/input.h"

using namespace table_test;

namespace {

// A four-player classic table with the own player (id 7) in `own`.
StateSpec FourPlayers(int own, bool quick = false) {
    StateSpec s;
    const char* names[4] = {"Aarav", "Priya", "Rohan", "Sneha"};
    for (int c = 0; c < 4; ++c)
        s.seats[static_cast<std::size_t>(c)] =
            AtStart(c, c == own ? "7" : std::to_string(100 + c), names[c], quick);
    s.seats[static_cast<std::size_t>(own)]->name = "You";
    return s;
}

TEST(TableShots, EachOwnColourSitsAtTheBottom) {
    const char* dir = std::getenv("LUDO_TABLE_SHOTS");
    const ShotsLanguage language;
    for (int own = 0; own < 4; ++own) {
        TableApp t;
        static const char* toggles[4] = {"RedToggle", "YellowToggle", "GreenToggle", "BlueToggle"};
        t.client->selectedGotiColor = toggles[(own + 1) % 4];
        StateSpec s = FourPlayers(own);
        s.turn = own;
        t.Send(MakeState(s));
        ASSERT_EQ(t.client->myPlayerIndex, own);
        // A later state: some tokens out on the ring, two sharing a cell.
        StateSpec later = s;
        for (int c = 0; c < 4; ++c) {
            auto& seat = *later.seats[static_cast<std::size_t>(c)];
            seat.chips[0] = {16 + 13 * c, 1};
            seat.chips[1] = {16 + (13 * c + 4) % 52, 5};
            seat.turnsIdle = c == 1 ? 1 : 0;
        }
        later.seats[0]->chips[2] = {24, 9};
        later.seats[3]->chips[2] = {68 + 18 + 2, 54};
        later.turn = own;
        t.Send(MakeState(later));
        t.Run(3.0);
        if (dir) t.Shot(std::string(dir) + "/table_" + ColorName(own) + ".png");
        EXPECT_EQ(t.CellOf(own, 0), "Spot " + std::to_string(16 + 13 * own));
    }
}

// A red (own) and a green player; red on turn.
struct Duel {
    explicit Duel(bool classic = true) : t(classic) {
        s.seats[0] = AtStart(0, "7", "You", !classic);
        s.seats[2] = AtStart(2, "55", "Meera", !classic);
        t.Send(MakeState(s));
    }
    void Move(int color, int k, int pos, int dist) {
        s.seats[static_cast<std::size_t>(color)]->chips[static_cast<std::size_t>(k)] = {pos, dist};
        t.Send(MakeState(s));
    }
    TableApp t;
    StateSpec s;
};

TEST(TableWalk, LeavingTheYardStepsAndCapturesFollowTheClock) {
    Duel d;
    auto& t = d.t;
    // Out of the yard on a six: at once on the start cell, step sound, then the safe-cell sound.
    d.Move(0, 0, 16, 1);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 16");
    EXPECT_EQ(t.Sounds("TokenStepSound"), 1);
    t.app.Frame();
    EXPECT_EQ(t.Sounds("SafeZoneSound"), 1);
    // Four cells on, then three more: three steps 0.08 s apart.
    d.Move(0, 0, 20, 5);
    t.Run(1.0);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 20");
    d.Move(0, 0, 23, 8);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 21") << "the first step is at once";
    t.Run(2.0 / 30);  // 0.08 s is three frames of 1/30 s
    EXPECT_EQ(t.CellOf(0, 0), "Spot 21");
    t.Run(1.0 / 30);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 22");
    t.Run(0.1);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 23");
    EXPECT_EQ(t.Token(0, 0)->counter, 7);
    t.Run(1.0);
    // The same position again: nothing moves, nothing sounds.
    const int steps = t.Sounds("TokenStepSound");
    d.Move(0, 0, 23, 8);
    t.Run(0.5);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 23");
    EXPECT_EQ(t.Sounds("TokenStepSound"), steps);
    // Captured on 23: after 1 s the capture sound, one cell back every 0.03 s, then the yard spot.
    d.Move(0, 0, 0, 0);
    t.Run(0.9);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 23");
    EXPECT_EQ(t.Sounds("GotiCutSound"), 0);
    t.Run(0.2);
    EXPECT_EQ(t.Sounds("GotiCutSound"), 1);
    t.Run(1.0);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 0");
    EXPECT_EQ(t.Token(0, 0)->counter, 0);
}

TEST(TableWalk, AQuickCaptureWalksBackToTheStartCellAndAStateMidWalkWins) {
    Duel d(false);
    auto& t = d.t;
    d.Move(2, 1, 47, 6);
    t.Run(1.0);
    EXPECT_EQ(t.CellOf(2, 1), "Spot 47");
    d.s.seats[2]->chipsLost = 1;
    d.Move(2, 1, 42, 1);
    t.Run(1.05);
    EXPECT_EQ(t.Sounds("GotiCutSound"), 0) << "the sound comes on arrival";
    t.Run(0.5);
    EXPECT_EQ(t.CellOf(2, 1), "Spot 42");
    EXPECT_EQ(t.Sounds("GotiCutSound"), 1);
    EXPECT_EQ(t.Token(2, 1)->counter, 0);
    // A new state while a token still walks: it ends where the last state put it.
    d.Move(0, 2, 28, 13);
    t.Run(0.1);
    d.Move(0, 2, 30, 15);
    t.Run(2.0);
    EXPECT_EQ(t.CellOf(0, 2), "Spot 30");
    EXPECT_EQ(t.Token(0, 2)->counter, 14);
    // Home: the home sound and a 2 s pulse.
    d.Move(0, 3, 73, 57);
    t.Run(7.0);
    EXPECT_EQ(t.CellOf(0, 3), "Spot 73");
    EXPECT_EQ(t.Sounds("GotiInHomeSound"), 1);
}

TEST(TableWalk, EveryWalkEndsWhereTheLastStateHasTheToken) {
    Duel d;
    auto& t = d.t;
    // Captured, and the next state (the same position) arrives during the capture's pause.
    d.Move(0, 0, 16, 1);
    d.Move(0, 0, 20, 5);
    t.Run(1.0);
    d.Move(0, 0, 0, 0);
    t.Run(0.5);
    d.Move(0, 0, 0, 0);
    t.Run(2.0);
    EXPECT_EQ(t.CellOf(0, 0), "Spot 0");
    EXPECT_EQ(t.Sounds("GotiCutSound"), 1);
    // Out of the yard past the start cell, then back without a capture: where the server says.
    d.Move(0, 1, 18, 3);
    t.Run(1.0);
    EXPECT_EQ(t.CellOf(0, 1), "Spot 18");
    EXPECT_EQ(t.Token(0, 1)->counter, 2);
    d.Move(0, 1, 16, 1);
    t.Run(1.0);
    EXPECT_EQ(t.CellOf(0, 1), "Spot 16");
    EXPECT_EQ(t.Token(0, 1)->counter, 0);
}

TEST(TableWalk, AQuickTableOpenedInARunningMatchKeepsMovedTokensWhereTheyAre) {
    TableApp t(false);
    StateSpec s;
    s.seats[0] = AtStart(0, "7", "You", true);
    s.seats[2] = AtStart(2, "55", "Meera", true);
    s.seats[0]->chips[1] = {20, 5};
    s.seats[2]->chips[0] = {29, 40};  // green's token 0 on yellow's start cell
    t.Send(MakeState(s));
    EXPECT_EQ(t.CellOf(0, 0), "Spot 16");
    EXPECT_EQ(t.CellOf(0, 1), "Spot 20");
    EXPECT_EQ(t.CellOf(2, 0), "Spot 29");
    EXPECT_EQ(t.CellOf(2, 1), "Spot 42");
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(t.Token(1, k)->IsActiveSelf()) << k;
    // A quick token of a player still in the match never waits in the yard: that token is
    // skipped, the rest of the state applies.
    s.seats[0]->chips[1] = {1, 0};
    s.turn = 2;
    t.Send(MakeState(s));
    t.Run(2.0);
    EXPECT_EQ(t.CellOf(0, 1), "Spot 20");
    EXPECT_EQ(t.client->playerTurnIndex, 2);
}

TEST(TableWalk, ReachingHomePulsesForTwoSeconds) {
    Duel d;
    auto& t = d.t;
    d.Move(0, 1, 16, 1);
    t.Run(1.0);
    d.Move(0, 1, 72, 56);
    t.Run(8.0);
    d.Move(0, 1, 73, 57);
    t.Run(0.15);
    EXPECT_EQ(t.Sounds("GotiInHomeSound"), 1);
    EXPECT_TRUE(t.Token(0, 1)->TokenAnim());
    t.Run(2.0);
    EXPECT_FALSE(t.Token(0, 1)->TokenAnim());
}

struct TapCase {
    const char* what;
    int color;  // token tapped
    int dist;
    std::vector<int> preserved;
    std::vector<int> posible;
    std::string sent;        // the move's "pos"/"number", or "" for nothing
    int bubbleButtons = -1;  // option buttons shown, when a bubble opens
};

TEST(TableTaps, TokenTapsFollowTheServersAllowedMoves) {
    const TapCase cases[] = {
        {"opponent token", 2, 0, {}, {8}, ""},   {"not allowed", 0, 5, {}, {1}, ""},
        {"allowed", 0, 5, {}, {20}, "20/0"},     {"yard with 6 and 4", 0, 0, {6, 4}, {0}, "0/6"},
        {"yard with 4 only", 0, 0, {4}, {}, ""}, {"54 with 6 and 3", 0, 54, {6, 3}, {}, "", 1},
        {"54 with 6 alone", 0, 54, {6}, {}, ""}, {"54 with 3 alone", 0, 54, {3}, {}, "70/3"},
        {"home", 0, 57, {6, 3}, {}, ""},
    };
    for (const auto& tc : cases) {
        Duel d;
        auto& t = d.t;
        auto posOf = [](int color, int dist) {
            return dist == 0    ? 4 * color
                   : dist <= 51 ? 16 + (13 * color + dist - 1) % 52
                                : 68 + 6 * color + dist - 52;
        };
        d.s.seats[static_cast<std::size_t>(tc.color)]->chips[0] = {posOf(tc.color, tc.dist),
                                                                   tc.dist};
        d.s.waiting = true;
        d.s.seats[0]->preserved = tc.preserved;
        d.s.posiblePos = tc.posible;
        d.t.Send(MakeState(d.s));
        t.Run(7.0);
        t.client->requestQueue.clear();
        auto* token = t.Token(tc.color, 0);
        if (token->IsVisible()) ui::Tap(token);
        auto moves = t.Moves();
        if (tc.sent.empty()) {
            EXPECT_TRUE(moves.empty()) << tc.what << ": " << moves[0];
        } else {
            ASSERT_EQ(moves.size(), 1u) << tc.what;
            const auto slash = tc.sent.find('/');
            EXPECT_NE(moves[0].find("\"pos\":" + tc.sent.substr(0, slash)), std::string::npos)
                << tc.what << ": " << moves[0];
            EXPECT_NE(moves[0].find("\"number\":" + tc.sent.substr(slash + 1)), std::string::npos)
                << tc.what << ": " << moves[0];
        }
        if (tc.bubbleButtons >= 0) {
            ASSERT_TRUE(token->tokenOptionForMove->IsActiveSelf()) << tc.what;
            int shown = 0;
            for (auto* b : token->optionButtons) shown += b->IsActiveSelf();
            EXPECT_EQ(shown, tc.bubbleButtons) << tc.what;
            EXPECT_EQ(token->DiceValue6Options1[1]->Text(), "3");
            ASSERT_TRUE(ui::Tap(token->optionButtons[1]).ok);
            ASSERT_EQ(t.Moves().size(), 1u);
            EXPECT_NE(t.Moves()[0].find("\"number\":3"), std::string::npos);
            EXPECT_FALSE(token->tokenOptionForMove->IsActiveSelf());
            EXPECT_EQ(t.client->btnClickRecordWhenDiceValue6[1], 1);
        }
    }
}

// A pick goes out once: taps on the tokens meanwhile wait for the server's answer (the next
// state, or a refusal), so a double tap cannot move twice.
TEST(TableTaps, APickIsSentOnceUntilTheServerAnswersIt) {
    Duel d;
    auto& t = d.t;
    d.s.seats[0]->chips[0] = {20, 5};
    d.s.seats[0]->chips[1] = {30, 15};
    d.s.waiting = true;
    d.s.posiblePos = {20, 30};
    t.Send(MakeState(d.s));
    t.Run(7.0);
    t.client->requestQueue.clear();
    ASSERT_TRUE(ui::Tap(t.Token(0, 0)).ok);
    ASSERT_TRUE(ui::Tap(t.Token(0, 0)).ok);
    ASSERT_TRUE(ui::Tap(t.Token(0, 1)).ok);
    EXPECT_EQ(t.Moves().size(), 1u) << "one pick for three taps";
    // Still queued (held through a drop): the state the rejoin brings answers something else.
    t.Send(MakeState(d.s));
    ASSERT_TRUE(ui::Tap(t.Token(0, 0)).ok);
    EXPECT_EQ(t.Moves().size(), 1u) << "a state before the pick went out";
    t.client->requestQueue.clear();  // it went out
    t.client->HandleEvent("INVALID", json::array({{{"message", "Not your turn"}}}));
    ASSERT_TRUE(ui::Tap(t.Token(0, 1)).ok);
    ASSERT_EQ(t.Moves().size(), 1u) << "a refused pick may be made again";
    EXPECT_NE(t.Moves()[0].find("\"pos\":30"), std::string::npos);
    t.client->requestQueue.clear();
    t.Send(MakeState(d.s));
    ASSERT_TRUE(ui::Tap(t.Token(0, 0)).ok);
    EXPECT_EQ(t.Moves().size(), 1u) << "the next state takes the next pick";
}

// The held sixes are used up while the turn stays with the player (a bonus throw, or the
// states in between missed while the connection was down): the next pick carries no old value.
TEST(TableTaps, APickAfterTheHeldValuesAreUsedUpCarriesNoneOfThem) {
    Duel d;
    auto& t = d.t;
    d.s.seats[0]->chips[0] = {20, 5};
    d.s.waiting = true;
    d.s.seats[0]->preserved = {6, 2};
    d.s.posiblePos = {20};
    t.Send(MakeState(d.s));
    t.Run(7.0);
    ASSERT_EQ(t.client->myPreservedMoves, (std::vector<int>{6, 2}));
    d.s.seats[0]->chips[0] = {21, 6};
    d.s.seats[0]->preserved.clear();
    d.s.posiblePos = {21};
    t.Send(MakeState(d.s));
    t.Run(2.0);
    EXPECT_TRUE(t.client->myPreservedMoves.empty());
    t.client->requestQueue.clear();
    ASSERT_TRUE(ui::Tap(t.Token(0, 0)).ok);
    ASSERT_EQ(t.Moves().size(), 1u);
    EXPECT_NE(t.Moves()[0].find(R"("pos":21,"number":0)"), std::string::npos) << t.Moves()[0];
}

TEST(TableTaps, BubblesOnTheScreenEdgeArmsOpenInward) {
    Duel d;
    auto& t = d.t;
    // Red sits at the bottom: cells 26-28 are on the left edge, 52-54 on the right.
    d.s.seats[0]->chips[0] = {27, 12};
    d.s.seats[0]->chips[1] = {53, 38};
    d.s.seats[0]->chips[2] = {30, 15};
    d.s.waiting = true;
    d.s.seats[0]->preserved = {6, 2};
    t.Send(MakeState(d.s));
    t.Run(8.0);
    ui::Tap(t.Token(0, 0));
    EXPECT_EQ(t.Token(0, 0)->tokenOptionForMove->localOffset, (eng::Vec2{50, 1.1f}));
    EXPECT_EQ(t.Token(0, 1)->tokenOptionForMove->localOffset, (eng::Vec2{-50, 1.1f}));
    EXPECT_EQ(t.Token(0, 2)->tokenOptionForMove->localOffset, (eng::Vec2{0, 1.1f}));
}

TEST(TableDice, OneRollPerTurnAndOnlyOnTheOwnTurn) {
    Duel d;
    auto& t = d.t;
    auto* own = GameManager::instance->manageRollingDice[3];
    ASSERT_TRUE(own->IsVisible());
    t.client->requestQueue.clear();
    ASSERT_TRUE(ui::Tap(own).ok);
    EXPECT_FALSE(ui::Tap(own).ok) << "a second tap cannot send a second roll";
    ASSERT_EQ(t.Moves().size(), 1u);
    EXPECT_NE(t.Moves()[0].find("\"pos\":92"), std::string::npos);
    // A state while the roll still waits in the queue (the rejoin's) leaves the dice off.
    t.Send(MakeState(d.s));
    EXPECT_FALSE(ui::Tap(own).ok) << "the roll is still on its way";
    t.client->requestQueue.clear();  // it went out
    // The server spins the shown dice to its value: six faces, 0.1 s each, ending on it.
    t.client->HandleEvent("animateDice", json::array({1}));
    t.Run(0.05);
    EXPECT_EQ(own->rend->face, 1);
    t.Run(0.1);
    EXPECT_EQ(own->rend->face, 2);
    t.Run(0.6);
    EXPECT_EQ(own->rend->face, 1);
    EXPECT_FLOAT_EQ(own->rend->rect.rotation, 0);
    // A pick pending: a tap on the own dice does nothing.
    d.s.waiting = true;
    d.s.posiblePos = {0};
    t.Send(MakeState(d.s));
    own->SetInteractable(true);
    t.client->requestQueue.clear();
    ASSERT_TRUE(ui::Tap(own).ok);
    EXPECT_TRUE(t.Moves().empty());
    d.s.waiting = false;
    d.s.posiblePos.clear();
    // The opponent's turn: their dice, and a tap on it only says so.
    d.s.turn = 2;
    t.Send(MakeState(d.s));
    auto* theirs = GameManager::instance->manageRollingDice[1];
    ASSERT_TRUE(theirs->IsVisible());
    EXPECT_FALSE(own->IsVisible());
    t.client->requestQueue.clear();
    ASSERT_TRUE(ui::Tap(theirs).ok);
    EXPECT_TRUE(t.Moves().empty());
    EXPECT_EQ(t.Sounds("NotYourTurnSound"), 1);
    // With no dice shown a spin animates nothing.
    theirs->SetActive(false);
    theirs->rend->face = 4;
    t.client->HandleEvent("animateDice", json::array({6}));
    t.Run(1.0);
    EXPECT_EQ(theirs->rend->face, 4);
    EXPECT_EQ(own->rend->face, 1);
}

// While an opponent thinks nothing on the table moves but the turn ring and its seconds: the
// frame loop may sleep until the next pump or second, not draw 30 frames a second. The own
// roll's halo still breathes in every frame.
TEST(TableAtRest, AnOpponentsTurnAsksForNoFrameBeforeThePumpsOnTheOwnRollTheHaloBreathes) {
    Duel d;
    auto& t = d.t;
    auto& engine = t.app.E();
    engine.SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr));
    t.Run(0.5);
    EXPECT_EQ(engine.NextFrameDue(), 0) << "the own dice is offered: its halo breathes";
    d.s.turn = 2;
    t.Send(MakeState(d.s));
    t.Run(0.5);
    ASSERT_TRUE(GameManager::instance->manageRollingDice[1]->IsVisible());
    for (int i = 0; i < 10; ++i) {
        EXPECT_GT(engine.NextFrameDue(), 0.02) << "after frame " << i;
        t.app.Frame();
    }
}

TEST(TableTimer, TheTurnRingCountsDownOncePerSecondWithTheWarningAtFive) {
    Duel d;
    auto& t = d.t;
    auto* p = t.Table();
    auto* label = p->timerTexts[3];
    auto* ring = p->timerImages[3];
    EXPECT_EQ(label->Text(), "30s");
    EXPECT_FLOAT_EQ(ring->FillAmount(), 1);
    t.Run(1.0);
    EXPECT_EQ(label->Text(), "29s");
    t.Run(23.5);
    EXPECT_EQ(label->Text(), "6s");
    EXPECT_EQ(t.Sounds("TimeOutSound"), 0);
    t.Run(1.0);
    EXPECT_EQ(label->Text(), "5s");
    EXPECT_EQ(t.Sounds("TimeOutSound"), 1);
    t.Run(5.0);
    EXPECT_EQ(label->Text(), "0s");
    t.Run(1.0);
    EXPECT_NEAR(ring->FillAmount(), 0, 1e-4);
    EXPECT_FALSE(p->IdleTimerRunning());
    // Stopping sets every ring empty and every label to "00s".
    p->StopIdleTimerFunc();
    for (auto* l : p->timerTexts) EXPECT_EQ(l->Text(), "00s");
}

TEST(TableTimer, ATurnTimeNoTurnHasRunsNoTimer) {
    // Milliseconds from the server, held before they become seconds on the ring.
    const std::pair<const char*, const char*> cases[] = {
        {"9223372036854775807", nullptr},
        {"3600001", nullptr},
        {"-1", nullptr},
        {"3600000", "3600s"},
    };
    for (const auto& [ms, shown] : cases) {
        TableApp t;
        StateSpec s;
        s.seats[0] = AtStart(0, "7", "You", false);
        s.seats[2] = AtStart(2, "55", "Meera", false);
        s.idleTimeout = ms;
        t.Send(MakeState(s));
        auto* p = t.Table();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->IdleTimerRunning(), shown != nullptr) << ms;
        if (shown) {
            EXPECT_EQ(p->timerTexts[3]->Text(), shown) << ms;
        }
    }
}

TEST(TableButtons, SkipSendsOnceAndCardsOpenAndClose) {
    Duel d;
    auto& t = d.t;
    auto* p = t.Table();
    t.Send(MakeState(d.s));  // from the second state on the own colour is known
    ASSERT_TRUE(ui::Tap(p->selfTurnSkipBtn).ok);
    EXPECT_FALSE(ui::Tap(p->selfTurnSkipBtn).ok);
    ASSERT_TRUE(ui::Tap(p->FindPath("**/userInfoButton[1]")).ok);
    EXPECT_TRUE(p->userInfoPanel[1]->IsActiveSelf());
    EXPECT_EQ(p->userInfoPanelPlayersNames[1]->Text(), "Meera");
    ASSERT_TRUE(ui::Tap(p->userInfoClosePanel).ok);
    EXPECT_FALSE(p->userInfoPanel[1]->IsActiveSelf());
    ASSERT_TRUE(ui::Tap(p->backButton).ok);
    EXPECT_TRUE(p->hidePanelWhenBack->IsActiveSelf());
    EXPECT_FALSE(p->backButton->IsInteractable());
    p->OnRemovePlayer();
    EXPECT_FALSE(p->hidePanelWhenBack->IsActiveSelf());
}

}  // namespace

namespace {

TEST(TableShots, AQuickTableWithPreservedSixesAndABubble) {
    const char* dir = std::getenv("LUDO_TABLE_SHOTS");
    const ShotsLanguage language;
    TableApp t(false);
    t.client->selectedGotiColor = "RedToggle";
    StateSpec s;
    s.seats[0] = AtStart(0, "7", "You", true);
    s.seats[1] = AtStart(1, "101", "Priya", true);
    s.seats[2] = AtStart(2, "102", "Rohan", true);
    t.Send(MakeState(s));
    s.seats[0]->chips[1] = {22, 7};
    s.seats[0]->chips[2] = {22, 7};
    s.seats[1]->chips[0] = {22, 46};
    s.seats[0]->totalDistance = 17;
    s.seats[1]->totalDistance = 49;
    s.seats[2]->totalDistance = 4;
    s.seats[0]->preserved = {6, 6, 2};
    s.waiting = true;
    s.posiblePos = {16, 22};
    s.posiblePosDest = {22, 28};
    t.Send(MakeState(s));
    t.Run(2.0);
    ui::Tap(t.Token(0, 1));
    t.Run(0.3);
    if (dir) t.Shot(std::string(dir) + "/table_quick.png");
    EXPECT_TRUE(t.Token(0, 1)->tokenOptionForMove->IsActiveSelf());
    EXPECT_EQ(t.Table()->scoreTextArr[3]->Text(), "17");
    ui::Tap(t.Table()->FindPath("**/userInfoButton[0]"));
    if (dir) t.Shot(std::string(dir) + "/table_card.png");
}

}  // namespace

namespace {

// A finger (or the mouse) on the screen point where a token is drawn reaches that token, on a
// turned and scaled board; a cell the board does not have leaves the token where it stands.
TEST(TableTaps, AScreenTapOnATurnedBoardReachesTheTokenDrawnThere) {
    TableApp t;
    StateSpec s;
    s.seats[1] = AtStart(1, "7", "You", false);
    s.seats[3] = AtStart(3, "55", "Meera", false);
    s.turn = 1;
    t.client->selectedGotiColor = "GreenToggle";
    t.Send(MakeState(s));
    s.seats[1]->chips[0] = {31, 3};
    t.Send(MakeState(s));
    t.Run(1.0);
    s.waiting = true;
    s.posiblePos = {31};
    s.posiblePosDest = {35};
    t.Send(MakeState(s));
    t.client->requestQueue.clear();
    auto* token = t.Token(1, 0);
    const eng::Vec2 at = token->WorldPosition();
    EXPECT_EQ(ui::TapAt(at), token);
    ASSERT_EQ(t.Moves().size(), 1u);
    EXPECT_NE(t.Moves()[0].find("\"pos\":31"), std::string::npos);

    s.waiting = false;
    s.posiblePos.clear();
    s.seats[1]->chips[0] = {200, 5};
    t.Send(MakeState(s));
    t.Run(1.0);
    EXPECT_EQ(t.CellOf(1, 0), "Spot 31");
    EXPECT_EQ(token->currentWayPointInt, 31);
}

}  // namespace
