// A person plays a bot match against the local backend, opens the game history, taps the
// row's replay and watches it to the result: the replayed table is the live one frame for
// frame, nothing on it takes a tap, and closing it returns to the history with the live match
// client as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/picture.h"
#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* kDemoPassword = "E2e-history-pass1";
const std::string T = "ClassicLudoGamePlay";
// The replay's bar over the top of the screen; the rest of the frame is compared.
constexpr int kBarBottom = 100;

std::shared_ptr<const eng::Picture> ReadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return eng::DecodePicture(all.str());
}

// Pixels that differ below the bar, -1 when the pictures cannot be compared.
long Differences(const fs::path& a, const fs::path& b) {
    auto pa = ReadPng(a), pb = ReadPng(b);
    if (!pa || !pb || pa->width != pb->width || pa->height != pb->height) return -1;
    long n = 0;
    for (int y = kBarBottom; y < pa->height; ++y)
        for (int x = 0; x < pa->width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * pa->width + x) * 4;
            if (std::memcmp(&pa->rgba[i], &pb->rgba[i], 4) != 0) ++n;
        }
    return n;
}

class HistoryE2E : public testing_support::BackendE2E {
  protected:
    HistoryE2E() : BackendE2E(kDemoPassword, "history", {"--match-seconds", "5"}) {}
    // With LUDO_HISTORY_SHOTS=DIR, pictures of the screens for a person to look at.
    void Keep(const std::string& name) {
        if (const char* keep = std::getenv("LUDO_HISTORY_SHOTS"))
            app->Ok("shot " + (fs::path(keep) / name).string());
    }
};

TEST_F(HistoryE2E, AMatchOpensFromTheHistoryAndReplaysFrameForFrameToTheResult) {
    LogInDemo();
    app->Ok("wait 1");
    StartFirstFeeMatch("classic_ludo", "GreenToggle");

    // Live: pictures of the table at a few turns, each with the record's clock, taken before
    // the own roll (the table then shows only what the server sent).
    struct Moment {
        double t;
        fs::path live, replay;
    };
    std::vector<Moment> moments;
    int turns = 0;
    beforeOwnRoll = [&](const json& s) {
        if (++turns % 2 || moments.size() >= 3 || !s["recordTime"].is_number()) return;
        const std::string n = std::to_string(moments.size());
        Moment m{s["recordTime"].get<double>(), dir / ("live" + n + ".png"),
                 dir / ("replay" + n + ".png")};
        app->Ok("shot " + m.live.string());
        moments.push_back(m);
    };
    auto resultOpen = [&] {
        const json s = app->Screens();
        return std::find(s.begin(), s.end(), "Winner") != s.end();
    };
    PlayUntilScreen(T, "match", {"Winner"}, 25);
    ASSERT_TRUE(app->WaitFor(resultOpen, 30));
    ASSERT_FALSE(moments.empty()) << "no own turn was played";

    // Home, then the history: the match's row offers its replay.
    app->Ok("tap Winner/**/home");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    // The new dashboard shows the wallet once its profile answer is in (real time): the demo's
    // 1550 less the fee of 10, plus the prize of 18 when the match was won.
    ASSERT_TRUE(app->WaitFor([&] {
        const std::string shown = app->Text("Dashboard/**/mainBalanceText");
        return shown == "1540" || shown == "1558";
    })) << app->Text("Dashboard/**/mainBalanceText");
    const std::string balance = app->Text("Dashboard/**/mainBalanceText");
    app->TapWhenIn("Dashboard/**/game_history");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("GameHistory/**/replay"); }))
        << app->Ask("tree GameHistory");
    Keep("history.png");
    const json screens = app->Screens();
    const json liveClient = app->State();

    app->Ok("tap GameHistory/**/replay");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible(T + "/**/allUsersPanel[3]"); }, 30));
    EXPECT_EQ(app->Text("HistoryReplay/**/Marker/Text"), "REPLAY");
    EXPECT_EQ(app->Ask("tap " + T + "/**/manageRollingDice[3]").rfind("err covered by", 0), 0u)
        << "nothing on a replayed table takes a tap";
    const json replayClient = app->State();
    EXPECT_TRUE(replayClient["replaying"].get<bool>());
    EXPECT_EQ(replayClient["reConnectCount"], 0) << "a replay makes no connection";

    // The same moments of the record, frame for frame. The replay shortens a long silence in
    // the record when it comes to it, so its clock is followed a frame at a time: one wait for
    // the whole way would run on past the moment by what was cut.
    for (const Moment& m : moments) {
        double now = app->State("replay")["time"];
        ASSERT_LE(now, m.t + 1e-6) << "the replay went past " << m.t;
        for (int frames = 0; now < m.t - 1e-6 && frames < 30 * 120; ++frames) {
            app->Ok("wait 0.0333334");
            now = app->State("replay")["time"];
        }
        EXPECT_NEAR(now, m.t, 1e-6) << "the replay skipped the moment";
        app->Ok("shot " + m.replay.string());
        EXPECT_EQ(Differences(m.live, m.replay), 0)
            << "the replay at " << m.t << " s differs from the live table (" << m.live << ", "
            << m.replay << ")";
    }

    // On to the result, four times as fast.
    app->Ok("tap HistoryReplay/**/speed");
    app->Ok("tap HistoryReplay/**/speed");
    EXPECT_EQ(app->Text("HistoryReplay/**/speed/Text"), "x4");
    EXPECT_EQ(app->State("replay")["speed"], 4.0);
    for (int i = 0; i < 120 && !app->State("replay").value("finished", false); ++i)
        app->Ok("wait 1");
    ASSERT_TRUE(app->State("replay").value("finished", false));
    EXPECT_EQ(app->State("replay")["stoppedAt"], 0);
    ASSERT_TRUE(app->WaitFor(resultOpen, 10)) << app->Screens().dump();
    EXPECT_EQ(app->Text("HistoryReplay/**/replayStatusText"), "REPLAY ENDED");
    Keep("replay_result.png");

    // Closing returns to the history with the live state as it was.
    app->Ok("tap HistoryReplay/**/close");
    app->Ok("wait 0.5");
    EXPECT_EQ(app->Screens(), screens);
    EXPECT_EQ(app->State(), liveClient);
    EXPECT_EQ(app->Ask("state replay"), "err no replay");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible("GameHistory/**/replay"); }));

    // The back key closes a replay too.
    app->Ok("tap GameHistory/**/replay");
    ASSERT_TRUE(app->WaitFor([&] { return app->Visible(T + "/**/allUsersPanel[3]"); }, 30));
    app->Ok("key back");
    app->Ok("wait 0.5");
    EXPECT_EQ(app->Screens(), screens);
    EXPECT_EQ(app->State(), liveClient);
    app->Ok("tap GameHistory/**/close");
    ASSERT_TRUE(app->WaitFor([&] { return app->Text("Dashboard/**/mainBalanceText") == balance; }));
}

}  // namespace
