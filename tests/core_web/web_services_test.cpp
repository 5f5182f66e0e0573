// The REST client against a real Node server on 127.0.0.1, driven by real frames.
#include "core/web_services.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "core/global_game_manager.h"
#include "engine/log.h"
#include "kit/rest_call.h"
#include "net/json_util.h"
#include "net/url.h"
#include "net_http/node_peer.h"
#include "support/frames.h"
#include "support/test_app.h"
#include "ui/image.h"

using nlohmann::json;
using testing_support::FramesUntil;
using testing_support::NodePeer;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// What one callback delivered. The fixture keeps it in an optional, so "not called yet" stays
// distinct from an empty answer without error.
struct Answer {
    std::string serverResponse;
    bool isError = false;
    std::string error;
};

// Node reports raw headers as one flat list of name, value, name, value, so the loop steps by two;
// `i + 1 < size` also covers an empty list. Host, Accept and Content-Length are left out, matched
// with exact case. The rest keep their order and duplicates, so comparing two Headers values
// checks the order of sending too.
Headers AppHeaders(const json& rawHeaders) {
    Headers out;
    for (std::size_t i = 0; i + 1 < rawHeaders.size(); i += 2) {
        std::string name = rawHeaders[i];
        if (name == "Host" || name == "Accept" || name == "Content-Length") continue;
        out.emplace_back(name, rawHeaders[i + 1]);
    }
    return out;
}

// Each test gets its own app, client and Node server. A request is a routine that makes progress
// only while the app runs frames, so a test starts it on a node and then pumps frames until the
// callback has stored its result.
class WebServicesTest : public ::testing::Test {
  protected:
    // The token is a static that outlives the fixture, so it is set before each test and cleared
    // in TearDown; otherwise one test's token would reach the next.
    void SetUp() override {
        ASSERT_TRUE(peer.Ok()) << "node peer did not start";
        GlobalGameManager::playerToken = "tok-123";
        screen = app.Root().Add<eng::Node>("Screen");
    }
    void TearDown() override { GlobalGameManager::playerToken.clear(); }

    // The callback captures the fixture and writes into `calls` and `answer`. Counting the calls
    // shows a second one, which the overwritten answer alone would hide.
    WebServices::Callback Collect() {
        return [this](std::string serverResponse, bool isError, std::string error) {
            ++calls;
            answer = Answer{std::move(serverResponse), isError, std::move(error)};
        };
    }
    // Starts the routine on the screen and runs frames until its callback ran.
    Answer Run(eng::Routine routine) {
        // Several tests call Run more than once. Without this reset the previous answer would end
        // the wait at once.
        calls = 0;
        answer.reset();
        screen->StartRoutine(std::move(routine));
        EXPECT_TRUE(FramesUntil([&] { return answer.has_value(); }));
        // A few more frames after the answer give a wrongly repeated callback time to arrive
        // before the count is checked.
        app.Advance(0.1);
        EXPECT_EQ(calls, 1);
        // The failed wait above does not stop the function, so after a timeout the optional may be
        // empty; value_or then returns a blank Answer instead of reading an empty optional.
        return answer.value_or(Answer{});
    }
    json Stats() {
        Answer a = Run(ws.GETRequestData(peer.Url("/stats"), Collect()));
        return json::parse(a.serverResponse);
    }

    testing_support::TestApp app;
    WebServices ws;
    NodePeer peer{"http_echo.js"};
    eng::Node* screen = nullptr;
    // Counts from the last Run, or from the start of the test where a test starts its routine
    // directly.
    int calls = 0;
    std::optional<Answer> answer;
};

