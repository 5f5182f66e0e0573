// The Socket.IO client against real peers on 127.0.0.1: socket.io@4 servers
// (tests/peers/sio_server.js), a hand-written Engine.IO peer for what a real
// server never sends (sio_raw.js), and bare TCP listeners. Real time
// throughout: the client is polled in a loop with short sleeps.
#include "net/socketio.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/lazy_library.h"
#include "engine/log.h"
#include "engine/sdl_renderer.h"
#include "peer_process.h"
#include "support/frames.h"
#include "support/library_mapped.h"
#include "support/test_app.h"

using net::SocketIoClient;
using net::SocketIoOptions;
using net::SocketState;
using nlohmann::json;
using testing_support::NetworkUntil;
using testing_support::PeerProcess;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGenerous = 20.0;  // seconds; a loaded 2-core machine is slow, never this slow

void PumpFor(double seconds) {
    NetworkUntil([] { return false; }, seconds);
}

std::string Url(int port, const std::string& scheme = "http") {
    return scheme + "://127.0.0.1:" + std::to_string(port) + "/socket.io/socket.io/";
}

// A TCP listener that accepts at the kernel level but never answers.
class SilentListener {
  public:
    // The zeroed sin_port asks the kernel for a free port, and getsockname reads back which one it
    // chose. After listen the kernel completes TCP handshakes by itself, so a client connects and
    // then waits for bytes that never come, since accept is never called.
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 8);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        // The port comes back in network byte order and must be swapped before it goes into a URL.
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { close(fd_); }
    int Port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// The return value is copied before `l` is destroyed, and its destructor then closes the socket,
// so a later connect to this port is refused rather than left waiting.
int ClosedPort() {
    SilentListener l;
    return l.Port();  // closed again when `l` goes
}

// Everything a client reports, in order.
struct Recorder {
    std::vector<std::string>
        log;  // "connect", "disconnect:<reason>", "error:<text>", "<event>:<args>"
    // Arguments of named events only. Connects, disconnects and errors add to `log` but not here,
    // so args[0] can belong to log[1].
    std::vector<json> args;

    // The handlers capture this Recorder's address, so it must stay in place and alive for as long
    // as the client can still call them.
    void Attach(SocketIoClient& c, const std::vector<std::string>& events) {
        c.OnConnect([this] { log.push_back("connect"); });
        c.OnDisconnect([this](const std::string& r) { log.push_back("disconnect:" + r); });
        c.OnError([this](const std::string& e) { log.push_back("error:" + e); });
        for (const auto& e : events) {
            // `e` is captured by value because the handler outlives the caller's vector, which is
            // often a temporary that is gone once Attach returns.
            c.On(e, [this, e](const json& a) {
                log.push_back(e + ":" + a.dump());
                args.push_back(a);
            });
        }
    }
    // rfind with position 0 matches only at the start of an entry, so Has("echo") finds
    // "echo:[1]". A short event name also matches longer ones that begin with it.
    bool Has(const std::string& prefix) const {
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Anchored like Has, so Count("connect") does not count the "disconnect:..." entries.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

// Collects log lines of level Warn and above during each test, so tests can count what the client
// complained about. The sink holds a pointer to the fixture, so TearDown must put the previous
// sink back before the fixture is destroyed.
class SocketIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        oldSink_ = eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level >= eng::LogLevel::Warn) warnings_.push_back(line);
        });
    }
    void TearDown() override { eng::Log::SetSink(oldSink_); }

    std::vector<std::string> warnings_;
    eng::Log::Sink oldSink_;
};

// --- a real socket.io@4 server, both protocol versions

struct VersionCase {
    int eio;
    std::vector<std::string> serverArgs;
    // GoogleTest finds this through argument-dependent lookup and prints "EIO4" for a parameter
    // instead of its raw bytes.
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << "EIO" << c.eio; }
};

class SocketIoVersionTest : public SocketIoTest,
                            public ::testing::WithParamInterface<VersionCase> {};

