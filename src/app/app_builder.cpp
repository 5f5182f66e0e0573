// The composition root: settings, the app frame with its table of screens,
// the game-server clients, and the app's own console commands.
#include "app/app_builder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "app/automation.h"
#include "app/screen_table.h"
#include "app/test_screen.h"
#include "core/app_frame.h"
#include "core/deployment_settings.h"
#include "core/main_menu_controller.h"
#include "core/web_services.h"
#include "engine/engine.h"
#include "engine/file_load.h"
#include "engine/log.h"
#include "engine/sdl_renderer.h"
#include "kit/language.h"
#include "lobby/replay_overlay.h"
#include "match/l_socket_controller.h"
#include "match/match_replay.h"
#include "net/json_util.h"
#include "net/socketio.h"
#include "tournament/t_socket_controller.h"

namespace {

// Strips spaces only; tabs stay. For an all-blank string the first erase empties it, and in the
// second npos + 1 wraps to 0, so erasing from 0 on an empty string is harmless.
std::string TrimBlanks(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The nodes in the tree under `root`, walked without recursion.
std::size_t TreeSize(const eng::Node& root) {
    // The root counts too, so a lone root gives 1. The list holds plain pointers into the tree, so
    // the tree must not change during the walk.
    std::size_t n = 0;
    std::vector<const eng::Node*> todo{&root};
    while (!todo.empty()) {
        const eng::Node* node = todo.back();
        todo.pop_back();
        ++n;
        for (const auto& c : node->Children()) todo.push_back(c.get());
    }
    return n;
}

const char* DrawingChoice(eng::WindowDrawing d) {
    switch (d) {
        case eng::WindowDrawing::Accelerated:
            return "accelerated";
        case eng::WindowDrawing::Surface:
            return "surface";
        case eng::WindowDrawing::Auto:
            break;
    }
    return "auto";
}

// What a long run must not pile up: nodes (in the tree and alive at all), routines, tweens,
// HTTP transfers under way, the allocator's bytes in use; and what draws: SDL's video driver
// and renderer, and the GPU behind it.
nlohmann::json EngineStateJson() {
    auto& engine = eng::Engine::Get();
    const auto* r = dynamic_cast<const eng::SdlRenderer*>(engine.renderer());
    const char* video = SDL_GetCurrentVideoDriver();
    const double due = engine.NextFrameDue();
    return {{"nodes", TreeSize(engine.root())},
            {"liveNodes", eng::Node::LiveCount()},
            {"routines", engine.scheduler().Count()},
            {"tweens", engine.tweens().Count()},
            {"requests", WebServices::instance ? WebServices::instance->Client().ActiveCount() : 0},
            {"heapBytes", eng::Engine::HeapBytesInUse()},
            {"video", video ? video : ""},
            {"renderer", r ? r->DriverName() : ""},
            {"gpu", r ? r->GpuName() : ""},
            // How frames reach the screen, and what the command line asked for.
            {"drawing", r ? r->Drawing() : ""},
            {"rendererChoice", DrawingChoice(engine.Drawing())},
            {"window", engine.window() != nullptr},
            // Game seconds, and how soon something on screen moves by itself (null: nothing
            // will until input or the network changes it).
            {"time", engine.clock().Time()},
            {"nextChangeIn", std::isfinite(due) ? nlohmann::json(due) : nlohmann::json()}};
}

void RegisterAppCommands(AutomationConsole& console) {
    // The gallery picker waits for the console instead of a person.
    eng::Engine::Get().device().SetPickerScripted(true);
    console.RegisterCommand("pick", [](const std::string& args) -> std::string {
        std::string path = TrimBlanks(args);
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
            path = path.substr(1, path.size() - 2);
        if (path.empty()) return "err usage: pick <file>|cancel";
        auto& device = eng::Engine::Get().device();
        if (!device.PickPending()) return "err no picker open";
        if (path == "cancel")
            device.AnswerPick(std::nullopt);
        else
            device.AnswerPick(path);
        return "ok";
    });
    console.RegisterCommand("screens", [&console](const std::string&) {
        if (!MainMenuController::instance) return "ok " + console.ScreensJson();
        return "ok " +
               net::json::Dump(nlohmann::json(MainMenuController::instance->OpenScreenNames()));
    });
    // With virtual time an answer from the network lands in whichever frame it happens to
    // reach, so two runs of the same steps can see it at different game times. `settle` runs
    // frames in which no game time passes until no request or picture is on its way: every
    // answer lands at the game time of the step that asked for it.
    console.RegisterCommand("settle", [](const std::string& args) -> std::string {
        auto& engine = eng::Engine::Get();
        if (!engine.clock().IsVirtual()) return "err settle needs --virtual-time";
        const std::string a = TrimBlanks(args);
        char* end = nullptr;
        const double limit = a.empty() ? 15 : std::strtod(a.c_str(), &end);
        if (!a.empty() && (!end || *end != '\0' || !(limit > 0 && limit <= 600)))
            return "err usage: settle [seconds of real time, at most 600]";
        auto requests = [] {
            auto* web = WebServices::instance;
            return web ? web->Client().ActiveCount() : std::size_t{0};
        };
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(limit));
        // Two quiet frames: an answer's handler may start the next request a frame later.
        for (int quiet = 0; quiet < 2 && !engine.Quitting();) {
            if (std::chrono::steady_clock::now() > deadline)
                return "err still waiting after " + net::json::Dump(nlohmann::json(limit)) +
                       " s: requests " + std::to_string(requests()) + ", pictures " +
                       std::to_string(eng::PendingFileLoads());
            engine.RunFrame(0);
            const bool busy = requests() > 0 || eng::PendingFileLoads() > 0;
            quiet = busy ? 0 : quiet + 1;
            if (busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return "ok";
    });
    console.RegisterCommand("state", [](const std::string& args) -> std::string {
        std::string which = args;
        which.erase(0, which.find_first_not_of(' '));
        which.erase(which.find_last_not_of(' ') + 1);
        auto* gm = GlobalGameManager::instance;
        if (which == "match") {
            if (!gm || !gm->socketController) return "err no match client";
            return "ok " + net::json::Dump(gm->socketController->StateJson());
        }
        if (which == "tournament") {
            if (!gm || !gm->tournamentSocketController) return "err no tournament client";
            return "ok " + net::json::Dump(gm->tournamentSocketController->StateJson());
        }
        if (which == "replay") {
            // The replay plays under its bar: the app's own, or the history's.
            auto* replay = eng::Engine::Get().root().FindAs<MatchReplay>("**/MatchReplay");
            if (!replay) return "err no replay";
            return "ok " + net::json::Dump(replay->StateJson());
        }
        if (which == "engine") return "ok " + net::json::Dump(EngineStateJson());
        return "err usage: state match|tournament|replay|engine";
    });
}

// Passed to StartAppFrame as a callback by the live start and the replay alike, so a replay has
// the same two clients to feed.
void CreateClients(GlobalGameManager& gm) {
    CreateMatchClient(gm);
    CreateTournamentClient(gm);
}

// Only "T_" selects the tournament client; every other name, the empty one included, means the
// match client. The result is null without a manager or while that client is unset, so callers
// must check it.
SocketControllerCore* ClientFor(std::string_view client) {
    auto* gm = GlobalGameManager::instance;
    if (!gm) return nullptr;
    if (client == "T_") return gm->tournamentSocketController;
    return gm->socketController;
}

// The app's own replay: closing it ends the app.
class StandaloneReplay : public ReplayOverlay {
  public:
    StandaloneReplay() : ReplayOverlay("StandaloneReplay") {}
    void Close() override { eng::Engine::Get().RequestQuit(); }
};

// The app frame with no first screen: the record's first table state opens the table, fed
// through the recorded client's own handler. Nothing goes to any server: the REST client is
// offline and no game-server connection is made.
void BuildReplay(eng::Engine& engine, const CommandLine& commandLine) {
    MainMenuController::openFirstScreen = false;
    StartAppFrame(engine.root(), BuildScreenTable(), CreateClients);
    if (auto* web = WebServices::instance) web->SetOffline(true);
    auto script = ReadMatchRecordFile(commandLine.replayFile,
                                      [](std::string_view client, std::string_view event) {
                                          auto* c = ClientFor(client);
                                          return c && c->KnowsEvent(event);
                                      });
    if (script.stoppedAt == 0 && !script.why.empty())
        throw std::runtime_error(commandLine.replayFile + ": " + script.why);
    auto* client = ClientFor(script.client);
    if (!client) throw std::runtime_error("no match client");
    eng::Log::Info("replay: ", commandLine.replayFile, ": ", script.lines.size(), " lines to play",
                   script.stoppedAt ? ", up to line " + std::to_string(script.stoppedAt) : "");
    auto* frame = MainMenuController::instance;
    if (!frame) throw std::runtime_error("no screen manager");
    auto* overlay = frame->Add<StandaloneReplay>();
    if (auto summary = MatchRecorder::Summarize(commandLine.replayFile))
        overlay->SetRoomCode(summary->matchId);
    auto* replay = overlay->Add<MatchReplay>(std::move(script), *client, commandLine.replaySpeed,
                                             commandLine.replayFile);
    // What the player did after leaving the table (the dashboard, the next game) is no part
    // of the match, and would call the servers.
    replay->endAtLeave = true;
    overlay->Follow(replay);
    replay->Play();
}

}  // namespace

void BuildApp(eng::Engine& engine, const CommandLine& commandLine) {
    if (std::find(commandLine.rest.begin(), commandLine.rest.end(), "--test-screen") !=
        commandLine.rest.end()) {
        BuildTestScreen(engine);
        return;
    }
    DeploymentSettings::Load(commandLine.configFile.empty() ? DeploymentSettings::kDefaultPath
                                                            : commandLine.configFile);
    kit::ApplyStartLanguage();
    if (!commandLine.replayFile.empty()) {
        BuildReplay(engine, commandLine);
    } else {
        net::SocketIoClient::AttachToEngine();
        StartAppFrame(engine.root(), BuildScreenTable(), CreateClients);
    }
    if (auto* console = AutomationConsole::Instance()) RegisterAppCommands(*console);
}
