// A turn as the player sees it, through the nodes a finger taps: a roll that leaves no move
// keeps its face for a moment, a tap beside a stacked own token picks it, everything on the
// table is a fingertip wide, movable tokens pulse, the match's moments burst, a dropped
// connection says so, and the own turn clears the chat and stands over the rules page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "kit/language.h"
#include "table/chat_panel.h"
#include "table/table_effects.h"
#include "table/table_fixture.h"
#include "ui/animator.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/selectable.h"

using namespace table_test;

namespace {

// The own player blue (id 7) at the bottom against red; blue on turn to roll.
struct BlueAgainstRed {
    explicit BlueAgainstRed(bool classic = true) : t(classic) {
        s.seats[3] = AtStart(3, "7", "You", !classic);
        s.seats[0] = AtStart(0, "55", "Meera", !classic);
        s.turn = 3;
        t.Send(MakeState(s));
    }
    void Send() { t.Send(MakeState(s)); }
    // Blue's token 0 and red's on ring cell 58, both drawn small side by side, and blue to pick
    // one of `movable`.
    void StackOnOneCell(std::vector<int> movable) {
        s.seats[3]->chips[0] = {58, 4};
        s.seats[0]->chips[0] = {58, 43};
        Send();
        t.Run(1.0);
        s.waiting = true;
        s.posiblePos = std::move(movable);
        Send();
    }
    TableApp t;
    StateSpec s;
};

// Where a node is drawn, in reference space.
eng::Rect DrawnBox(const eng::Node& n) {
    const eng::Rect r = n.LocalRect();
    const eng::Affine m = n.WorldMatrix();
    const eng::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

DiceManager* DiceOf(int seat) {
    return GameManager::instance->manageRollingDice[static_cast<std::size_t>(seat)];
}

TEST(TableDice, ARollThatLeavesNoMoveKeepsItsFaceForTheHold) {
    BlueAgainstRed d;
    auto& t = d.t;
    auto* own = DiceOf(3);
    ASSERT_TRUE(ui::Tap(own).ok);
    // The server rolls a 4 and, as no token can move, gives the turn to red in the same moment.
    t.client->HandleEvent("animateDice", json::array({"4"}));
    d.s.turn = 0;
    d.Send();
    auto* theirs = DiceOf(0);
    EXPECT_TRUE(theirs->IsVisible()) << "the next seat's dice shows at once";
    const double hold = DiceManager::kSpinSeconds + Panel_Controller::kNoMoveHold;
    t.Run(hold - 0.1);
    EXPECT_TRUE(own->IsVisible()) << "the rolled face stays";
    EXPECT_EQ(own->rend->face, 4);
    EXPECT_TRUE(own->noMoveText->IsVisible());
    EXPECT_EQ(own->noMoveText->Text(), "No move");
    // The note stands below the face's pips, none of them hidden under it, and inside the
    // player's panel, which cuts off what reaches past it.
    const eng::Rect face = DrawnBox(*own->rend), note = DrawnBox(*own->Child("noMove"));
    const eng::Rect panel = DrawnBox(*own->Parent());
    EXPECT_GE(note.y, face.y + face.h * 0.87f) << "face " << face.y << "+" << face.h;
    EXPECT_LE(note.y + note.h, panel.y + panel.h) << "panel " << panel.y << "+" << panel.h;
    EXPECT_FALSE(ui::Tap(own).ok) << "a held face is not rolled again";
    t.Run(0.2);
    EXPECT_FALSE(own->IsVisible());
    EXPECT_TRUE(theirs->IsVisible());

    // Red rolls a 6 and rolls again, then a 2 that has a move: no note either time.
    t.client->HandleEvent("animateDice", json::array({"6"}));
    d.Send();
    t.Run(hold + 0.1);
    EXPECT_FALSE(theirs->noMoveText->IsVisible()) << "a six is a throw more";
    t.client->HandleEvent("animateDice", json::array({"2"}));
    d.s.waiting = true;
    d.s.posiblePos = {0};
    d.Send();
    d.s.waiting = false;
    d.s.posiblePos.clear();
    d.s.turn = 3;
    d.Send();
    t.Run(0.1);
    EXPECT_FALSE(theirs->IsVisible()) << "a roll that had a move goes with the turn";
    EXPECT_TRUE(own->IsVisible());
}

TEST(TableTaps, ATapBesideAStackedOwnTokenPicksIt) {
    BlueAgainstRed d;
    auto& t = d.t;
    d.StackOnOneCell({58});
    auto* own = t.Token(3, 0);
    auto* other = t.Token(0, 0);
    ASSERT_EQ(own->Parent(), other->Parent());
    for (eng::Vec2 off :
         {eng::Vec2{10, 0}, eng::Vec2{-10, 0}, eng::Vec2{0, 10}, eng::Vec2{0, -10}}) {
        t.client->requestQueue.clear();
        t.client->pickAwaitingAnswer = false;
        ui::TapAt(own->WorldPosition() + off);
        ASSERT_EQ(t.Moves().size(), 1u) << "a tap " << off.x << "," << off.y << " off";
        EXPECT_NE(t.Moves()[0].find("\"pos\":58"), std::string::npos);
    }
    // Not the own turn: the cell takes no tap.
    d.s.waiting = false;
    d.s.turn = 0;
    d.Send();
    t.client->requestQueue.clear();
    ui::TapAt(own->WorldPosition() + eng::Vec2{10, 0});
    EXPECT_TRUE(t.Moves().empty());
}

// Every control of the table, shown or not, in reference units as it is drawn.
void ForEachControl(eng::Node* n, const std::function<void(ui::Selectable*)>& f) {
    if (auto* s = dynamic_cast<ui::Selectable*>(n)) f(s);
    for (const auto& c : n->Children()) ForEachControl(c.get(), f);
}

eng::Vec2 DrawnSize(const eng::Node* n) {
    const eng::Rect r = n->LocalRect();
    const eng::Affine w = n->WorldMatrix();
    const eng::Vec2 a = w.Apply({r.x, r.y}), b = w.Apply({r.x + r.w, r.y}),
                    c = w.Apply({r.x, r.y + r.h});
    return {std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - a.x, c.y - a.y)};
}

TEST(TableTaps, EveryTappableThingIsAFingertipWide) {
    for (bool turned : {false, true}) {
        TableApp t(false);
        StateSpec s;
        const int own = turned ? 0 : 3;
        s.seats[static_cast<std::size_t>(own)] = AtStart(own, "7", "You", true);
        s.seats[2] = AtStart(2, "55", "Meera", true);
        s.turn = own;
        t.Send(MakeState(s));
        s.seats[static_cast<std::size_t>(own)]->preserved = {6, 6, 2};
        s.waiting = true;
        s.posiblePos = {16 + 13 * own};
        t.Send(MakeState(s));
        ui::Tap(t.Token(own, 0));
        ASSERT_TRUE(t.Token(own, 0)->tokenOptionForMove->IsActiveSelf());
        int checked = 0;
        ForEachControl(t.Table(), [&](ui::Selectable* c) {
            // A token's target is its whole cell (the case above); the cell is checked instead.
            if (auto* token = dynamic_cast<Players*>(c)) {
                const eng::Vec2 cell = DrawnSize(token->Parent());
                EXPECT_GE(std::min(cell.x, cell.y), 44.f) << token->Parent()->Path();
                return;
            }
            const eng::Vec2 size = DrawnSize(c);
            EXPECT_GE(std::min(size.x, size.y), 44.f) << c->Path();
            ++checked;
        });
        EXPECT_GT(checked, 10);
    }
}

TEST(TableHighlight, MovableTokensPulseVisibly) {
    BlueAgainstRed d;
    auto& t = d.t;
    d.s.waiting = true;
    d.s.posiblePos = {12};
    d.Send();
    auto* pin = ui::FindAnimator(t.Token(3, 0)->Child("Pin"));
    ASSERT_NE(pin, nullptr);
    float low = 9, high = 0;
    for (int i = 0; i < 30; ++i) {
        t.app.Frame();
        low = std::min(low, pin->PulseScale());
        high = std::max(high, pin->PulseScale());
    }
    EXPECT_GE(high - low, 0.2f) << "the pin swells and shrinks";
    EXPECT_FLOAT_EQ(ui::FindAnimator(t.Token(3, 1)->Child("Pin"))->PulseScale(), 1)
        << "a token that may not move stands still";
}

int Bursts(eng::Node* layer, table_fx::Kind kind) {
    int n = 0;
    for (const auto& c : layer->Children())
        if (auto* b = dynamic_cast<table_fx::Burst*>(c.get());
            b && !b->IsDestroyed() && b->kind == kind)
            ++n;
    return n;
}

TEST(TableEffects, ACaptureAHomeAndASixBurstBrieflyAndLeaveNothing) {
    BlueAgainstRed d;
    auto& t = d.t;
    auto* fx = t.Table()->effectsLayer;
    // Blue home from its column, red captured on the ring.
    d.s.seats[3]->chips[1] = {90, 56};
    d.s.seats[0]->chips[0] = {30, 15};
    d.Send();
    t.Run(2.0);
    d.s.seats[3]->chips[1] = {91, 57};
    d.s.seats[0]->chips[0] = {0, 0};
    d.Send();
    t.Run(0.1);
    EXPECT_EQ(Bursts(fx, table_fx::Kind::Home), 1);
    t.Run(1.0);
    EXPECT_EQ(Bursts(fx, table_fx::Kind::Capture), 1) << "with the capture's sound";
    // A six: the burst comes as the spin ends on it.
    d.s.turn = 3;
    d.Send();
    t.client->HandleEvent("animateDice", json::array({"6"}));
    t.Run(DiceManager::kSpinSeconds - 0.05);
    EXPECT_EQ(Bursts(fx, table_fx::Kind::Six), 0);
    t.Run(0.1);
    EXPECT_EQ(Bursts(fx, table_fx::Kind::Six), 1);
    t.Run(table_fx::kSeconds + 0.1);
    EXPECT_TRUE(fx->Children().empty() || Bursts(fx, table_fx::Kind::Six) +
                                                  Bursts(fx, table_fx::Kind::Capture) +
                                                  Bursts(fx, table_fx::Kind::Home) ==
                                              0)
        << "every burst is gone";
}

TEST(TableConnection, ReconnectingShowsWhileTheConnectionIsDownUntilAStateIsBack) {
    BlueAgainstRed d;
    auto& t = d.t;
    auto* badge = t.Table()->reconnectingBadge;
    EXPECT_FALSE(badge->IsVisible());
    // The connection was up and is gone, the phone still has a network: a new connection and
    // the rejoin start.
    t.client->IsScocketConnectedOnce = true;
    t.Run(0.1);
    EXPECT_TRUE(badge->IsVisible());
    EXPECT_EQ(badge->FindAs<ui::Label>("reconnectingText")->Text(), "Reconnecting\u2026");
    t.Run(2.0);
    EXPECT_TRUE(badge->IsVisible()) << "until the table state is back";
    d.Send();
    EXPECT_FALSE(badge->IsVisible());
}

TEST(TableChat, TheOwnTurnPutsTheChatAsideAndKeepsWhatWasTyped) {
    BlueAgainstRed d;
    auto& t = d.t;
    d.s.turn = 0;
    d.Send();
    auto* chat = t.Table()->FindAs<ChatPanel>("ChatPanel");
    ASSERT_TRUE(ui::Tap(t.Table()->FindPath("**/chat")).ok);
    ASSERT_TRUE(chat->chatPanelParent->IsVisible());
    chat->chatInputTMP->SetText("Nice move!");
    d.s.turn = 3;
    d.Send();
    EXPECT_FALSE(chat->chatPanelParent->IsVisible()) << "the dice is free to tap";
    EXPECT_TRUE(ui::Tap(DiceOf(3)).ok);
    ASSERT_TRUE(ui::Tap(t.Table()->FindPath("**/chat")).ok);
    EXPECT_EQ(chat->chatInputTMP->Text(), "Nice move!");
}

// A sheet opened while the own clock already runs covers the dice: the own ring and seconds stand
// above it, and a tap there puts the sheet aside (what was typed stays).
TEST(TableChat, ASheetOpenedDuringTheOwnTurnShowsTheClockAndGoesBack) {
    for (const char* which : {"chat", "emoji"}) {
        SCOPED_TRACE(which);
        BlueAgainstRed d;
        auto& t = d.t;
        t.Run(1.2);
        auto* chat = t.Table()->FindAs<ChatPanel>("ChatPanel");
        auto* emoji = t.Table()->FindAs<EmojiPanel>("EmojiPanel");
        eng::Node* sheet =
            std::string(which) == "chat" ? chat->chatPanelParent : emoji->emojiPanelParent;
        ASSERT_TRUE(ui::Tap(t.Table()->FindPath(std::string("**/") + which)).ok);
        ASSERT_TRUE(sheet->IsVisible());
        chat->chatInputTMP->SetText("Nice move!");
        eng::Node* badge = sheet->Find("ownTurnBadge");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->IsVisible());
        EXPECT_EQ(badge->FindAs<ui::Label>("ownTurnSeconds")->Text(),
                  t.Table()->timerTexts[3]->Text());
        t.Run(1.0);
        EXPECT_EQ(badge->FindAs<ui::Label>("ownTurnSeconds")->Text(),
                  t.Table()->timerTexts[3]->Text())
            << "it counts with the clock";
        ASSERT_TRUE(ui::Tap(badge).ok);
        EXPECT_FALSE(sheet->IsVisible());
        EXPECT_TRUE(ui::Tap(DiceOf(3)).ok);
        EXPECT_EQ(chat->chatInputTMP->Text(), "Nice move!");
        // Another player's turn: a sheet opened then carries no clock.
        d.s.turn = 0;
        d.Send();
        ASSERT_TRUE(ui::Tap(t.Table()->FindPath(std::string("**/") + which)).ok);
        EXPECT_FALSE(badge->IsVisible());
    }
}

