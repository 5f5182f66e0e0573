// Bot matches one after another in one app process, classic and quick in turn, each from the
// dashboard through the table to its result and home again, played through the console as a
// person plays them. Back on the dashboard after every match nothing may be left behind: the
// nodes in the tree, every node object alive, the running routines and tweens are counted
// against their numbers after an early match, and the bytes the app holds from its allocator
// may not trend upwards from match to match. Twelve matches by default; LUDO_LONG=1 plays a
// hundred and counts from the tenth.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/console_app.h"

using nlohmann::json;

namespace {

const char* kDemoPassword = "E2e-soak-pass1";
constexpr int kMatchSeconds = 2;

bool LongRun() {
    const char* v = std::getenv("LUDO_LONG");
    return v && std::string(v) == "1";
}

// Resident memory of a process, in kB (0 when it cannot be read). Shown, not checked: it also
// holds the allocator's free pages, which the trim after a closed screen hands back or not.
long ResidentKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// How much a series grows per step: the median of the slopes between every two of its points
// (Theil and Sen), which one or two outlying points do not move.
double Trend(const std::vector<double>& v) {
    std::vector<double> slopes;
    for (std::size_t i = 0; i < v.size(); ++i)
        for (std::size_t j = i + 1; j < v.size(); ++j)
            slopes.push_back((v[j] - v[i]) / static_cast<double>(j - i));
    if (slopes.empty()) return 0;
    std::sort(slopes.begin(), slopes.end());
    const std::size_t n = slopes.size();
    return n % 2 ? slopes[n / 2] : (slopes[n / 2 - 1] + slopes[n / 2]) / 2;
}

// The dashboard's heap, settled as below, moves by some 25 kB from one match to the next, and
// grows by some 65 kB over the first forty matches (glyphs and tables reaching their size),
// then stays flat. A leak of 25 kB a match reaches this over ten matches, of 3 kB a match over
// the long run's ninety.
constexpr double kMaxTrendGrowthBytes = 256 * 1024;

class SoakE2E : public testing_support::BackendE2E {
  protected:
    SoakE2E()
        : BackendE2E(kDemoPassword, "soak", {"--match-seconds", std::to_string(kMatchSeconds)}) {}

    // One match from the dashboard to the result screen and home again.
    void PlayAMatch(bool classic) {
        StartFirstFeeMatch(classic ? "classic_ludo" : "quick_ludo",
                           classic ? "GreenToggle" : "RedToggle");
        if (HasFatalFailure()) return;
        EXPECT_GT(app->State("engine").value("routines", 0), 0) << "the table runs routines";
        PlayToTheResult(kMatchSeconds + 30);
        ASSERT_TRUE(app->WaitFor([&] { return app->Ask("tap Winner/**/home") == "ok"; }, 15))
            << app->Screens().dump();
        ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"}))) << app->Screens().dump();
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["active"] == false; }))
            << "the match client stays on after the match";
        ASSERT_NO_FATAL_FAILURE(SettleOnTheDashboard());
    }

    // What the dashboard starts on its return is over: its answers are in (the server answers
    // in real time, while game time moves only by "wait"), and then the bar and the tiles have
    // slid in.
    void SettleOnTheDashboard() {
        ASSERT_TRUE(AnswersIn()) << "the dashboard's answers are not in: "
                                 << app->State("engine").dump();
        app->Ok("wait 3");
    }
    bool AnswersIn() {
        return app->WaitFor([&] {
            return app->Visible("Dashboard/**/classicLudoObj") &&
                   app->State("engine")["requests"] == 0;
        });
    }

    json Counts() {
        json c = app->State("engine");
        c["rssKb"] = ResidentKb(app->Pid());
        return c;
    }

    // The bytes in use as the dashboard alone needs them: once a screen over it closes, the
    // next frame draws it in full and the caches drop what that frame did not draw; one frame
    // later the heap holds the dashboard and what outlives a screen. Read at any other moment
    // it also holds font sizes and pictures that the last frames happened to draw. Back from
    // the settings the dashboard asks the server again; its answers are awaited first.
    double SettledHeapBytes() {
        app->TapWhenIn("Dashboard/**/settings");
        EXPECT_TRUE(app->WaitFor([&] { return app->Visible("Settings/**/close"); }));
        app->Ok("tap Settings/**/close");
        EXPECT_TRUE(AnswersIn()) << app->State("engine").dump();
        app->Ok("wait 0.1");
        return app->State("engine")["heapBytes"].get<double>();
    }
};

TEST_F(SoakE2E, BotMatchesInARowLeaveNoNodeRoutineOrMemoryBehind) {
    const int matches = LongRun() ? 100 : 12;
    const int baseAfter = LongRun() ? 10 : 2;
    LogInDemo();
    app->Ok("wait 1");
    const auto start = std::chrono::steady_clock::now();
    json base, last;
    std::vector<double> heap;  // settled, after each match from the base on
    for (int m = 1; m <= matches; ++m) {
        SCOPED_TRACE("match " + std::to_string(m));
        PlayAMatch(m % 2 == 1);
        if (HasFatalFailure()) return;
        json c = Counts();
        c["settledHeapBytes"] = SettledHeapBytes();
        std::printf("soak: after match %d (%s): %s\n", m, m % 2 ? "classic" : "quick",
                    c.dump().c_str());
        std::fflush(stdout);
        last = c;
        if (m == baseAfter) base = c;
        if (m >= baseAfter) heap.push_back(c["settledHeapBytes"].get<double>());
        if (m <= baseAfter) continue;
        for (const char* k : {"nodes", "liveNodes", "routines", "tweens"})
            EXPECT_EQ(c[k], base[k]) << k << " after match " << m << " against match " << baseAfter;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double trend = Trend(heap);
    const double grown = trend * static_cast<double>(heap.size() - 1);
    std::printf(
        "soak: %d matches in %.0f s; settled heap %.0f kB after match %d, %.0f kB after match %d, "
        "trend %+.1f kB a match (%+.0f kB over the run); resident %ld kB, then %ld kB; nodes %d "
        "(%d alive), routines %d, tweens %d\n",
        matches, seconds, heap.front() / 1024, baseAfter, heap.back() / 1024, matches, trend / 1024,
        grown / 1024, base["rssKb"].get<long>(), last["rssKb"].get<long>(),
        last["nodes"].get<int>(), last["liveNodes"].get<int>(), last["routines"].get<int>(),
        last["tweens"].get<int>());
    EXPECT_GT(heap.front(), 0);
    EXPECT_LT(grown, kMaxTrendGrowthBytes)
        << "the settled heap grows by " << trend / 1024 << " kB a match from match " << baseAfter
        << " to " << matches;
}

}  // namespace
