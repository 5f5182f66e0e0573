// The match client against a real socket.io@4 server scripted per case:
// the send pump's timing and order, the exact requests on the wire, the
// reconnect cycles, drop detection and rejoin, and events reaching screens.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "match/match_fixture.h"
#include "support/sdl_events.h"

using match_test::FramesFor;
using match_test::FramesUntil;
using match_test::MatchApp;
using match_test::NetworkUntil;
using match_test::Peer;
using nlohmann::json;

namespace {

// Whether the Socket.IO client sends bodies with their members in order; a
// plain object goes out with its members sorted.
template <class C>
constexpr bool OrderedWire(C* c = nullptr) {
    return requires {
        c->EmitOrdered(std::string(), nlohmann::ordered_json(), typename C::ArgsHandler());
    };
}
constexpr bool kOrderedWire = OrderedWire<net::SocketIoClient>();

// The packet text as the peer must see it: the body in the request's member
// order (or sorted, while the client cannot keep the order).
std::string Wire(const std::string& event, const std::string& body) {
    std::string b = kOrderedWire ? body : json::parse(body).dump();
    return "[\"" + event + "\"," + b + "]";
}

// "RAW <socket> 2[...]" or, with an acknowledgement id, "RAW <socket> 2<id>[...]".
bool IsEventPacket(const std::string& line) {
    if (line.rfind("RAW ", 0) != 0) return false;
    std::size_t sp = line.find(' ', 4);
    return sp != std::string::npos && sp + 1 < line.size() && line[sp + 1] == '2' &&
           line.find('[') != std::string::npos;
}

struct Connected {
    Peer peer;
    MatchApp m;
    L_SocketController* c = m.client;
    explicit Connected(bool wait = true) {
        c->socketAddressOverride = peer.Address();
        if (!wait) return;
        c->Activate();
        EXPECT_TRUE(FramesUntil([&] { return c->IsSocketConnected; }, 60));
        EXPECT_TRUE(FramesUntil([&] { return c->socketState == SocketState::Connected; }));
    }
    // The match starts (with the player seated first, if asked) and the table opens.
    bool StartsOnTheTable(bool seatThePlayer) {
        if (seatThePlayer) peer.Emit("playerAdded", R"([{"playerId":"7","token":"tok"}])");
        peer.Emit("gameStart", R"(["1700000000"])");
        if (!FramesUntil([&] { return c->gameId == "1700000000"; })) return false;
        m.Open(MainMenuScreens::ClassicLudoGamePlay);
        return true;
    }
    // Frames until the peer has seen `n` packets of `event` (real time passes).
    bool Sees(const std::string& event, std::size_t n, double seconds = 30) {
        return FramesUntil([&] { return peer.Packets(event).size() >= n; }, seconds);
    }
};

// A peer that cannot start (a missing npm package, a script that is not there) fails its test
// at once and says why, instead of after the start-up time-out.
TEST(MatchNet, APeerThatEndsBeforeItListensFailsAtOnce) {
    try {
        Peer peer("no_such_peer.js");
        ADD_FAILURE() << "a peer that never listened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("exited with code 1"), std::string::npos) << e.what();
    }
}

TEST(MatchNet, QueuedRequestsLeaveOneEveryTenthOfASecondInOrderOnceOpen) {
    Connected k(false);
    auto* c = k.c;
    c->Activate();
    // Both queued in the same frame, before the connection is open.
    c->RequestRegisterForGame("3", "2");
    c->SendMessages("first");
    EXPECT_FALSE(c->IsSocketOpen());
    k.m.app.Frame();
    k.m.app.Frame();
    EXPECT_EQ(c->requestQueue.size(), 2u);
    k.m.app.Frame();  // 0.1 s
    EXPECT_EQ(c->requestQueue.size(), 1u);
    k.m.app.Frame();
    k.m.app.Frame();
    EXPECT_EQ(c->requestQueue.size(), 1u);
    k.m.app.Frame();  // 0.2 s
    EXPECT_TRUE(c->requestQueue.empty());

    ASSERT_TRUE(NetworkUntil([&] { return k.peer.Packets("sendMessage").size() == 1; }));
    std::vector<std::string> order;
    for (const auto& l : k.peer.Lines())
        if (IsEventPacket(l)) order.push_back(json::parse(l.substr(l.find('[')))[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"register", "sendMessage"}));
    EXPECT_EQ(k.peer.Packets("register")[0],
              Wire("register", R"({"gameId":3,"varient":"2","userId":42})"));
}