TEST_F(WebServicesTest, HeadersAndBodiesAsEachMethodSendsThem) {
    const std::string body = R"({"mobileNo":"9876543210"})";
    struct Case {
        std::string method, payload;
        Headers headers;
        // Held as json so that null (no such header) differs from the text "0" (header sent for an
        // empty body). The value is a string because headers are text: the body above is 25 bytes
        // long.
        json contentLength;
        std::string received;
    } cases[] = {
        {"GET", "", {{"token", "tok-123"}}, nullptr, ""},
        {"POST", body, {{"Content-Type", "application/json"}, {"token", "tok-123"}}, "25", body},
        {"PUT",
         body,
         {{"Authorization", "tok-123"}, {"Content-Type", "application/json"}, {"token", "tok-123"}},
         "25",
         body},
        // No body, but still the content type.
        {"POST", "", {{"Content-Type", "application/json"}, {"token", "tok-123"}}, "0", ""},
        {"PUT",
         "",
         {{"Authorization", "tok-123"}, {"Content-Type", "application/json"}, {"token", "tok-123"}},
         "0",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.payload);
        const std::string url = peer.Url("/echo/x");
        Answer a = Run(c.method == "GET"    ? ws.GETRequestData(url, Collect())
                       : c.method == "POST" ? ws.POSTRequestData(url, c.payload, Collect())
                                            : ws.PUTRequestData(url, c.payload, Collect()));
        // Stops here on a failed transfer, because json::parse throws on the empty answer that
        // comes with one.
        ASSERT_FALSE(a.isError) << a.error;
        EXPECT_EQ(a.error, "");
        json echo = json::parse(a.serverResponse);
        EXPECT_EQ(echo["method"], c.method);
        // The order counts: where Authorization is sent it comes first, then Content-Type, with
        // token last.
        EXPECT_EQ(AppHeaders(echo["rawHeaders"]), c.headers);
        EXPECT_EQ(echo["contentLength"], c.contentLength);
        EXPECT_EQ(echo["body"], c.received);
    }
}

// An empty token does not remove its headers: both Authorization and token arrive with an empty
// value.
TEST_F(WebServicesTest, EmptyTokenStillSendsTheHeaders) {
    GlobalGameManager::playerToken = "";
    Answer a = Run(ws.PUTRequestData(peer.Url("/echo"), "{}", Collect()));
    ASSERT_FALSE(a.isError) << a.error;
    // The parentheses around the Headers value keep the preprocessor from splitting its commas
    // into extra macro arguments.
    EXPECT_EQ(
        AppHeaders(json::parse(a.serverResponse)["rawHeaders"]),
        (Headers{{"Authorization", ""}, {"Content-Type", "application/json"}, {"token", ""}}));
}

// The routine is created while the token is still "tok-123", yet the server must see "tok-later".
// Creating the routine must therefore not capture the token; it is read once the routine runs.
TEST_F(WebServicesTest, TokenIsReadWhenTheRequestStarts) {
    auto routine = ws.GETRequestData(peer.Url("/echo"), Collect());
    GlobalGameManager::playerToken = "tok-later";
    Answer a = Run(std::move(routine));
    EXPECT_EQ(AppHeaders(json::parse(a.serverResponse)["rawHeaders"]),
              (Headers{{"token", "tok-later"}}));
}

// isError tells only whether the transfer worked. A 500 still arrives with isError false and an
// empty error, and its body carries the message; a connection that cannot be made gives isError
// true, no body and some error text.
TEST_F(WebServicesTest, ErrorStatusIsAnAnswerAndAFailedTransferIsAnError) {
    Answer s500 = Run(ws.POSTRequestData(peer.Url("/status/500"), "{}", Collect()));
    EXPECT_FALSE(s500.isError);
    EXPECT_EQ(s500.error, "");
    EXPECT_EQ(json::parse(s500.serverResponse)["errorMessage"], "status 500");

    const std::string dead =
        "http://127.0.0.1:" + std::to_string(testing_support::UnusedPort()) + "/api/login";
    Answer down = Run(ws.POSTRequestData(dead, "{}", Collect()));
    EXPECT_TRUE(down.isError);
    EXPECT_EQ(down.serverResponse, "");
    EXPECT_FALSE(down.error.empty());
}

