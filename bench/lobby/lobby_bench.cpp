// Frame time of the lobby's long lists while they scroll: the leaderboard and
// the fee list with 1 000 rows each, filled from a scripted REST peer
// (tests/peers/rest_peer.js) the way the server fills them, against a plain
// scroll list of as many rows that draws every row. Each frame is the whole
// frame: update (layout, scrolling, the rows in view filled again) and drawing,
// headless with the software renderer at 720 x 1280.
//
//   build/release/bench/lobby/lobby_bench     (from the source tree; needs node)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "engine/engine.h"
#include "engine/sdl_renderer.h"
#include "match/l_socket_controller.h"
#include "support/child_process.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"

namespace {

using nlohmann::json;
constexpr int kRows = 1000;

std::string Loopback() {
    return "127.99." + std::to_string((getpid() >> 8) & 0xFF) + "." +
           std::to_string((getpid() & 0xFF) | 1);
}

json Rows(bool board) {
    json rows = json::array();
    for (int i = 0; i < kRows; ++i) {
        if (board)
            rows.push_back({{"rank", i + 1},
                            {"name", "Player " + std::to_string(i + 1)},
                            {"amount", 100000 - i * 7},
                            {"gamePlayed", 3 + i % 40}});
        else
            rows.push_back({{"id", i + 1}, {"value", 10 * (i + 1)}, {"status", "1"}});
    }
    return {{"code", 200}, {"data", rows}};
}

struct Frame {
    Frame() {
        eng::EngineOptions o;
        o.headless = true;
        o.virtualTime = true;
        o.audio = false;
        o.device = std::make_unique<eng::ScriptedDevice>();
        o.windowWidth = 720;
        o.windowHeight = 1280;
        engine = std::make_unique<eng::Engine>(std::move(o));
        renderer = std::make_unique<eng::SdlRenderer>(engine->window(), false);
    }
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

// Scrolls `view` down and up again, one step a frame, timing whole frames.
void Scroll(benchmark::State& state, Frame& f, ui::ScrollView* view) {
    float step = 37;
    for (auto _ : state) {
        if (view->Offset() + step > view->MaxOffset() || view->Offset() + step < 0) step = -step;
        view->ScrollBy(step);
        f.engine->RunFrame();
        f.renderer->RenderFrame(f.engine->root());
    }
    state.counters["rows"] = kRows;
}

void ScreenList(benchmark::State& state, MainMenuScreens screen, const char* listPath, bool board) {
    testing_support::ChildProcess peer(
        testing_support::PeerArgv("rest_peer.js", {"3000,3003", Loopback()}));
    if (peer.ReadLine(10000) != "3000,3003") {
        state.SkipWithError("rest peer did not start (run from the source tree)");
        return;
    }
    const std::string path = board ? "/api/user/leaderboard" : "/api/game/varient";
    peer.Ask(json{{"op", "answer"}, {"method", "GET"}, {"path", path}, {"body", Rows(board).dump()}}
                 .dump());
    setenv("LUDO_BASE_URL", ("http://" + Loopback()).c_str(), 1);
    Frame f;
    PlayerGameDetails r;
    r.userId = "1";
    r.mobileNo = "9000000001";
    PrefsManager::SetPlayerGameData(r);
    StartAppFrame(f.engine->root(), BuildScreenTable(),
                  [](GlobalGameManager& m) { CreateMatchClient(m); });
    auto* menu = MainMenuController::instance;
    menu->ShowScreen(screen);
    auto* view = dynamic_cast<ui::ListView*>(menu->ActiveScreenObject(screen)->FindPath(listPath));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (view->Count() < kRows && std::chrono::steady_clock::now() < deadline) {
        f.engine->RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (view->Count() < kRows) {
        state.SkipWithError("the rows did not arrive");
        return;
    }
    f.engine->RunFrame();
    Scroll(state, f, view);
}

void BM_Leaderboard1000(benchmark::State& state) {
    ScreenList(state, MainMenuScreens::Leaderboard, "dailyParent/contentDaily", true);
}
void BM_FeeList1000(benchmark::State& state) {
    ScreenList(state, MainMenuScreens::QuickLudoSelection, "amountItemContent", false);
}

// The same count of rows in a plain scroll list, every row drawn: what the culling saves.
void BM_PlainList1000(benchmark::State& state) {
    Frame f;
    auto* screen = f.engine->root().Add<eng::Node>("Plain");
    ui::Stretch(screen);
    ui::MakeBackground(screen);
    ui::ScrollView* view = nullptr;
    auto* list = ui::MakeScrollList(screen, "list", {40, 600, 640, 670}, 10, &view);
    for (int i = 0; i < kRows; ++i) {
        auto* row = ui::MakePanel(list, "row", {0, 0, 640, 84}, ui::theme::kCard, 18);
        ui::MakeLabel(row, "rankText", std::to_string(i + 1), {16, 14, 56, 56}, 26);
        ui::MakeLabel(row, "nameText", "Player " + std::to_string(i + 1), {90, 0, 270, 84}, 28);
        ui::MakeLabel(row, "gamesPlayedText", "12", {370, 0, 110, 84}, 26);
        ui::MakeLabel(row, "amountText",
                      "\xE2\x82\xB9"
                      "1000",
                      {480, 0, 140, 84}, 28);
    }
    f.engine->RunFrame();
    Scroll(state, f, view);
}

}  // namespace

BENCHMARK(BM_Leaderboard1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeeList1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
