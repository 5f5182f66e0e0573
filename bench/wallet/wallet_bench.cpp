// The statements: reading one server date into local time, filling the transaction statement
// with a long answer (every entry's texts read, dates converted, the rows in view made and
// filled) up to the frame that first shows it (new labels rasterised), and a frame of that list
// while it scrolls (rows filled again, update and drawing, headless with the software renderer
// at 720 x 1280), in India's time zone.
//
//   build/release/bench/wallet/wallet_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/sdl_renderer.h"
#include "kit/server_time.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "wallet/statements.h"

namespace {

using nlohmann::json;

json Rows(int n) {
    json rows = json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back({{"transactionId", "TXN" + std::to_string(100000 + i) + "AB"},
                        {"cash", 100 + i},
                        {"bonus", 28.5},
                        {"type", i % 3 ? "Entry Fee" : "Deposit"},
                        {"createdAt", "2024-03-05T14:07:00.000Z"}});
    return rows;
}

struct Frame {
    Frame() {
        setenv("TZ", "Asia/Kolkata", 1);
        eng::EngineOptions o;
        o.headless = true;
        o.virtualTime = true;
        o.audio = false;
        o.device = std::make_unique<eng::ScriptedDevice>();
        engine = std::make_unique<eng::Engine>(std::move(o));
        engine->SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr));
        screen = engine->root().AddChild(BuildTransactionHistoryScreen());
        statement = static_cast<TransactionHistory*>(screen);
    }
    std::unique_ptr<eng::Engine> engine;
    eng::Node* screen = nullptr;
    TransactionHistory* statement = nullptr;
};

void BM_FormatServerTime(benchmark::State& state) {
    setenv("TZ", "Asia/Kolkata", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::FormatServerTime("2024-03-05T14:07:00.000Z"));
}
BENCHMARK(BM_FormatServerTime);

void BM_FillTransactions(benchmark::State& state) {
    Frame f;
    const json rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto& shape = wallet::TransactionShape();
        wallet::ShowStatement(f.statement->scrollContent, shape,
                              f.statement->transactionHistoryItem,
                              wallet::ReadStatement(shape, rows));
        f.engine->RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillTransactions)->Arg(50)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScrollTransactions(benchmark::State& state) {
    Frame f;
    const auto& shape = wallet::TransactionShape();
    wallet::ShowStatement(f.statement->scrollContent, shape, f.statement->transactionHistoryItem,
                          wallet::ReadStatement(shape, Rows(static_cast<int>(state.range(0)))));
    ui::ScrollView* scroll = f.statement->scrollContent;
    float step = 37;
    for (auto _ : state) {
        if (scroll) {
            if (scroll->Offset() + step > scroll->MaxOffset() || scroll->Offset() + step < 0)
                step = -step;
            scroll->ScrollBy(step);
        }
        f.engine->RunFrame();
    }
}
BENCHMARK(BM_ScrollTransactions)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
