// Playing a match record back into the client's own handler: at its pace, up to the first
// unusable line of a cut, reordered or edited record, and writing nothing.
#include "match/match_replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "match/match_fixture.h"
#include "match/match_record.h"

using match_test::FramesUntil;
using match_test::MatchApp;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kHeader =
    R"({"t":0.000,"kind":"record","version":1,"client":"L_","started":"x"})";

// Gives one received event as record text: Dice(1.0, 3) is
// {"t":1.000000,"kind":"in","event":"animateDice","args":["3"]}. The value travels as a string,
// and no line break is added, so a caller appends one or leaves it out to get a cut end.
std::string Dice(double t, int v) {
    return R"({"t":)" + std::to_string(t) + R"(,"kind":"in","event":"animateDice","args":[")" +
           std::to_string(v) + "\"]}";
}

// The reader asks this predicate whether a line's client and event are usable. Passing the
// question to the client's own KnowsEvent ties the records to its event table, so a name such as
// "hack" ends the script.
MatchRecordScript Read(const std::string& text, L_SocketController* c) {
    return ReadMatchRecord(text, [c](std::string_view client, std::string_view event) {
        return client == "L_" && c->KnowsEvent(event);
    });
}

TEST(MatchReplay, PlaysTheRecordIntoTheHandlerAtItsPaceOrFaster) {
    for (double speed : {1.0, 4.0}) {
        MatchApp m;
        match_test::FakeTable table;
        // Five lines of four kinds follow the header. Played() counts them whatever their kind, so
        // 5 is expected below although just two of them reach the table's dice.
        const std::string text = kHeader + "\n" + Dice(1.0, 3) + "\n" +
                                 R"({"t":1.5,"kind":"out","event":"move","body":{"pos":92}})" +
                                 "\n" + R"({"t":1.6,"kind":"disconnect"})" + "\n" +
                                 R"({"t":1.7,"kind":"connect"})" + "\n" + Dice(2.0, 5) + "\n";
        auto* replay = m.app.Root().Add<MatchReplay>(Read(text, m.client), *m.client, speed);
        EXPECT_EQ(replay->Script().stoppedAt, 0) << replay->Script().why;
        replay->Play();
        // Advance takes real seconds, so dividing by the speed stops both runs at the same record
        // times: 0.9, 1.1 and 2.1. At speed 4 the steps are 0.225, 0.05 and 0.25 s.
        m.app.Advance(0.9 / speed);
        EXPECT_TRUE(table.dice.empty()) << speed;
        m.app.Advance(0.2 / speed);
        EXPECT_EQ(table.dice, std::vector<int>({3})) << speed;
        m.app.Advance(1.0 / speed);
        EXPECT_EQ(table.dice, std::vector<int>({3, 5})) << speed;
        EXPECT_TRUE(replay->Finished());
        EXPECT_EQ(replay->Played(), 5);
        EXPECT_FALSE(m.client->IsActivated()) << "a replay makes no connection";
        EXPECT_EQ(m.client->reConnectCount, 0);
        replay->Destroy();
    }
}

TEST(MatchReplay, ASpeedChangeOnTheWayKeepsTheRecordsClock) {
    MatchApp m;
    match_test::FakeTable table;
    const std::string text = kHeader + "\n" + Dice(1.0, 3) + "\n" + Dice(2.0, 5) + "\n";
    auto* replay = m.app.Root().Add<MatchReplay>(Read(text, m.client), *m.client, 1.0);
    replay->Play();
    m.app.Advance(0.5);
    // The new speed must count from here on: 0.5 + 0.1 * 4 = 0.9, still before the first dice.
    // Were it applied to the whole elapsed time, 0.6 s would read as 2.4 and both dice would
    // already be out.
    replay->SetSpeed(4);
    EXPECT_NEAR(replay->RecordTime(), 0.5, 1e-9);
    m.app.Advance(0.1);
    EXPECT_TRUE(table.dice.empty());
    m.app.Advance(0.05);  // record time 1.1
    EXPECT_EQ(table.dice, std::vector<int>({3}));
    m.app.Advance(0.2);  // 1.9
    EXPECT_EQ(table.dice, std::vector<int>({3}));
    m.app.Advance(0.05);  // 2.1
    EXPECT_EQ(table.dice, std::vector<int>({3, 5}));
    EXPECT_TRUE(replay->Finished());
    replay->Destroy();
}

