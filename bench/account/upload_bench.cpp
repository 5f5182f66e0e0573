// A 20 MB photo through the profile picture chain (pick, read and decode, preview, multipart
// upload, save the key, fetch the address) against tests/peers/account_peer.js on a loopback
// address, with the software renderer drawing every frame. Reports the slowest frame while the
// chain runs: reading, decoding and sending must stay off the frame loop's critical path.
// Run from the source tree (the peer script is found there).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "account/my_profile.h"
#include "account/my_profile_picture.h"
#include "core/app_frame.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "engine/file_load.h"
#include "engine/picture.h"
#include "engine/sdl_renderer.h"
#include "support/child_process.h"
#include "support/loopback.h"
#include "support/test_app.h"
#include "ui/button.h"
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

void BM_ProfilePicture20MB(benchmark::State& state) {
    const std::string host = testing_support::OwnLoopback();
    testing_support::ChildProcess peer(
        testing_support::PeerArgv("account_peer.js", {"3000", host}));
    if (peer.ReadLine(10000) != "3000") {
        state.SkipWithError("account peer did not start (run from the source tree)");
        return;
    }
    setenv("LUDO_BASE_URL", ("http://" + host).c_str(), 1);
    const auto dir =
        std::filesystem::temp_directory_path() / ("ludo-upload-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = NoisePng(dir / "photo.png", 2600, 2000);
    const auto bytes = std::filesystem::file_size(path);

    for (auto _ : state) {
        testing_support::TestApp app;
        if (auto r = eng::CreateRenderer(app.E())) app.E().SetRenderer(std::move(r));
        PlayerGameDetails record;
        record.userId = "7";
        record.mobileNo = "9876543210";
        record.token = "tok-7";
        PrefsManager::SetPlayerGameData(record);
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        screens[static_cast<int>(MainMenuScreens::Profile)] = [](MainMenuScreens) {
            return BuildMyProfileScreen();
        };
        StartAppFrame(app.Root(), screens);
        MainMenuController::instance->ShowScreen(MainMenuScreens::Profile);
        auto& client = WebServices::instance->Client();
        while (client.ActiveCount() > 0) app.Frame();

        app.device->nextPickedImage = path;
        ui::Tap(MyProfile::instance->myProfilePicture->profileImageButton);
        double worst = 0, total = 0;
        int frames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (client.ActiveCount() > 0 || eng::PendingFileLoads() > 0) {
            const auto t0 = std::chrono::steady_clock::now();
            app.Frame();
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
        state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
        state.counters["frames"] = frames;
        state.counters["worst_frame_ms"] = worst;
        state.counters["mean_frame_ms"] = frames ? total / frames : 0;
        state.counters["chain_ms"] = chainMs;
        state.counters["avatar_set"] =
            TextOf(PlayerManager::instance->GetPlayerGameData()->avatarURL).empty() ? 0 : 1;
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
