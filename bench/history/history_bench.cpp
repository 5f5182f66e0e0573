// What the game history costs to find its replays: reading the summaries of the 20 records a
// phone keeps (each a long match: 3 000 table states of about 1.5 kB, some 4.5 MB), first
// from the files and then from the summaries kept while the files stay as they are, and
// pairing 100 history rows with them.
//
//   build/release/bench/history/history_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "lobby/history_replay.h"
#include "match/match_record.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 20;
constexpr int kStates = 3000;

// Writes the record files before it creates the engine on the same directory, so the data is
// complete by the time the engine starts.
struct Phone {
    fs::path dir = fs::temp_directory_path() / ("ludo_history_bench_" + std::to_string(getpid()));
    std::unique_ptr<eng::Engine> engine;
    Phone() {
        fs::remove_all(dir);
        const fs::path matches = MatchRecorder::Directory(dir);
        fs::create_directories(matches);
        // The 1400 spaces only bring a line to its realistic size; %T marks where each line's time
        // goes.
        const std::string state =
            R"({"t":%T,"kind":"in","event":"gameObject","args":[{"gameId":"1798113590","players":[)" +
            std::string(1400, ' ') + "]}]}";
        for (int r = 0; r < kRecords; ++r) {
            char name[64];
            std::snprintf(name, sizeof name, "202612%02dT120000.000000Z-L.jsonl", r + 1);
            std::ofstream out(matches / name);
            // The day is padded by hand to agree with the file name: r = 8 gives 2026-12-09, r = 9
            // gives 2026-12-10.
            out << R"({"t":0.000,"kind":"record","version":1,"client":"L_","started":"2026-12-)"
                << (r < 9 ? "0" : "") << r + 1 << R"(T12:00:00Z"})"
                << "\n";
            // Records get the game ids 5000 to 5019, which the rows in BM_Pair100Rows refer back
            // to.
            out << R"({"t":0.100,"kind":"context","at":"2026-12-01T12:00:00Z","context":{)"
                << R"("userId":"7","isClassicLudo":true,"gameAmount":"10","gameId":")" << 5000 + r
                << R"("}})"
                << "\n";
            for (int i = 0; i < kStates; ++i) {
                // Works on a copy, because the replacement uses up the placeholder. Times run from
                // 1 in steps of 0.2, up to 600.8 for the last state.
                std::string line = state;
                line.replace(line.find("%T"), 2, std::to_string(1 + i * 0.2));
                out << line << "\n";
            }
        }
        eng::EngineOptions o;
        o.headless = true;
        o.virtualTime = true;
        o.dataDir = dir;
        engine = std::make_unique<eng::Engine>(std::move(o));
    }
    ~Phone() {
        // The engine goes first, so it no longer exists when its data directory is deleted. The
        // error code keeps a failed delete from throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Built on the first call and shared by the benchmarks after that. Each one calls it ahead of its
// timed loop, so writing the files is not measured.
Phone& ThePhone() {
    static Phone phone;
    return phone;
}

void BM_SummarizeAllRecords(benchmark::State& state) {
    const auto files = MatchRecorder::List(MatchRecorder::Directory(ThePhone().dir));
    for (auto _ : state)
        for (const auto& f : files) benchmark::DoNotOptimize(MatchRecorder::Summarize(f));
    state.counters["records"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SummarizeAllRecords)->Unit(benchmark::kMillisecond);

void BM_LocalRecordsKnown(benchmark::State& state) {
    ThePhone();
    history_replay::LocalRecords();  // read once
    for (auto _ : state) benchmark::DoNotOptimize(history_replay::LocalRecords());
}
BENCHMARK(BM_LocalRecordsKnown)->Unit(benchmark::kMicrosecond);

void BM_Pair100Rows(benchmark::State& state) {
    ThePhone();
    const auto records = history_replay::LocalRecords();
    std::vector<history_replay::RowKey> rows;
    // Every third row carries a game id (i = 0 gives 5000, i = 21 gives 5001), 34 in all; the
    // other 66 have an empty one and leave only the remaining fields to pair by.
    for (int i = 0; i < 100; ++i)
        rows.push_back({i % 3 ? "" : std::to_string(5000 + i % kRecords), "classic", 10.0,
                        1796126400 + i * 3600});
    // "7" is the userId written into every record's context line.
    for (auto _ : state) benchmark::DoNotOptimize(history_replay::Pair(rows, records, "7"));
}
BENCHMARK(BM_Pair100Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