TEST(MatchNet, RequestsReachTheServerByteForByte) {
    Connected k;
    auto* c = k.c;
    k.peer.Emit("playerAdded", R"([{"playerId":"7","token":"tok"}])");
    k.peer.Emit("gameStart", R"(["1700000000"])");
    ASSERT_TRUE(FramesUntil([&] { return c->gameId == "1700000000" && c->gamePlayerId == "7"; }));

    c->RollDice();
    c->PlayerMove(16, 0);
    c->SendMessages(R"(a "quoted" \ text)");
    c->SendSkipTurn();
    c->SendRejoin();
    c->RemovePlayerFromGame();
    ASSERT_TRUE(k.Sees("move", 2));
    ASSERT_TRUE(k.Sees("sendMessage", 1));
    EXPECT_EQ(
        k.peer.Packets("move"),
        (std::vector<std::string>{
            Wire("move", R"({"gameId":"1700000000","playerId":7,"pos":92,"chipsToMove":1})"),
            Wire(
                "move",
                R"({"gameId":"1700000000","playerId":"7","pos":16,"number":0,"chipsToMove":1})")}));
    EXPECT_EQ(k.peer.Packets("sendMessage"),
              std::vector<std::string>{Wire(
                  "sendMessage",
                  R"({"senderId":"42","tableId":"1700000000","text":"a \"quoted\" \\ text"})")});
    EXPECT_EQ(k.peer.Packets("skipTurn"),
              std::vector<std::string>{Wire("skipTurn", R"({"gameId":"1700000000"})")});
    EXPECT_EQ(k.peer.Packets("rejoin"),
              std::vector<std::string>{Wire("rejoin", R"({"playerId":42,"gameId":"1700000000"})")});
    EXPECT_EQ(k.peer.Packets("removePlayer"),
              std::vector<std::string>{Wire("removePlayer", R"({"userid":"42"})")});
    // skipTurn and removePlayer ask for an acknowledgement, rejoin does not.
    int withAck = 0;
    for (const auto& l : k.peer.Lines())
        if (IsEventPacket(l) && l[l.find(' ', 4) + 2] != '[') ++withAck;
    EXPECT_EQ(withAck, 2);
}

TEST(MatchNet, EventsFromTheServerReachTheScreens) {
    Connected k;
    match_test::FakeTable table;
    match_test::FakeChat chat;
    match_test::FakeEmoji emoji;
    k.peer.Emit("GAME_TIME_LEFT", R"(["00:06"])");
    k.peer.Emit("GAME_TIME_LEFT", R"(["00:05"])");
    k.peer.Emit("getMessage", R"([{"senderId":"9","text":"0001F600"}])");
    k.peer.Emit("animateDice", "[3]");
    // Checked in the frame the clock reads 00:05, while the one-shot sound still plays.
    ASSERT_TRUE(FramesUntil([&] { return table.clock.size() == 2; }));
    EXPECT_EQ(table.clock, (std::vector<std::string>{"00:06", "00:05"}));
    EXPECT_EQ(k.m.TimeOutSounds(), 1);
    ASSERT_TRUE(FramesUntil([&] { return !table.dice.empty() && !chat.chatList.empty(); }));
    EXPECT_EQ(chat.chatList[0].text, "\\U0001F600");
    EXPECT_TRUE(chat.chatList[0].isEmoji);
    EXPECT_EQ(emoji.floated.size(), 1u);
    EXPECT_EQ(table.dice, std::vector<int>{3});
}

// 42["move", <100 000 levels>] is skipped as unreadable before the match logs
// or dumps it; the connection stays and the next event is handled.
TEST(MatchNet, DeeplyNestedEventIsSkippedAndTheMatchGoesOn) {
    Connected k;
    match_test::FakeTable table;
    k.peer.Command(R"({"cmd":"raw","packet":"2[\"move\",DEEP]","depth":100000})");
    k.peer.Emit("animateDice", "[3]");
    ASSERT_TRUE(FramesUntil([&] { return !table.dice.empty(); }));
    EXPECT_EQ(table.dice, std::vector<int>{3});
    EXPECT_TRUE(k.c->IsSocketConnected);
}

// What the player sends (chat included) is logged only at debug level, masked
// like REST bodies.
TEST(MatchNet, OutgoingBodiesAreLoggedAtDebugLevelOnly) {
    Connected k;
    std::vector<std::string> lines;
    auto old =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    auto sent = [&](const std::string& words) {
        for (const auto& l : lines)
            if (l.find(words) != std::string::npos) return true;
        return false;
    };
    k.c->SendMessages("my private words");
    EXPECT_TRUE(k.Sees("sendMessage", 1));
    EXPECT_FALSE(sent("my private words"));
    eng::Log::SetMinLevel(eng::LogLevel::Debug);
    k.c->SendMessages("words for the debug log");
    EXPECT_TRUE(k.Sees("sendMessage", 2));
    eng::Log::SetMinLevel(eng::LogLevel::Info);
    eng::Log::SetSink(old);
    EXPECT_TRUE(sent("send sendMessage")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(sent("words for the debug log"));
}

// Frames until `n` connection objects were made after `from`; returns their times.
std::vector<double> ConnectionTimes(MatchApp& m, int from, std::size_t n, double seconds) {
    std::vector<double> times;
    int seen = from;
    const double end = m.app.Now() + seconds;
    while (times.size() < n && m.app.Now() < end) {
        m.app.Frame();
        while (seen < m.client->reConnectCount) {
            ++seen;
            times.push_back(m.app.Now());
        }
    }
    return times;
}

TEST(MatchNet, ServerStoppedGivesReconnectCyclesOnTheirClock) {
    Connected k;
    auto* c = k.c;
    k.m.Open(MainMenuScreens::ClassicLudoGamePlay);
    const int before = c->reConnectCount;
    k.peer.Command(R"({"cmd":"stop"})");
    ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));
    ASSERT_TRUE(FramesUntil([&] { return c->isPreocedureRunning; }, 0.5));
    // One object from the drop detection (whose rejoin wait then holds it
    // back), then the cycle's: at its start, after 1 s, 4 s, ... 28 s; the
    // next cycle at 30 s.
    // (One object only when the cycle's came first and the detection left it to open.)
    EXPECT_TRUE(c->reConnectCount == before + 2 || c->reConnectCount == before + 1)
        << c->reConnectCount - before;
    EXPECT_TRUE(c->isCalledRejoinOnce);
    EXPECT_EQ(c->socketState, SocketState::ReConnecting);
    const double start = k.m.app.Now();
    std::vector<double> times = ConnectionTimes(k.m, c->reConnectCount, 12, 32);
    std::vector<double> got, want;
    for (double t : times) got.push_back(std::round((t - start) * 30) / 30);
    for (int s : {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 30, 31}) want.push_back(s);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    EXPECT_FALSE(c->isPreocedureRunning) << "the follow-up cycle runs with the flag cleared";
}