// Lines due together play in one frame only as far as the frame loop's bound on received work
// goes; the rest follow in the next frames, in the record's order.
TEST(MatchReplay, ACrowdOfLinesAtOneTimeIsSpreadOverFramesInOrder) {
    MatchApp m;
    match_test::FakeTable table;
    m.app.E().SetReceiveBound({.pieces = 4, .seconds = 0});
    std::string text = kHeader + "\n";
    std::vector<int> recorded;
    // The values run 1 to 6 and then 1 to 4, so neighbours differ and a swapped order would show.
    // Ten lines under a bound of four pieces need three frames: 4, 8, then 10.
    for (int i = 0; i < 10; ++i) {
        recorded.push_back(i % 6 + 1);
        text += Dice(1.0, i % 6 + 1) + "\n";
    }
    auto* replay = m.app.Root().Add<MatchReplay>(Read(text, m.client), *m.client, 1.0);
    replay->Play();
    while (table.dice.empty()) m.app.Frame();
    // The loop above ends with the first frame that plays anything, so this size is what a single
    // frame let through.
    EXPECT_EQ(table.dice.size(), 4u);
    m.app.Frame();
    EXPECT_EQ(table.dice.size(), 8u);
    m.app.Frame();
    EXPECT_EQ(table.dice, recorded);
    EXPECT_TRUE(replay->Finished());
    replay->Destroy();
}

TEST(MatchReplay, StartsAtTheFirstTableStateAndCutsALongSilenceShort) {
    // 15 s of choosing a fee and waiting for opponents, then the table; later half a minute in
    // which nothing came (a drop).
    MatchApp m;
    match_test::FakeTable table;
    // The first gameObject line, at 15.0, is where paced playing starts. Its argument 7 is no
    // table state, so the start depends on the event and not on a payload the handler accepts.
    const std::string text = kHeader + "\n" +
                             R"({"t":0.2,"kind":"out","event":"register","body":{}})" + "\n" +
                             R"({"t":15.0,"kind":"in","event":"gameObject","args":[7]})" + "\n" +
                             Dice(15.5, 3) + "\n" + Dice(45.5, 5) + "\n" + Dice(45.8, 2) + "\n";
    auto* replay = m.app.Root().Add<MatchReplay>(Read(text, m.client), *m.client, 1.0);
    replay->Play();
    m.app.Advance(0.1);
    EXPECT_EQ(replay->Played(), 2) << "what came before the table plays at once";
    EXPECT_GE(replay->RecordTime(), 15.0);
    m.app.Advance(0.5);
    EXPECT_EQ(table.dice, std::vector<int>({3}));
    // The dice of 15.5 played 0.1 s ago, so this step ends 0.1 s before kLongSilence is over and
    // the next one 0.2 s after it. The recorded gap is 30 s.
    m.app.Advance(MatchReplay::kLongSilence - 0.2);
    EXPECT_EQ(table.dice, std::vector<int>({3}));
    m.app.Advance(0.3);
    EXPECT_EQ(table.dice, std::vector<int>({3, 5})) << "the silence lasts kLongSilence";
    m.app.Advance(0.05);
    EXPECT_EQ(table.dice, std::vector<int>({3, 5})) << "lines close together keep their pace";
    m.app.Advance(0.1);
    EXPECT_EQ(table.dice, std::vector<int>({3, 5, 2}));
    // The dice of 45.5 played 0.35 s ago, which puts the clock at 45.85. The shortened silence is
    // jumped over on the clock, not subtracted from later times.
    EXPECT_NEAR(replay->RecordTime(), 45.85, 0.05) << "the clock reads the record's times";
    replay->Destroy();
}

