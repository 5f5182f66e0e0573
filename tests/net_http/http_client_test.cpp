// The HTTP transport against a real Node server on 127.0.0.1.
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/lazy_library.h"
#include "engine/log.h"
#include "net_http/node_peer.h"
#include "support/frames.h"
#include "support/library_mapped.h"
#include "support/test_app.h"

using net::HttpClient;
using net::HttpRequest;
using net::HttpResponse;
using nlohmann::json;
using testing_support::FramesUntil;
using testing_support::NodePeer;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// The headers as they arrived, without the ones curl adds itself.
Headers OwnHeaders(const json& rawHeaders) {
    Headers out;
    // rawHeaders is one flat list, name then value, so the step is two and i + 1 guards against a
    // name without a value. For example ["Host", "h", "token", "t"] gives {{"token", "t"}}.
    for (std::size_t i = 0; i + 1 < rawHeaders.size(); i += 2) {
        std::string name = rawHeaders[i];
        // The names are compared exactly, so a header of the same name set by a test would be
        // dropped as well; use other names in tests that compare headers.
        if (name == "Host" || name == "Accept" || name == "Content-Length" ||
            name == "Content-Type")
            continue;
        out.emplace_back(name, rawHeaders[i + 1]);
    }
    return out;
}

// Each test gets its own app, client and Node peer. The peer is started while the members are
// built, and a failed ASSERT in SetUp keeps the test body from running without it.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(peer.Ok()) << "node peer did not start";
        client.AttachToEngine(app.E());
    }

    // Makes one request look synchronous: the completion fills locals by reference while frames
    // run until it has come. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value; if nothing came, the caller gets a default response.
    HttpResponse Fetch(HttpRequest req) {
        std::optional<HttpResponse> got;
        int calls = 0;
        client.Start(std::move(req), [&](HttpResponse r) {
            ++calls;
            got = std::move(r);
        });
        EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
        // One more frame gives a wrongly repeated completion the chance to show up in the count.
        app.Frame();
        EXPECT_EQ(calls, 1);
        return got.value_or(HttpResponse{});
    }
    HttpResponse Get(const std::string& path) {
        HttpRequest r;
        r.url = peer.Url(path);
        return Fetch(std::move(r));
    }
    // Goes through the same client as the requests under test, and parse throws if the body is not
    // JSON, so it only works while the transport does.
    json Stats() { return json::parse(Get("/stats").body); }

    // Members are destroyed in reverse order, so the client goes before the app whose engine it is
    // attached to.
    testing_support::TestApp app;
    HttpClient client;
    NodePeer peer{"http_echo.js"};
};

TEST_F(HttpClientTest, HeadersGoOutInTheirOrderAndEmptyValuesAreKept) {
    HttpRequest r;
    r.url = peer.Url("/echo");
    r.headers = {{"X-First", "1"}, {"token", ""}, {"Authorization", "abc"}, {"X-Last", "z"}};
    // Passes a copy, so r.headers is still there to compare with. Comparing vectors checks the
    // order and the empty value of "token" together.
    HttpResponse res = Fetch(r);
    ASSERT_FALSE(res.isError) << res.error;
    EXPECT_EQ(OwnHeaders(json::parse(res.body)["rawHeaders"]), r.headers);
}

TEST_F(HttpClientTest, HeaderValueCannotInjectLines) {
    HttpRequest r;
    r.url = peer.Url("/echo");
    // The CR and LF are dropped and the rest is kept, so the server sees one header with the
    // joined value and no X-Injected header.
    r.headers = {{"token", "abc\r\nX-Injected: 1"}};
    HttpResponse res = Fetch(r);
    ASSERT_FALSE(res.isError) << res.error;
    EXPECT_EQ(OwnHeaders(json::parse(res.body)["rawHeaders"]),
              (Headers{{"token", "abcX-Injected: 1"}}));
}

