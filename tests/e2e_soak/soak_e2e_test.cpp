// Bot matches one after another in one app process, classic and quick in turn, each from the
// dashboard through the table to its result and home again, played through the console as a
// person plays them. Back on the dashboard after every match nothing may be left behind: the
// nodes in the tree, every node object alive, the running routines and tweens are counted
// against their numbers after an early match, and the resident memory may not have grown by
// 5 % or more since then. Twelve matches by default; LUDO_LONG=1 plays a hundred and counts
// from the tenth.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"

using nlohmann::json;

namespace {

const char* kDemoPassword = "E2e-soak-pass1";
constexpr int kMatchSeconds = 2;

bool LongRun() {
    const char* v = std::getenv("LUDO_LONG");
    return v && std::string(v) == "1";
}

// Resident memory of a process, in kB (0 when it cannot be read).
long ResidentKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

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
        // What the dashboard starts on its return (the bar sliding in, the answers) is over.
        app->Ok("wait 3");
    }

    json Counts() {
        json c = app->State("engine");
        c["rssKb"] = ResidentKb(app->Pid());
        return c;
    }
};

TEST_F(SoakE2E, BotMatchesInARowLeaveNoNodeRoutineOrMemoryBehind) {
    const int matches = LongRun() ? 100 : 12;
    const int baseAfter = LongRun() ? 10 : 2;
    LogInDemo();
    app->Ok("wait 1");
    const auto start = std::chrono::steady_clock::now();
    json base;
    for (int m = 1; m <= matches; ++m) {
        SCOPED_TRACE("match " + std::to_string(m));
        PlayAMatch(m % 2 == 1);
        if (HasFatalFailure()) return;
        const json c = Counts();
        std::printf("soak: after match %d (%s): %s\n", m, m % 2 ? "classic" : "quick",
                    c.dump().c_str());
        std::fflush(stdout);
        if (m == baseAfter) base = c;
        if (m <= baseAfter) continue;
        for (const char* k : {"nodes", "liveNodes", "routines", "tweens"})
            EXPECT_EQ(c[k], base[k]) << k << " after match " << m << " against match " << baseAfter;
    }
    const json last = Counts();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double growth = 100.0 * (last["rssKb"].get<double>() - base["rssKb"].get<double>()) /
                          base["rssKb"].get<double>();
    std::printf(
        "soak: %d matches in %.0f s; resident memory %ld kB after match %d, %ld kB after "
        "match %d (%+.2f %%); nodes %d (%d alive), routines %d, tweens %d\n",
        matches, seconds, base["rssKb"].get<long>(), baseAfter, last["rssKb"].get<long>(), matches,
        growth, last["nodes"].get<int>(), last["liveNodes"].get<int>(), last["routines"].get<int>(),
        last["tweens"].get<int>());
    EXPECT_GT(base["rssKb"].get<long>(), 0);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds freed memory back in its quarantine, so resident memory says
    // nothing about leaks there; its own leak check at exit does.
    EXPECT_LT(growth, 5.0) << "resident memory grew between match " << baseAfter << " and "
                           << matches;
#endif
}

}  // namespace
