// The match client without a server: activation and its flags, the queues
// and their member order, ClearVariable, and every event handler fed with
// well-formed and broken argument lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "match/match_fixture.h"

using match_test::MatchApp;
using nlohmann::json;

namespace {

// Activation has to do its work inside the call: the instance pointer, frame rate, state and first
// connection count are checked with no frame run in between.
TEST(MatchClient, ExistsInactiveAndActivationConnectsOnce) {
    MatchApp m;
    auto* c = m.client;
    ASSERT_EQ(m.gm->socketController, c);
    EXPECT_FALSE(c->IsActivated());
    EXPECT_EQ(L_SocketController::instance, nullptr);
    EXPECT_EQ(c->socketState, SocketState::NULL_);
    m.app.Advance(1.0);
    EXPECT_EQ(c->reConnectCount, 0) << "an inactive client makes no connection";

    // Set to a value other than 30 first, so that the check below proves activation lowers the
    // rate.
    m.app.E().SetTargetFrameRate(60);
    c->Activate();
    EXPECT_TRUE(c->IsActivated());
    EXPECT_EQ(L_SocketController::instance, c);
    EXPECT_TRUE(m.app.device->runInBackground);
    EXPECT_EQ(m.app.E().TargetFrameRate(), 30);
    EXPECT_FALSE(m.app.E().VSync());
    EXPECT_EQ(c->socketState, SocketState::Connecting);
    EXPECT_EQ(c->reConnectCount, 1);
    ASSERT_TRUE(c->socketManager);

    // A second activation (the user taps play) changes nothing.
    c->RequestRegisterForGame("3", "2");
    c->Activate();
    EXPECT_EQ(c->reConnectCount, 1);
    // The request queued before the second activation is still there, so activating again neither
    // clears the queue nor adds to it.
    EXPECT_EQ(c->requestQueue.size(), 1u);
}

TEST(MatchClient, DeactivationStopsPumpsCyclesAndRejoinWait) {
    MatchApp m;
    auto* c = m.client;
    c->Activate();
    // Both flags are raised by hand because no server is there to drop the connection.
    // Deactivation must lower them itself, since a flag left up would keep a later drop from
    // starting a new cycle.
    c->StartReconnectProcedure();
    EXPECT_TRUE(c->isPreocedureRunning);
    c->callRejoinGame();
    EXPECT_TRUE(c->isCalledRejoinOnce);
    c->Deactivate();
    EXPECT_FALSE(c->isPreocedureRunning);
    EXPECT_FALSE(c->isCalledRejoinOnce);
    const int made = c->reConnectCount;
    // An inactive client still accepts requests into its queue. With no pump running the entry
    // stays there, which is what the size of 1 after five seconds shows.
    c->RequestRegisterForGame("3", "2");
    m.app.Advance(5.0);
    EXPECT_EQ(c->reConnectCount, made) << "no cycle runs on after deactivation";
    EXPECT_EQ(c->requestQueue.size(), 1u) << "no pump runs on after deactivation";
    // With the flag cleared, a later drop can start a cycle again.
    c->Activate();
    c->StartReconnectProcedure();
    EXPECT_TRUE(c->isPreocedureRunning);
}

TEST(MatchClient, SocketCloseTwiceLeavesTheClientInactiveWithTheMatchCleared) {
    MatchApp m;
    auto* c = m.client;
    c->Activate();
    // The fields get values unlike their defaults, so that a reset can be seen. They fall into two
    // groups: what belongs to this match is cleared, and mode, gameTypeId, throwsLeft and
    // gameIsCompleted outlive the close.
    c->mode = MatchMode::Classic;
    c->gameTypeId = "1";
    c->gameId = "1700000000";
    c->gamePlayerId = "7";
    c->myPlayerIndex = 2;
    c->isGameObjectFirstTime = 1;
    c->winAmount = 37.5f;
    c->posiblePos = {16, 20};
    c->throwsLeft = 2;
    c->gameIsCompleted = true;
    c->RequestRegisterForGame("3", "2");
    c->IsScocketConnectedOnce = true;

    c->SocketClose();
    // The second call finds the client already inactive and cleared, and must leave the same state
    // behind as the first.
    c->SocketClose();
    EXPECT_FALSE(c->IsActivated());
    EXPECT_FALSE(c->IsScocketConnectedOnce);
    EXPECT_EQ(c->socketState, SocketState::NULL_);
    EXPECT_TRUE(c->requestQueue.empty());
    EXPECT_EQ(c->gameId, "");
    EXPECT_EQ(c->gamePlayerId, "");
    // -1 stands for no player here, because 0 is an index a player can have.
    EXPECT_EQ(c->myPlayerIndex, -1);
    EXPECT_EQ(c->isGameObjectFirstTime, 0);
    EXPECT_EQ(c->winAmount, 0.0f);
    EXPECT_TRUE(c->posiblePos.empty());
    EXPECT_FALSE(c->isRegisterSend);
    // Kept for the way back to the selection screen.
    EXPECT_EQ(c->mode, MatchMode::Classic);
    EXPECT_EQ(c->gameTypeId, "1");
    EXPECT_EQ(c->throwsLeft, 2);
    EXPECT_TRUE(c->gameIsCompleted);
    // The count is taken after the close, so the two seconds that follow would show a reconnect
    // cycle that survived it.
    const int made = c->reConnectCount;
    m.app.Advance(2.0);
    EXPECT_EQ(c->reConnectCount, made);
}

// The queued bodies in member order, with numbers where the protocol has numbers.
TEST(MatchClient, RequestBodiesKeepMemberOrderAndKinds) {
    MatchApp m;
    auto* c = m.client;
    // Ids are kept as text in the client. Whether one leaves as a number or a string is settled
    // per request, which the expected bodies below spell out.
    c->gameId = "1700000000";
    c->gamePlayerId = "7";
    c->RequestRegisterForGame("3", "2");
    EXPECT_TRUE(c->isRegisterSend);
    c->RollDice();
    c->PlayerMove(16, 0);
    c->SendMessages("say \"hi\" \\ ok");
    c->SendGetEmojiList();
    std::vector<std::pair<std::string, std::string>> got;
    // The client was not activated, so nothing takes entries out of the queue and the five stay in
    // the order they were made. The bodies are compared as text because parsing them into json
    // would sort the members and lose the order under test.
    for (const auto& r : c->requestQueue) got.emplace_back(r.emitEvent, r.requestDataStructure);
    // The two move bodies differ on purpose: a dice roll sends playerId as a number with pos 92
    // and no number member, while a token move sends playerId as a string along with its pos and
    // number. The message body shows quotes and backslashes escaped.
    std::vector<std::pair<std::string, std::string>> want = {
        {"register", R"({"gameId":3,"varient":"2","userId":42})"},
        {"move", R"({"gameId":"1700000000","playerId":7,"pos":92,"chipsToMove":1})"},
        {"move", R"({"gameId":"1700000000","playerId":"7","pos":16,"number":0,"chipsToMove":1})"},
        {"sendMessage", R"({"senderId":"42","tableId":"1700000000","text":"say \"hi\" \\ ok"})"},
        {"getEmojis", "{}"},
    };
    EXPECT_EQ(got, want);
}