TEST(TableRules, TheOwnClockStandsOverTheRulesPageAndATapGoesBack) {
    BlueAgainstRed d;
    auto& t = d.t;
    d.s.turn = 0;
    d.Send();
    ASSERT_TRUE(ui::Tap(t.Table()->FindPath("**/rules")).ok);
    eng::Node* rules = t.menu->ActiveScreenObject(MainMenuScreens::Rules);
    ASSERT_NE(rules, nullptr);
    auto badge = [&] { return rules->Find("ownTurnBadge"); };
    EXPECT_TRUE(!badge() || !badge()->IsVisible()) << "not while another player is on turn";
    d.s.turn = 3;
    d.Send();
    // (Under 2 s from the start: the frame then opens its sign-in, which closes the rules.)
    t.Run(1.2);
    ASSERT_NE(badge(), nullptr);
    EXPECT_TRUE(badge()->IsVisible());
    EXPECT_EQ(badge()->FindAs<ui::Label>("ownTurnSeconds")->Text(),
              t.Table()->timerTexts[3]->Text());
    EXPECT_EQ(t.Table()->timerTexts[3]->Text(), "29s");
    ASSERT_TRUE(ui::Tap(badge()).ok);
    t.app.Frame();
    EXPECT_FALSE(t.menu->IsScreenActive(MainMenuScreens::Rules));
    EXPECT_TRUE(ui::Tap(DiceOf(3)).ok);
}

}  // namespace

