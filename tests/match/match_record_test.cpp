// The match record: what the client received and sent, line by line, secrets masked, the
// newest records kept.
#include "match/match_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "lobby/history_replay.h"
#include "match/match_fixture.h"
#include "match/match_replay.h"

using match_test::FramesUntil;
using match_test::MatchApp;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A scratch folder for one test. Its name joins the process id, the running test's name and a
// suffix, so test processes running side by side do not share one, and a test that needs two
// folders gives the second a suffix. Whatever an earlier run left under the same name is deleted
// first.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& suffix = "")
        : path(fs::temp_directory_path() /
               ("ludo_record_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix)) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The overload that takes an error code does not throw on a failed removal; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A file that cannot be opened gives an empty list, and a last line without a newline still counts
// as a line.
std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Rebuilt from the lines, so the text ends in a newline even when the file does not: good for
// searching, not for comparing bytes.
std::string TextOf(const fs::path& file) {
    std::string all;
    for (const auto& l : LinesOf(file)) all += l + "\n";
    return all;
}

TEST(MatchRecord, AMatchIsRecordedLineByLineWithItsTimeAndNoSecret) {
    TempDir dir;
    MatchApp m("42", dir.path);
    auto* c = m.client;
    const fs::path records = MatchRecorder::Directory(dir.path);
    // A request waits in the queue while there is no connection: a peer takes it.
    match_test::Peer peer;
    c->socketAddressOverride = peer.Address();

    c->Activate();
    ASSERT_TRUE(FramesUntil([&] { return c->IsSocketConnected; }, 60));
    // A second of frames while connected gives the client time to write something, without which
    // the empty folder below would prove little.
    m.app.Advance(1.0);
    EXPECT_TRUE(MatchRecorder::List(records).empty()) << "no file before anything is played";

    c->mode = MatchMode::Classic;
    c->gameTypeId = "1";
    c->RequestRegisterForGame("3", "2");
    // Requests go out through the send pump, one every 0.1 s, so 0.2 s is enough for the register
    // to leave the queue and be recorded.
    m.app.Advance(0.2);
    auto files = MatchRecorder::List(records);
    ASSERT_EQ(files.size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    m.app.Advance(0.5);
    // Handed straight to the client instead of through the peer, so the events are handled by the
    // time each call returns and the file can be read at once.
    c->HandleEvent("playerAdded", json::array({{{"playerId", "7"}, {"token", "tok-SECRET-1"}}}));
    c->HandleEvent("animateDice", json::array({"5"}));
    // Written as it happens: the file holds the event before the match ends.
    EXPECT_NE(TextOf(files[0]).find("animateDice"), std::string::npos);
    c->SocketClose();
    EXPECT_FALSE(c->recorder.Recording());

    const auto lines = LinesOf(files[0]);
    // The header, the context, the register and the two events make five.
    ASSERT_GE(lines.size(), 5u);
    std::vector<std::string> kinds;
    // Starts below zero so that a header at time 0 passes; later lines may share a time but not go
    // back.
    double last = -1;
    for (const auto& l : lines) {
        json j = json::parse(l);
        ASSERT_TRUE(j["t"].is_number()) << l;
        EXPECT_GE(j["t"].get<double>(), last) << l;
        last = j["t"].get<double>();
        // Lines with an event become "kind:event", such as "in:animateDice"; the others keep the
        // bare kind, such as "record".
        kinds.push_back(j["kind"].get<std::string>() +
                        (j.contains("event") ? ":" + j["event"].get<std::string>() : ""));
    }
    EXPECT_EQ(kinds[0], "record");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "out:register"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "in:playerAdded"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "in:animateDice"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "context"), kinds.end());
    const std::string all = TextOf(files[0]);
    // The token must be masked, not dropped: its member stays with "***" as the value, and the
    // player id beside it stays readable.
    EXPECT_EQ(all.find("tok-SECRET-1"), std::string::npos);
    EXPECT_NE(all.find(R"("token":"***")"), std::string::npos);
    EXPECT_NE(all.find(R"("playerId":"7")"), std::string::npos);
}

TEST(MatchRecord, SecretsAreMaskedAtAnyDepthInBothDirections) {
    TempDir dir;
    MatchRecorder r;
    // The last argument is the record's zero: times given later are on the same clock and written
    // relative to it.
    r.Begin(dir.path, "T_", 10.0);
    r.Received("x", json::array({{{"user", {{"password", "pw-SECRET"}, {"otp", "123456"}}}}}),
               10.5);
    r.Sent("y", R"({"gamePlayerToken":"tk-SECRET","Authorization":"Bearer b-SECRET","n":1})",
           11.25);
    // Text that does not parse has no member names to mask by, so none of it may reach the file;
    // its line stays, with a null body.
    r.Sent("z", "not json at all pw-SECRET", 12.0);
    r.End();
    auto files = MatchRecorder::List(dir.path);
    ASSERT_EQ(files.size(), 1u);
    const std::string all = TextOf(files[0]);
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
    // The one-time code does not contain the marker word the other secrets share, so it needs a
    // search of its own.
    EXPECT_EQ(all.find("123456"), std::string::npos) << all;
    const auto lines = LinesOf(files[0]);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(json::parse(lines[2])["t"], 1.25);
    EXPECT_EQ(json::parse(lines[2])["body"]["n"], 1);
    EXPECT_TRUE(json::parse(lines[3])["body"].is_null());
}

TEST(MatchRecord, The21stMatchRemovesTheOldestRecordOnly) {
    TempDir dir;
    // A file of someone else's is never touched.
    std::ofstream(dir.path / "notes.jsonl") << "mine\n";
    std::vector<fs::path> made;
    for (int i = 0; i < 21; ++i) {
        MatchRecorder r;
        r.Begin(dir.path, "L_", 0);
        r.Sent("register", "{\"match\":" + std::to_string(i) + "}", 0);
        made.push_back(r.File());
        r.End();
        // Up to the twentieth record nothing may be removed, and the count also shows that
        // notes.jsonl is not listed. Only the last round, i = 20, goes over the limit.
        if (i < 20) {
            ASSERT_EQ(MatchRecorder::List(dir.path).size(), static_cast<std::size_t>(i + 1));
        }
    }
    auto kept = MatchRecorder::List(dir.path);
    ASSERT_EQ(kept.size(), MatchRecorder::kKeep);
    EXPECT_FALSE(fs::exists(made[0]));
    // The list runs from oldest to newest: with made[0] gone, it starts at made[1] and ends at
    // made[20].
    EXPECT_EQ(kept.front(), made[1]);
    EXPECT_EQ(kept.back(), made[20]);
    EXPECT_TRUE(fs::exists(dir.path / "notes.jsonl"));
}

TEST(MatchRecord, AFloodStopsTheRecordAtItsCapWithALineThatSaysWhy) {
    TempDir dir;
    MatchRecorder r;
    r.Begin(dir.path, "L_", 0);
    r.Sent("register", "{}", 0);
    const json chat = json::array({{{"senderId", "55"}, {"text", std::string(4000, 'x')}}});
    int sent = 0;
    // The bound on the count ends the loop even if the cap never stops the record; the check after
    // it tells the two endings apart.
    for (double t = 1; r.Recording() && sent < 100000; t += 0.001, ++sent)
        r.Received("getMessage", chat, t);
    EXPECT_FALSE(r.Recording());
    EXPECT_LT(sent, 100000);
    r.Received("getMessage", chat, 999);  // nothing more goes in
    const auto files = MatchRecorder::List(dir.path);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_LE(fs::file_size(files[0]), MatchRecorder::kMaxBytes);
    // The record must also come close to its cap: 16000 bytes is less than four of these chat
    // lines, so stopping much earlier fails.
    EXPECT_GT(fs::file_size(files[0]), MatchRecorder::kMaxBytes - 16000);
    const auto lines = LinesOf(files[0]);
    const json last = json::parse(lines.back());
    EXPECT_EQ(last["kind"], "end");
    EXPECT_NE(last["why"].get<std::string>().find("size limit"), std::string::npos);
    // The reader takes all of it and says where and why it stops.
    const auto script = ReadMatchRecordFile(files[0]);
    // The stop is reported at the closing "end" line, with lines counted from 1. The script itself
    // leaves out two lines, the header and that closing one.
    EXPECT_EQ(script.stoppedAt, static_cast<int>(lines.size()));
    EXPECT_NE(script.why.find("size limit"), std::string::npos) << script.why;
    EXPECT_EQ(script.lines.size(), lines.size() - 2);
    EXPECT_TRUE(MatchRecorder::Summarize(files[0]));
}

TEST(MatchRecord, AMatchesFolderThatIsALinkOrAnotherUsersIsNeitherWrittenNorPruned) {
    TempDir dir, outside("_outside");
    // Someone else's folder, full of files named like records.
    fs::permissions(outside.path, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::others_read | fs::perms::others_exec);
    // 25 files are more than the recorder keeps, so pruning through the link would delete some.
    // The names all differ: i % 10 goes into the day and i / 10 into the seconds, so 13 gives
    // 20260103T000001.
    for (int i = 0; i < 25; ++i)
        std::ofstream(outside.path / ("2026010" + std::to_string(i % 10) + "T00000" +
                                      std::to_string(i / 10) + ".000000Z-L.jsonl"))
            << "theirs\n";
    const fs::path matches = MatchRecorder::Directory(dir.path);
    fs::create_directory_symlink(outside.path, matches);
    const auto before = fs::status(outside.path).permissions();
    // Tries to record into the matches folder as it stands at the call. The recorder may name no
    // file or name one it never made; both count as refusing.
    auto record = [&] {
        MatchRecorder r;
        r.Begin(matches, "L_", 0);
        r.Sent("register", "{}", 0);
        EXPECT_FALSE(r.Recording());
        EXPECT_TRUE(r.File().empty() || !fs::exists(r.File()));
    };
    record();
    EXPECT_TRUE(MatchRecorder::List(matches).empty());
    // Counts the folder's entries: still 25 means nothing was added and nothing pruned.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path), fs::directory_iterator()), 25);
    EXPECT_EQ(fs::status(outside.path).permissions(), before);

    // A real folder, but not this user's.
    fs::remove(matches);
    fs::create_directory(matches);
    // Giving a folder away normally takes root rights, so the test stops here for an ordinary
    // user. Root could write into the folder all the same, so its staying empty shows that the
    // owner is checked.
    ASSERT_EQ(::chown(matches.c_str(), geteuid() + 1, getegid()), 0);
    record();
    EXPECT_TRUE(fs::is_empty(matches));

    // In our own folder a link named like a record is neither listed nor removed.
    fs::remove(matches);
    // 21 records bring on one pruning. The link is added after the first record, once the folder
    // exists again, and its year 2000 name would make it the oldest, the first to go if links
    // counted.
    for (int i = 0; i < 21; ++i) {
        MatchRecorder r;
        r.Begin(matches, "L_", 0);
        r.Sent("register", "{}", 0);
        if (i == 0)
            fs::create_symlink(outside.path / "20260100T000000.000000Z-L.jsonl",
                               matches / "20000101T000000.000000Z-L.jsonl");
    }
    EXPECT_EQ(MatchRecorder::List(matches).size(), MatchRecorder::kKeep);
    EXPECT_TRUE(fs::is_symlink(matches / "20000101T000000.000000Z-L.jsonl"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path), fs::directory_iterator()), 25);
}