// A REST call follows a redirect on its own server (scheme, host and port) and
// refuses any other, which never sees the request or its token.
TEST_F(WebServicesTest, RedirectsAreFollowedOnlyOnTheSameServer) {
    NodePeer other{"http_echo.js"};
    ASSERT_TRUE(other.Ok());
    // The target is encoded because it can hold its own "?" and "&". In the nested case below, an
    // unencoded inner "&to=" would be read as a parameter of the outer redirect.
    auto to = [&](int status, const std::string& target) {
        return peer.Url("/redirect?status=" + std::to_string(status) +
                        "&to=" + net::EncodeQueryValue(target));
    };
    // What the server should see after the redirect of a POST: 302 and 303 turn it into a GET
    // without a body, while 307 and 308 repeat the method and the body. Relative and absolute
    // targets are both covered.
    struct Followed {
        int status;
        std::string target, method, body;
    } followed[] = {
        {302, "/echo/a", "GET", ""},  // a POST becomes a GET, as browsers do
        {303, peer.Url("/echo/b"), "GET", ""},
        {307, "/echo/c", "POST", R"({"a":1})"},
        {308, peer.Url("/echo/d"), "POST", R"({"a":1})"},
    };
    for (const auto& f : followed) {
        SCOPED_TRACE(f.status);
        Answer a = Run(ws.POSTRequestData(to(f.status, f.target), R"({"a":1})", Collect()));
        ASSERT_FALSE(a.isError) << a.error;
        json echo = json::parse(a.serverResponse);
        EXPECT_EQ(echo["method"], f.method);
        EXPECT_EQ(echo["body"], f.body);
        // The token must survive the hop. It is the last header for GET and POST alike, so the
        // check does not depend on what comes before it.
        EXPECT_EQ(AppHeaders(echo["rawHeaders"]).back(),
                  (std::pair<std::string, std::string>{"token", "tok-123"}));
    }
    // Each target differs from the peer's own address in one part: port, host name, scheme or
    // added user name. "localhost" is refused although it names the same machine, so hosts are
    // compared as written, not as resolved.
    const std::string refused[] = {
        other.Url("/echo/other-port"),
        "http://localhost:" + std::to_string(peer.Port()) + "/echo/other-host",
        "https://127.0.0.1:" + std::to_string(peer.Port()) + "/echo/other-scheme",
        "http://user@127.0.0.1:" + std::to_string(peer.Port()) + "/echo/credentials",
    };
    for (const auto& target : refused) {
        SCOPED_TRACE(target);
        Answer a = Run(ws.GETRequestData(to(302, target), Collect()));
        EXPECT_TRUE(a.isError);
        EXPECT_EQ(a.serverResponse, "");
        EXPECT_NE(a.error.find("refused"), std::string::npos) << a.error;
    }
    // The peer first redirects to its own redirect page, which then leads to /echo, so a chain
    // within one server is followed.
    Answer loop = Run(ws.GETRequestData(to(302, to(302, "/echo")), Collect()));
    EXPECT_FALSE(loop.isError) << loop.error;  // two hops
    Answer endless = Run(ws.GETRequestData(peer.Url("/redirect-loop"), Collect()));
    EXPECT_TRUE(endless.isError);
    EXPECT_EQ(endless.error, "too many redirects");

    // Asked after the refused redirects: the count of 0 shows that the one aimed at this second
    // server never reached it.
    Answer stats = Run(ws.GETRequestData(other.Url("/stats"), Collect()));
    EXPECT_EQ(json::parse(stats.serverResponse)["echoSeen"], 0);
}

TEST_F(WebServicesTest, ClosedScreenGetsNoCallbackAndItsTransferIsDropped) {
    // Started directly, not through Run, because Run expects an answer and this request must never
    // give one.
    screen->StartRoutine(ws.GETRequestData(peer.Url("/slow"), Collect()));
    eng::Node* other = app.Root().Add<eng::Node>("Other");
    // Each poll asks the server for its counters from a second node, since `screen` is destroyed
    // halfway. It uses its own callback instead of Collect, so `calls` still counts only the slow
    // request.
    auto seen = [&](const char* key) {
        std::optional<json> stats;
        other->StartRoutine(ws.GETRequestData(
            peer.Url("/stats"),
            [&](std::string r, bool, std::string) { stats = json::parse(r, nullptr, false); }));
        FramesUntil([&] { return stats.has_value(); });
        return stats && (*stats)[key] == 1;
    };
    // Waits until the server holds the request, so that Destroy hits a transfer under way and not
    // one still unsent.
    ASSERT_TRUE(FramesUntil([&] { return seen("slowSeen"); }));
    screen->Destroy();
    // The server itself must notice the closed connection; a missing callback alone would not
    // prove that the transfer ended.
    EXPECT_TRUE(FramesUntil([&] { return seen("slowDropped"); }));
    app.Advance(0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ws.Client().ActiveCount(), 0u);
}