TEST(MatchNet, OfflineAtTheDropStartsNoCycleAndTheRetryRejoins) {
    Connected k;
    auto* c = k.c;
    ASSERT_TRUE(k.StartsOnTheTable(false));
    k.m.app.device->reachable = false;
    const int before = c->reConnectCount;
    k.peer.Command(R"({"cmd":"drop"})");
    ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));
    k.m.app.Frame();
    EXPECT_FALSE(c->IsSocketConnected);
    FramesFor(1.0);
    EXPECT_EQ(c->reConnectCount, before);
    EXPECT_FALSE(c->isPreocedureRunning);
    EXPECT_TRUE(k.m.IsOpen(MainMenuScreens::NoInternet));

    k.m.app.device->reachable = true;
    c->onInternetConnected();
    EXPECT_EQ(c->reConnectCount, before + 1);
    ASSERT_TRUE(k.Sees("rejoin", 1));
    EXPECT_EQ(k.peer.Packets("rejoin")[0],
              Wire("rejoin", R"({"playerId":42,"gameId":"1700000000"})"));
}

// Both orders: the drop detection sees the closed connection first, or a
// reconnect cycle has already made a new (still opening) object when it does.
TEST(MatchNet, ADropDuringTheMatchReconnectsAndRejoinsOnce) {
    for (bool cycleFirst : {false, true}) {
        SCOPED_TRACE(cycleFirst ? "cycle first" : "drop detection first");
        Connected k;
        auto* c = k.c;
        ASSERT_TRUE(k.StartsOnTheTable(false));
        k.peer.Command(R"({"cmd":"drop"})");
        ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));
        if (cycleFirst) c->StartReconnectProcedure();
        k.m.app.Frame();
        ASSERT_TRUE(c->isCalledRejoinOnce);
        c->callRejoinGame();  // a second wait is refused
        ASSERT_TRUE(k.Sees("rejoin", 1));
        EXPECT_FALSE(c->isCalledRejoinOnce);
        FramesFor(1.5);
        std::vector<std::string> sockets;
        EXPECT_EQ(k.peer.Packets("rejoin", &sockets).size(), 1u);
        // A reconnect cycle beside the wait keeps the connection the rejoin went out on.
        ASSERT_EQ(sockets.size(), 1u);
        EXPECT_FALSE(k.peer.Disconnected(sockets[0]));
        EXPECT_TRUE(c->IsSocketConnected);
    }
}

