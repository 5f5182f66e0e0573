#pragma once
// A scripted REST peer for screen tests: tests/peers/rest_peer.js, or a script built on it with
// answers of its own, on ports of this process's own loopback address. Answers are scripted
// per method and path before the screen asks; what the app sent is read back.
//
//   testing_support::ScriptedRestPeer peer("account_peer.js");
//   peer.Answer("PUT", "/api/user/7", R"({"code":409})");
//   peer.Drop("GET", "/api/user/logout");          // no answer at all
//   json puts = peer.RequestsTo("PUT", "/api/user/");
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/loopback.h"

namespace testing_support {

class ScriptedRestPeer {
  public:
    using json = nlohmann::json;

    // `ports` comma-separated, as the script takes them.
    explicit ScriptedRestPeer(const std::string& script, const std::string& ports = "3000")
        : host_(OwnLoopback()), ports_(ports), child_(PeerArgv(script, {ports, host_})) {
        startLine = child_.ReadLine(10000);
    }

    bool Ok() const { return startLine == ports_; }
    const std::string& Host() const { return host_; }
    // An address on the first port.
    std::string Url(const std::string& path) const {
        return "http://" + host_ + ":" + ports_.substr(0, ports_.find(',')) + path;
    }

    std::string Command(const json& cmd) { return child_.Ask(cmd.dump(), 10000); }
    // A sticky answer for requests of `method` whose path starts with `path`.
    // `headers` go with it (a redirect's "location").
    void Answer(const std::string& method, const std::string& path, const std::string& body,
                int status = 200, int delayMs = 0, const json& headers = json::object()) {
        EXPECT_EQ(Command({{"op", "answer"},
                           {"method", method},
                           {"path", path},
                           {"status", status},
                           {"body", body},
                           {"delayMs", delayMs},
                           {"headers", headers}}),
                  "ok");
    }
    void Answer(const std::string& method, const std::string& path, const char* body,
                int status = 200, int delayMs = 0) {
        Answer(method, path, std::string(body), status, delayMs);
    }
    void Answer(const std::string& method, const std::string& path, const json& body,
                int status = 200, int delayMs = 0) {
        Answer(method, path, body.dump(), status, delayMs);
    }
    // A body made by the peer of each text repeated its count of times, in order: a large body
    // costs no more to script than a small one.
    void AnswerRepeated(const std::string& method, const std::string& path,
                        const std::vector<std::pair<std::string, std::size_t>>& parts,
                        int status = 200) {
        json p = json::array();
        for (const auto& [text, count] : parts) p.push_back({text, count});
        EXPECT_EQ(Command({{"op", "answer"},
                           {"method", method},
                           {"path", path},
                           {"status", status},
                           {"parts", p}}),
                  "ok");
    }
    // The peer's own good answer with every value under "data" of another kind (a text a list,
    // a number an object, ...).
    void AnswerWrongKinds(const std::string& method, const std::string& path) {
        EXPECT_EQ(Command({{"op", "answer"}, {"method", method}, {"path", path}, {"mangle", true}}),
                  "ok");
    }
    // No answer at all: the connection is closed.
    void Drop(const std::string& method, const std::string& path) {
        EXPECT_EQ(Command({{"op", "answer"}, {"method", method}, {"path", path}, {"drop", true}}),
                  "ok");
    }
    // Every request, in order: method, path, port, headers, size, body, bodyBase64.
    json Requests() { return json::parse(Command({{"op", "requests"}}), nullptr, false); }
    // The requests of `method` ("" for any) whose path starts with `prefix`, in order.
    json RequestsTo(const std::string& method, const std::string& prefix) {
        json out = json::array();
        for (auto& r : Requests())
            if ((method.empty() || r.value("method", "") == method) &&
                r.value("path", "").rfind(prefix, 0) == 0)
                out.push_back(r);
        return out;
    }
    void Reset() { EXPECT_EQ(Command({{"op", "reset"}}), "ok"); }

    std::string startLine;

  private:
    std::string host_, ports_;
    ChildProcess child_;
};

}  // namespace testing_support