TEST_F(WebServicesTest, FormUploadCarriesFieldsFilesAndToken) {
    Answer a = Run(ws.POSTFormData(
        peer.Url("/form"), {{"pan_number", "ABCDE1234F"}, {"adhar_number", "1234"}},
        {{"pan_doc", "pan.png", "application/octet-stream", std::string("\x89PNG\0", 5)},
         {"image", "/sdcard/DCIM/p 1.png", "image/png", "xyz"}},
        Collect()));
    ASSERT_FALSE(a.isError) << a.error;
    json r = json::parse(a.serverResponse);
    ASSERT_EQ(r["code"], 200) << a.serverResponse;
    std::vector<std::string> names;
    for (auto& p : r["parts"]) names.push_back(p["name"]);
    // Fields come before files, each group in the order given, so parts[2] is the first file.
    EXPECT_EQ(names, (std::vector<std::string>{"pan_number", "adhar_number", "pan_doc", "image"}));
    EXPECT_EQ(r["parts"][0]["text"], "ABCDE1234F");
    EXPECT_EQ(r["parts"][2]["filename"], "pan.png");
    // The five bytes 89 50 4E 47 00 in base64. The explicit length 5 in the upload keeps the final
    // zero byte, and this shows that binary content is not cut there.
    EXPECT_EQ(r["parts"][2]["base64"], "iVBORwA=");
    // The file name is sent as given, with its folders and the space.
    EXPECT_EQ(r["parts"][3]["filename"], "/sdcard/DCIM/p 1.png");
    EXPECT_EQ(r["parts"][3]["contentType"], "image/png");
    Headers h = AppHeaders(r["rawHeaders"]);
    // Looks for the token alone, because the Content-Type of a multipart form also carries a
    // boundary string.
    EXPECT_NE(
        std::find(h.begin(), h.end(), std::pair<std::string, std::string>{"token", "tok-123"}),
        h.end());
}

// By default a form upload treats a 500 as an answer, like the other requests. With the last
// argument true it becomes an error "HTTP 500" and the body is not passed on.
TEST_F(WebServicesTest, FormUploadMayTreatAnErrorStatusAsFailure) {
    Answer plain = Run(ws.POSTFormData(peer.Url("/status/500"), {{"a", "b"}}, {}, Collect()));
    EXPECT_FALSE(plain.isError);
    EXPECT_NE(plain.serverResponse.find("status 500"), std::string::npos);

    Answer strict =
        Run(ws.POSTFormData(peer.Url("/status/500"), {{"a", "b"}}, {}, Collect(), true));
    EXPECT_TRUE(strict.isError);
    EXPECT_EQ(strict.serverResponse, "");
    EXPECT_EQ(strict.error, "HTTP 500");
}

