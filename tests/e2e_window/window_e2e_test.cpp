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
#include "engine/sdl_renderer.h"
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

// The app's window as the X server shows it, read with xwd; null when it cannot be read.
std::shared_ptr<eng::Picture> GrabWindow(const std::string& display, const fs::path& file) {
    testing_support::ChildProcess xwd(
        {"xwd", "-display", display, "-name", "Ludo", "-silent", "-out", file.string()});
    if (xwd.Finish() != 0) return nullptr;
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A header of big-endian 32-bit fields, the colour map, then the rows.
    auto field = [&](std::size_t i) -> std::uint32_t {
        if (b.size() < 4 * i + 4) return 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[4 * i + k]);
        return v;
    };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4),
                        height = field(5), lsbFirst = field(7) == 0, bits = field(11),
                        stride = field(12), red = field(14), green = field(15), blue = field(16),
                        colours = field(19);
    const std::size_t start = headerSize + 12ull * colours;
    if (format != 2 || bits != 32 || width == 0 || b.size() < start + 1ull * stride * height)
        return nullptr;
    auto pic = std::make_shared<eng::Picture>();
    pic->width = static_cast<int>(width);
    pic->height = static_cast<int>(height);
    pic->rgba.resize(4ull * width * height);
    auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<std::uint8_t>((pixel >> shift) & 0xFF);
    };
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(b.data() + start +
                                                                   1ull * y * stride + 4 * x);
            const std::uint32_t v = lsbFirst
                                        ? p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24
                                        : std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
            std::uint8_t* out = &pic->rgba[4ull * (1ull * y * width + x)];
            out[0] = channel(v, red), out[1] = channel(v, green), out[2] = channel(v, blue);
            out[3] = 255;
        }
    return pic;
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

    void TearDown() override {
        // A failure leaves its shots to look at; nothing else stays.
        std::error_code ec;
        if (fs::is_empty(shots, ec)) fs::remove(shots, ec);
        BackendE2E::TearDown();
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

namespace {

// On a GPU emulated on the CPU the app draws into the window's own surface and sends the
// display only what changed: through the dashboard's beats, what the X server shows stays the
// frame the app holds.
TEST_F(WindowE2E, AWindowDrawnIntoItsSurfaceShowsTheFrameItHolds) {
    testing_support::XServer x;
    if (!x.Ok()) GTEST_SKIP() << "no X server for a real window: " << x.Why();
    if (std::system("command -v xwd > /dev/null") != 0)
        GTEST_SKIP() << "no xwd to read the window back (scripts/setup installs x11-apps)";
    app.reset();
    ConsoleApp window(dir / "surface", {"DISPLAY=" + x.Display()}, dir / "surface.log",
                      {"--screen", "720x1280"}, false);
    ASSERT_TRUE(window.Started());
    const json e = window.State("engine");
    std::printf("window, --renderer auto: renderer %s, drawing %s, GL on %s\n",
                e.value("renderer", "?").c_str(), e.value("drawing", "?").c_str(),
                e.value("gpu", "?").c_str());
    EXPECT_EQ(e.value("rendererChoice", ""), "auto");
    if (!eng::IsSoftwareRasteriser(e.value("gpu", ""))) {
        EXPECT_EQ(e.value("drawing", ""), "accelerated");
        GTEST_SKIP() << "a GPU draws here (" << e.value("gpu", "") << "), not the window surface";
    }
    EXPECT_EQ(e.value("drawing", ""), "window surface");
    EXPECT_EQ(e.value("renderer", ""), "software");

    window.Ok("net online");
    window.Ok("wait 3");
    window.Ok("settle");
    SubmitDemoLogin(window);
    window.Ok("settle");
    EXPECT_EQ(window.Screens(), json::array({"Dashboard"}));
    // The tiles and the bar come in, then two beats, each frame sent to the display in part.
    window.Ok("wait 6.2");
    EXPECT_TRUE(Still(window));
    const auto shown = GrabWindow(x.Display(), shots / "dashboard.surface.xwd");
    ASSERT_TRUE(shown) << "xwd could not read the window";
    window.Ok("shot " + (shots / "dashboard.surface.png").string());
    const auto frame = LoadPng(shots / "dashboard.surface.png");
    ASSERT_TRUE(frame);
    const Difference d = Compare(*frame, *shown, shots / "dashboard.surface.diff.png");
    std::printf("the window's surface: %.4f %% of the pixels differ from the frame (largest %d)\n",
                d.share * 100, d.maxChannel);
    EXPECT_LE(d.share, kDifferingShare) << "see " << shots;
    std::error_code ec;
    if (d.share <= kDifferingShare) fs::remove_all(shots, ec);
}

}  // namespace
