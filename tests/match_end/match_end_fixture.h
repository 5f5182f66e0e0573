#pragma once
// The app frame on a headless engine with the app's own table of screens, the match client
// as the app creates it and a signed-in user (id 42). The connection goes nowhere (a refused
// port), so what the client sends is read from its log lines.
#include <string>
#include <vector>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "match/l_socket_controller.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/input.h"

namespace match_end_test {

struct EndApp {
    EndApp() {
        gm = StartAppFrame(app.Root(), BuildScreenTable(),
                           [this](GlobalGameManager& m) { client = CreateMatchClient(m); });
        menu = MainMenuController::instance;
        PlayerGameDetails record;
        record.userId = "42";
        record.mobileNo = "9000000042";
        PlayerManager::instance->SetPlayerGameData(record);
        client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
        eng::Log::SetMinLevel(eng::LogLevel::Debug);
        oldSink =
            eng::Log::SetSink([this](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    ~EndApp() {
        eng::Log::SetSink(oldSink);
        eng::Log::SetMinLevel(eng::LogLevel::Info);
    }
    void Open(MainMenuScreens s) { menu->ShowScreen(s); }
    bool IsOpen(MainMenuScreens s) const { return menu->IsScreenActive(s); }
    eng::Node* Screen(MainMenuScreens s) const {
        return menu->screenLayers[static_cast<int>(MainMenuController::GetScreenLayer(s))]->Find(
            MainMenuScreensName(s));
    }
    // A tap on the button of that name in an open screen, through the hit test as a finger
    // taps; false when it is not there, hidden, covered or not tappable.
    bool Tap(MainMenuScreens s, const std::string& name) {
        eng::Node* screen = Screen(s);
        auto* b = screen ? dynamic_cast<ui::Button*>(screen->Find(name)) : nullptr;
        return b && ui::Tap(b).ok;
    }
    // How many "removePlayer" requests the client sent (or tried to send).
    int Removals() const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find("send removePlayer") != std::string::npos ||
                l.find("\"removePlayer\" not sent") != std::string::npos ||
                l.find("\"removePlayer\" waits for the rejoin") != std::string::npos)
                ++n;
        return n;
    }
    int Clones(const std::string& sound) const {
        int n = 0;
        for (const auto& c : client->Children())
            if (c->Name() == sound + "(Clone)") ++n;
        return n;
    }

    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
    L_SocketController* client = nullptr;
    std::vector<std::string> lines;
    eng::Log::Sink oldSink;
};

}  // namespace match_end_test