TEST_F(WebServicesTest, LoadImageFromUrlOutcomes) {
    // "Download failed" means the transfer did not complete: no connection, or a body over the
    // limit. "Error in Download" means the server answered but no picture came of it. The limit is
    // 16 << 20 = 16777216 bytes: exactly that many are downloaded and then fail as a picture,
    // while one more byte fails the download.
    struct Case {
        std::string url;
        bool isError;
        std::string message;
    } cases[] = {
        {peer.Url("/png"), false, "Download Successfull"},
        {peer.Url("/redirect-png"), false, "Download Successfull"},
        {peer.Url("/404"), true, "Error in Download"},
        {peer.Url("/notpng"), true, "Error in Download"},
        // A header that states more than the app shows: refused unread.
        {peer.Url("/hugepng"), true, "Error in Download"},
        // More bytes than any avatar: not downloaded to the end.
        {peer.Url("/bytes/" + std::to_string((16 << 20) + 1)), true, "Download failed"},
        {peer.Url("/bytes/" + std::to_string(16 << 20)), true, "Error in Download"},
        {"http://127.0.0.1:" + std::to_string(testing_support::UnusedPort()) + "/a.png", true,
         "Download failed"},
    };
    // A picture and a tint that no download produces, so the checks can tell "left alone" from
    // "replaced". Pictures are compared by pointer, not by content.
    auto before = std::make_shared<eng::Picture>();
    const eng::Color dim{0.5f, 0.5f, 0.5f, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto* image = screen->Add<ui::Image>("Avatar");
        image->SetPicture(before);
        image->SetColor(dim);
        std::optional<std::pair<bool, std::string>> result;
        int results = 0;
        // The routine runs on the image it fills, and each case gets a fresh image, so nothing
        // carries over from the case before.
        image->StartRoutine(
            ws.LoadImageFromUrl(c.url, image, [&](bool isError, std::string message) {
                ++results;
                result.emplace(isError, std::move(message));
            }));
        ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
        app.Advance(0.1);
        EXPECT_EQ(results, 1);
        EXPECT_EQ(result->first, c.isError);
        EXPECT_EQ(result->second, c.message);
        if (c.isError) {
            EXPECT_EQ(image->Picture(), before);
            EXPECT_EQ(image->Color(), dim);
        } else {
            const auto& picture = image->Picture();
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(picture, before);
            EXPECT_EQ(picture->width, 2);
            EXPECT_EQ(picture->height, 2);
            // 2 x 2 pixels of 4 bytes. Pixel 1 starts at byte 4, so rgba[6] is its blue value.
            ASSERT_EQ(picture->rgba.size(), 16u);
            EXPECT_EQ(picture->rgba[0], 255);  // red top left
            EXPECT_EQ(picture->rgba[6], 255);  // blue top right
            // Success also resets the tint to white, so the picture shows in its own colours; on
            // failure the tint stays.
            EXPECT_EQ(image->Color(), (eng::Color{1, 1, 1, 1}));
        }
        image->Destroy();
    }
}

// An exception from the picture sink must end as an ordinary error result, not escape from the
// routine. The tint sink must not run, so the picture has to be handed over before the colour
// changes.
TEST_F(WebServicesTest, PictureSinkThatFailsReportsErrorInDownload) {
    std::optional<std::pair<bool, std::string>> result;
    bool tinted = false;
    screen->StartRoutine(ws.LoadImageFromUrl(
        peer.Url("/png"),
        [](std::shared_ptr<const eng::Picture>) { throw std::runtime_error("no texture"); },
        [&](eng::Color) { tinted = true; },
        [&](bool isError, std::string message) { result.emplace(isError, std::move(message)); }));
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, (std::pair<bool, std::string>{true, "Error in Download"}));
    EXPECT_FALSE(tinted);
}

