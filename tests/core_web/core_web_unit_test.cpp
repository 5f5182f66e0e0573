// Endpoint table, deployment settings, log redaction and the JSON and URL helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/deployment_settings.h"
#include "core/game_constant.h"
#include "core/web_services.h"
#include "engine/log.h"
#include "net/json_util.h"
#include "net/redact.h"
#include "net/url.h"
#include "support/test_app.h"

namespace {

std::string SourceDir() {
    const char* d = std::getenv("LUDO_SOURCE_DIR");
    return d ? d : ".";
}

// The port of an address like "http://host:3000/api/x".
int PortOf(const std::string& url) {
    auto scheme = url.find("://");
    auto colon = url.find(':', scheme + 3);
    return colon == std::string::npos ? -1 : std::stoi(url.substr(colon + 1));
}

TEST(GameConstant, TableHas44EndpointsOnTheirPorts) {
    const std::string base = GameConstant::BASE_URL;
    EXPECT_EQ(GameConstant::API_URL, base + ":3000/api");
    EXPECT_EQ(GameConstant::SOCKET_URL, base + ":3003/socket.io");
    EXPECT_EQ(GameConstant::TOURNAMENT_SOCKET_URL, base + ":3004/socket.io");

    ASSERT_EQ(GameConstant::GAME_URLS.size(), 44u);
    EXPECT_EQ(GameConstant::GAME_URLS[0], base + ":3000/api/signup");
    EXPECT_EQ(GameConstant::GAME_URLS[43], base + ":3000/api/user/get-referral-amount");
    EXPECT_EQ(GameConstant::GAME_URLS[L_RequestType::playerCount], base + ":3003/player-count");
    EXPECT_THROW((void)GameConstant::GAME_URLS[44], std::out_of_range);

    int i = 0;
    for (const std::string& url : GameConstant::GAME_URLS) {
        SCOPED_TRACE(i);
        EXPECT_EQ(url.rfind(base, 0), 0u);
        EXPECT_EQ(PortOf(url), i == static_cast<int>(L_RequestType::playerCount) ? 3003 : 3000);
        ++i;
    }
}

TEST(GameConstant, WireSpellingsAndSharedPathsAreKept) {
    const std::map<L_RequestType, std::string> rows = {
        {L_RequestType::SendRegOtp, "/api/send-otp"},
        {L_RequestType::ResendOtp, "/api/resendOtp/"},
        {L_RequestType::UpdateUser, "/api/user/"},
        {L_RequestType::GameVarient, "/api/game/varient"},
        {L_RequestType::GameVarientForGameId, "/api/game"},
        {L_RequestType::Game, "/api/game"},
        {L_RequestType::TournamentUpcoming, "/api/game/upcomming/tournaments/"},
        {L_RequestType::getWithdrawRequest, "/api/user/get-withdraw-request"},
        {L_RequestType::GetTDSDetails, "/api/user/get-tds-details"},
    };
    for (const auto& [type, path] : rows)
        EXPECT_EQ(GameConstant::GAME_URLS[type], GameConstant::BASE_URL + ":3000" + path);
}

using Env = std::map<std::string, std::string>;

DeploymentSettings ParseWith(const std::optional<std::string>& file, const Env& env,
                             std::vector<std::string>* problems = nullptr) {
    return DeploymentSettings::Parse(
        file,
        [&](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        },
        problems);
}

TEST(DeploymentSettings, FileThenEnvironmentWithBadValuesReported) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        Env env;
        std::string baseUrl;
        std::string supportEmail;
        int eio;
        std::size_t problems;
    } cases[] = {
        {"no file", std::nullopt, {}, "http://127.0.0.1", "", 4, 0},
        {"file",
         R"({"baseUrl":"https://ludo.example","supportEmail":"help@x.in","engineIoVersion":3})",
         {},
         "https://ludo.example",
         "help@x.in",
         3,
         0},
        {"env beats file",
         R"({"baseUrl":"https://a.example","supportEmail":"a@x"})",
         {{"LUDO_BASE_URL", "http://10.0.2.2/"},
          {"LUDO_SUPPORT_EMAIL", "b@x"},
          {"LUDO_EIO_VERSION", "3"}},
         "http://10.0.2.2",
         "b@x",
         3,
         0},
        {"host with port or path",
         R"({"baseUrl":"http://h:3000"})",
         {{"LUDO_BASE_URL", "http://h/api"}},
         "http://127.0.0.1",
         "",
         4,
         1},
        {"other scheme", R"({"baseUrl":"ftp://h"})", {}, "http://127.0.0.1", "", 4, 1},
        {"not JSON", "{baseUrl: nope", {}, "http://127.0.0.1", "", 4, 1},
        {"wrong kinds",
         R"({"baseUrl":7,"engineIoVersion":"4","supportEmail":null})",
         {{"LUDO_EIO_VERSION", "5"}},
         "http://127.0.0.1",
         "",
         4,
         4},
        {"IPv6 host", R"({"baseUrl":"http://[::1]"})", {}, "http://[::1]", "", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        DeploymentSettings s = ParseWith(c.file, c.env, &problems);
        EXPECT_EQ(s.baseUrl, c.baseUrl);
        EXPECT_EQ(s.supportEmail, c.supportEmail);
        EXPECT_EQ(s.engineIoVersion, c.eio);
        EXPECT_EQ(problems.size(), c.problems) << ::testing::PrintToString(problems);
    }
}

TEST(DeploymentSettings, CommittedConfigPointsAtTheLocalBackend) {
    std::ifstream in(SourceDir() + "/config/app.json");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> problems;
    DeploymentSettings s = ParseWith(text, {}, &problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(s.baseUrl, "http://127.0.0.1");
    for (const std::string* v :
         {&s.supportChatUrl, &s.supportEmail, &s.tdsPolicyUrl, &s.appDownloadUrl, &s.appStoreUrl})
        EXPECT_FALSE(v->empty());
}

TEST(DeploymentSettings, LoadWarnsOnceAboutAPlainBackend) {
    auto path = std::filesystem::temp_directory_path() /
                ("ludo-settings-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << R"({"baseUrl":"http://127.0.0.1"})";
    std::vector<std::string> warnings;
    auto old = eng::Log::SetSink([&](eng::LogLevel l, const std::string& line) {
        if (l == eng::LogLevel::Warn) warnings.push_back(line);
    });
    EXPECT_TRUE(DeploymentSettings::Load(path));
    EXPECT_TRUE(DeploymentSettings::Load(path));
    EXPECT_FALSE(DeploymentSettings::Load(path.string() + ".missing"));
    eng::Log::SetSink(old);
    std::filesystem::remove(path);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](auto& w) { return w.find("not encrypted") != std::string::npos; }),
              1);
    EXPECT_EQ(DeploymentSettings::Get().baseUrl, "http://127.0.0.1");
}