namespace {

// With LUDO_TABLE_SHOTS=DIR: the moments above as a player sees them (in Hindi with
// LUDO_SHOTS_LANGUAGE=hi).
TEST(TableShots, TheMomentsOfATurn) {
    const char* dir = std::getenv("LUDO_TABLE_SHOTS");
    if (!dir) GTEST_SKIP() << "LUDO_TABLE_SHOTS names no folder";
    const std::string out = dir;
    const ShotsLanguage language;
    BlueAgainstRed d;
    auto& t = d.t;
    d.StackOnOneCell({58, 12});
    for (int i = 0; i < 4; ++i) {
        t.Shot(out + "/pulse" + std::to_string(i) + ".png");
        t.Run(0.2);
    }
    d.s.waiting = false;
    d.s.posiblePos.clear();
    d.Send();
    ASSERT_TRUE(ui::Tap(DiceOf(3)).ok);
    t.client->HandleEvent("animateDice", json::array({"3"}));
    d.s.turn = 0;
    d.Send();
    t.Run(0.9);
    t.Shot(out + "/no_move.png");
    t.client->IsScocketConnectedOnce = true;
    t.Run(0.1);
    t.Shot(out + "/reconnecting.png");
    d.Send();
    // Three held values on a token: the bubble's chips; then a capture, a home and a six.
    d.s.turn = 3;
    d.s.seats[3]->preserved = {6, 6, 2};
    d.s.seats[3]->chips[2] = {90, 56};
    d.s.waiting = true;
    d.s.posiblePos = {58};
    t.client->requestQueue.clear();  // the roll went out
    d.Send();
    ui::Tap(t.Token(3, 0));
    t.Run(0.1);
    t.Shot(out + "/bubble.png");
    d.s.seats[3]->preserved.clear();
    d.s.waiting = false;
    d.s.posiblePos.clear();
    d.s.seats[3]->chips[2] = {91, 57};
    d.s.seats[0]->chips[0] = {0, 0};
    d.Send();
    t.client->HandleEvent("animateDice", json::array({"6"}));
    t.Run(0.25);
    t.Shot(out + "/home.png");
    t.Run(0.5);
    t.Shot(out + "/six.png");
    t.Run(0.35);
    t.Shot(out + "/capture.png");
}

}  // namespace
