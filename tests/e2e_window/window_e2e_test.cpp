// The app in a real X11 window, drawn by SDL's accelerated renderer (OpenGL on Mesa under Xvfb,
// as a phone draws on its GPU), against the same app drawing offscreen in software: the login,
// the dashboard, the wallet and the table seen from two own colours come out the same, within
// a rounding of the blend on a few pixels.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_load.h"
#include "engine/picture.h"
#include "support/console_app.h"
#include "support/x_server.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ConsoleApp;

namespace {

const char* kWindowPassword = "E2e-window-pass1";

// A pixel differs when one of its channels is more than this apart (blending in 8 bits on
// the GPU and in software rounds differently by a level or two); at most this share of a
// screen's pixels may differ.
constexpr int kChannelTolerance = 4;
constexpr double kDifferingShare = 0.0001;

struct Difference {
    int maxChannel = 0;
    double share = 1;
};

// The two frames compared pixel by pixel; `diffPng` gets the differing pixels in red.
Difference Compare(const eng::Picture& a, const eng::Picture& b, const fs::path& diffPng) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.width <= 0) return d;
    eng::Picture marks;
    marks.width = a.width;
    marks.height = a.height;
    marks.rgba.assign(a.rgba.size(), 0);
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t k = 0; k < 3; ++k)
            most = std::max(most, std::abs(a.rgba[i + k] - b.rgba[i + k]));
        d.maxChannel = std::max(d.maxChannel, most);
        if (most > kChannelTolerance) {
            ++differing;
            marks.rgba[i] = 255;
        }
        marks.rgba[i + 3] = 255;
    }
    d.share = static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
    if (differing) {
        std::ofstream(diffPng, std::ios::binary) << eng::EncodePng(marks);
    }
    return d;
}

std::shared_ptr<const eng::Picture> LoadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return eng::DecodePicture(bytes.str());
}

// A match record that opens the table with the signed-in player in `own` against `other`, a
// token of each out on the ring and the own dice up.
std::string TableRecord(int own, int other) {
    const char* names[4] = {"red", "yellow", "green", "blue"};
    auto chips = [](int c, int ahead) {
        json list = json::array();
        for (int k = 0; k < 4; ++k) list.push_back({{"pos", 4 * c + k}, {"distance", 0}});
        list[0] = {{"pos", 16 + 13 * c + ahead}, {"distance", ahead + 1}};
        return list;
    };
    auto player = [&](int c, const char* id, const char* name, int ahead) {
        return json{{"playerId", id},
                    {"playerName", name},
                    {"color", names[c]},
                    {"status", "0"},
                    {"stats", {{"knockouts", 0}, {"chipsLost", 0}, {"totalDistance", ahead + 1}}},
                    {"chips", chips(c, ahead)},
                    {"turnsIdle", c == own ? 1 : 0}};
    };
    json players = json::array({nullptr, nullptr, nullptr, nullptr});
    players[static_cast<std::size_t>(own)] = player(own, "42", "Demo Player", 4);
    players[static_cast<std::size_t>(other)] = player(other, "8", "Bot", 8);
    const json state = {{"gameId", "1700000001"},
                        {"playerTurn", own},
                        {"waitingForMove", false},
                        {"posiblePos", json::array()},
                        {"posiblePosDest", json::array()},
                        {"throwsLeft", 1},
                        {"winners", json::array()},
                        {"players", players},
                        {"counter", "600"},
                        {"info", {{"winnigAmount", 36}}},
                        {"idleTimeout", "30000"}};
    const json context = {{"userId", "42"},
                          {"isClassicLudo", true},
                          {"isQuickLudo", false},
                          {"gameTypeId", "1"},
                          {"gameVarientId", "1"},
                          {"gameAmount", "10"},
                          {"selectedGotiColor", names[own]}};
    const json lines[] = {
        {{"t", 0}, {"kind", "record"}, {"version", 1}, {"client", "L_"}, {"started", "x"}},
        {{"t", 0}, {"kind", "context"}, {"context", context}},
        {{"t", 0.1},
         {"kind", "in"},
         {"event", "playerAdded"},
         {"args", json::array({{{"playerId", "42"}, {"token", "tok"}}})}},
        {{"t", 0.2}, {"kind", "in"}, {"event", "gameStart"}, {"args", json::array({"1700000001"})}},
        {{"t", 0.3}, {"kind", "in"}, {"event", "gameObject"}, {"args", json::array({state})}}};
    std::string text;
    for (const auto& l : lines) text += l.dump() + "\n";
    return text;
}