TEST(MatchClient, RequestsWithIdsThatAreNoNumbersAreNotSent) {
    // The register body carries the user and game ids as numbers, and the roll carries the player
    // id as one. An id such as "user-x" or "p7" cannot be converted, so the request is dropped
    // before it reaches the queue.
    MatchApp m("user-x");
    auto* c = m.client;
    c->gameId = "1700000000";
    c->gamePlayerId = "p7";
    c->RequestRegisterForGame("3", "2");
    c->RequestRegisterForGame("three", "2");
    c->RollDice();
    EXPECT_TRUE(c->requestQueue.empty());
    // The flag follows the queued request and not the call, so a refused registration does not
    // count as sent.
    EXPECT_FALSE(c->isRegisterSend);
}

// Stands in for the five screens that events are passed to. Constructing it is enough to put them
// in place, so a test that needs a screen to be absent creates single fakes instead.
struct Listeners {
    match_test::FakeSelection selection;
    match_test::FakeFinding finding;
    match_test::FakeTable table;
    match_test::FakeChat chat;
    match_test::FakeEmoji emoji;
};

// A registration answer that lacks a member still opens the waiting screen
// with what came; the missing member is logged.
TEST(MatchEvents, PlayerAddedWithAMissingMemberKeepsWhatCame) {
    MatchApp m;
    Listeners l;
    auto* c = m.client;
    int warnings = 0;
    // SetSink hands back the sink it replaces. The lambda refers to a local counter, so the old
    // sink must be put back before the test returns, or later log lines would write to a dead
    // variable.
    auto old = eng::Log::SetSink(
        [&](eng::LogLevel lv, const std::string&) { warnings += lv >= eng::LogLevel::Warn; });
    c->HandleEvent("playerAdded", json::parse(R"([{"playerId":"7"}])"));
    EXPECT_EQ(c->gamePlayerId, "7");
    EXPECT_EQ(c->gamePlayerToken, "");
    EXPECT_EQ(l.selection.playerAdded, 1);
    EXPECT_EQ(warnings, 1);
    c->HandleEvent("playerAdded", json::parse(R"([{"token":"tok"}])"));
    // The second answer has no playerId, and the 7 from the first one stays: a missing member
    // leaves its field alone instead of emptying it.
    EXPECT_EQ(c->gamePlayerId, "7");
    EXPECT_EQ(c->gamePlayerToken, "tok");
    EXPECT_EQ(l.selection.playerAdded, 2);
    EXPECT_EQ(warnings, 2);
    eng::Log::SetSink(old);
}

