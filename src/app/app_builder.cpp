// The composition root: settings, the app frame with its table of screens,
// the game-server clients, and the app's own console commands.
#include "app/app_builder.h"

#include <algorithm>

#include "app/automation.h"
#include "app/screen_table.h"
#include "app/test_screen.h"
#include "core/app_frame.h"
#include "core/deployment_settings.h"
#include "core/main_menu_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "match/l_socket_controller.h"
#include "net/json_util.h"
#include "net/socketio.h"

namespace {

void RegisterAppCommands(AutomationConsole& console) {
    console.RegisterCommand("screens", [&console](const std::string&) {
        if (!MainMenuController::instance) return "ok " + console.ScreensJson();
        return "ok " +
               net::json::Dump(nlohmann::json(MainMenuController::instance->OpenScreenNames()));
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
        if (which == "tournament") return "err no tournament client yet";
        return "err usage: state match|tournament";
    });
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
    net::SocketIoClient::AttachToEngine();
    StartAppFrame(engine.root(), BuildScreenTable(),
                  [](GlobalGameManager& gm) { CreateMatchClient(gm); });
    if (auto* console = AutomationConsole::Instance()) RegisterAppCommands(*console);
}
