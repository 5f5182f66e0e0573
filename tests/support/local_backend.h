#pragma once
// The local backend for end-to-end tests and benchmarks, on the fixed ports of this process's
// own loopback address.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/loopback.h"

namespace testing_support {

// `node devserver/index.js --fast` on a data directory of its own, on OwnLoopback(); Ok()
// once all three ports listen.
class LocalBackend {
  public:
    // `extraArgs` go after the usual ones (for example "--admin" for the test hooks).
    LocalBackend(const std::filesystem::path& dataDir, const std::string& demoPassword,
                 const std::vector<std::string>& extraArgs = {}) {
        const std::string host = OwnLoopback();
        auto up = [&](int port) { return Listening(host, port); };
        if (up(3000)) {
            why_ = "port 3000 on " + host + " is taken";
            return;
        }
        std::vector<std::string> argv{
            "node", "devserver/index.js", "--fast",        "--quiet", "--host",
            host,   "--data-dir",         dataDir.string()};
        argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
        child_ = std::make_unique<ChildProcess>(
            argv, ChildOptions{SourceDir(), {"LUDO_DEMO_PASSWORD=" + demoPassword}});
        // A backend that cannot start (a missing npm package) ends at once; so does the wait.
        for (int i = 0; i < 300 && !(up(3000) && up(3003) && up(3004)) && !child_->ExitCode(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (auto code = child_->ExitCode())
            why_ = "the local backend exited with code " + std::to_string(*code) + " on " + host;
        else if (!up(3000) || !up(3003))
            why_ = "the local backend did not start on " + host;
    }
    bool Ok() const { return why_.empty(); }
    const std::string& Why() const { return why_; }
    // The node process (a test may hold it with SIGSTOP to make its answers late).
    int Pid() const { return child_ ? child_->Pid() : -1; }

    // POSTs a JSON body to a REST path (the "/admin" hooks) and returns the answer's status
    // code, 0 when nothing answered.
    static int Post(const std::string& path, const std::string& body) {
        return Call("POST", path, body, nullptr);
    }
    // GETs a REST path and returns the answer's JSON (discarded when it is not JSON).
    static nlohmann::json GetJson(const std::string& path) {
        std::string answer;
        Call("GET", path, "", &answer);
        const auto at = answer.find("\r\n\r\n");
        return at == std::string::npos
                   ? nlohmann::json()
                   : nlohmann::json::parse(answer.substr(at + 4), nullptr, false);
    }

  private:
    // One request on a connection of its own; the whole answer goes to `answerOut` when given.
    static int Call(const std::string& method, const std::string& path, const std::string& body,
                    std::string* answerOut) {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(3000);
        inet_pton(AF_INET, OwnLoopback().c_str(), &a.sin_addr);
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(s);
            return 0;
        }
        const std::string req =
            method + " " + path + " HTTP/1.1\r\nHost: " + OwnLoopback() +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        if (send(s, req.data(), req.size(), 0) != static_cast<ssize_t>(req.size())) {
            close(s);
            return 0;
        }
        std::string answer;
        char buf[512];
        for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) answer.append(buf, n);
        close(s);
        if (answerOut) *answerOut = answer;
        // "HTTP/1.1 200 OK"
        return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
    }

    std::unique_ptr<ChildProcess> child_;
    std::string why_;
};

}  // namespace testing_support