// Runs the app on until nothing on screen will move by itself for a while (a beat at rest).
bool Still(ConsoleApp& a) {
    for (int i = 0; i < 100; ++i) {
        const json e = json::parse(a.Ask("state engine").substr(3), nullptr, false);
        const json due = e.is_object() ? e.value("nextChangeIn", json(0)) : json(0);
        if (due.is_null() || (due.is_number() && due.get<double>() > 0.3)) return true;
        a.Ok("wait 0.05");
    }
    return false;
}

double GameTime(ConsoleApp& a) {
    const json e = json::parse(a.Ask("state engine").substr(3), nullptr, false);
    return e.is_object() ? e.value("time", -1.0) : -1.0;
}

class WindowE2E : public testing_support::BackendE2E {
  protected:
    WindowE2E() : BackendE2E(kWindowPassword, "window") {}

    // The screens of one copy of the app, as PNG files named after the screen: the login, the
    // dashboard and the wallet signed in against the backend, then the table of each record.
    // `headless` false: in a window on `display`, drawn by SDL's accelerated renderer.
    // Returns what `state engine` said. Both copies take the same steps in game time, and
    // every answer from the backend is let in with the clock standing (`settle`), so each
    // shot is taken at the same moment of every animation, whenever the answers came.
    json Shoot(ConsoleApp& a, bool headless, const std::string& display, const std::string& tag) {
        const auto shot = [&](ConsoleApp& c, const std::string& name) {
            times[tag].push_back(GameTime(c));
            c.Ok("shot " + (shots / (name + "." + tag + ".png")).string());
        };
        json engine = json::parse(a.Ask("state engine").substr(3), nullptr, false);
        a.Ok("net online");
        a.Ok("wait 3");
        a.Ok("settle");
        shot(a, "login");
        SubmitDemoLogin(a);
        a.Ok("settle");  // the login, the dashboard's game types, online count and profile
        EXPECT_EQ(a.Screens(), json::array({"Dashboard"}));
        a.Ok("wait 3");  // the tiles have come in
        a.Ok("settle");
        EXPECT_TRUE(Still(a));
        shot(a, "dashboard");
        a.Ok("tap Dashboard/**/wallet");
        a.Ok("settle");
        EXPECT_EQ(a.Screens(), json::array({"Dashboard", "Wallet"}));
        a.Ok("wait 2");
        a.Ok("settle");
        EXPECT_TRUE(Still(a));
        shot(a, "wallet");
        for (const auto& [name, record] : records) {
            std::vector<std::string> env;
            if (!headless) env.push_back("DISPLAY=" + display);
            std::vector<std::string> args{"--screen", "720x1280", "--replay", record.string()};
            if (!headless) args.insert(args.end(), {"--renderer", "accelerated"});
            ConsoleApp table(dir / ("replay-" + tag), env, dir / ("replay-" + tag + ".log"), args,
                             headless);
            EXPECT_TRUE(table.Started());
            table.Ok("wait 2");
            shot(table, name);
        }
        return engine;
    }

    void SetUp() override {
        BackendE2E::SetUp();
        shots = testing_support::FreshTempDir("ludo window shots ");
        for (auto [name, own, other] : {std::tuple{"table-red", 0, 2}, {"table-blue", 3, 1}}) {
            records[name] = dir / (std::string(name) + ".jsonl");
            std::ofstream(records[name]) << TableRecord(own, other);
        }
    }

    fs::path shots;
    std::map<std::string, fs::path> records;
    std::map<std::string, std::vector<double>> times;  // the game time of each shot, by copy
};

