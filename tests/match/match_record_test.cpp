// The match record: what the client received and sent, line by line, secrets masked, the
// newest records kept.
#include "match/match_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "match/match_fixture.h"

using match_test::MatchApp;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() /
                    ("ludo_record_" + std::to_string(getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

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
    ASSERT_TRUE(m.FramesUntil([&] { return c->IsSocketConnected; }, 60));
    m.app.Advance(1.0);
    EXPECT_TRUE(MatchRecorder::List(records).empty()) << "no file before anything is played";

    c->isClassicLudo = true;
    c->gameTypeId = "1";
    c->RequestRegisterForGame("3", "2");
    m.app.Advance(0.2);
    auto files = MatchRecorder::List(records);
    ASSERT_EQ(files.size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    m.app.Advance(0.5);
    c->HandleEvent("playerAdded", json::array({{{"playerId", "7"}, {"token", "tok-SECRET-1"}}}));
    c->HandleEvent("animateDice", json::array({"5"}));
    // Written as it happens: the file holds the event before the match ends.
    EXPECT_NE(TextOf(files[0]).find("animateDice"), std::string::npos);
    c->SocketClose();
    EXPECT_FALSE(c->recorder.Recording());

    const auto lines = LinesOf(files[0]);
    ASSERT_GE(lines.size(), 5u);
    std::vector<std::string> kinds;
    double last = -1;
    for (const auto& l : lines) {
        json j = json::parse(l);
        ASSERT_TRUE(j["t"].is_number()) << l;
        EXPECT_GE(j["t"].get<double>(), last) << l;
        last = j["t"].get<double>();
        kinds.push_back(j["kind"].get<std::string>() +
                        (j.contains("event") ? ":" + j["event"].get<std::string>() : ""));
    }
    EXPECT_EQ(kinds[0], "record");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "out:register"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "in:playerAdded"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "in:animateDice"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "context"), kinds.end());
    const std::string all = TextOf(files[0]);
    EXPECT_EQ(all.find("tok-SECRET-1"), std::string::npos);
    EXPECT_NE(all.find(R"("token":"***")"), std::string::npos);
    EXPECT_NE(all.find(R"("playerId":"7")"), std::string::npos);
}

TEST(MatchRecord, SecretsAreMaskedAtAnyDepthInBothDirections) {
    TempDir dir;
    MatchRecorder r;
    r.Begin(dir.path, "T_", 10.0);
    r.Received("x", json::array({{{"user", {{"password", "pw-SECRET"}, {"otp", "123456"}}}}}),
               10.5);
    r.Sent("y", R"({"gamePlayerToken":"tk-SECRET","Authorization":"Bearer b-SECRET","n":1})",
           11.25);
    r.Sent("z", "not json at all pw-SECRET", 12.0);
    r.End();
    auto files = MatchRecorder::List(dir.path);
    ASSERT_EQ(files.size(), 1u);
    const std::string all = TextOf(files[0]);
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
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
        if (i < 20) {
            ASSERT_EQ(MatchRecorder::List(dir.path).size(), static_cast<std::size_t>(i + 1));
        }
    }
    auto kept = MatchRecorder::List(dir.path);
    ASSERT_EQ(kept.size(), MatchRecorder::kKeep);
    EXPECT_FALSE(fs::exists(made[0]));
    EXPECT_EQ(kept.front(), made[1]);
    EXPECT_EQ(kept.back(), made[20]);
    EXPECT_TRUE(fs::exists(dir.path / "notes.jsonl"));
}

}  // namespace
