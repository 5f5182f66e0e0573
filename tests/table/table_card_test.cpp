// The player cards over REST, against the scripted peer on a loopback address of this
// process's own: an answer fills the card's labels, a refusal leaves them as they were.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/frames.h"
#include "support/rest_peer.h"
#include "table/table_fixture.h"

using namespace table_test;

namespace {

TEST(TableCards, TheGameInfoAnswerFillsTheCardAndARefusalLeavesIt) {
    testing_support::ScriptedRestPeer peer("rest_peer.js");
    setenv("LUDO_BASE_URL", ("http://" + peer.Host()).c_str(), 1);
    ASSERT_TRUE(peer.Ok()) << peer.startLine;
    peer.Answer("GET", "/api/user/game/info/55",
                json{{"code", 200}, {"data", {{"info", json::array()}, {"wins", 3}, {"lost", 2}}}});
    peer.Answer(
        "GET", "/api/user/game/info/56",
        json{{"code", 200}, {"data", {{"info", {{{"gamePlayed", 9}}}}, {"wins", 5}, {"lost", 4}}}});
    peer.Answer("GET", "/api/user/game/info/57",
                json{{"code", 401}, {"errorMessage", "Unauthorized"}}, 401);
    TableApp t;
    StateSpec s;
    s.seats[3] = AtStart(3, "7", "You", false);
    s.seats[0] = AtStart(0, "55", "Meera", false);
    s.seats[1] = AtStart(1, "56", "Kabir", false);
    s.seats[2] = AtStart(2, "57", "Isha", false);
    s.turn = 3;
    t.Send(MakeState(s));
    auto* p = t.Table();
    testing_support::FramesUntil(
        [&] {
            return p->userInfoPanelGameWon[0]->Text() != "0" &&
                   p->userInfoPanelGameWon[1]->Text() != "0" &&
                   !peer.RequestsTo("GET", "/api/user/game/info/57").empty();
        },
        10);
    t.Run(0.5);
    // Blue is the player, so red sits in seat 0, yellow in 1, green in 2.
    EXPECT_EQ(p->userInfoPanelGamePlayed[0]->Text(), "0") << "an empty list leaves games played";
    EXPECT_EQ(p->userInfoPanelGameWon[0]->Text(), "3");
    EXPECT_EQ(p->userInfoPanelGameLost[0]->Text(), "2");
    EXPECT_EQ(p->userInfoPanelGamePlayed[1]->Text(), "9");
    EXPECT_EQ(p->userInfoPanelGameWon[1]->Text(), "5");
    EXPECT_EQ(p->userInfoPanelGameWon[2]->Text(), "0") << "a refusal leaves the card";
    EXPECT_EQ(p->userInfoPanelGameLost[2]->Text(), "0");
}

}  // namespace