TEST_P(SocketIoVersionTest, ConnectsReceivesEventsAcksAndKeepsAlive) {
    const auto& param = GetParam();
    // Short ping times: a client that neither answers (v4) nor sends (v3) pings is dropped quickly.
    std::vector<std::string> args = param.serverArgs;
    args.insert(args.end(), {"--ping-interval", "200", "--ping-timeout", "300"});
    PeerProcess server("sio_server.js", args);
    SocketIoOptions o;
    o.eioVersion = param.eio;
    o.query = {{"token", "a b&c"}};
    SocketIoClient c(Url(server.Port()), o);
    Recorder r;
    r.Attach(c, {"welcome", "echo"});
    EXPECT_EQ(c.State(), SocketState::Closed);
    c.Open();
    EXPECT_EQ(c.State(), SocketState::Opening);
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("welcome"); })) << ::testing::PrintToString(r.log);
    EXPECT_EQ(r.log[0], "connect");
    EXPECT_TRUE(c.IsOpen());
    ASSERT_EQ(r.args.size(), 1u);
    EXPECT_EQ(r.args[0][0]["eio"], param.eio);
    EXPECT_EQ(r.args[0][0]["query"]["token"], "a b&c");

    json ackArgs;
    c.Emit("ackMe", json{{"n", 7}}, [&](const json& a) { ackArgs = a; });
    c.Emit("echo", json{{"a", 1}, {"list", {1, 2, 3}}});
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("echo") && !ackArgs.is_null(); }));
    EXPECT_EQ(ackArgs, json::parse(R"([{"n":7},"second"])"));
    EXPECT_EQ(r.args.back(), json::parse(R"([{"a":1,"list":[1,2,3]}])"));

    // Several ping rounds later the connection is still up and working.
    PumpFor(1.5);
    EXPECT_TRUE(c.IsOpen()) << ::testing::PrintToString(r.log);
    c.Emit("echo", "still here");
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("echo:[\"still here\"]"); }));
    EXPECT_FALSE(r.Has("disconnect"));
    EXPECT_FALSE(r.Has("error"));
}

INSTANTIATE_TEST_SUITE_P(Versions, SocketIoVersionTest,
                         ::testing::Values(VersionCase{4, {}}, VersionCase{3, {"--eio3"}}),
                         [](const auto& test) { return "EIO" + std::to_string(test.param.eio); });

TEST_F(SocketIoTest, EmitsWhileOpeningAreSentInOrderOnceOpen) {
    PeerProcess server("sio_server.js", {});
    // A host name rather than an address: goes through the resolver.
    SocketIoClient c("http://localhost:" + std::to_string(server.Port()) + "/socket.io/socket.io/",
                     {});
    Recorder r;
    r.Attach(c, {"echo"});
    c.Open();
    json ackArgs;
    c.Emit("echo", 1);
    c.Emit("ackMe", "queued", [&](const json& a) { ackArgs = a; });
    c.Emit("echo", 2);
    ASSERT_EQ(c.State(), SocketState::Opening);
    ASSERT_TRUE(NetworkUntil([&] { return r.Count("echo") == 2 && !ackArgs.is_null(); }));
    EXPECT_EQ(r.log, (std::vector<std::string>{"connect", "echo:[1]", "echo:[2]"}));
    EXPECT_EQ(ackArgs, json::parse(R"(["queued","second"])"));

    // Closed: an emit is dropped with a log line, not queued for some later open.
    c.Close();
    warnings_.clear();
    c.Emit("echo", 3);
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(SocketIoTest, LargeAndNonAsciiPayloadsRoundTrip) {
    PeerProcess server("sio_server.js", {});
    SocketIoClient c(Url(server.Port()), {});
    Recorder r;
    r.Attach(c, {"echo"});
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return c.IsOpen(); }));

    std::string big;
    const std::string unit = "Ludo ₹100 नमस्ते 😀 \"quoted\" \\ \n";
    while (big.size() < (1u << 20)) big += unit;
    const json cases[] = {
        json{{"text", big}, {"n", 1}},
        json{{"name", "Zoë 😀 नमस्ते"}, {"emoji", "\U0001F3B2"}},
    };
    for (const auto& payload : cases) c.Emit("echo", payload);
    ASSERT_TRUE(NetworkUntil([&] { return r.args.size() == 2; }))
        << ::testing::PrintToString(r.log.size());
    EXPECT_TRUE(r.args[0][0] == cases[0]);
    EXPECT_EQ(r.args[1][0], cases[1]);

    // Invalid UTF-8 from the caller is replaced, never thrown.
    EXPECT_NO_THROW(c.Emit("echo", std::string("bad \xff\xfe end")));
    ASSERT_TRUE(NetworkUntil([&] { return r.args.size() == 3; }));
    EXPECT_EQ(r.args[2][0], "bad \xEF\xBF\xBD\xEF\xBF\xBD end");
    EXPECT_TRUE(c.IsOpen());
}