TEST_F(HttpClientTest, AbsentEmptyAndPresentBodiesDiffer) {
    // contentLength is json so that null can stand for a header that was not sent, while "0" is a
    // header sent for an empty body. The PUT body counts 10 bytes, not 9, because ü takes two in
    // UTF-8. The body with a NUL is built with an explicit length, or it would end after "a".
    struct Case {
        std::string method;
        std::optional<std::string> body;
        json contentLength;
        std::string received;
    } cases[] = {
        {"GET", std::nullopt, nullptr, ""},
        {"POST", std::nullopt, nullptr, ""},
        {"POST", "", "0", ""},
        {"PUT", R"({"a":"ü"})", "10", R"({"a":"ü"})"},
        {"POST", std::string("a\0b", 3), "3", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + (c.body ? "\"" + *c.body + "\"" : "absent"));
        HttpRequest r;
        r.method = c.method;
        r.url = peer.Url("/echo");
        r.body = c.body;
        HttpResponse res = Fetch(r);
        ASSERT_FALSE(res.isError) << res.error;
        json echo = json::parse(res.body);
        EXPECT_EQ(echo["method"], c.method);
        EXPECT_EQ(echo["contentLength"], c.contentLength);
        // No case may fall back to chunked encoding, not even the POST without a body.
        EXPECT_EQ(echo["transferEncoding"], nullptr);
        EXPECT_EQ(echo["body"].get<std::string>(), c.received);
    }
}

TEST_F(HttpClientTest, HttpErrorStatusesAreAnswersAndTransportFailuresAreErrors) {
    HttpResponse s500 = Get("/status/500");
    EXPECT_FALSE(s500.isError);
    EXPECT_EQ(s500.status, 500);
    EXPECT_EQ(json::parse(s500.body)["errorMessage"], "status 500");
    EXPECT_EQ(s500.error, "");

    HttpResponse s404 = Get("/nothing-here");
    EXPECT_FALSE(s404.isError);
    EXPECT_EQ(s404.status, 404);

    HttpRequest r;
    // UnusedPort has released its port again, so connecting there is refused and no HTTP status
    // ever arrives; status stays 0.
    r.url = "http://127.0.0.1:" + std::to_string(testing_support::UnusedPort()) + "/echo";
    HttpResponse refused = Fetch(r);
    EXPECT_TRUE(refused.isError);
    EXPECT_EQ(refused.body, "");
    EXPECT_EQ(refused.status, 0);
    // Leaves out the first letter to match both "Connect" and "connect".
    EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;

    HttpRequest bad;
    bad.url = "file:///etc/passwd";  // only http and https are spoken
    // A URL that is turned down is still reported through the completion; otherwise Fetch would
    // wait in vain.
    HttpResponse rejected = Fetch(bad);
    EXPECT_TRUE(rejected.isError);
    EXPECT_FALSE(rejected.error.empty());
}

TEST_F(HttpClientTest, AnAnswerOverItsRequestsCapFails) {
    // The stated length is refused before the body comes; a body without one as it grows.
    for (const char* path : {"/bytes/5000", "/deep/3000"}) {
        // The same request is sent twice, with only the cap changed. Each body must be larger than
        // 4000 bytes and no larger than 6000 for both halves to hold; over the cap, no partial
        // body is handed out.
        HttpRequest r;
        r.url = peer.Url(path);
        r.maxAnswerBytes = 4000;
        HttpResponse over = Fetch(r);
        EXPECT_TRUE(over.isError) << path;
        EXPECT_TRUE(over.body.empty()) << path;
        r.maxAnswerBytes = 6000;
        HttpResponse within = Fetch(r);
        EXPECT_FALSE(within.isError) << path << ": " << within.error;
        EXPECT_EQ(within.status, 200) << path;
    }
}

TEST_F(HttpClientTest, LibcurlIsOpenedWithTheFirstRequestOnly) {
    // Earlier tests in the same process may have opened it already.
    if (!testing_support::LibraryMapped("libcurl.so.4")) {
        // This client is not attached to an engine, so Poll is called by hand. Neither creating it
        // nor answering through AnswerWith may load the library.
        HttpClient other;
        other.AnswerWith([](const HttpRequest&) { return HttpResponse{.status = 200}; });
        other.Start(HttpRequest{.url = peer.Url("/echo")}, [](HttpResponse) {});
        other.Poll();
        EXPECT_FALSE(testing_support::LibraryMapped("libcurl.so.4"))
            << "opened by a client or an in-process answer";
    }
    HttpResponse res = Get("/status/204");
    ASSERT_FALSE(res.isError) << res.error;
    EXPECT_EQ(res.status, 204);
    EXPECT_TRUE(testing_support::LibraryMapped("libcurl.so.4"));
}