TEST(MatchEvents, WellFormedPayloadsReachTheScreens) {
    MatchApp m;
    Listeners l;
    auto* c = m.client;
    auto ev = [&](const std::string& e, const std::string& args) {
        c->HandleEvent(e, json::parse(args));
    };

    ev("playerAdded", R"([{"playerId":"7","token":"tok"}])");
    EXPECT_EQ(c->gamePlayerId, "7");
    EXPECT_EQ(c->gamePlayerToken, "tok");
    EXPECT_EQ(l.selection.playerAdded, 1);

    // The first argument is itself an array of players, hence the double brackets; a bare object
    // in its place is among the broken payloads further down.
    ev("playerName", R"([[{"playerId":"42","playerName":"Me","image":"","winningAmount":18}]])");
    EXPECT_EQ(c->onPlayerNameData.size(), 1u);
    EXPECT_EQ(l.finding.players[0]["playerName"], "Me");

    // Raised first so that the check shows gameStart lowering it: a new game ends the completed
    // state of the last one.
    c->gameIsCompleted = true;
    ev("gameStart", R"(["1700000000"])");
    EXPECT_FALSE(c->gameIsCompleted);
    EXPECT_EQ(c->gameId, "1700000000");
    EXPECT_EQ(l.finding.gameStarts, std::vector<std::string>{"1700000000"});
    // The id may come as a string or a number. Either way it is stored as text, so 1700000001
    // becomes "1700000001".
    ev("gameStart", R"([1700000001])");
    EXPECT_EQ(c->gameId, "1700000001");

    // A plain number is accepted here, while the replay tests send the value as a string. The
    // client keeps "5" as text and the table gets the integer 5.
    ev("animateDice", "[5]");
    EXPECT_EQ(c->diceValue, "5");
    EXPECT_EQ(c->StateJson()["firstDiceAnimate"], true);
    EXPECT_EQ(l.table.dice, std::vector<int>{5});

    ev("INVALID", "[{}]");
    // The character between the last two words is a no-break space, U+00A0, so an ordinary space
    // in its place would fail the comparison.
    EXPECT_EQ(l.table.messages.back(), "kill 1 opponent\u00A0token/2");
    EXPECT_EQ(l.table.invalidSounds, 1);

    ev("gameError", R"(["Insufficient balance"])");
    EXPECT_EQ(l.selection.errors, std::vector<std::string>{"Insufficient balance"});

    ev("emojisList", R"([{"emojisList":[{"unicode_text":"0001F600"}]}])");
    m.app.Frame();  // a list is handled in the next frame
    EXPECT_EQ(l.emoji.lists,
              std::vector<std::string>{R"({"emojisList":[{"unicode_text":"0001F600"}]})"});

    // The three messages cover an emoji code, plain text and a missing text. Eight hex digits are
    // taken as an emoji and stored with a backslash and U in front; a missing text gives an empty
    // message, whereas a missing senderId is refused.
    ev("getMessage", R"([{"senderId":"9","text":"0001F600"}])");
    ev("getMessage", R"([{"senderId":"9","text":"hello \"you\""}])");
    ev("getMessage", R"([{"senderId":"9"}])");
    ASSERT_EQ(l.chat.chatList.size(), 3u);
    EXPECT_EQ(l.chat.chatList[0].text, "\\U0001F600");
    EXPECT_TRUE(l.chat.chatList[0].isEmoji);
    // The payload names no game. The entry takes the id the client holds at that moment, set by
    // the second gameStart.
    EXPECT_EQ(l.chat.chatList[0].gameId, "1700000001");
    EXPECT_EQ(l.chat.chatList[1].text, "hello \"you\"");
    EXPECT_FALSE(l.chat.chatList[1].isEmoji);
    EXPECT_EQ(l.chat.chatList[2].text, "");
    // The three messages split by kind: the emoji floats through the emoji fake, the other two
    // through the chat. The chat list is rebuilt after each message of either kind.
    ASSERT_EQ(l.emoji.floated.size(), 1u);
    EXPECT_EQ(l.emoji.floated[0].senderId, "9");
    EXPECT_EQ(l.chat.floated.size(), 2u);
    EXPECT_EQ(l.chat.rebuilt.size(), 3u);
}

