// The frame loop sleeps on a still screen until the next thing that is due, and wakes at once
// for input and socket data.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/sdl_renderer.h"
#include "engine/tween.h"
#include "support/test_app.h"
#include "ui/animator.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/layout.h"
#include "ui/theme.h"

using testing_support::TestApp;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

eng::Routine WaitFor(double seconds, bool* done) {
    co_await eng::Wait(seconds);
    *done = true;
}

eng::Routine WaitOn(bool* flag) {
    co_await eng::WaitUntil([flag] { return *flag; });
}

// A node that moves something every frame (the default for Update).
struct Spinner : eng::Node {
    Spinner() : eng::Node("spinner") { EnableUpdate(true); }
    void Update() override { rect.rotation += 1; }
};

struct Due : ::testing::Test {
    TestApp app;
    void SetUp() override {
        app.E().SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr));
        ui::MakeBackground(&app.Root());
        app.Frame();
    }
    double Next() { return app.E().NextFrameDue(); }
};

// A real-time engine with a still screen, as the app runs it.
struct RealLoop : ::testing::Test {
    std::unique_ptr<eng::Engine> engine;
    std::chrono::steady_clock::time_point created;
    void SetUp() override {
        created = std::chrono::steady_clock::now();
        eng::EngineOptions o;
        o.headless = true;
        o.audio = false;
        o.device = std::make_unique<eng::ScriptedDevice>();
        engine = std::make_unique<eng::Engine>(std::move(o));
        engine->SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr));
        ui::MakeBackground(&engine->root());
        ui::MakeLabel(&engine->root(), "title", "still", {100, 100, 400, 80});
    }
    // Runs the loop until it quits; the frames it ran and the real seconds it took.
    std::pair<std::uint64_t, double> RunUntilQuit() {
        const auto f0 = engine->clock().Frame();
        const auto t0 = std::chrono::steady_clock::now();
        engine->Run();
        return {engine->clock().Frame() - f0,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()};
    }
    // Quits the loop after `seconds` of game time at the latest.
    void QuitAfter(double seconds) {
        engine->root().RunAfter(seconds, [this] { engine->Quit(); });
    }
};

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    void WriteAfter(double seconds) {
        std::thread([w = fd[1], seconds] {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            [[maybe_unused]] auto n = ::write(w, "x", 1);
        }).detach();
    }
    void Drain() {
        char c;
        [[maybe_unused]] auto n = ::read(fd[0], &c, 1);
    }
};

}  // namespace

TEST_F(Due, EachKindOfWorkNamesWhenTheNextFrameIsNeeded) {
    EXPECT_EQ(Next(), kNever) << "a still screen with nothing pending";

    bool done = false;
    app.Root().StartRoutine(WaitFor(0.5, &done));
    EXPECT_NEAR(Next(), 0.5, 1e-9);
    app.Advance(0.2);
    EXPECT_NEAR(Next(), 0.3, 1e-6);

    auto* layout = app.Root().Add<ui::VerticalLayout>("list");
    layout->EnableUpdate(true);
    app.Frame();
    EXPECT_LT(Next(), 0.3) << "time passes";
    EXPECT_GT(Next(), 0.2) << "a layout only follows what changed";

    auto* spinner = app.Root().Add<Spinner>();
    EXPECT_EQ(Next(), 0) << "an update that moves every frame";
    spinner->SetActive(false);
    EXPECT_GT(Next(), 0) << "a hidden node is not updated";

    auto* box = ui::MakePanel(&app.Root(), "box", {0, 0, 50, 50}, {1, 0, 0, 1}, 0);
    eng::TweenAnchoredPosition(box, {300, 300}, 0.4);
    EXPECT_EQ(Next(), 0) << "a tween";
    app.Advance(0.5);
    EXPECT_EQ(Next(), kNever) << "the tween and the wait are over";
    EXPECT_TRUE(done);

    bool flag = false;
    auto h = app.Root().StartRoutine(WaitOn(&flag));
    EXPECT_EQ(Next(), 0) << "a condition is asked every frame";
    app.Root().StopRoutine(h);
    EXPECT_EQ(Next(), kNever);

    // A focused field's caret blinks every 0.53 s.
    auto* field = app.Root().Add<ui::InputField>("field");
    ui::Place(field, {100, 600, 400, 80});
    field->Focus();
    app.Frame();
    EXPECT_GT(Next(), 0.4);
    EXPECT_LE(Next(), 0.53);
    field->EndEdit();
    app.Frame();
    EXPECT_EQ(Next(), kNever);
}

