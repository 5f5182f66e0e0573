// The end of a classic or quick match: the result screen 2 s after a state names the winner,
// its outcome, prize and sounds, and where the server's removal answer leads.
#include <gtest/gtest.h>

#include <array>

#include "lobby/quick_ludo_selection.h"
#include "match_end/match_end_fixture.h"
#include "table/winner_looser.h"
#include "ui/label.h"
#include "ui/layout.h"

using match_end_test::EndApp;
using nlohmann::json;

namespace {

std::string LabelText(eng::Node* screen, const std::string& name) {
    auto* l = screen ? dynamic_cast<ui::Label*>(screen->Find(name)) : nullptr;
    return l ? l->Text() : "(none)";
}

// A whole classic table state for the player (player id 7) and a bot: the player green and
// the bot red, or the other way round.
json TableState(bool playerGreen, json winners = json::array()) {
    auto seat = [](const char* id, const char* name, const char* color, int base) {
        json chips = json::array();
        for (int k = 0; k < 4; ++k) chips.push_back({{"pos", base + k}, {"distance", 0}});
        return json{{"playerId", id},
                    {"playerName", name},
                    {"color", color},
                    {"status", "0"},
                    {"chips", chips},
                    {"turnsIdle", 0},
                    {"stats", {{"knockouts", 0}, {"chipsLost", 0}, {"totalDistance", 0}}}};
    };
    const char* redId = playerGreen ? "9" : "7";
    const char* greenId = playerGreen ? "7" : "9";
    json state = {
        {"playerTurn", 2},
        {"waitingForMove", false},
        {"posiblePos", json::array()},
        {"posiblePosDest", json::array()},
        {"throwsLeft", 1},
        {"winners", std::move(winners)},
        {"idleTimeout", "30000"},
        {"info", {{"winnigAmount", 37.5}}},
        {"players",
         {seat(redId, "Red", "red", 0), nullptr, seat(greenId, "Green", "green", 8), nullptr}}};
    return json::array({state});
}

// The client in a classic match as the player (id 7), its first state handled.
L_SocketController* AtTheTable(EndApp& a, bool playerGreen) {
    auto* c = a.client;
    c->Activate();
    c->gamePlayerId = "7";
    c->gameId = "1700000000";
    c->mode = MatchMode::Classic;
    c->HandleEvent("gameObject", TableState(playerGreen));
    return c;
}

// Winners [2] after a first state: 2 s later the result opens over the table.
TEST(MatchEnd, WinnersOpenTheResultAfterTwoSecondsWithTheOutcomeAndPrize) {
    for (bool green : {true, false}) {
        const std::string color = green ? "green" : "red";
        EndApp a;
        auto* c = AtTheTable(a, green);
        ASSERT_TRUE(a.IsOpen(MainMenuScreens::ClassicLudoGamePlay)) << color;
        ASSERT_EQ(c->myColor, color);
        SoundManager::instance->PlayLoopSound(SoundType::BoardGamePlaySound, c);
        c->HandleEvent("gameObject", TableState(green, json::array({2})));
        a.app.Advance(1.9);
        EXPECT_FALSE(a.IsOpen(MainMenuScreens::Winner)) << color;
        a.app.Advance(0.2);
        ASSERT_TRUE(a.IsOpen(MainMenuScreens::Winner)) << color;
        EXPECT_TRUE(a.IsOpen(MainMenuScreens::ClassicLudoGamePlay)) << "the table stays beneath";
        eng::Node* winner = a.Screen(MainMenuScreens::Winner);
        EXPECT_EQ(LabelText(winner, "youWonTMP"), green ? "You Won" : "You Lose");
        EXPECT_EQ(LabelText(winner, "amountTMP"),
                  "\xE2\x82\xB9"
                  "37.5");
        EXPECT_EQ(LabelText(winner, "PrizeCaption"), green ? "PRIZE" : "WINNER'S PRIZE");
        EXPECT_EQ(winner->Find("congratulationText")->IsActiveSelf(), green);
        EXPECT_EQ(a.Clones("WonSound"), green ? 1 : 0);
        EXPECT_EQ(a.Clones("LoseSound"), green ? 0 : 1);
        EXPECT_FALSE(SoundManager::instance->IsSoundPlaying(SoundType::BoardGamePlaySound, c));
        // Later states name the winner again: one result screen.
        c->HandleEvent("gameObject", TableState(green, json::array({2})));
        a.app.Advance(2.5);
        int results = 0;
        for (const auto& l : a.lines) results += l.find("match: result") != std::string::npos;
        EXPECT_EQ(results, 1);
    }
}

// Four seats with their tokens' distances and quick scores; the player (id 7) yellow.
json FourSeats(bool classic, const std::array<std::array<int, 4>, 4>& distances,
               const std::array<int, 4>& scores, int left, json winners) {
    static const char* kNames[4] = {"Meera", "You", "Kabir", "Isha"};
    static const char* kColors[4] = {"red", "yellow", "green", "blue"};
    json players = json::array();
    for (int c = 0; c < 4; ++c) {
        json chips = json::array();
        for (int k = 0; k < 4; ++k) {
            const int d = distances[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
            const int pos = d == 0    ? 4 * c + k
                            : d <= 51 ? 16 + (13 * c + d - 1) % 52
                                      : 68 + 6 * c + d - 52;
            chips.push_back({{"pos", classic || d > 0 ? pos : 16 + 13 * c}, {"distance", d}});
        }
        players.push_back({{"playerId", c == 1 ? "7" : std::to_string(50 + c)},
                           {"playerName", kNames[c]},
                           {"color", kColors[c]},
                           {"status", c == left ? "1" : "0"},
                           {"chips", chips},
                           {"turnsIdle", 0},
                           {"stats",
                            {{"knockouts", 0},
                             {"chipsLost", 0},
                             {"totalDistance", scores[static_cast<std::size_t>(c)]}}}});
    }
    return json::array({{{"playerTurn", 0},
                         {"waitingForMove", false},
                         {"posiblePos", json::array()},
                         {"posiblePosDest", json::array()},
                         {"throwsLeft", 0},
                         {"winners", std::move(winners)},
                         {"idleTimeout", "30000"},
                         {"info", {{"winnigAmount", 360}}},
                         {"players", players}}});
}

// The result card names the winner and lists every seat in its place with what the mode
// counts (tokens home, or the score) and the rupees won; the table's clocks stop behind it.
TEST(MatchEnd, TheResultCardListsEverySeatInItsPlace) {
    struct Case {
        bool classic;
        std::vector<std::string> names, figures, won;
    };
    const std::array<std::array<int, 4>, 4> distances = {
        {{57, 57, 57, 57}, {57, 10, 0, 0}, {57, 57, 30, 2}, {5, 0, 0, 0}}};
    const std::array<int, 4> scores = {228, 97, 80, 5};
    const Case cases[] = {
        {true,
         {"Meera", "Kabir", "You (you)", "Isha"},
         {"4/4 home", "2/4 home", "1/4 home", "Left"},
         {"360", "0", "0", "0"}},
        {false,
         {"Meera", "You (you)", "Kabir", "Isha"},
         {"Score 228", "Score 97", "Score 80", "Left"},
         {"360", "0", "0", "0"}},
    };
    for (const Case& k : cases) {
        EndApp a;
        auto* c = a.client;
        c->Activate();
        c->gamePlayerId = "7";
        c->gameId = "1700000000";
        c->mode = k.classic ? MatchMode::Classic : MatchMode::Quick;
        c->HandleEvent("gameObject", FourSeats(k.classic, distances, scores, -1, json::array()));
        eng::Node* table = a.Screen(MainMenuScreens::ClassicLudoGamePlay);
        ASSERT_NE(table, nullptr);
        c->HandleEvent("gameObject", FourSeats(k.classic, distances, scores, 3, json::array({0})));
        a.app.Advance(2.1);
        ASSERT_TRUE(a.IsOpen(MainMenuScreens::Winner));
        eng::Node* winner = a.Screen(MainMenuScreens::Winner);
        EXPECT_EQ(LabelText(winner, "youWonTMP"), "You Lose");
        EXPECT_EQ(LabelText(winner, "winnerNameText"), "Winner: Meera");
        for (int i = 0; i < 4; ++i) {
            eng::Node* row = winner->Find("standingRows[" + std::to_string(i) + "]");
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->IsVisible()) << i;
            const auto at = static_cast<std::size_t>(i);
            EXPECT_EQ(LabelText(row, "place"), std::to_string(i + 1) + (i == 0   ? "st"
                                                                        : i == 1 ? "nd"
                                                                        : i == 2 ? "rd"
                                                                                 : "th"));
            EXPECT_EQ(LabelText(row, "name"), k.names[at]) << k.classic << " " << i;
            EXPECT_EQ(LabelText(row, "figure"), k.figures[at]) << k.classic << " " << i;
            EXPECT_EQ(LabelText(row, "won"), "\xE2\x82\xB9" + k.won[at]) << i;
        }
        // No turn clock runs on behind the card.
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_FALSE(table->Find("timerPill[" + std::to_string(seat) + "]")->IsActiveSelf());
    }
}

// The card is as tall as what it shows: a replayed result hides its buttons and closes up over
// them, so its note ends the card as the last button does at a live one.
TEST(MatchEnd, TheResultCardClosesUpOverWhatItHides) {
    auto bottom = [](eng::Node* n) {
        const eng::Rect r = n->LocalRect();
        return n->WorldMatrix().Apply({r.x, r.y + r.h}).y;
    };
    for (bool replay : {false, true}) {
        EndApp a;
        a.client->replaying = replay;
        a.Open(MainMenuScreens::Winner);
        auto* winner = WinnerLooser::instance;
        ASSERT_NE(winner, nullptr);
        winner->SelfWinner(true, "37.5");
        winner->ShowStandings({{1, "Meera", 2, true, true, false, "212", 2, "37.5"},
                               {2, "Kabir", 0, false, false, false, "97", 1, "0"},
                               {3, "Isha", 1, false, false, false, "40", 0, "0"},
                               {4, "Ravi", 3, false, false, false, "12", 0, "0"}},
                              true);
        a.app.Frame();
        ui::RelayoutAll(a.app.Root());
        eng::Node* card = winner->Find("Card");
        eng::Node* last = winner->Find(replay ? "replayNote" : "rate_us");
        ASSERT_TRUE(card && last && last->IsVisible()) << replay;
        EXPECT_EQ(winner->Find("play_again")->IsVisible(), !replay);
        EXPECT_LT(bottom(card) - bottom(last), 48) << "an empty band, replay " << replay;
        EXPECT_GE(bottom(card), bottom(last)) << replay;
    }
}

// The server closes the match right after the winning state: the result follows, with no
// "match over" dialog in front of the table before it.
TEST(MatchEnd, GameCompletedAfterTheWinnerLeavesTheWayToTheResult) {
    EndApp a;
    auto* c = AtTheTable(a, true);
    c->HandleEvent("gameObject", TableState(true, json::array({2})));
    c->HandleEvent("gameCompleted", json::parse(R"([{"gameId":"1700000000"}])"));
    EXPECT_TRUE(c->gameIsCompleted);
    a.app.Advance(1.0);
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::GameCompleted));
    a.app.Advance(1.1);
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::Winner));
    EXPECT_EQ(LabelText(a.Screen(MainMenuScreens::Winner), "youWonTMP"), "You Won");
}