TEST(MatchEvents, GameErrorWithoutTheSelectionScreenGoesToTheTableOnlyWhenInvalid) {
    MatchApp m;
    match_test::FakeTable table;
    // With no selection screen there is nowhere to show a general error, and the table must not
    // show it. The text "INVALID" is the exception, because it answers a move made on the table.
    m.client->HandleEvent("gameError", json::parse(R"(["Game not found"])"));
    EXPECT_TRUE(table.messages.empty());
    m.client->HandleEvent("gameError", json::parse(R"(["INVALID"])"));
    EXPECT_EQ(table.messages, std::vector<std::string>{"Invalid Move/2"});
}

TEST(MatchEvents, TimeOutSoundPlaysAtTenAndFiveSecondsOnly) {
    MatchApp m;
    match_test::FakeTable table;
    auto* c = m.client;
    c->HandleEvent("GAME_TIME_LEFT", json::parse(R"(["00:06"])"));
    EXPECT_EQ(m.TimeOutSounds(), 0);
    c->HandleEvent("GAME_TIME_LEFT", json::parse(R"(["00:05"])"));
    EXPECT_EQ(m.TimeOutSounds(), 1);
    // The clock text reaches the table for both times, whether or not a sound goes with it.
    EXPECT_EQ(table.clock, (std::vector<std::string>{"00:06", "00:05"}));
    // Switched off before the 00:10 message, so the count has to stay at 1 after it.
    SoundManager::instance->isSound = false;
    c->HandleEvent("GAME_TIME_LEFT", json::parse(R"(["00:10"])"));
    EXPECT_EQ(m.TimeOutSounds(), 1);
}