TEST_F(WebServicesTest, LoggedRequestsAndAnswersCarryNoSecrets) {
    std::vector<std::string> lines;
    eng::Log::SetMinLevel(eng::LogLevel::Debug);
    // The sink writes into the local `lines`, so the old one is put back before the test ends. The
    // checks come after that, so their own output does not pass through this sink.
    auto old =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    GlobalGameManager::playerToken = "tok-SECRET-1";
    Run(ws.POSTRequestData(peer.Url("/status/200"),
                           R"({"mobileNo":"9999999999","password":"hunter22","otp":"123456"})",
                           Collect()));
    Run(ws.PUTRequestData(peer.Url("/status/200"), R"({"newPassword":"n3w-pass"})", Collect()));
    Run(ws.POSTFormData(peer.Url("/status/200"), {{"password", "form-pass"}}, {}, Collect()));
    eng::Log::SetSink(old);
    eng::Log::SetMinLevel(eng::LogLevel::Info);

    std::string all;
    for (auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("9999999999"), std::string::npos) << all;  // requests are logged at all
    EXPECT_NE(all.find("/status/200"), std::string::npos) << all;
    // Covers a JSON password, a one-time code, the token sent in headers, a newPassword field and
    // a form field. The mobile number is not masked: it is what the check above looks for.
    for (const char* secret : {"hunter22", "123456", "tok-SECRET-1", "n3w-pass", "form-pass"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret << " leaked:\n" << all;
}

// About 200 KB of brackets: the answer reaches the screen, which reads it as no
// JSON; neither the log (at either level) nor the reading recurses into it.
TEST_F(WebServicesTest, DeeplyNestedAnswerIsUnreadableAndNeverCrashes) {
    std::vector<std::string> lines;
    auto old =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    for (auto level : {eng::LogLevel::Info, eng::LogLevel::Debug}) {
        eng::Log::SetMinLevel(level);
        Answer a = Run(ws.GETRequestData(peer.Url("/deep/100000"), Collect()));
        EXPECT_FALSE(a.isError);
        // 100000 levels, each with an opening and a closing bracket, make 200000 bytes.
        EXPECT_EQ(a.serverResponse.size(), 200000u);
        EXPECT_FALSE(net::json::Parse(a.serverResponse));
        EXPECT_FALSE(kit::ReadEnvelope(a.serverResponse).parsed);
    }
    eng::Log::SetSink(old);
    eng::Log::SetMinLevel(eng::LogLevel::Info);
    bool logged = false;
    // One line with the size in place of the content is enough, at either level.
    for (auto& l : lines) logged |= l.find("<200000 bytes, not JSON>") != std::string::npos;
    EXPECT_TRUE(logged) << ::testing::PrintToString(lines);
}

// The kit's quiet form hands over every answer whatever its code, and a failed transfer as an
// envelope that says why; the screen reads it in its own way.
TEST_F(WebServicesTest, TheQuietFetchHandsOverEveryAnswerAndAFailedTransfer) {
    // The last four fields tell the outcomes apart. A 500 is parsed but not Ok. Ten bytes that are
    // no JSON give no code and no message, yet no transfer error either. So an unparsed envelope
    // does not by itself mean a failed transfer; only transferError says that.
    struct Case {
        std::string url;
        bool ok, parsed;
        std::optional<std::string> code, message;
        bool failed;
    };
    const Case cases[] = {
        {peer.Url("/api/login"), true, true, "200", std::nullopt, false},
        {peer.Url("/status/500"), false, true, "500", "status 500", false},
        {peer.Url("/bytes/10"), false, false, std::nullopt, std::nullopt, false},
        {"http://127.0.0.1:" + std::to_string(testing_support::UnusedPort()) + "/x", false, false,
         std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A list rather than a single value, so that a second callback shows up in the size check.
        std::vector<kit::Envelope> got;
        EXPECT_TRUE(kit::Fetch(screen, c.url, [&](const kit::Envelope& e) { got.push_back(e); }));
        ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
        app.Advance(0.1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].Ok(), c.ok);
        EXPECT_EQ(got[0].parsed != nullptr, c.parsed);
        EXPECT_EQ(got[0].code, c.code);
        EXPECT_EQ(got[0].message, c.message);
        EXPECT_EQ(got[0].transferError.has_value(), c.failed);
    }
}

TEST_F(WebServicesTest, LoginAnswerTokenIsMaskedInTheLog) {
    std::vector<std::string> lines;
    eng::Log::SetMinLevel(eng::LogLevel::Debug);
    auto old =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    Answer a = Run(ws.POSTRequestData(peer.Url("/api/login"), R"({"mobileNo":"1"})", Collect()));
    // Sink and level are restored before the ASSERT below, which leaves the test at once on
    // failure and would otherwise keep a sink that points at a dead local.
    eng::Log::SetSink(old);
    eng::Log::SetMinLevel(eng::LogLevel::Info);
    ASSERT_NE(a.serverResponse.find("tok-ISSUED-9"), std::string::npos)
        << a.serverResponse;  // the screen gets it
    for (auto& l : lines) EXPECT_EQ(l.find("tok-ISSUED-9"), std::string::npos) << l;
}

}  // namespace