TEST(MatchEnd, ThePrizeIsShownInItsShortestDecimalForm) {
    const std::pair<float, const char*> cases[] = {
        {40.f, "40"},  {37.5f, "37.5"},        {0.f, "0"},
        {0.1f, "0.1"}, {1000000.f, "1000000"}, {9.99f, "9.99"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(L_SocketController::AmountText(amount), text);
}

TEST(MatchEnd, TheWinnerIsTheOwnIndexWhateverItsSpelling) {
    EndApp a;
    a.client->myPlayerIndex = 2;
    EXPECT_TRUE(a.client->IsSelfWinner(json::parse("[2]")));
    EXPECT_TRUE(a.client->IsSelfWinner(json::parse(R"(["2", 0])")));
    EXPECT_FALSE(a.client->IsSelfWinner(json::parse("[0, 2]")));
    EXPECT_FALSE(a.client->IsSelfWinner(json::parse("[]")));
    a.client->myPlayerIndex = -1;
    EXPECT_FALSE(a.client->IsSelfWinner(json::parse("[2]")));
}

// A match closed within the 2 s (the server removed the player) opens no result.
TEST(MatchEnd, ClosingTheMatchStopsTheWait) {
    EndApp a;
    auto* c = a.client;
    c->Activate();
    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    c->ShowWinLoseScreen(json::array({2}));
    a.app.Advance(1.0);
    c->HandleEvent("removePlayer", json::parse(R"([{"userid":"42"}])"));
    a.app.Advance(2.0);
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::Winner));
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::Dashboard));
}