TEST_F(WindowE2E, AWindowOnTheGpuDrawsWhatTheOffscreenFrameHolds) {
    testing_support::XServer x;
    if (!x.Ok()) GTEST_SKIP() << "no X server for a real window: " << x.Why();

    // Offscreen first, then quit; the window's copy gets a backend of its own, started anew,
    // so both see the same data.
    const json offscreen = Shoot(*app, true, "", "offscreen");
    app.reset();
    backend.reset();
    backend =
        std::make_unique<testing_support::LocalBackend>(dir / "backend-window", kWindowPassword);
    ASSERT_TRUE(backend->Ok()) << backend->Why();
    ConsoleApp window(dir / "window", {"DISPLAY=" + x.Display()}, dir / "window.log",
                      {"--screen", "720x1280", "--renderer", "accelerated"}, false);
    ASSERT_TRUE(window.Started());
    const json onScreen = Shoot(window, false, x.Display(), "window");
    EXPECT_EQ(times["offscreen"], times["window"]) << "the two copies shot at other moments";

    for (const auto& [what, e] : {std::pair{"offscreen", offscreen}, {"window", onScreen}})
        std::printf("%s: SDL video driver %s, renderer %s%s%s\n", what,
                    e.value("video", "?").c_str(), e.value("renderer", "?").c_str(),
                    e.value("gpu", "").empty() ? "" : " on ", e.value("gpu", "").c_str());
    RecordProperty("window_renderer",
                   onScreen.value("renderer", "") + " " + onScreen.value("gpu", ""));
    EXPECT_EQ(offscreen.value("renderer", ""), "software");
    EXPECT_EQ(onScreen.value("video", ""), "x11");
    EXPECT_TRUE(onScreen.value("window", false));
    EXPECT_EQ(onScreen.value("renderer", "").rfind("opengl", 0), 0u)
        << "the window is not drawn by the accelerated renderer: " << onScreen.dump();
    EXPECT_EQ(onScreen.value("drawing", ""), "accelerated");
    EXPECT_EQ(onScreen.value("rendererChoice", ""), "accelerated");

    bool same = true;
    for (const char* name : {"login", "dashboard", "wallet", "table-red", "table-blue"}) {
        auto a = LoadPng(shots / (std::string(name) + ".offscreen.png"));
        auto b = LoadPng(shots / (std::string(name) + ".window.png"));
        ASSERT_TRUE(a && b) << name;
        const Difference d = Compare(*a, *b, shots / (std::string(name) + ".diff.png"));
        std::printf("%s: %.4f %% of the pixels differ by more than %d (largest difference %d)\n",
                    name, d.share * 100, kChannelTolerance, d.maxChannel);
        EXPECT_LE(d.share, kDifferingShare) << name << ": see " << shots;
        same = same && d.share <= kDifferingShare;
    }
    std::error_code ec;
    if (same) fs::remove_all(shots, ec);
}

}  // namespace

namespace {

// Answers that come late land at the game time of the step that asked for them: the clock
// stands while `settle` lets them in, and it says when they do not come.
TEST_F(WindowE2E, SettleLetsTheLateAnswersInWithTheClockStanding) {
    app->Ok("wait 3");
    ASSERT_EQ(app->Ask("settle"), "ok");
    const double before = GameTime(*app);
    ASSERT_EQ(kill(backend->Pid(), SIGSTOP), 0);  // the backend holds every answer
    SubmitDemoLogin(*app);
    const double submitted = GameTime(*app);
    const std::string held = app->Ask("settle 0.5");
    kill(backend->Pid(), SIGCONT);
    EXPECT_EQ(held, "err still waiting after 0.5 s: requests 1, pictures 0");
    EXPECT_EQ(app->Ask("settle"), "ok");
    EXPECT_EQ(GameTime(*app), submitted);
    EXPECT_GT(submitted, before);
    // The dashboard opened and its answers are in, the profile's too (it is asked for once
    // the game types have come).
    EXPECT_EQ(app->Screens(), json::array({"Dashboard"}));
    EXPECT_EQ(app->Text("Dashboard/**/onlinePlayersText"), "ONLINE PLAYERS : 0");
    EXPECT_EQ(app->Text("Dashboard/**/kyc/Text"), "KYC VERIFIED");
}

}  // namespace