TEST_F(HttpClientTest, WithoutLibcurlRequestsFailWithAClearText) {
    std::vector<std::string> errors;
    // The sink writes to a local vector, so the old one must be back before the test returns. That
    // is why no ASSERT stands between here and the restore: it would leave the function early,
    // with the sink and the replaced library names still in place.
    auto old = eng::Log::SetSink([&](eng::LogLevel l, const std::string& line) {
        if (l == eng::LogLevel::Error) errors.push_back(line);
    });
    // Both file names are redirected, so that neither can supply the library on a machine that has
    // it.
    for (const char* file : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        eng::LazyLibrary::ReplaceFileForTesting(file, "libludo-not-installed.so.0");
    HttpResponse first = Get("/echo");
    HttpResponse second = Get("/echo");
    for (const char* file : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        eng::LazyLibrary::ReplaceFileForTesting(file, "");
    eng::Log::SetSink(old);
    for (const HttpResponse& r : {first, second}) {
        EXPECT_TRUE(r.isError);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.error, "HTTP transport unavailable: libcurl cannot be loaded");
    }
    // Two requests failed but only one line was logged. ASSERT is used because errors[0] is read
    // next.
    ASSERT_EQ(errors.size(), 1u) << "logged once";
    EXPECT_NE(errors[0].find("HTTP unavailable"), std::string::npos) << errors[0];
    // None reached the server; back in place, requests go out again.
    EXPECT_EQ(Stats()["echoSeen"], 0);
}

TEST_F(HttpClientTest, TransferTimeoutEndsAStalledAnswer) {
    HttpRequest r;
    r.url = peer.Url("/slow");
    r.timeoutMs = 300;
    HttpResponse res = Fetch(r);
    EXPECT_TRUE(res.isError);
    EXPECT_NE(res.error.find("timed out"), std::string::npos) << res.error;
}

TEST_F(HttpClientTest, CancelDropsTheConnectionAndNeverCompletes) {
    HttpRequest r;
    r.url = peer.Url("/slow");
    int calls = 0;
    auto id = client.Start(r, [&](HttpResponse) { ++calls; });
    // Waits until the server has the request; cancelled earlier, it might never connect, and
    // slowDropped would never reach 1. Stats runs its own requests on this client meanwhile, so
    // the stalled transfer must not block others.
    ASSERT_TRUE(FramesUntil([&] { return Stats()["slowSeen"] == 1; }));
    client.Cancel(id);
    EXPECT_TRUE(FramesUntil([&] { return Stats()["slowDropped"] == 1; }));
    EXPECT_EQ(calls, 0);
    // The Stats requests have completed by now, so a count of 0 shows that the cancelled transfer
    // is gone too.
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, CompletionMayStartTheNextRequest) {
    std::vector<long> statuses;
    HttpRequest first, second;
    first.url = peer.Url("/status/201");
    second.url = peer.Url("/status/202");
    // Start is called from inside a completion of the same client, so the client must allow its
    // set of transfers to grow while it delivers an answer.
    client.Start(first, [&](HttpResponse a) {
        statuses.push_back(a.status);
        client.Start(second, [&](HttpResponse b) { statuses.push_back(b.status); });
    });
    ASSERT_TRUE(FramesUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses, (std::vector<long>{201, 202}));
}

TEST_F(HttpClientTest, MultipartFormCarriesFieldsAndFiles) {
    // The length is explicit because the data holds NUL bytes. The CR LF followed by "--x"
    // resembles the start of a multipart boundary and must arrive as plain content.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\r\n--x", 15);
    HttpRequest r;
    r.method = "POST";
    r.url = peer.Url("/form");
    r.headers = {{"token", "t"}};
    // Each entry gives name, content, optional file name and content type. An entry without a file
    // name is sent as a plain field, which the peer reports with a null filename.
    r.form = {{"pan_number", "ABCDE1234F", std::nullopt, ""},
              {"image", png, "/storage/emulated/0/DCIM/My pic.png", "image/png"},
              {"pan_doc", "jpegbytes", "pan.jpeg", ""}};
    HttpResponse res = Fetch(r);
    ASSERT_FALSE(res.isError) << res.error;
    ASSERT_EQ(res.status, 200) << res.body;
    json parts = json::parse(res.body)["parts"];
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]["name"], "pan_number");
    EXPECT_EQ(parts[0]["filename"], nullptr);
    EXPECT_EQ(parts[0]["text"], "ABCDE1234F");
    EXPECT_EQ(parts[1]["name"], "image");
    // The file name goes out whole, with its directories and the space.
    EXPECT_EQ(parts[1]["filename"], "/storage/emulated/0/DCIM/My pic.png");
    EXPECT_EQ(parts[1]["contentType"], "image/png");
    // Compared as base64 since the bytes are not valid text; 15 bytes make exactly 20 characters
    // without padding.
    EXPECT_EQ(parts[1]["base64"], "iVBORw0KGgoAAA0KLS14");
    EXPECT_EQ(parts[2]["filename"], "pan.jpeg");
    // With no type given, the .jpeg ending is not used to guess one.
    EXPECT_EQ(parts[2]["contentType"], "application/octet-stream");
    EXPECT_EQ(parts[2]["text"], "jpegbytes");
}