// "play_again" on the result of a quick match sends the removal and stays; the server's
// answer opens the selection in quick mode for the same game type. "home" goes at once.
TEST(MatchEnd, ResultButtonsLeadBackToTheSelectionOrTheDashboard) {
    {
        EndApp a;
        auto* c = a.client;
        c->Activate();
        c->mode = MatchMode::Quick;
        c->gameTypeId = "2";
        a.Open(MainMenuScreens::ClassicLudoGamePlay);
        c->ShowWinLoseScreen(json::array({1}));
        a.app.Advance(2.1);
        ASSERT_TRUE(a.Tap(MainMenuScreens::Winner, "play_again"));
        EXPECT_EQ(a.Removals(), 1);
        EXPECT_TRUE(a.IsOpen(MainMenuScreens::Winner));
        EXPECT_FALSE(a.Tap(MainMenuScreens::Winner, "play_again")) << "one removal per result";
        c->HandleEvent("removePlayer", json::parse(R"([{"userid":"42"}])"));
        EXPECT_TRUE(a.IsOpen(MainMenuScreens::QuickLudoSelection));
        EXPECT_FALSE(a.IsOpen(MainMenuScreens::Winner));
        auto* selection = QuickLudoSelection::instance;
        ASSERT_TRUE(selection);
        EXPECT_EQ(selection->mode, MatchMode::Quick);
        EXPECT_EQ(selection->gameTypeId, "2");
    }
    {
        EndApp a;
        auto* c = a.client;
        c->Activate();
        c->mode = MatchMode::Classic;
        a.Open(MainMenuScreens::ClassicLudoGamePlay);
        a.Open(MainMenuScreens::Winner);
        ASSERT_TRUE(a.Tap(MainMenuScreens::Winner, "home"));
        EXPECT_EQ(a.Removals(), 1);
        EXPECT_TRUE(a.IsOpen(MainMenuScreens::Dashboard));
        EXPECT_FALSE(a.IsOpen(MainMenuScreens::Winner));
        c->HandleEvent("removePlayer", json::parse(R"([{"userid":"42"}])"));
        EXPECT_TRUE(a.IsOpen(MainMenuScreens::Dashboard));
    }
    {
        EndApp a;
        a.Open(MainMenuScreens::Winner);
        ASSERT_TRUE(a.Tap(MainMenuScreens::Winner, "rate_us"));
        EXPECT_EQ(a.app.device->openedUrls.size(), 1u);
    }
}

// "gameCompleted" over the table opens its screen; a state after it changes nothing; the
// screen's button leaves for the lobby.
TEST(MatchEnd, AfterGameCompletedStatesAreIgnoredAndTheScreenLeadsHome) {
    EndApp a;
    auto* c = a.client;
    c->Activate();
    c->gamePlayerId = "7";
    c->gameId = "1700000000";
    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    c->HandleEvent("gameCompleted", json::parse("[{}]"));
    ASSERT_TRUE(a.IsOpen(MainMenuScreens::GameCompleted));
    c->HandleEvent("gameObject", TableState(true));
    EXPECT_EQ(c->isGameObjectFirstTime, 0);
    EXPECT_EQ(c->myColor, "");
    EXPECT_EQ(c->winAmount, 0.f);
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::GameCompleted));
    ASSERT_TRUE(a.Tap(MainMenuScreens::GameCompleted, "home"));
    EXPECT_EQ(a.Removals(), 1);
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::Dashboard));
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::GameCompleted));
}

}  // namespace