// The match ended while the connection was down and the server refuses the rejoin: the table
// gets no more states, so the match is shown as over (its dialog leads to the lobby) instead
// of leaving the player at a table that waits for ever. A refusal of a held pick after it
// changes nothing more.
TEST(MatchNet, ARefusedRejoinShowsTheMatchAsOver) {
    Connected k;
    auto* c = k.c;
    ASSERT_TRUE(k.StartsOnTheTable(true));
    k.peer.Command(R"({"cmd":"drop"})");
    ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));
    c->PlayerMove(16, 0);  // held for the next connection, behind the rejoin
    ASSERT_TRUE(k.Sees("rejoin", 1));
    ASSERT_TRUE(k.Sees("move", 1));
    EXPECT_FALSE(c->gameIsCompleted);
    k.peer.Emit("gameError", R"(["Game not found"])");
    ASSERT_TRUE(FramesUntil([&] { return c->gameIsCompleted; }));
    EXPECT_TRUE(k.m.IsOpen(MainMenuScreens::GameCompleted));
    EXPECT_TRUE(c->pickAwaitingAnswer) << "the refusal was the rejoin's";
    k.peer.Emit("gameError", R"(["Game not found"])");
    EXPECT_TRUE(FramesUntil([&] { return !c->pickAwaitingAnswer; }));
    EXPECT_EQ(c->rejoinCount, 1);
}

// Sent to the background during a match, the connection dies there: the match comes back with
// one rejoin, exactly as after a drop, whether the loop ran on in the background (the app keeps
// running while a match is on) or was held until the app came back (a phone that froze it).
TEST(MatchNet, AConnectionThatDiedInTheBackgroundRejoinsOnceBackInTheForeground) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "loop held in the background" : "loop running in the background");
        Connected k;
        auto* c = k.c;
        ASSERT_TRUE(k.StartsOnTheTable(false));
        testing_support::PushSdlEvents({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
        k.m.app.Frame();
        ASSERT_TRUE(k.m.app.E().InBackground());
        k.peer.Command(R"({"cmd":"drop"})");
        ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));
        if (!frozen) {
            ASSERT_TRUE(k.Sees("rejoin", 1));
            EXPECT_TRUE(k.m.app.E().InBackground());
        }
        testing_support::PushSdlEvents({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
        k.m.app.Frame();
        EXPECT_FALSE(k.m.app.E().InBackground());
        ASSERT_TRUE(k.Sees("rejoin", 1));
        FramesFor(1.5);
        EXPECT_EQ(
            k.peer.Packets("rejoin"),
            std::vector<std::string>{Wire("rejoin", R"({"playerId":42,"gameId":"1700000000"})")});
        EXPECT_TRUE(c->IsSocketConnected);
        EXPECT_TRUE(k.m.IsOpen(MainMenuScreens::ClassicLudoGamePlay));
    }
}

// A pick queued while the connection is down, and one the pump hands to a connection that is
// then refused, wait for a connection that opens: each reaches the server exactly once.
TEST(MatchNet, PicksMadeWhileTheConnectionIsDownGoOutOnceItIsBack) {
    Connected k;
    auto* c = k.c;
    ASSERT_TRUE(k.StartsOnTheTable(true));
    k.peer.Command(R"({"cmd":"refuse","seconds":1.5})");
    k.peer.Command(R"({"cmd":"drop"})");
    ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));
    c->PlayerMove(16, 0);  // closed: kept in the queue
    k.m.app.Frame();
    ASSERT_TRUE(FramesUntil([&] { return c->reConnectCount > 2 && !c->IsSocketOpen(); }, 10));
    c->RollDice();  // handed to a connection that is being refused
    ASSERT_TRUE(k.Sees("move", 2, 60));
    ASSERT_TRUE(k.Sees("rejoin", 1));
    FramesFor(1.0);
    EXPECT_EQ(
        k.peer.Packets("move"),
        (std::vector<std::string>{
            Wire("move",
                 R"({"gameId":"1700000000","playerId":"7","pos":16,"number":0,"chipsToMove":1})"),
            Wire("move", R"({"gameId":"1700000000","playerId":7,"pos":92,"chipsToMove":1})")}));
    EXPECT_EQ(k.peer.Packets("rejoin").size(), 1u);
    EXPECT_TRUE(c->requestQueue.empty());
    // The rejoin seats the new connection first, so the answers to the picks reach it.
    std::vector<std::string> order;
    for (const auto& l : k.peer.Lines())
        if (IsEventPacket(l)) order.push_back(json::parse(l.substr(l.find('[')))[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"rejoin", "move", "move"}));
}