// A list replaces the one before: of a burst that arrives before the next frame only the
// newest is built, and a broken one does not push out a good one.
TEST(MatchEvents, OfTheListsBeforeAFrameOnlyTheNewestIsHandled) {
    MatchApp m;
    Listeners l;
    // The number of braces matters: nlohmann reads a list of string-first pairs as an object and
    // other lists as arrays. The result is [{"emojisList":[{"unicode_text":code}]}], the same
    // shape as the payload in the well-formed test.
    const auto list = [](const char* code) {
        return json::array({{{"emojisList", {{{"unicode_text", code}}}}}});
    };
    for (const char* code : {"0001F600", "0001F601", "0001F602"})
        m.client->HandleEvent("emojisList", list(code));
    // Sent last on purpose. It must be refused on arrival, because if it took the waiting place
    // first, the good list with 0001F602 would be lost before the frame.
    m.client->HandleEvent("emojisList", json::array({"not a list"}));
    EXPECT_TRUE(l.emoji.lists.empty()) << "built in the next frame";
    m.app.Frame();
    ASSERT_EQ(l.emoji.lists.size(), 1u);
    EXPECT_NE(l.emoji.lists[0].find("0001F602"), std::string::npos) << l.emoji.lists[0];
    m.client->HandleEvent("emojisList", list("0001F44D"));
    m.app.Frame();
    ASSERT_EQ(l.emoji.lists.size(), 2u);
    EXPECT_NE(l.emoji.lists[1].find("0001F44D"), std::string::npos);
    // A closed connection's list never shows.
    m.client->HandleEvent("emojisList", list("0001F600"));
    // The close comes between arrival and frame, so the waiting list has to be dropped with the
    // connection. The count of 2 after the frame shows that it was.
    m.client->SocketClose();
    m.app.Frame();
    EXPECT_EQ(l.emoji.lists.size(), 2u);
}

// Missing members, wrong kinds and empty argument lists are logged and skipped.
TEST(MatchEvents, BrokenPayloadsAreSkipped) {
    MatchApp m;
    Listeners l;
    auto* c = m.client;
    // A known value, so that a broken gameStart overwriting it would show at the end.
    c->gameId = "g";
    int warnings = 0;
    auto old = eng::Log::SetSink(
        [&](eng::LogLevel lv, const std::string&) { warnings += lv >= eng::LogLevel::Warn; });
    // Each pair breaks one expectation: no argument, a wrong kind, a missing member, or a value
    // out of range such as the dice 9. The last gameObject case passes an object where the
    // argument list itself should be an array.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"countdown", "[]"},
        {"countdown", "[{}]"},
        {"countdown", R"([{"countDown":"ten"}])"},
        {"countdown", "[null]"},
        {"gameStart", "[]"},
        {"gameStart", "[{}]"},
        {"playerAdded", R"(["7"])"},
        {"playerName", R"([{"a":1}])"},
        {"animateDice", R"(["six"])"},
        {"animateDice", "[9]"},
        {"animateDice", "[]"},
        {"GAME_TIME_LEFT", "[{}]"},
        {"getMessage", R"([{"text":"hi"}])"},
        {"getMessage", "[5]"},
        {"gameObject", "[5]"},
        {"gameObject", "{}"},
        {"emojisList", "[]"},
    };
    for (const auto& [event, args] : cases) {
        int before = warnings;
        c->HandleEvent(event, json::parse(args));
        // Compared with the count just before the call, so each case has to warn by itself and
        // cannot lean on an earlier one. More than one warning is fine.
        EXPECT_GT(warnings, before) << event << " " << args;
    }
    eng::Log::SetSink(old);
    EXPECT_EQ(c->gameId, "g");
    EXPECT_EQ(c->gamePlayerId, "");
    EXPECT_EQ(c->diceValue, "");
    EXPECT_FALSE(c->isStartTime);
    EXPECT_EQ(l.selection.playerAdded, 0);
    EXPECT_TRUE(l.table.dice.empty());
    EXPECT_TRUE(l.chat.chatList.empty());
    EXPECT_TRUE(l.emoji.lists.empty());
    EXPECT_EQ(l.finding.timerShown, 0);
}

