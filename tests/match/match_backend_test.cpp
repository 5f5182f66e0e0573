// The match client against the local backend's match server (fixed ports on
// this process's own loopback address, fast timers): register to "gameStart", a dropped connection
// during the match that comes back with one "rejoin", and leaving with "removePlayer".
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>

#include "engine/log.h"
#include "match/match_fixture.h"
#include "support/loopback.h"

using match_test::FramesUntil;
using match_test::MatchApp;
using match_test::NetworkUntil;

namespace {

// One blocking HTTP POST to the backend's admin hooks; the status line's code.
int AdminPost(const std::string& path, const std::string& body) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(3000);
    inet_pton(AF_INET, testing_support::OwnLoopback().c_str(), &a.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    std::string req = "POST " + path + " HTTP/1.1\r\nHost: " + testing_support::OwnLoopback() +
                      "\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body;
    if (write(fd, req.data(), req.size()) != static_cast<ssize_t>(req.size())) {
        close(fd);
        return -1;
    }
    std::string answer;
    char buf[1024];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) answer.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : -1;
}

struct Backend {
    std::filesystem::path dataDir;
    std::unique_ptr<match_test::Child> node;
    Backend() {
        dataDir =
            std::filesystem::temp_directory_path() / ("ludo-match-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        // The app reads its settings later, when the match client is made.
        setenv("LUDO_BASE_URL", ("http://" + testing_support::OwnLoopback()).c_str(), 1);
        node = std::make_unique<match_test::Child>(
            std::vector<std::string>{"node", "devserver/index.js", "--fast", "--seed", "1",
                                     "--admin", "--host", testing_support::OwnLoopback(),
                                     "--data-dir", dataDir.string()},
            match_test::SourceDir());
        const auto up = [&] {
            node->Drain();
            for (const auto& l : node->lines)
                if (l.find("admin") != std::string::npos) return true;
            return false;
        };
        // A backend that cannot start ends at once; so does the test.
        NetworkUntil([&] { return up() || node->ExitCode(); }, 20);
        if (!up()) {
            std::string said;
            for (const auto& l : node->lines) said += l + "\n";
            throw std::runtime_error("the local backend did not start:\n" + said);
        }
    }
    ~Backend() {
        node.reset();
        std::filesystem::remove_all(dataDir);
    }
};

TEST(MatchBackend, RegisterStartDropRejoinAndLeave) {
    Backend backend;
    MatchApp m("1");  // the demo user
    auto* c = m.client;
    c->socketAddressOverride.clear();  // the app's own address: port 3003
    int tableStates = 0, rejoins = 0;
    eng::Log::SetMinLevel(eng::LogLevel::Debug);
    std::vector<std::string> logLines;
    auto old = eng::Log::SetSink([&](eng::LogLevel, const std::string& line) {
        logLines.push_back(line);
        tableStates += line.find("table state received") != std::string::npos;
        rejoins += line.find("send rejoin") != std::string::npos;
    });

    match_test::FakeSelection selection;
    m.Open(MainMenuScreens::QuickLudoSelection);
    c->Activate();
    ASSERT_TRUE(FramesUntil([&] { return c->IsSocketConnected; }, 120));
    c->mode = MatchMode::Classic;
    c->RequestRegisterForGame("1", "1");  // classic, two players, entry fee 10
    ASSERT_TRUE(FramesUntil([&] { return selection.playerAdded == 1; }, 120)) << "no playerAdded";
    EXPECT_FALSE(c->gamePlayerId.empty());
    EXPECT_TRUE(selection.errors.empty()) << selection.errors[0];

    match_test::FakeFinding finding;
    m.Open(MainMenuScreens::PlayerFinding);
    ASSERT_TRUE(FramesUntil([&] { return !finding.gameStarts.empty(); }, 300)) << "no gameStart";
    EXPECT_EQ(finding.gameStarts[0], c->gameId);
    EXPECT_FALSE(c->onPlayerNameData.empty());
    ASSERT_TRUE(FramesUntil([&] { return tableStates > 0; }, 120));
    m.Open(MainMenuScreens::ClassicLudoGamePlay);

    // The server drops the player's socket; the client comes back and rejoins once.
    const int before = tableStates;
    ASSERT_EQ(AdminPost("/admin/drop-user", R"({"userId":1})"), 200);
    ASSERT_TRUE(FramesUntil([&] { return rejoins == 1; }, 120)) << "no rejoin; log:\n"
                                                                << testing::PrintToString(logLines);
    ASSERT_TRUE(FramesUntil([&] { return tableStates > before; }, 120))
        << "no table state after the rejoin";
    EXPECT_EQ(rejoins, 1);

    // Leaving: the server's "removePlayer" closes the match and opens the dashboard.
    c->RemovePlayerFromGame();
    ASSERT_TRUE(FramesUntil([&] { return !c->IsActivated(); }, 120));
    EXPECT_TRUE(m.IsOpen(MainMenuScreens::Dashboard));
    EXPECT_EQ(c->gameId, "");

    eng::Log::SetSink(old);
    eng::Log::SetMinLevel(eng::LogLevel::Info);
}

}  // namespace