TEST(MatchReplay, ABrokenRecordPlaysUpToItsFirstUnusableLineAndSaysWhich) {
    const std::string good = kHeader + "\n" + Dice(1.0, 3) + "\n";
    const std::string second = Dice(2.0, 5);
    struct Case {
        const char* what;
        std::string text;
        int stoppedAt;
        std::size_t dice;
    } cases[] = {
        {"cut in the middle of a line", good + second.substr(0, second.size() / 2), 3, 1},
        {"cut after a whole line", good + second, 0, 2},
        {"reordered", good + Dice(0.5, 5) + "\n" + Dice(3.0, 6) + "\n", 3, 1},
        {"an edited event name", good + R"({"t":2,"kind":"in","event":"hack","args":[]})", 3, 1},
        {"an event without arguments", good + R"({"t":2,"kind":"in","event":"animateDice"})", 3, 1},
        {"an unknown kind", good + R"({"t":2,"kind":"teleport"})", 3, 1},
        {"no time", good + R"({"kind":"connect"})", 3, 1},
        {"a blank line", good + "\n" + second + "\n", 3, 1},
        {"no header", Dice(1.0, 3) + "\n", 1, 0},
        {"another version", R"({"t":0,"kind":"record","version":9,"client":"L_"})", 1, 0},
        {"an empty file", "", 1, 0},
        {"binary", std::string("\x00\xff{\n", 4), 1, 0},
        {"deep nesting",
         good + R"({"t":2,"kind":"in","event":"animateDice","args":)" + std::string(5000, '[') +
             std::string(5000, ']') + "}",
         3, 1},
    };
    for (const auto& c : cases) {
        MatchApp m;
        match_test::FakeTable table;
        // At speed 10 the one second advanced below covers 10 s of record, past the last time used
        // in the cases, so a dice that is missing was refused and not merely late.
        auto* replay = m.app.Root().Add<MatchReplay>(Read(c.text, m.client), *m.client, 10.0);
        EXPECT_EQ(replay->Script().stoppedAt, c.stoppedAt) << c.what;
        if (c.stoppedAt) {
            EXPECT_FALSE(replay->Script().why.empty()) << c.what;
        }
        replay->Play();
        m.app.Advance(1.0);
        // Holds for the cases with no playable line too: a replay of an empty script finishes
        // instead of waiting.
        EXPECT_TRUE(replay->Finished()) << c.what;
        EXPECT_EQ(table.dice.size(), c.dice) << c.what;
        EXPECT_EQ(replay->StateJson()["stoppedAt"], c.stoppedAt) << c.what;
    }
}

TEST(MatchReplay, AHandlerThatRefusesAPayloadSkipsItAndTheReplayGoesOn) {
    MatchApp m;
    match_test::FakeTable table;
    const std::string text =
        kHeader + "\n" + R"({"t":0.1,"kind":"in","event":"animateDice","args":[{"x":1}]})" + "\n" +
        R"({"t":0.2,"kind":"in","event":"gameObject","args":[7]})" + "\n" + Dice(0.3, 4) + "\n";
    auto* replay = m.app.Root().Add<MatchReplay>(Read(text, m.client), *m.client, 1.0);
    replay->Play();
    m.app.Advance(1.0);
    EXPECT_EQ(table.dice, std::vector<int>({4}));
    // The refused dice payload still counts as played, so progress through the record does not
    // depend on what the handler accepts.
    EXPECT_EQ(replay->Played(), 3);
}

TEST(MatchReplay, ARecordedMatchReplaysWhatWasRecordedAndWritesNothing) {
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // below clears what an earlier run with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("ludo_replay_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::path file;
    std::vector<int> live;
    {
        MatchApp m("42", dir);
        match_test::FakeTable table;
        match_test::Peer peer;  // the register goes out on a connection
        // Has to be set before Activate, which starts connecting at once.
        m.client->socketAddressOverride = peer.Address();
        m.client->Activate();
        ASSERT_TRUE(FramesUntil([&] { return m.client->IsSocketConnected; }, 60));
        m.client->RequestRegisterForGame("3", "2");
        m.app.Advance(0.3);
        for (int v : {2, 6, 1}) {
            m.app.Advance(0.7);
            m.client->HandleEvent("animateDice", json::array({std::to_string(v)}));
        }
        m.client->HandleEvent("GAME_TIME_LEFT", json::array({"00:10"}));
        file = m.client->recorder.File();
        m.client->SocketClose();
        // The client and the table end with this block, so the dice and the file path are copied
        // out for the comparison with the replay.
        live = table.dice;
    }
    ASSERT_EQ(live, std::vector<int>({2, 6, 1}));
    const auto before = MatchRecorder::List(dir);
    MatchApp m;
    match_test::FakeTable table;
    auto script = ReadMatchRecordFile(
        file, [&m](std::string_view, std::string_view e) { return m.client->KnowsEvent(e); });
    ASSERT_EQ(script.stoppedAt, 0) << script.why;
    auto* replay = m.app.Root().Add<MatchReplay>(std::move(script), *m.client, 2.0);
    replay->Play();
    // The live part advanced 2.4 s after the register; at speed 2 these 3 s cover 6 s of record.
    m.app.Advance(3.0);
    EXPECT_TRUE(replay->Finished());
    EXPECT_EQ(table.dice, live);
    EXPECT_EQ(table.clock, std::vector<std::string>({"00:10"}));
    EXPECT_EQ(MatchRecorder::List(dir), before) << "a replay records nothing";
    fs::remove_all(dir);
}

TEST(MatchReplay, AFileThatCannotBeReadSaysSo) {
    auto s = ReadMatchRecordFile("/nonexistent/record.jsonl");
    EXPECT_EQ(s.stoppedAt, 0);
    EXPECT_FALSE(s.why.empty());
    EXPECT_TRUE(s.lines.empty());
}

}  // namespace