// A hostile peer's deep or huge payload is checked before anything writes it out: the
// log-only events describe it, the handlers refuse it, and no log line carries it.
TEST(MatchEvents, DeepAndLargePayloadsAreNeverWrittenOut) {
    MatchApp m;
    Listeners l;
    auto* c = m.client;
    // Built by moving, never copying: a copy of such a document would recurse per level.
    auto deep = [] {
        json d = json::array();
        // Starts from an empty array and wraps it 100000 times, each round moving the previous
        // document into a new outer array.
        for (int i = 0; i < 100000; ++i) {
            json outer = json::array();
            outer.push_back(std::move(d));
            d = std::move(outer);
        }
        return d;
    };
    // The opposite shape: one level with 200000 numbers, which as text would be well over a
    // megabyte.
    auto wide = [] {
        json w = json::array();
        for (int i = 0; i < 200000; ++i) w.push_back(i);
        return w;
    };
    auto argsWith = [](json payload) {
        json args = json::array();
        args.push_back(std::move(payload));
        return args;
    };
    // Hides the payload one level lower, under a member the handler reads, so that checking the
    // kind of the argument alone is not enough.
    auto member = [](const char* name, json value) {
        json o = json::object();
        o[name] = std::move(value);
        return o;
    };
    std::size_t longest = 0;
    int lines = 0;
    // Takes lines of every level, since a payload written out at a low level would cost as much as
    // one in a warning.
    auto old = eng::Log::SetSink([&](eng::LogLevel, const std::string& line) {
        longest = std::max(longest, line.size());
        ++lines;
    });
    // These are functions and not finished documents because argsWith moves its payload away.
    // Calling make() for each event builds a new one without a copy.
    for (const auto& make : {std::function<json()>(deep), std::function<json()>(wide)}) {
        for (const char* event :
             {"move", "register", "rejoin", "gamestop", "reconnect", "gameError", "animateDice",
              "getMessage", "gameObject", "countdown", "playerName", "emojisList"})
            c->HandleEvent(event, argsWith(make()));
        c->HandleEvent("getMessage", argsWith(member("senderId", make())));
        c->HandleEvent("countdown", argsWith(member("countDown", make())));
    }
    eng::Log::SetSink(old);
    // Two shapes times fourteen calls make 28 events. Asking for more than 20 lines proves that
    // the payloads were reported, so the limit on length below is not met by silence.
    EXPECT_GT(lines, 20);
    EXPECT_LT(longest, 600u);
    EXPECT_TRUE(l.selection.errors.empty());
    EXPECT_TRUE(l.chat.chatList.empty());
    EXPECT_EQ(l.finding.timerShown, 0);
    EXPECT_TRUE(c->onPlayerNameData.empty());
    EXPECT_TRUE(l.emoji.lists.empty());
}

// Every row of the event table is registered on the connection under its one name.
TEST(MatchEvents, EveryProtocolEventHasOneRow) {
    MatchApp m;
    std::vector<std::string> names;
    // An empty object is a broken payload for several of these events and makes them warn too.
    // Picking out the word "unhandled" separates a missing table row from a refused argument.
    auto old = eng::Log::SetSink([&](eng::LogLevel lv, const std::string& line) {
        if (lv >= eng::LogLevel::Warn && line.find("unhandled") != std::string::npos)
            names.push_back(line);
    });
    for (const char* event :
         {"reconnect",    "reconnecting", "reconnect_attempt", "reconnect_failed", "gameStart",
          "gamestop",     "move",         "playerAdded",       "gameObject",       "animateDice",
          "removePlayer", "gameError",    "GAME_TIME_LEFT",    "INVALID",          "rejoin",
          "register",     "countdown",    "getMessage",        "emojisList",       "playerName",
          "gameCompleted"})
        m.client->HandleEvent(event, json::array({json::object()}));
    m.client->HandleEvent("noSuchEvent", json::array());
    eng::Log::SetSink(old);
    // Exactly one entry is expected, from the made-up name. It also shows that the filter matches
    // the wording of the log, without which an empty list would prove nothing.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("noSuchEvent"), std::string::npos);
}