TEST(Redact, SecretsAreMaskedAtAnyDepthAndOtherValuesKept) {
    struct Case {
        std::string body;
        std::vector<std::string> gone, kept;
    } cases[] = {
        {R"({"mobileNo":"9876543210","password":"hunter22","deviceId":"d1"})",
         {"hunter22"},
         {"9876543210", "d1"}},
        {R"({"code":200,"data":{"token":"eyJhbGci","user":{"OTP":"123456","name":"Asha"}}})",
         {"eyJhbGci", "123456"},
         {"Asha", "200"}},
        {R"({"list":[{"newPassword":"n3w"},{"confirmPassword":"n3w"},{"emailOtp":654321}]})",
         {"n3w", "654321"},
         {}},
        {R"({"accessToken":{"value":"abc"},"Authorization":"xyz"})", {"abc", "xyz"}, {}},
        {"password=hunter22&otp=123456", {"hunter22", "123456"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string out = net::RedactBody(c.body);
        for (const auto& g : c.gone) EXPECT_EQ(out.find(g), std::string::npos) << out;
        for (const auto& k : c.kept) EXPECT_NE(out.find(k), std::string::npos) << out;
    }
    EXPECT_EQ(net::RedactBody(""), "");
    EXPECT_LE(net::RedactBody(R"({"a":")" + std::string(5000, 'x') + "\"}").size(), 2003u);

    const std::string headers = net::RedactHeaders({{"Authorization", "tok1"},
                                                    {"Content-Type", "application/json"},
                                                    {"token", "tok1"},
                                                    {"Cookie", "s=1"}});
    EXPECT_EQ(headers,
              "Authorization: ***, Content-Type: application/json, token: ***, Cookie: ***");
}

TEST(JsonUtil, MembersReadAsTextOrNothing) {
    using net::json::MemberText;
    auto j = *net::json::Parse(
        R"({"s":"200","i":200,"f":10.5,"neg":-3,"b":true,"n":null,"o":{"k":"v"},"a":[1],"e":""})");
    const std::map<std::string, std::optional<std::string>> expect = {
        {"s", "200"},        {"i", "200"},
        {"f", "10.5"},       {"neg", "-3"},
        {"b", "true"},       {"n", {}},
        {"o", std::nullopt}, {"a", std::nullopt},
        {"e", ""},           {"missing", std::nullopt},
    };
    for (const auto& [name, value] : expect) EXPECT_EQ(MemberText(j, name), value) << name;
    EXPECT_EQ(net::json::PathText(j, {"o", "k"}), "v");
    EXPECT_EQ(net::json::PathText(j, {"s", "k"}), std::nullopt);
    EXPECT_EQ(MemberText(nlohmann::json::array(), "code"), std::nullopt);
    EXPECT_FALSE(net::json::Parse("{oops").has_value());
    EXPECT_FALSE(net::json::Parse("").has_value());

    EXPECT_TRUE(net::json::IsSuccess(*net::json::Parse(R"({"code":200})")));
    EXPECT_TRUE(net::json::IsSuccess(*net::json::Parse(R"({"code":"200"})")));
    EXPECT_FALSE(net::json::IsSuccess(*net::json::Parse(R"({"code":"201"})")));
    EXPECT_FALSE(net::json::IsSuccess(*net::json::Parse(R"({"data":{}})")));

    nlohmann::ordered_json body;
    body["mobileNo"] = "98\"76";
    body["password"] = "p\\w\n";
    EXPECT_EQ(net::json::Dump(body), R"({"mobileNo":"98\"76","password":"p\\w\n"})");
}

