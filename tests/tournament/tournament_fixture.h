/*
 * Builds a running app around the tournament screens, so a test can open them, feed in server
 * events and read the requests waiting to go out. The constructor chooses the screen builders,
 * starts the app frame, which makes both socket clients through a callback, then fills in the
 * player, the balance and the socket addresses. Events go straight into the client's handler, and
 * requests are read from its queue, so neither path needs a server.
 */
#pragma once
// The app frame on a headless engine with both game clients as the app makes
// them, a signed-in user (id 42), the tournament screens as the app builds
// them (every other screen a bare named node), driven through
// support/screen_driver.h.
#include <gtest/gtest.h>

#include <string>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "match/l_socket_controller.h"
#include "support/screen_driver.h"
#include "support/test_app.h"
#include "tournament/t_socket_controller.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/toggle.h"

namespace tournament_test {

using nlohmann::json;

struct TournamentApp : testing_support::ScreenDriver {
    TournamentApp() {
        auto real = BuildScreenTable();
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        // Every index gets a builder, real or bare, so moving to a screen outside the list below
        // still has a node to show.
        for (int i = 0; i < kMainMenuScreenCount; ++i) {
            switch (static_cast<MainMenuScreens>(i)) {
                case MainMenuScreens::Tournaments:
                case MainMenuScreens::TournamentJoin:
                case MainMenuScreens::TournamentPlayerFinding:
                case MainMenuScreens::TournamentNextRound:
                case MainMenuScreens::TournamentWinning:
                case MainMenuScreens::QuitConfirm:
                case MainMenuScreens::TournamentGamePlay:
                case MainMenuScreens::NoInternet:
                case MainMenuScreens::GameCompleted:
                    screens[i] = real[i];
                    break;
                default:
                    screens[i] = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
            }
        }
        // The callback has to run before StartAppFrame returns, since client is used right after
        // it. It works on its parameter m because the gm member is not assigned until the call is
        // over.
        gm = StartAppFrame(app.Root(), screens, [this](GlobalGameManager& m) {
            classic = CreateMatchClient(m);
            client = CreateTournamentClient(m);
        });
        menu = MainMenuController::instance;
        PlayerGameDetails record;
        record.userId = "42";
        record.userName = "meera";
        record.mobileNo = "9000000042";
        PlayerManager::instance->SetPlayerGameData(record);
        gm->walletBalance = "1550";
        // Refused unless a test gives it a peer.
        client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
        classic->socketAddressOverride = client->socketAddressOverride;
    }

    void Open(MainMenuScreens s) { menu->ShowScreen(s); }
    bool IsOpen(MainMenuScreens s) const { return menu->IsScreenActive(s); }
    // Skips the socket: the handler gets the name and arguments as if a packet had been decoded.
    void Event(const std::string& name, const json& args) { client->HandleEvent(name, args); }

    // The queued requests, as "event body".
    std::vector<std::string> Queued() const {
        std::vector<std::string> out;
        // Reads without removing, so repeated calls show the same requests until the client itself
        // changes the queue.
        for (const auto& r : client->requestQueue)
            out.push_back(r.emitEvent + " " + r.requestDataStructure);
        return out;
    }

    // Declared before the pointers and built before the constructor body, which needs its root
    // node.
    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
    L_SocketController* classic = nullptr;
    T_SocketController* client = nullptr;
};

}  // namespace tournament_test