TEST_F(Due, ABeatingPulseIsNeverSleptThrough) {
    auto* a = app.Root().Add<ui::Animator>("logo");
    ui::Place(a, {200, 100, 300, 200});
    ui::MakePanel(a, "pin", {20, 20, 80, 80}, {1, 0, 0, 1}, 40);
    a->period = 0.6f;
    a->rest = 1.0f;
    a->stepRate = 15;
    a->SetBool("tokenAnim", true);
    app.Frame();
    // Frame by frame over two cycles: every change of the pulse was announced by the due time
    // of the frame before, and a frame announced as not due changes nothing.
    int changes = 0, sleeps = 0;
    float last = a->PulseScale();
    double due = Next();
    for (int i = 0; i < 100; ++i) {
        app.Frame();
        const float now = a->PulseScale();
        if (now != last) {
            ++changes;
            EXPECT_LE(due, eng::Clock::kVirtualFrame + 1e-6) << "frame " << i;
        }
        if (due > eng::Clock::kVirtualFrame) ++sleeps;
        last = now;
        due = Next();
        EXPECT_GT(due, 0) << "a beat never needs every frame";
    }
    EXPECT_GE(changes, 10);
    EXPECT_GE(sleeps, 50) << "most of the cycle is a rest";

    a->SetBool("highlightOn", true);
    EXPECT_EQ(Next(), 0) << "a glow breathes every frame";
}

TEST_F(RealLoop, AStillScreenSleepsUntilARoutineIsDue) {
    bool done = false;
    engine->root().StartRoutine(WaitFor(0.6, &done));
    engine->root().RunAfter(0.6, [this] { engine->Quit(); });
    auto [frames, seconds] = RunUntilQuit();
    EXPECT_TRUE(done);
    // The first frame draws, one more shows it is still, then one wake at 0.6 s (game time
    // keeps up with the sleep). Game time starts with the engine, so the wait is counted
    // from there: a busy machine may have spent part of it before the loop ran.
    EXPECT_LE(frames, 5u);
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - created).count(),
              0.59);
    EXPECT_LT(seconds, 0.95);
    EXPECT_GE(engine->clock().Time(), 0.6);
}

TEST_F(RealLoop, InputOnAWatchedDescriptorEndsTheSleepAtOnce) {
    Pipe pipe;
    auto wake = engine->WakeOnInput([&] { return pipe.fd[0]; });
    bool read = false;
    auto poll = engine->OnPoll([&] {
        pollfd p{pipe.fd[0], POLLIN, 0};
        if (::poll(&p, 1, 0) == 1) {
            pipe.Drain();
            read = true;
            engine->Quit();
        }
    });
    QuitAfter(5);
    pipe.WriteAfter(0.3);
    auto [frames, seconds] = RunUntilQuit();
    EXPECT_TRUE(read);
    // Without the wake the loop would sleep a whole second.
    EXPECT_LT(seconds, 0.9);
    EXPECT_LE(frames, 5u);
}

TEST_F(RealLoop, SocketDataIsServicedWhileTheLoopSleepsAndShownInTheNextFrame) {
    Pipe pipe;
    double servicedAt = -1;
    std::uint64_t servicedFrame = 0;
    auto waiter = engine->OnWait([&](eng::WakeSet& w) { w.Watch(pipe.fd[0], POLLIN); },
                                 [&] {
                                     pipe.Drain();
                                     servicedAt = engine->clock().Time();
                                     servicedFrame = engine->clock().Frame();
                                     engine->root().Child("title")->rect.rotation = 5;
                                 });
    bool drawnAfter = false;
    auto poll = engine->OnPoll([&] {
        if (servicedFrame && engine->clock().Frame() > servicedFrame) {
            drawnAfter = true;
            engine->Quit();
        }
    });
    QuitAfter(5);
    pipe.WriteAfter(0.3);
    auto [frames, seconds] = RunUntilQuit();
    EXPECT_GE(servicedAt, 0) << "the service ran";
    EXPECT_TRUE(drawnAfter);
    EXPECT_LT(seconds, 0.9);
    EXPECT_LE(frames, 6u);
}

TEST_F(RealLoop, ATweenRunsAtTheFrameRate) {
    auto* box = ui::MakePanel(&engine->root(), "box", {0, 0, 50, 50}, {1, 0, 0, 1}, 0);
    std::uint64_t first = 0, last = 0;
    engine->root().RunAfter(0.1, [&] {
        first = engine->clock().Frame();
        eng::TweenAnchoredPosition(box, {400, 400}, 0.5, eng::Ease::Linear, [&] {
            last = engine->clock().Frame();
            engine->Quit();
        });
    });
    QuitAfter(5);
    RunUntilQuit();
    // 60 a second; a loaded machine may fall behind, never to the sleeping rate.
    EXPECT_GE(last - first, 12u);
}

TEST_F(RealLoop, AWakeTimeAsksForFramesAtTheFrameRateNoFaster) {
    // A client that always asks to be looked at (a request in flight) gets frames, not a spin.
    auto waiter = engine->OnWait([](eng::WakeSet& w) { w.Within(0); });
    QuitAfter(0.5);
    auto [frames, seconds] = RunUntilQuit();
    EXPECT_GE(frames, 8u);
    EXPECT_LE(frames, 40u) << "60 a second at most";
}