TEST(MatchEvents, CountdownRunsOnTheFindingScreen) {
    MatchApp m;
    auto* c = m.client;
    c->Activate();
    c->HandleEvent("countdown", json::parse(R"([{"countDown":10}])"));
    EXPECT_FALSE(c->isStartTime) << "no finding screen: nothing starts";
    // The fake is created after the first countdown, so the same payload runs once without and
    // once with the finding screen.
    match_test::FakeFinding finding;
    c->HandleEvent("countdown", json::parse(R"([{"countDown":10}])"));
    EXPECT_EQ(finding.timerShown, 1);
    // One second is added to the 10 received, and the text shows whole seconds rounded down. The
    // first frame leaves a little under 11 and reads "00:10"; ten seconds later a little under 1
    // is left, which reads "00:00" while the countdown still runs.
    EXPECT_FLOAT_EQ(c->timeRemaining, 11.0f);
    m.app.Frame();
    EXPECT_EQ(finding.countdownTexts.back(), "00:10");
    m.app.Advance(10.0);
    EXPECT_EQ(finding.countdownTexts.back(), "00:00");
    EXPECT_TRUE(c->isStartTime);
    m.app.Advance(1.1);
    EXPECT_EQ(finding.countdownTexts.back(), "00:00");
    EXPECT_FALSE(c->isStartTime);
}

TEST(MatchEvents, GameCompletedOpensItsScreenOverTheTable) {
    MatchApp m;
    auto* c = m.client;
    c->HandleEvent("gameCompleted", json::parse("[{}]"));
    // The flag is set even with no table open; just the opening of the screen depends on the
    // table.
    EXPECT_TRUE(c->gameIsCompleted);
    EXPECT_FALSE(m.IsOpen(MainMenuScreens::GameCompleted));
    m.Open(MainMenuScreens::ClassicLudoGamePlay);
    c->HandleEvent("gameCompleted", json::parse("[{}]"));
    EXPECT_TRUE(m.IsOpen(MainMenuScreens::GameCompleted));
}

// The outcome depends on the screen that is open when the player is removed: from the winner
// screen of a quick match the way leads back to the quick selection, in the other two cases to the
// dashboard.
TEST(MatchEvents, RemovePlayerClosesTheMatchAndLeavesForTheRightScreen) {
    struct Case {
        MainMenuScreens open;
        bool quick;
        MainMenuScreens expected;
        // What the selection screen is told, made of the mode and the gameTypeId set below:
        // "quick:2". It stays empty where the dashboard opens instead.
        std::string mode;
    };
    for (const Case& k :
         {Case{MainMenuScreens::Winner, true, MainMenuScreens::QuickLudoSelection, "quick:2"},
          Case{MainMenuScreens::PlayerFinding, false, MainMenuScreens::Dashboard, ""},
          Case{MainMenuScreens::ClassicLudoGamePlay, false, MainMenuScreens::Dashboard, ""}}) {
        MatchApp m;
        match_test::FakeTable table;
        match_test::FakeSelection selection;
        auto* c = m.client;
        c->Activate();
        c->mode = k.quick ? MatchMode::Quick : MatchMode::Classic;
        c->gameTypeId = "2";
        // The winner screen lies over the table in a match, so the table is opened first and the
        // winner on top of it.
        if (k.open == MainMenuScreens::Winner) m.Open(MainMenuScreens::ClassicLudoGamePlay);
        m.Open(k.open);
        // The userid is that of the app's own user, 42 by default, as the register body in the
        // request test shows.
        c->HandleEvent("removePlayer", json::parse(R"([{"userid":"42"}])"));
        EXPECT_EQ(table.removed, 1);
        EXPECT_FALSE(c->IsActivated());
        EXPECT_TRUE(m.IsOpen(k.expected)) << MainMenuScreensName(k.open);
        EXPECT_EQ(selection.mode, k.mode);
    }
}

