// Resuming 10,000 waiting routines in one frame.
#include <benchmark/benchmark.h>

#include "support/test_app.h"

namespace {
// The loop has no exit, so a started copy lasts as long as its owner keeps it. All copies add to
// one counter held by reference, so that counter must stay alive while any of them can still be
// resumed.
eng::Routine Ticker(int& counter) {
    for (;;) {
        co_await eng::NextFrame();
        ++counter;
    }
}

eng::Routine Sleeper() {
    for (;;) co_await eng::Wait(3600);
}
}  // namespace

static void BM_Resume10kRoutinesPerFrame(benchmark::State& state) {
    testing_support::TestApp app;
    eng::Node* owner = app.Root().Add<eng::Node>("owner");
    int counter = 0;
    for (int i = 0; i < 10000; ++i) owner->StartRoutine(Ticker(counter));
    for (auto _ : state) app.Frame();
    // With each of the 10,000 routines resumed once per timed frame this reads 10000; a lower
    // figure means some frames skipped routines.
    state.counters["resumes/frame"] =
        static_cast<double>(counter) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Resume10kRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

static void BM_Check10kSleepingRoutinesPerFrame(benchmark::State& state) {
    testing_support::TestApp app;
    eng::Node* owner = app.Root().Add<eng::Node>("owner");
    for (int i = 0; i < 10000; ++i) owner->StartRoutine(Sleeper());
    for (auto _ : state) app.Frame();
}
BENCHMARK(BM_Check10kSleepingRoutinesPerFrame)->Unit(benchmark::kMicrosecond);