TEST(Url, TypedValuesCannotChangeThePath) {
    const std::pair<std::string, std::string> segments[] = {
        {"9876543210", "9876543210"}, {"a@b.co", "a%40b.co"}, {"../x", "..%2Fx"}, {"..", "%2E%2E"},
        {"a b?c#d", "a%20b%3Fc%23d"}, {"ü", "%C3%BC"},        {"", ""},
    };
    for (const auto& [in, out] : segments) EXPECT_EQ(net::EncodePathSegment(in), out) << in;
    EXPECT_EQ(net::EncodeQueryValue("a&b=c+d e"), "a%26b%3Dc%2Bd%20e");
}

// Server addresses as the game servers and the redirect check compare them.
TEST(Url, ServerAddressesTakenApart) {
    struct Case {
        const char* url;
        std::string scheme, host, port, path;  // empty scheme: invalid
    } cases[] = {
        {"HTTP://Example.COM", "http", "example.com", "80", "/"},
        {"https://127.0.0.1:3000/api/x?y=1", "https", "127.0.0.1", "3000", "/api/x?y=1"},
        {"wss://[::1]:8443?a=b", "wss", "::1", "8443", "/?a=b"},
        {"ws://h:65535/p", "ws", "h", "65535", "/p"},
        {"ws://h:0", "", "", "", ""},
        {"ws://h:65536", "", "", "", ""},
        {"ftp://h", "", "", "", ""},
        {"http://user@h", "", "", "", ""},
        {"http://:80", "", "", "", ""},
        {"h:80", "", "", "", ""},
    };
    for (const auto& c : cases) {
        net::ServerAddress a = net::ParseServerAddress(c.url);
        EXPECT_EQ(a.valid, !c.scheme.empty()) << c.url << " " << a.error;
        if (!a.valid) continue;
        EXPECT_EQ(a.scheme, c.scheme) << c.url;
        EXPECT_EQ(a.host, c.host) << c.url;
        EXPECT_EQ(a.port, c.port) << c.url;
        EXPECT_EQ(a.path, c.path) << c.url;
    }
}

TEST(WebServicesUnit, InternetAvailabilityFollowsTheDevice) {
    testing_support::TestApp app;
    WebServices ws;
    EXPECT_EQ(WebServices::instance, &ws);
    app.device->reachable = true;
    EXPECT_TRUE(ws.IsInternetAvailable());
    app.device->reachable = false;
    EXPECT_FALSE(ws.IsInternetAvailable());
}

}  // namespace