TEST(MatchClient, QuitGuardLetsTheAppsOwnQuitThrough) {
    MatchApp m;
    // The veto comes with activation, so an app whose match client is inactive can quit without
    // it.
    EXPECT_FALSE(m.app.E().HasQuitVeto());
    m.client->Activate();
    ASSERT_TRUE(m.app.E().HasQuitVeto());
    EXPECT_FALSE(m.app.E().QuitAllowed()) << "the veto holds until the app's quit handling ran";
    // Goes through the app's quit handling, which sets isClose on the client; after that the veto
    // lets the quit pass.
    m.app.E().RequestQuit();
    EXPECT_TRUE(m.client->isClose);
    EXPECT_TRUE(m.app.E().Quitting());
}

TEST(MatchClient, StateJsonShowsTheFieldsButNotTheSessionToken) {
    MatchApp m;
    auto* c = m.client;
    c->gamePlayerToken = "secret-token";
    c->myColor = "green";
    json j = c->StateJson();
    // These are the literal keys of the state output, odd spellings included, so renaming one in
    // StateJson fails here.
    for (const char* key : {"L_SocketResponse",
                            "L_SocketRequest",
                            "L_SocketState",
                            "TABLE_ID",
                            "IsSocketConnected",
                            "IsScocketConnectedOnce",
                            "isCheckForInternet",
                            "isCalledRejoinOnce",
                            "isPreocedureRunning",
                            "gameIsCompleted",
                            "isRegisterSend",
                            "isClose",
                            "gameId",
                            "gamePlayerId",
                            "onPlayerNameData",
                            "timeRemaining",
                            "isStartTime",
                            "isGameObjectFirstTime",
                            "playerTurnIndex",
                            "lastPlayerTurnIndex",
                            "posiblePos",
                            "myColor",
                            "myPlayerIndex",
                            "btnClickRecordWhenDiceValue6",
                            "gameTime",
                            "winAmount",
                            "oneTokenOpenPos"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["L_SocketState"], "NULL");
    EXPECT_EQ(j["myColor"], "green");
    EXPECT_EQ(j["lastPlayerTurnIndex"], -1);
    // Searches the whole output and not one key, so the token would be found under whatever name
    // it slipped in.
    EXPECT_EQ(j.dump().find("secret-token"), std::string::npos);
}

// Records name the mode as two flags, and a replay reads it back from them.
TEST(MatchClient, TheModeGoesIntoARecordAsTwoFlagsAndComesBack) {
    MatchApp m;
    auto* c = m.client;
    // Three modes fit in two flags because None is the case with both false.
    const struct {
        MatchMode mode;
        bool classic, quick;
    } cases[] = {{MatchMode::Classic, true, false},
                 {MatchMode::Quick, false, true},
                 {MatchMode::None, false, false}};
    for (const auto& k : cases) {
        c->mode = k.mode;
        const json context = c->RecordContext();
        EXPECT_EQ(context["isClassicLudo"], k.classic);
        EXPECT_EQ(context["isQuickLudo"], k.quick);
        // Moves the client to a different mode first, or the check after ApplyRecordContext would
        // pass even if that call did nothing. For None this means that two false flags must
        // actively reset Classic.
        c->mode = k.mode == MatchMode::Classic ? MatchMode::Quick : MatchMode::Classic;
        c->ApplyRecordContext(context);
        EXPECT_EQ(c->mode, k.mode);
    }
}

}  // namespace
