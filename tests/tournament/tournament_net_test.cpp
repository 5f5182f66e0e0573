// The tournament client against a real socket.io@4 server: the exact packets
// on the wire, and a drop during a round that reconnects once and rejoins
// with the registration id.
#include "match/match_fixture.h"
#include "tournament_fixture.h"

using match_test::FramesUntil;
using match_test::Peer;
using nlohmann::json;
using tournament_test::TournamentApp;

namespace {

// Member order matters: c is read from t, so t must be built first. Destruction runs backwards, so
// the app goes away while the peer still exists.
struct Connected {
    Peer peer;
    TournamentApp t;
    T_SocketController* c = t.client;
    Connected() {
        // Replaces the fixture's refusing address, and must come before SwitchOn so that the first
        // connection goes to the peer.
        c->socketAddressOverride = peer.Address();
        c->SwitchOn();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(FramesUntil([&] { return c->IsSocketConnected; }, 60));
    }
    // Accepts n or more packets; tests that need an exact count compare the whole list afterwards.
    bool Sees(const std::string& event, std::size_t n) {
        return FramesUntil([&] { return peer.Packets(event).size() >= n; });
    }
};

TEST(TournamentNet, RequestsReachTheServerByteForByte) {
    Connected k;
    auto* c = k.c;
    c->gameId = "1700000000";
    c->gamePlayerId = "42";
    c->tournamentSelected = TournamentSelected{};
    c->tournamentSelected->registrationId = "17";
    c->SendGetTourneyList();
    c->SendTournamentRegister("3");
    c->SendTournamentJoin("17", "3");
    c->RollDice();
    c->SendRemovePlayer();
    c->SendRejoinTournament();
    ASSERT_TRUE(k.Sees("removePlayer", 1));
    // Comparing whole vectors checks the count as well as the bytes: a duplicate packet would fail
    // too.
    EXPECT_EQ(k.peer.Packets("getTourneyList"),
              std::vector<std::string>{R"(["getTourneyList",{}])"});
    EXPECT_EQ(k.peer.Packets("registerTournament"),
              std::vector<std::string>{R"(["registerTournament",{"userId":42,"tourneyId":3}])"});
    // The ids were given as strings but are expected as bare numbers. The key registartionId must
    // match letter for letter.
    EXPECT_EQ(k.peer.Packets("joinTournament"),
              std::vector<std::string>{
                  R"(["joinTournament",{"registartionId":17,"userId":42,"tourneyId":3}])"});
    // Here gameId stays a quoted string while playerId is a number.
    EXPECT_EQ(
        k.peer.Packets("move"),
        std::vector<std::string>{
            R"(["move",{"gameId":"1700000000","playerId":42,"pos":92,"number":0,"chipsToMove":1}])"});
    EXPECT_EQ(k.peer.Packets("removePlayer"),
              std::vector<std::string>{R"(["removePlayer",{"registartionId":17}])"});
    EXPECT_EQ(
        k.peer.Packets("rejoinTournament"),
        std::vector<std::string>{R"(["rejoinTournament",{"registartionId":17,"playerId":42}])"});
}

TEST(TournamentNet, ADropWhileWaitingForTheRoundReconnectsOnceAndRejoins) {
    Connected k;
    auto* c = k.c;
    // Must hold a value before the next line writes through it.
    c->tournamentSelected = TournamentSelected{};
    c->tournamentSelected->registrationId = "17";
    k.t.Open(MainMenuScreens::TournamentPlayerFinding);
    // Taken before the drop, so that connections made earlier do not count.
    const int made = c->reConnectCount;
    k.peer.Command(R"({"cmd":"drop"})");
    ASSERT_TRUE(k.Sees("rejoinTournament", 1));
    EXPECT_EQ(
        k.peer.Packets("rejoinTournament"),
        std::vector<std::string>{R"(["rejoinTournament",{"registartionId":17,"playerId":42}])"});
    EXPECT_TRUE(c->IsSocketConnected);
    // One connection object from the drop rule (a reconnect cycle may add its own).
    EXPECT_GE(c->reConnectCount, made + 1);
    // The condition is never true, so this just runs frames for the full 0.5, giving a second
    // rejoin time to show up before the count is checked.
    FramesUntil([] { return false; }, 0.5);
    EXPECT_EQ(k.peer.Packets("rejoinTournament").size(), 1u);
}

// The registration id is set as in the test above, so the open screen is what makes the
// difference: the list must not trigger a rejoin.
TEST(TournamentNet, ADropOnTheListReconnectsButSendsNoRejoin) {
    Connected k;
    auto* c = k.c;
    c->tournamentSelected = TournamentSelected{};
    c->tournamentSelected->registrationId = "17";
    k.t.Open(MainMenuScreens::Tournaments);
    ASSERT_TRUE(FramesUntil([&] { return c->IsSocketConnected; }));
    // Opening the list sends this request by itself; waiting for it shows the connection carries
    // packets before it is cut.
    ASSERT_TRUE(k.Sees("getTourneyList", 1));
    const int made = c->reConnectCount;
    k.peer.Command(R"({"cmd":"drop"})");
    // Both conditions are needed: the connected flag may still be true from the old connection,
    // and the count may rise before the new one is up.
    ASSERT_TRUE(FramesUntil([&] { return c->reConnectCount > made && c->IsSocketConnected; }));
    FramesUntil([] { return false; }, 0.5);
    EXPECT_TRUE(k.peer.Packets("rejoinTournament").empty());
}

}  // namespace
