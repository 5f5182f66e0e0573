// A 20 MB photo through the profile picture chain (pick, read and decode, preview, multipart
// upload, save the key, fetch the address and download the picture again) against the local
// backend on a loopback address of its own, signed in as the demo user, with the software
// renderer drawing every frame. Reports the slowest frame while the chain runs: reading,
// decoding and sending must stay off the frame loop's critical path. Run from the source tree
// (the backend is found there).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "account/my_profile.h"
#include "account/my_profile_picture.h"
#include "core/app_frame.h"
#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "engine/file_load.h"
#include "engine/picture.h"
#include "engine/sdl_renderer.h"
#include "net/http_client.h"
#include "support/console_app.h"
#include "support/loopback.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"

namespace {

std::string NoisePng(const std::filesystem::path& path, int w, int h) {
    eng::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    std::mt19937 gen(11);
    for (auto& b : p.rgba) b = static_cast<std::uint8_t>(gen());
    std::ofstream(path, std::ios::binary) << eng::EncodePng(p);
    return path.string();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_ProfilePicture20MB(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ludo-upload-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const char* password = "Bench-pass-123";
    testing_support::LocalBackend backend(dir / "backend", password);
    if (!backend.Ok()) {
        state.SkipWithError(backend.Why().c_str());
        return;
    }
    setenv("LUDO_BASE_URL", ("http://" + testing_support::OwnLoopback()).c_str(), 1);
    const std::string path = NoisePng(dir / "photo.png", 2600, 2000);
    const auto bytes = std::filesystem::file_size(path);

    for (auto _ : state) {
        testing_support::TestApp app;
        if (auto r = eng::CreateRenderer(app.E())) app.E().SetRenderer(std::move(r));
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        screens[static_cast<int>(MainMenuScreens::Profile)] = [](MainMenuScreens) {
            return BuildMyProfileScreen();
        };
        // Signed in as the demo user before the app starts, so it opens on the dashboard.
        {
            net::HttpClient http;
            net::HttpRequest req;
            req.method = "POST";
            req.url = GameConstant::GAME_URLS[L_RequestType::Login];
            req.headers = {{"Content-Type", "application/json"}};
            req.body = nlohmann::json{
                {"mobile", "9999999999"},
                {"macAddress", "bench"},
                {"password",
                 password}}.dump();
            std::string login;
            bool done = false;
            http.Start(std::move(req), [&](net::HttpResponse r) {
                login = std::move(r.body);
                done = true;
            });
            while (!done) {
                http.Poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            auto answer = nlohmann::json::parse(login, nullptr, false);
            if (!answer.is_object() || !answer.contains("data")) {
                state.SkipWithError("the demo login failed");
                break;
            }
            PlayerGameDetails record;
            record.userId = std::to_string(answer["data"]["user"].value("id", 0));
            record.mobileNo = "9999999999";
            record.token = answer["data"].value("token", "");
            PrefsManager::SetPlayerGameData(record);
        }
        StartAppFrame(app.Root(), screens);
        auto& client = WebServices::instance->Client();
        auto settle = [&] {
            while (client.ActiveCount() > 0 || eng::PendingFileLoads() > 0) {
                app.Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        MainMenuController::instance->ShowScreen(MainMenuScreens::Profile);
        settle();

        app.device->nextPickedImage = path;
        ui::Tap(MyProfile::instance->myProfilePicture->profileImageButton);
        // Wall time per frame, and the main thread's own CPU time (on a busy machine the wall
        // time also counts the moments another process had the core).
        double worst = 0, total = 0, worstCpu = 0;
        int frames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (client.ActiveCount() > 0 || eng::PendingFileLoads() > 0) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadCpuMs();
            app.Frame();
            const double cpu = ThreadCpuMs() - c0;
            worstCpu = std::max(worstCpu, cpu);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double chainMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        auto* shown = MyProfile::instance->myProfilePicture->profileImage->Picture().get();
        state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
        state.counters["frames"] = frames;
        state.counters["worst_frame_ms"] = worst;
        state.counters["worst_frame_cpu_ms"] = worstCpu;
        state.counters["mean_frame_ms"] = frames ? total / frames : 0;
        state.counters["chain_ms"] = chainMs;
        state.counters["avatar_set"] =
            TextOf(PlayerManager::instance->GetPlayerGameData()->avatarURL).empty() ? 0 : 1;
        state.counters["shown_width"] = shown ? shown->width : 0;
    }
    std::filesystem::remove_all(dir);
}

// What one frame would cost if the same photo were read and decoded on the frame loop.
void BM_ReadAndDecode20MBOnOneThread(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ludo-decode-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = NoisePng(dir / "photo.png", 2600, 2000);
    for (auto _ : state) {
        auto f = eng::ReadFileNow(path, {.decode = true, .maxSide = 1024});
        benchmark::DoNotOptimize(f.picture);
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ReadAndDecode20MBOnOneThread)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfilePicture20MB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