// A refusal answers the oldest request out: a chat message refused while a pick waits behind
// it leaves the pick waiting (a second tap would send it again); the pick's own refusal, or the
// next state, frees it.
TEST(MatchNet, ARefusedChatMessageDoesNotFreeThePickBehindIt) {
    Connected k;
    auto* c = k.c;
    ASSERT_TRUE(k.StartsOnTheTable(true));
    c->SendMessages("hello");
    c->PlayerMove(16, 0);
    ASSERT_TRUE(k.Sees("move", 1));
    EXPECT_TRUE(c->pickAwaitingAnswer);
    k.peer.Emit("gameError", R"(["You are not at this table"])");
    // Events arrive in order: once the next one is in, the refusal was handled.
    k.peer.Emit("gameStart", R"(["1700000001"])");
    ASSERT_TRUE(FramesUntil([&] { return c->gameId == "1700000001"; }));
    EXPECT_TRUE(c->pickAwaitingAnswer) << "the chat's refusal answers no pick";
    k.peer.Emit("gameError", R"(["That token cannot move"])");
    EXPECT_TRUE(FramesUntil([&] { return !c->pickAwaitingAnswer; }));
    // A chat message taken (the server sends it to the table, the sender too), then a pick
    // refused: the refusal is the pick's.
    c->SendMessages("again");
    c->PlayerMove(16, 0);
    ASSERT_TRUE(k.Sees("move", 2));
    k.peer.Emit("getMessage", R"([{"senderId":"42","text":"again"}])");
    k.peer.Emit("gameError", R"(["That token cannot move"])");
    EXPECT_TRUE(FramesUntil([&] { return !c->pickAwaitingAnswer; }));
}

// Leaving while the connection is down: the removal waits for the rejoin instead of being lost.
TEST(MatchNet, ALeaveDuringADropReachesTheServerOnceAfterTheRejoin) {
    Connected k;
    auto* c = k.c;
    ASSERT_TRUE(k.StartsOnTheTable(true));
    k.peer.Command(R"({"cmd":"drop"})");
    ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));
    c->RemovePlayerFromGame();
    ASSERT_TRUE(k.Sees("removePlayer", 1, 60));
    FramesFor(1.0);
    EXPECT_EQ(k.peer.Packets("removePlayer").size(), 1u);
    std::vector<std::string> order;
    for (const auto& l : k.peer.Lines())
        if (IsEventPacket(l)) order.push_back(json::parse(l.substr(l.find('[')))[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"rejoin", "removePlayer"}));
}

TEST(MatchNet, NoRejoinBeforeTheGameStartsOrAfterItIsCompleted) {
    for (bool started : {false, true}) {
        Connected k;
        auto* c = k.c;
        if (started) {
            k.peer.Emit("gameStart", R"(["1700000000"])");
            k.peer.Emit("gameCompleted", R"([{"gameId":"1700000000"}])");
            ASSERT_TRUE(FramesUntil([&] { return c->gameIsCompleted; }));
        }
        k.m.Open(MainMenuScreens::PlayerFinding);
        k.peer.Command(R"({"cmd":"drop"})");
        ASSERT_TRUE(
            FramesUntil([&] { return k.peer.Count("CONNECT ") >= 2 && c->IsSocketConnected; }, 60));
        ASSERT_TRUE(FramesUntil([&] { return !c->isCalledRejoinOnce; }, 2));
        FramesFor(0.5);
        EXPECT_TRUE(k.peer.Packets("rejoin").empty())
            << (started ? "after gameCompleted" : "before gameStart");
    }
}

}  // namespace