TEST(MatchRecord, ASummaryNamesTheMatchItsStakeModeUserAndEnd) {
    TempDir dir;
    MatchApp m("42", dir.path);
    auto* c = m.client;
    c->Activate();
    c->mode = MatchMode::Classic;
    // The stake is read back from the summary as "10", so it has to be set before the first
    // message writes the context.
    c->gameAmount = "10";
    // A message sent at once (not through the send pump) makes the file.
    c->SendSkipTurn();
    m.app.Advance(0.2);
    c->HandleEvent("gameStart", json::array({"1798113590"}));
    m.app.Advance(0.5);
    const auto before = std::chrono::system_clock::now();
    c->HandleEvent("gameCompleted", json::array({{{"gameId", "1798113590"}}}));
    // Later lines do not move the end: the match ended at its completion.
    m.app.Advance(30);
    c->HandleEvent("animateDice", json::array({"5"}));
    const auto files = MatchRecorder::List(MatchRecorder::Directory(dir.path));
    ASSERT_EQ(files.size(), 1u);
    // Summarized while the record is still open, so the summary has to work without a closing
    // line.
    const auto s = MatchRecorder::Summarize(files[0]);
    c->SocketClose();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->client, "L_");
    EXPECT_EQ(s->userId, "42");
    EXPECT_EQ(s->mode, "classic");
    EXPECT_EQ(s->stake, "10");
    EXPECT_EQ(s->matchId, "1798113590");
    const auto at = std::chrono::system_clock::to_time_t(before);
    // The end is in whole seconds and stamped a little after the clock was read, hence the
    // tolerance of 2 s.
    EXPECT_NEAR(static_cast<double>(s->ended), static_cast<double>(at), 2);
}