TEST_F(SocketIoTest, ServerSideDisconnectReachesDisconnectHandler) {
    PeerProcess server("sio_server.js", {});
    SocketIoClient c(Url(server.Port()), {});
    Recorder r;
    r.Attach(c, {});
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return c.IsOpen(); }));
    c.Emit("kick", json::object());
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("disconnect"); }));
    EXPECT_EQ(r.log, (std::vector<std::string>{"connect", "disconnect:io server disconnect"}));
    EXPECT_EQ(c.State(), SocketState::Closed);

    // The same object can open again.
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return r.Count("connect") == 2; }));
    EXPECT_TRUE(c.IsOpen());
}

TEST_F(SocketIoTest, SilentServerIsAPingTimeout) {
    PeerProcess peer("sio_raw.js",
                     {"silent"});  // pingInterval 300 ms, pingTimeout 200 ms, never pings
    SocketIoClient c(Url(peer.Port()), {});
    Recorder r;
    r.Attach(c, {});
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return c.IsOpen(); }));
    auto opened = Clock::now();
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("disconnect"); }));
    EXPECT_GE(Clock::now() - opened, std::chrono::milliseconds(450));
    EXPECT_EQ(r.log, (std::vector<std::string>{"connect", "disconnect:ping timeout"}));
    EXPECT_EQ(c.State(), SocketState::Closed);
}

TEST_F(SocketIoTest, ListenerThatNeverAnswersTimesOut) {
    SilentListener silent;
    SocketIoClient c(Url(silent.Port()), {});  // default connect timeout: 4 s
    Recorder r;
    r.Attach(c, {});
    auto start = Clock::now();
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("error"); }));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(3900));
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_NE(r.log[0].find("Connection timed out"), std::string::npos) << r.log[0];
    EXPECT_EQ(c.State(), SocketState::Closed);
}

TEST_F(SocketIoTest, FailedOpensReportAnErrorAndClose) {
    PeerProcess refusing("sio_raw.js", {"refuse"});  // answers the namespace connect with an error
    PeerProcess server("sio_server.js", {});
    struct Case {
        std::string url;
        std::string expected;
    };
    const Case cases[] = {
        {Url(ClosedPort()), "refused"},
        {Url(refusing.Port()), "not allowed"},
        {"ftp://127.0.0.1:1/", "scheme"},
        {"http://127.0.0.1:99999/", "port"},
        {"http://127.0.0.1:" + std::to_string(server.Port()) + "/wrong/path/", "websocket"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.url);
        SocketIoClient c(tc.url, {});
        Recorder r;
        r.Attach(c, {});
        c.Open();
        ASSERT_TRUE(NetworkUntil([&] { return !r.log.empty(); }));
        PumpFor(0.1);
        ASSERT_EQ(r.log.size(), 1u) << ::testing::PrintToString(r.log);
        EXPECT_TRUE(r.log[0].rfind("error:", 0) == 0 &&
                    r.log[0].find(tc.expected) != std::string::npos)
            << r.log[0];
        EXPECT_EQ(c.State(), SocketState::Closed);
    }
}

