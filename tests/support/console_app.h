#pragma once
// End-to-end pieces: the local backend on its fixed ports, and the ludo
// binary driven through its automation console (headless, virtual time) with
// the helpers the flows need.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace testing_support {

// Whether something accepts connections on 127.0.0.1:port.
inline bool Listening(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// `node devserver/index.js --fast` on a data directory of its own; Ok() once all three ports
// listen.
class LocalBackend {
  public:
    LocalBackend(const std::filesystem::path& dataDir, const std::string& demoPassword) {
        if (Listening(3000)) {
            why_ = "port 3000 is taken; stop the local backend first";
            return;
        }
        child_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"node", "devserver/index.js", "--fast", "--quiet",
                                     "--data-dir", dataDir.string()},
            ChildOptions{SourceDir(), {"LUDO_DEMO_PASSWORD=" + demoPassword}});
        for (int i = 0; i < 300 && !(Listening(3000) && Listening(3003) && Listening(3004)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!Listening(3000) || !Listening(3003)) why_ = "the local backend did not start";
    }
    bool Ok() const { return why_.empty(); }
    const std::string& Why() const { return why_; }

  private:
    std::unique_ptr<ChildProcess> child_;
    std::string why_;
};

// The app on a data directory, against the local backend.
class ConsoleApp {
  public:
    explicit ConsoleApp(const std::filesystem::path& dataDir)
        : child_(AppArgv({"--automation", "--headless", "--virtual-time", "--data-dir",
                          dataDir.string()}),
                 {SourceDir(), {"LUDO_BASE_URL=http://127.0.0.1"}}) {}
    bool Started() const { return child_.Started(); }
    std::string Ask(const std::string& c) { return child_.Ask(c); }
    void Ok(const std::string& c) { EXPECT_EQ(Ask(c), "ok") << c; }

    nlohmann::json Get(const std::string& path) {
        std::string a = Ask("get " + path);
        auto j = a.rfind("ok ", 0) == 0 ? nlohmann::json::parse(a.substr(3), nullptr, false)
                                        : nlohmann::json();
        return j.is_object() ? j : nlohmann::json::object();  // a node that is not there
    }
    std::string Text(const std::string& path) { return Get(path).value("text", ""); }
    nlohmann::json Screens() {
        std::string a = Ask("screens");
        return a.rfind("ok ", 0) == 0 ? nlohmann::json::parse(a.substr(3), nullptr, false)
                                      : nlohmann::json();
    }
    nlohmann::json State(const std::string& which = "match") {
        std::string a = Ask("state " + which);
        return a.rfind("ok ", 0) == 0 ? nlohmann::json::parse(a.substr(3), nullptr, false)
                                      : nlohmann::json();
    }
    bool Visible(const std::string& path) { return Get(path).value("visible", false); }

    // Game time moves only by "wait"; the backend answers in real time, so both go on together.
    bool WaitFor(const std::function<bool()>& done, double realSeconds = 15) {
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Ask("wait 0.05");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    bool WaitForScreens(const nlohmann::json& expected, double realSeconds = 15) {
        return WaitFor([&] { return Screens() == expected; }, realSeconds);
    }

  private:
    ChildProcess child_;
};

}  // namespace testing_support