TEST(MatchRecord, AnOlderRecordIsSummarizedFromItsHeaderAndLastLine) {
    TempDir dir;
    // The expected end is the header's start plus the time from the first message to the last
    // usable line. The start is 1798113600: messages at 1.0 and 61.5 give 60 s more, with the half
    // second dropped, and 2.0 and 12.0 give 10. With the 1e300 line refused, the message at 2.0 is
    // both first and last, so nothing is added.
    const struct {
        const char* what;
        std::string text;
        bool readable;
        std::int64_t ended;
    } cases[] = {
        // Before match ids and wall-clock stamps: the header's time is the first message's.
        {"an older record",
         "{\"t\":0.000,\"kind\":\"record\",\"version\":1,\"client\":\"L_\","
         "\"started\":\"2026-12-24T12:00:00Z\"}\n"
         "{\"t\":1.000,\"kind\":\"context\",\"context\":{\"userId\":\"42\","
         "\"isQuickLudo\":true,\"gameAmount\":\"25\"}}\n"
         "{\"t\":1.000,\"kind\":\"out\",\"event\":\"register\",\"body\":{}}\n"
         "{\"t\":61.500,\"kind\":\"in\",\"event\":\"gameObject\",\"args\":[{}]}\n",
         true, 1798113660},
        {"a cut last line ends the record before it",
         "{\"t\":0.000,\"kind\":\"record\",\"version\":1,\"client\":\"L_\","
         "\"started\":\"2026-12-24T12:00:00Z\"}\n"
         "{\"t\":2.000,\"kind\":\"out\",\"event\":\"register\",\"body\":{}}\n"
         "{\"t\":12.000,\"kind\":\"in\",\"event\":\"gameObject\",\"args\":[{}]}\n"
         "{\"t\":9999.0,\"ki",
         true, 1798113610},
        // A time no match has ends the record before it, as it ends its replay.
        {"a last line at 9.3e18 s",
         "{\"t\":0.000,\"kind\":\"record\",\"version\":1,\"client\":\"L_\","
         "\"started\":\"2026-12-24T12:00:00Z\"}\n"
         "{\"t\":2.000,\"kind\":\"out\",\"event\":\"register\",\"body\":{}}\n"
         "{\"t\":12.000,\"kind\":\"in\",\"event\":\"gameObject\",\"args\":[{}]}\n"
         "{\"t\":9.3e18,\"kind\":\"in\",\"event\":\"gameObject\",\"args\":[{}]}\n",
         true, 1798113610},
        {"a last line at 1e300 s",
         "{\"t\":0.000,\"kind\":\"record\",\"version\":1,\"client\":\"L_\","
         "\"started\":\"2026-12-24T12:00:00Z\"}\n"
         "{\"t\":2.000,\"kind\":\"out\",\"event\":\"register\",\"body\":{}}\n"
         "{\"t\":1e300,\"kind\":\"in\",\"event\":\"gameObject\",\"args\":[{}]}\n",
         true, 1798113600},
        {"no header", "{\"t\":1,\"kind\":\"in\"}\n", false, 0},
        {"not JSON", "\x01\x02binary", false, 0},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so its name and the time in it stay equal and only
        // the content varies.
        const fs::path file = dir.path / "20261224T120000.000000Z-L.jsonl";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        const auto s = MatchRecorder::Summarize(file);
        ASSERT_EQ(s.has_value(), c.readable) << c.what;
        if (!s) continue;
        EXPECT_EQ(s->ended, c.ended) << c.what;
        EXPECT_EQ(s->matchId, "") << c.what;
        // The history pairs it without overflowing: a row of that time finds it.
        MatchRecordSummary summary = *s;
        // Most cases carry no context line, so user and stake are filled in here; the pairing then
        // depends on the time alone.
        summary.userId = "42";
        summary.stake = "10";
        history_replay::RowKey row;
        row.stake = 10;
        row.at = c.ended;
        // One entry per row, holding the index of its record: {0} means the only row found the
        // only record.
        EXPECT_EQ(history_replay::Pair({row}, {summary}, "42"), std::vector<int>{0}) << c.what;
        const auto script = ReadMatchRecord(c.text);
        // Picks out the two cases with an impossible time by their exponents; the replay reader
        // must stop at the same line the summary refuses.
        if (c.text.find("e18") != std::string::npos || c.text.find("e300") != std::string::npos) {
            EXPECT_EQ(script.why, "a time past any match") << c.what;
        }
    }
    const fs::path older = dir.path / "20261224T120000.000000Z-L.jsonl";
    // The loop left the last case's bytes in this file, so the first case is written again to
    // check what its context line gives.
    std::ofstream(older, std::ios::trunc) << cases[0].text;
    const auto s = MatchRecorder::Summarize(older);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mode, "quick");
    EXPECT_EQ(s->stake, "25");
    EXPECT_EQ(s->userId, "42");
}

}  // namespace