TEST_F(SocketIoTest, MalformedFramesAreLoggedAndSkipped) {
    PeerProcess peer("sio_raw.js", {"garbage"});
    SocketIoClient c(Url(peer.Port()), {});
    Recorder r;
    r.Attach(c, {"after", "e", "elsewhere", "bin"});
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("after"); })) << ::testing::PrintToString(r.log);
    EXPECT_EQ(r.log, (std::vector<std::string>{"connect", "after:[{\"ok\":true}]"}));
    EXPECT_TRUE(c.IsOpen());
    // Every malformed frame left a line; "unhandled" is a valid event nobody listens to.
    EXPECT_GE(warnings_.size(), 18u) << ::testing::PrintToString(warnings_);
}

// Deep nesting from a server is unreadable and skipped before any handler or
// log line dumps it; the connection stays up.
TEST_F(SocketIoTest, DeeplyNestedPacketsAreSkipped) {
    PeerProcess peer("sio_raw.js", {"deep", "100000"});
    SocketIoClient c(Url(peer.Port()), {});
    Recorder r;
    r.Attach(c, {"move", "after"});
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("after"); })) << ::testing::PrintToString(r.log);
    EXPECT_EQ(r.log, (std::vector<std::string>{"connect", "after:[{\"ok\":true}]"}));
    EXPECT_TRUE(c.IsOpen());
    for (const auto& w : warnings_) EXPECT_LE(w.size(), 300u);
}

// A peer that stops reading but keeps pinging: the replies wait in the send queue only up to
// its cap, then the connection ends as a lost one does (the caller reconnects).
TEST_F(SocketIoTest, PeerThatStopsReadingIsDroppedAtTheSendQueueCap) {
    PeerProcess peer("sio_raw.js", {"deaf", "200"});
    SocketIoClient c(Url(peer.Port()), {});
    Recorder r;
    r.Attach(c, {});
    c.Open();
    ASSERT_TRUE(NetworkUntil([&] { return r.Has("disconnect"); }, 60))
        << ::testing::PrintToString(r.log);
    EXPECT_EQ(r.log, (std::vector<std::string>{"connect", "disconnect:transport error"}));
    EXPECT_EQ(c.State(), SocketState::Closed);
    EXPECT_TRUE(std::any_of(warnings_.begin(), warnings_.end(), [](const std::string& w) {
        return w.find("does not read") != std::string::npos;
    })) << ::testing::PrintToString(warnings_);
}

// A connect error nested too deep reads as a plain connect error; a long one
// is cut short (at a character boundary) for the handler and the log.
TEST_F(SocketIoTest, HostileConnectErrorsReachTheHandlerReadableAndShort) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"refuse-deep", "100000"}, "error:connect error"},
        {{"refuse-long", "1000000"},
         "error:" +
             [] {
                 std::string s;
                 for (int i = 0; i < 150; ++i) s += "é";
                 return s + "...";
             }()},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.args[0]);
        PeerProcess peer("sio_raw.js", tc.args);
        SocketIoClient c(Url(peer.Port()), {});
        Recorder r;
        r.Attach(c, {});
        c.Open();
        ASSERT_TRUE(NetworkUntil([&] { return !r.log.empty(); }));
        EXPECT_EQ(r.log, std::vector<std::string>{tc.expected});
        EXPECT_EQ(c.State(), SocketState::Closed);
    }
}

