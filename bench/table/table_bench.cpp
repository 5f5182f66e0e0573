// The table's hot paths on one core: applying a table state that walks one
// token, a whole "gameObject" parsed from its JSON text and applied (p50 and
// p99 reported as counters), drawing one full table frame (16 tokens, four
// panels, the dice and a running turn ring) headless at 720 x 1280, and the
// frames of a running match with tokens walking (p50 and p99).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/log.h"
#include "net/json_parse.h"
#include "table/table_fixture.h"

using namespace table_test;

namespace {

StateSpec FourSeats() {
    StateSpec s;
    const char* names[4] = {"Aarav", "Priya", "Rohan", "Sneha"};
    for (int c = 0; c < 4; ++c)
        s.seats[static_cast<std::size_t>(c)] =
            AtStart(c, c == 0 ? "7" : std::to_string(100 + c), names[c], false);
    for (int c = 0; c < 4; ++c) {
        auto& seat = *s.seats[static_cast<std::size_t>(c)];
        seat.chips[0] = {16 + 13 * c, 1};
        seat.chips[1] = {16 + (13 * c + 6) % 52, 7};
    }
    return s;
}

struct Table {
    TableApp t;
    StateSpec s = FourSeats();
    Table() {
        eng::Log::SetMinLevel(eng::LogLevel::Error);
        t.client->selectedGotiColor = "GreenToggle";
        t.Send(MakeState(s));
        t.Send(MakeState(s));
        t.Run(2.0);
    }
};

void BM_ApplyStateWalkingOneToken(benchmark::State& st) {
    Table table;
    json states[2];
    for (int i = 0; i < 2; ++i) {
        table.s.seats[0]->chips[2] = {20 + i, 5 + i};
        states[i] = MakeState(table.s);
    }
    auto args0 = json::array({states[0]}), args1 = json::array({states[1]});
    int i = 0;
    for (auto _ : st) {
        table.t.client->HandleEvent("gameObject", (i++ & 1) ? args1 : args0);
        table.t.app.Frame();  // lets the walk take its first step, as the next frame would
    }
}
BENCHMARK(BM_ApplyStateWalkingOneToken);

// Read with the app's own JSON reader, as the game-server connection reads a packet; the
// apply alone is reported too.
void BM_ParseAndApplyGameObject(benchmark::State& st) {
    Table table;
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        table.s.seats[1]->chips[2] = {33 + i, 5 + i};
        texts[i] = json::array({MakeState(table.s)}).dump();
    }
    std::vector<double> us, applyUs;
    int i = 0;
    for (auto _ : st) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        auto args = net::ParseJson(texts[i++ & 1]);
        const auto t1 = Clock::now();
        table.t.client->HandleEvent("gameObject", args);
        const auto t2 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
        applyUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        st.PauseTiming();
        table.t.app.Frame();
        st.ResumeTiming();
    }
    auto percentiles = [&](std::vector<double>& v, const std::string& prefix) {
        std::sort(v.begin(), v.end());
        if (v.empty()) return;
        st.counters[prefix + "p50_us"] = v[v.size() / 2];
        st.counters[prefix + "p99_us"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    };
    percentiles(us, "");
    percentiles(applyUs, "apply_");
}
BENCHMARK(BM_ParseAndApplyGameObject);

void BM_DrawFullTableFrame(benchmark::State& st) {
    Table table;
    auto renderer = std::make_unique<eng::SdlRenderer>(nullptr, false);
    for (auto _ : st) {
        renderer->Invalidate();  // a frame in which something moved: drawn in full
        renderer->RenderFrame(table.t.app.E().root());
    }
    // TABLE_SHOT=FILE.png keeps the frame, to compare a change of the drawing pixel by pixel.
    if (const char* shot = std::getenv("TABLE_SHOT")) renderer->Screenshot(shot);
}
BENCHMARK(BM_DrawFullTableFrame)->Unit(benchmark::kMillisecond);

// A running match as the loop runs it: every second the player on turn rolls (the dice
// tumbles) and half a second later a state walks one of their tokens that many cells on and
// passes the turn. Each frame handles what arrived, runs the routines and tweens and draws
// what changed; the turn ring runs down in every frame.
void BM_MatchFrameTokensMoving(benchmark::State& st) {
    Table table;
    table.t.app.E().SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr, false));
    StateSpec& s = table.s;
    std::vector<double> ms;
    int frame = 0, roll = 1;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        const int turn = frame / 30, phase = frame % 30;
        ++frame;
        if (phase == 0) {
            roll = 1 + (turn * 5) % 6;
            table.t.client->HandleEvent("animateDice", json::array({roll}));
        } else if (phase == 15) {
            const int c = s.turn, k = (turn / 4) % 4;
            auto& [pos, dist] =
                s.seats[static_cast<std::size_t>(c)]->chips[static_cast<std::size_t>(k)];
            dist = dist == 0 ? 1 : dist + roll;
            if (dist > 51) dist = 0;  // taken back to the yard
            pos = dist == 0 ? 4 * c + k : 16 + (13 * c + dist - 1) % 52;
            s.turn = (c + 1) % 4;
            table.t.client->HandleEvent("gameObject", json::array({MakeState(s)}));
        }
        table.t.app.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        st.counters["p50_ms"] = ms[ms.size() / 2];
        st.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
}
// Three minutes of match at 30 frames a second.
BENCHMARK(BM_MatchFrameTokensMoving)->Iterations(5400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