// Self-signed certificate for 127.0.0.1, made fresh for the test.
struct TestCert {
    std::filesystem::path dir, cert, key;
    bool ok = false;
    TestCert() {
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        dir =
            std::filesystem::temp_directory_path() / ("ludo-http-tls-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        cert = dir / "cert.pem";
        key = dir / "key.pem";
        // -nodes leaves the key without a passphrase, so the peer can load it unattended. The
        // address is in subjectAltName because the test's URL names the host by IP address.
        const std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
        ok = std::system(cmd.c_str()) == 0;
    }
    ~TestCert() { std::filesystem::remove_all(dir); }
};

TEST(HttpClientTls, HttpsVerifiesTheServerAgainstTheConfiguredCa) {
    // Declared before the peer, so the certificate files outlive the server that was started with
    // them.
    TestCert tls;
    if (!tls.ok) GTEST_SKIP() << "openssl could not make a test certificate";
    NodePeer peer("http_echo.js", {"--cert", tls.cert.string(), "--key", tls.key.string()});
    ASSERT_TRUE(peer.Ok());
    testing_support::TestApp app;
    HttpClient client;
    client.AttachToEngine(app.E());

    auto fetch = [&](const std::string& caFile) {
        HttpRequest r;
        r.url = peer.Url("/echo", "https");
        r.headers = {{"token", "secret"}};
        r.caFile = caFile;
        std::optional<HttpResponse> got;
        client.Start(r, [&](HttpResponse res) { got = std::move(res); });
        EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
        return got.value_or(HttpResponse{});
    };

    HttpResponse trusted = fetch(tls.cert.string());
    ASSERT_FALSE(trusted.isError) << trusted.error;
    EXPECT_EQ(trusted.status, 200);

    // Same client, same server, only the CA setting differs. The earlier success must not carry
    // over, for instance through a kept connection that was verified against the other CA.
    HttpResponse untrusted = fetch("");
    EXPECT_TRUE(untrusted.isError);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
}

TEST(HttpClientLifetime, DestroyingTheClientEndsTransfersWithoutCompletions) {
    NodePeer peer("http_echo.js");
    ASSERT_TRUE(peer.Ok());
    testing_support::TestApp app;
    int calls = 0;
    {
        // The inner scope destroys the client while its transfer is still open; app and calls live
        // outside it, so frames can run afterwards and a late completion would be counted.
        HttpClient client;
        client.AttachToEngine(app.E());
        HttpRequest r;
        r.url = peer.Url("/slow");
        client.Start(r, [&](HttpResponse) { ++calls; });
        // One frame lets the client work on the transfer before it is destroyed.
        app.Frame();
    }
    app.Advance(0.2);  // the poller is gone with the client
    EXPECT_EQ(calls, 0);
}

}  // namespace