TEST_F(SocketIoTest, NothingIsDeliveredAfterClose) {
    PeerProcess server("sio_server.js", {});

    // Handlers removed and closed from inside a handler, with more events already on the way.
    {
        SocketIoClient c(Url(server.Port()), {});
        Recorder r;
        r.Attach(c, {});
        int ticks = 0;
        c.On("tick", [&](const json&) {
            ++ticks;
            c.OffAll();
            c.Close();
        });
        c.Open();
        ASSERT_TRUE(NetworkUntil([&] { return c.IsOpen(); }));
        c.Emit("burst", json{{"count", 500}});
        c.Emit("later", json{{"ms", 100}}, [&](const json&) { ++ticks; });
        ASSERT_TRUE(NetworkUntil([&] { return ticks > 0; }));
        PumpFor(0.4);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(r.log, (std::vector<std::string>{"connect"}));
        EXPECT_EQ(c.State(), SocketState::Closed);
    }

    // The client destroyed inside its own handler.
    {
        auto c = std::make_unique<SocketIoClient>(Url(server.Port()), SocketIoOptions{});
        int ticks = 0;
        c->On("tick", [&](const json&) {
            ++ticks;
            c.reset();
        });
        c->Open();
        ASSERT_TRUE(NetworkUntil([&] { return c->IsOpen(); }));
        c->Emit("burst", json{{"count", 500}});
        ASSERT_TRUE(NetworkUntil([&] { return ticks > 0; }));
        PumpFor(0.3);
        EXPECT_EQ(ticks, 1);
    }

    // Closed while still opening: nothing at all, ever.
    {
        Recorder r;
        SocketIoClient c(Url(server.Port()), {});
        r.Attach(c, {"welcome"});
        c.Open();
        c.Close();
        EXPECT_EQ(c.State(), SocketState::Closed);
        PumpFor(0.5);
        EXPECT_TRUE(r.log.empty()) << ::testing::PrintToString(r.log);
    }

    // Destroyed with network completions pending.
    {
        Recorder r;
        auto c = std::make_unique<SocketIoClient>(Url(server.Port()), SocketIoOptions{});
        r.Attach(*c, {"welcome"});
        c->Open();
        SocketIoClient::PollAll();
        auto before = r.log.size();
        c.reset();
        PumpFor(0.5);
        EXPECT_EQ(r.log.size(), before) << ::testing::PrintToString(r.log);
    }
}

