#include "app/app_main.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/app_builder.h"
#include "app/automation.h"
#include "app/command_line.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/picture.h"
#include "engine/sdl_renderer.h"
#include "kit/language.h"
#include "net/http_client.h"
#include "ui/input.h"

int RunApp(int argc, char** argv) {
    CommandLine cl = ParseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "ludo: %s\n%s", cl.error.c_str(), CommandLineUsage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }

    eng::EngineOptions options;
    options.headless = cl.headless;
    options.virtualTime = cl.virtualTime;
    if (cl.screenWidth > 0) {
        options.windowWidth = cl.screenWidth;
        options.windowHeight = cl.screenHeight;
        options.offscreenWidth = cl.screenWidth;
        options.offscreenHeight = cl.screenHeight;
    }
    options.drawing = cl.drawing;
    options.safeAreaTop = cl.safeTop;
    options.safeAreaBottom = cl.safeBottom;
    options.dataDir = cl.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(cl.dataDir);
    // A replay writes nothing: its store lives in memory only.
    if (!cl.replayFile.empty()) options.dataDir.clear();
    std::unique_ptr<eng::Engine> engine;
    try {
        engine = std::make_unique<eng::Engine>(std::move(options));
    } catch (const eng::DataDirInUse& e) {
        // A second copy on the same data would break the first one's store: it says so and
        // goes.
        std::fprintf(stderr, "ludo: %s\n", e.what());
        if (!cl.headless) {
            // The store is the other copy's: the phone's language it is.
            kit::ApplyStartLanguage();
            const std::string text(
                ui::Tr("Ludo is already open. Close it before you start it again."));
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Ludo", text.c_str(), nullptr);
        }
        return 4;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ludo: %s\n", e.what());
        return 3;
    }

    if (auto renderer = eng::CreateRenderer(*engine))
        engine->SetRenderer(std::move(renderer));
    else
        eng::Log::Error("app: no renderer; nothing will be drawn");
    ui::InputSystem input(*engine);

    std::unique_ptr<AutomationConsole> console;
    if (cl.automation) console = std::make_unique<AutomationConsole>(*engine);

    try {
        BuildApp(*engine, cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ludo: cannot build the app: %s\n", e.what());
        return 1;
    }

    // Opening the picture and HTTP libraries takes milliseconds. Once the first frame is up
    // a thread of its own opens them, so that neither the start nor the first picture or
    // request waits for it.
    std::thread warmUp;
    int polls = 0;
    eng::Subscription startWarmUp = engine->OnPoll([&] {
        if (++polls == 2 && cl.replayFile.empty())
            warmUp = std::thread([] {
                eng::PreloadPictureLibrary();
                net::HttpClient::PreloadTransport();
            });
    });

    int code = 0;
    if (console && cl.virtualTime) {
        code = console->RunBlocking();
    } else {
        if (console)
            console->Attach();
        else if (engine->IsHeadless())
            eng::Log::Info(
                "app: running without a window; start with --automation to drive it, Ctrl+C to "
                "stop");
        code = engine->Run();
    }
    console.reset();
    startWarmUp.Reset();
    if (warmUp.joinable()) warmUp.join();
    return code;
}
