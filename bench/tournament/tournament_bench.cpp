// The tournament list with 500 tournaments: the whole frame in which a
// "tourneyList" arrives and every row is built anew (rows, labels, button
// pictures and 500 start countdowns), and the frames while the rebuilt list
// scrolls. Headless with the software renderer at 720 x 1280; the frame
// budget at the client's 30 frames per second is 33 ms.
//
//   build/release/bench/tournament/tournament_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/prefs_manager.h"
#include "engine/engine.h"
#include "engine/sdl_renderer.h"
#include "match/l_socket_controller.h"
#include "tournament/t_socket_controller.h"
#include "tournament/tournaments.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"

namespace {

using nlohmann::json;
constexpr int kRows = 500;

json TourneyList() {
    json upcoming = json::array();
    for (int i = 0; i < kRows; ++i) {
        json regs = json::array();
        for (int r = 0; r < i % 7; ++r)
            regs.push_back({{"userId", std::to_string(100 + r)},
                            {"registrationId", std::to_string(i * 10 + r)}});
        upcoming.push_back({{"id", std::to_string(i + 1)},
                            {"title", "Evening Cup " + std::to_string(i + 1)},
                            {"playerType", i % 2 ? "4" : "2"},
                            {"playerSize", "16"},
                            {"winningAmount", std::to_string(100 + i)},
                            {"entryFee", "10"},
                            {"status", "0"},
                            {"scheduledDate", "2026-12-25T10:00:00.000Z"},
                            {"gameTypeId", "1"},
                            {"registered_users", regs}});
    }
    return json::array({{{"upcomming", upcoming},
                         {"active", json::array()},
                         {"finished", json::array()},
                         {"currentTime", "2026-12-24T10:00:00.000Z"}}});
}

struct App {
    App() {
        eng::EngineOptions o;
        o.headless = true;
        o.virtualTime = true;
        o.audio = false;
        o.device = std::make_unique<eng::ScriptedDevice>();
        o.windowWidth = 720;
        o.windowHeight = 1280;
        engine = std::make_unique<eng::Engine>(std::move(o));
        renderer = std::make_unique<eng::SdlRenderer>(engine->window(), false);
        PlayerGameDetails r;
        r.userId = "1";
        r.mobileNo = "9000000001";
        PrefsManager::SetPlayerGameData(r);
        StartAppFrame(engine->root(), BuildScreenTable(), [this](GlobalGameManager& m) {
            CreateMatchClient(m);
            client = CreateTournamentClient(m);
        });
        client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
        MainMenuController::instance->ShowScreen(MainMenuScreens::Tournaments);
        Frame();
    }
    void Frame() {
        engine->RunFrame();
        renderer->RenderFrame(engine->root());
    }
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::SdlRenderer> renderer;
    T_SocketController* client = nullptr;
};

// One frame with a fresh list of 500 rows arriving in it.
void BM_TourneyList500Rebuild(benchmark::State& state) {
    App app;
    const json list = TourneyList();
    for (auto _ : state) {
        app.client->HandleEvent("tourneyList", list);
        app.Frame();
    }
    state.counters["rows"] = static_cast<double>(Tournaments::instance->upcomingContent->Count());
}
BENCHMARK(BM_TourneyList500Rebuild)->Unit(benchmark::kMillisecond)->MinTime(3);

// The rebuilt list scrolling, one step a frame, its 500 countdowns running.
void BM_TourneyList500Scroll(benchmark::State& state) {
    App app;
    app.client->HandleEvent("tourneyList", TourneyList());
    app.Frame();
    ui::ScrollView* view = Tournaments::instance->upcomingScrollView;
    float step = 37;
    for (auto _ : state) {
        if (view->Offset() + step > view->MaxOffset() || view->Offset() + step < 0) step = -step;
        view->ScrollBy(step);
        app.Frame();
    }
}
BENCHMARK(BM_TourneyList500Scroll)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