TEST_F(SocketIoTest, SecureSocketNeedsTheRightCa) {
    char tmpl[] = "/tmp/sio-tls-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    std::string cert = dir + "/cert.pem", key = dir + "/key.pem";
    std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    PeerProcess server("sio_server.js", {"--tls", cert, key});

    {
        SocketIoOptions o;
        o.caFile = cert;
        SocketIoClient c(Url(server.Port(), "https"), o);
        Recorder r;
        r.Attach(c, {"echo"});
        c.Open();
        c.Emit("echo", "over tls");
        ASSERT_TRUE(NetworkUntil([&] { return r.Has("echo") || r.Has("error"); }));
        EXPECT_EQ(r.log, (std::vector<std::string>{"connect", "echo:[\"over tls\"]"}));
    }
    {
        SocketIoClient c(Url(server.Port(), "https"), {});
        Recorder r;
        r.Attach(c, {});
        c.Open();
        ASSERT_TRUE(NetworkUntil([&] { return !r.log.empty(); }));
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_NE(r.log[0].find("certificate verify failed"), std::string::npos) << r.log[0];
        EXPECT_EQ(c.State(), SocketState::Closed);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SocketIoTest, OpenSslIsOpenedForTheFirstSecureSocketAndItsAbsenceIsAnError) {
    const bool before = testing_support::LibraryMapped(
        "libssl.so.3");  // earlier tests in this process may have opened it
    PeerProcess server("sio_server.js", {});
    {
        SocketIoClient c(Url(server.Port()), {});
        Recorder r;
        r.Attach(c, {});
        c.Open();
        ASSERT_TRUE(NetworkUntil([&] { return !r.log.empty(); }));
        EXPECT_EQ(r.log, (std::vector<std::string>{"connect"}));
        if (!before) {
            EXPECT_FALSE(testing_support::LibraryMapped("libssl.so.3"))
                << "a plain socket opened OpenSSL";
        }
    }
    eng::LazyLibrary::ReplaceFileForTesting("libssl.so.3", "libludo-not-installed.so.0");
    SocketIoClient c(Url(server.Port(), "https"), {});
    Recorder r;
    r.Attach(c, {});
    c.Open();
    const bool answered = NetworkUntil([&] { return !r.log.empty(); });
    PumpFor(0.1);
    eng::LazyLibrary::ReplaceFileForTesting("libssl.so.3", "");
    ASSERT_TRUE(answered);
    EXPECT_EQ(r.log, (std::vector<std::string>{"error:TLS unavailable: OpenSSL cannot be loaded"}));
    EXPECT_EQ(c.State(), SocketState::Closed);
}

// The engine's network phase polls the client, also for a second engine
// created after the first is gone.
TEST_F(SocketIoTest, EngineFramesDeliverHandlers) {
    PeerProcess server("sio_server.js", {});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testing_support::TestApp app;
        // Declared after the app, so in each round the client is destroyed before the engine that
        // polls it.
        SocketIoClient c(Url(server.Port()), {});
        bool welcomed = false;
        c.On("welcome", [&](const json&) { welcomed = true; });
        c.Open();
        auto end = Clock::now() + std::chrono::seconds(static_cast<int>(kGenerous));
        // Does not use PumpUntil, whose own PollAll would deliver the event even if the engine's
        // frames did not.
        while (!welcomed && Clock::now() < end) {
            app.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(welcomed);
    }
}

// A burst is handled within the frame loop's bound on received work: no frame takes on more
// than its share, and the events come in the order they were sent.
TEST_F(SocketIoTest, ABurstIsSpreadOverFramesInOrder) {
    PeerProcess server("sio_server.js", {});
    testing_support::TestApp app;
    app.E().SetReceiveBound({.pieces = 20, .seconds = 0});
    SocketIoClient c(Url(server.Port()), {});
    std::vector<int> ticks;
    c.On("tick", [&](const json& a) { ticks.push_back(a[0]["i"].get<int>()); });
    bool connected = false;
    c.OnConnect([&] { connected = true; });
    c.Open();
    auto end = Clock::now() + std::chrono::seconds(static_cast<int>(kGenerous));
    while (!connected && Clock::now() < end) {
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(connected);
    constexpr int kCount = 300;
    c.Emit("burst", json{{"count", kCount}});
    // Time for the burst to arrive whole, so that one frame could take all of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::size_t most = 0;
    end = Clock::now() + std::chrono::seconds(static_cast<int>(kGenerous));
    while (ticks.size() < kCount && Clock::now() < end) {
        const std::size_t before = ticks.size();
        app.Frame();
        most = std::max(most, ticks.size() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(kCount));
    EXPECT_LE(most, 20u);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(ticks[static_cast<std::size_t>(i)], i);
}

// A still screen sleeps between frames; data on the game server's socket is read as it
// arrives, so an event is handled at once, not when the loop next looks.
TEST_F(SocketIoTest, DataWakesASleepingFrameLoopAtOnce) {
    PeerProcess server("sio_server.js", {});
    eng::EngineOptions o;
    o.headless = true;
    o.audio = false;
    o.device = std::make_unique<eng::ScriptedDevice>();
    eng::Engine engine(std::move(o));
    engine.SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr));
    SocketIoClient c(Url(server.Port()), {});
    Clock::time_point asked, answered;
    // Zero in answeredFrame stands for "no answer yet".
    std::uint64_t askedFrame = 0, answeredFrame = 0;
    c.OnConnect([&] {
        asked = Clock::now();
        askedFrame = engine.clock().Frame();
        c.Emit("later", json{{"ms", 300}});
    });
    c.On("late", [&](const json&) {
        answered = Clock::now();
        answeredFrame = engine.clock().Frame();
        engine.Quit();
    });
    // Run returns only after Quit, so without this fallback a lost answer would hang the test
    // instead of failing it.
    engine.root().RunAfter(kGenerous, [&] { engine.Quit(); });
    c.Open();
    engine.Run();
    // Must stop the test here: with answeredFrame still 0, the unsigned subtraction below would
    // wrap round to a huge number.
    ASSERT_NE(answeredFrame, 0u) << "the answer came";
    const double took = std::chrono::duration<double>(answered - asked).count();
    // Asleep, the loop looks at a still screen once a second at the latest.
    EXPECT_GE(took, 0.29);
    // The server waits 300 ms before it answers. A loop that noticed the data only at its next
    // look, up to a second after the last one, would take longer than 0.8 s.
    EXPECT_LT(took, 0.8);
    // At 60 frames a second, 300 ms would be about 18 frames, so a difference of 8 or less means
    // the loop did not keep drawing while it waited.
    EXPECT_LE(answeredFrame - askedFrame, 8u) << "it slept meanwhile";
}

}  // namespace
