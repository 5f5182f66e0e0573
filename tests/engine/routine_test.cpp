/*
 * Drives coroutines owned by nodes on a virtual clock, where time moves only when a test advances
 * it, so resume times can be compared exactly. A routine runs at once up to its first wait, then
 * the scheduler resumes it during frames until it ends, is stopped, or its owner is destroyed.
 * Most tests let routines write to a log or counter and compare it after a known stretch of time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_app.h"

using eng::Node;
using eng::Routine;
using testing_support::TestApp;

namespace {

// Logs before waiting, so step 0 appears as soon as the routine starts. The name is taken by value
// because it must live in the coroutine's frame across waits; the log is a reference and has to
// outlive the routine.
Routine Record(std::vector<std::string>& log, std::string name, int steps, double wait) {
    for (int i = 0; i < steps; ++i) {
        log.push_back(name + std::to_string(i));
        co_await eng::Wait(wait);
    }
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-start");
    co_await eng::Wait(0.1);
    log.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-start");
    co_await Inner(log);
    log.push_back("outer-end");
}

}  // namespace

TEST(Routine, RunsAtOnceThenResumesInStartOrder) {
    TestApp app;
    std::vector<std::string> log;
    Node* n = app.Root().Add<Node>("owner");
    n->StartRoutine(Record(log, "b", 3, 0.1));
    n->StartRoutine(Record(log, "a", 3, 0.1));
    EXPECT_EQ(log, (std::vector<std::string>{"b0", "a0"}));
    app.Advance(0.1);
    // Both waits end at the same time; b comes first because it was started first, not because of
    // its name.
    EXPECT_EQ(log, (std::vector<std::string>{"b0", "a0", "b1", "a1"}));
}

TEST(Routine, WaitIsExactOnTheVirtualClock) {
    TestApp app;
    Node* n = app.Root().Add<Node>("owner");
    double resumedAt = -1;
    // State is passed as parameters, not captured: captures live in the lambda object, a temporary
    // that is gone after this statement, while the parameters are kept in the coroutine's frame.
    n->StartRoutine([](TestApp& a, double& at) -> Routine {
        co_await eng::Wait(1.0);
        at = a.Now();
    }(app, resumedAt));
    // 29 frames of 1/30 s stop one frame short of the second; the next frame reaches it.
    app.Advance(29.0 / 30.0);
    EXPECT_EQ(resumedAt, -1);
    app.Frame();
    EXPECT_DOUBLE_EQ(resumedAt, 1.0);
}

TEST(Routine, LongVirtualFramesKeepTheClockExactAndEverySecondOfAOneSecondLoop) {
    TestApp app;
    Node* n = app.Root().Add<Node>("owner");
    int ticks = 0;
    n->StartRoutine([](int& count) -> Routine {
        for (;;) {
            co_await eng::WaitRealtime(1.0);
            ++count;
        }
    }(ticks));
    // Ten thousand frames of one second give one tick each, so neither a wait that slips by a
    // frame nor rounding that builds up would go unnoticed.
    app.AdvanceInFramesOf(10000.0, 1.0);
    EXPECT_EQ(ticks, 10000);
    EXPECT_EQ(app.E().clock().Frame(), 10000u);
    // A stretch that is no whole number of long frames ends on its last short one.
    app.AdvanceInFramesOf(2.5, 1.0);
    // 2.5 s runs as frames of 1, 1 and 0.5 s, adding two ticks; the third is still half a second
    // away.
    EXPECT_DOUBLE_EQ(app.Now(), 10002.5);
    EXPECT_EQ(ticks, 10002);
}

TEST(Routine, StoppedOrOwnerDestroyedNeverResumes) {
    TestApp app;
    std::vector<std::string> log;
    Node* a = app.Root().Add<Node>("a");
    Node* b = app.Root().Add<Node>("b");
    Node* child = b->Add<Node>("child");
    auto h = a->StartRoutine(Record(log, "a", 5, 0.1));
    child->StartRoutine(Record(log, "c", 5, 0.1));
    a->StopRoutine(h);
    b->Destroy();  // its child's routine goes with it
    app.Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "c0"}));
    // The entries must be gone from the scheduler, not merely skipped.
    EXPECT_EQ(app.E().scheduler().Count(), 0u);
}

TEST(Routine, OwnerDestroyedFromInsideItsOwnRoutine) {
    TestApp app;
    std::vector<std::string> log;
    Node* n = app.Root().Add<Node>("screen");
    n->StartRoutine([](Node* self, std::vector<std::string>& l) -> Routine {
        // Waits first, so that Destroy runs while the scheduler is resuming this routine and not
        // inside StartRoutine.
        co_await eng::Wait(0.1);
        l.push_back("closing");
        self->Destroy();  // a screen closing itself at the end of a request
        co_await eng::Wait(0.1);
        l.push_back("after");  // must never run
    }(n, log));
    app.Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"closing"}));
}

TEST(Routine, NestedRoutineRunsInsideAndStopsWithIt) {
    TestApp app;
    std::vector<std::string> log;
    Node* n = app.Root().Add<Node>("owner");
    n->StartRoutine(Outer(log));
    app.Advance(0.2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));

    log.clear();
    auto h = n->StartRoutine(Outer(log));
    n->StopRoutine(h);
    app.Advance(0.2);
    // The stop arrives while the inner routine waits; both levels end there, so neither end line
    // is written.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
}

TEST(Routine, NextFrameAndWaitUntil) {
    TestApp app;
    Node* n = app.Root().Add<Node>("owner");
    int frames = 0;
    bool flag = false, passed = false;
    n->StartRoutine([](int& f) -> Routine {
        for (;;) {
            co_await eng::NextFrame();
            ++f;
        }
    }(frames));
    n->StartRoutine([](bool& fl, bool& p) -> Routine {
        // The condition holds a reference to the test's own flag, so setting it between frames is
        // seen at the next check.
        co_await eng::WaitUntil([&fl] { return fl; });
        p = true;
    }(flag, passed));
    app.Frame();
    app.Frame();
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(passed);
    flag = true;
    app.Frame();
    EXPECT_TRUE(passed);
}

TEST(Routine, RepeatingTimerPhaseAndDelayedCall) {
    TestApp app;
    Node* n = app.Root().Add<Node>("owner");
    std::vector<double> ticks;
    double after = -1;
    // First call after 0.2 s, then every 0.1 s; the call at 0.5 s falls within the advance and
    // makes the fourth.
    n->InvokeRepeating([&] { ticks.push_back(app.Now()); }, 0.2, 0.1);
    n->RunAfter(0.5, [&] { after = app.Now(); });
    app.Advance(0.5);
    ASSERT_EQ(ticks.size(), 4u);
    const double expected[] = {0.2, 0.3, 0.4, 0.5};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-9);
    EXPECT_NEAR(after, 0.5, 1e-9);
}

TEST(Routine, ThrowingRoutineEndsAlone) {
    TestApp app;
    Node* n = app.Root().Add<Node>("owner");
    int ticks = 0;
    // The throw comes at 0.1 s, when the timer's first tick is due as well. All five ticks up to
    // 0.5 s must still happen, so the exception may not escape into the frame loop.
    n->StartRoutine([]() -> Routine {
        co_await eng::Wait(0.1);
        throw std::runtime_error("boom");
    }());
    n->InvokeRepeating([&] { ++ticks; }, 0.1, 0.1);
    app.Advance(0.5);
    EXPECT_EQ(ticks, 5);
}
