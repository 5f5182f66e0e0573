/*
 * Decides from the open screens which game server a leaving player belongs to, sends that server's
 * removal and shows the matching lobby screen.
 */
#include "table/leave_match.h"

#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "kit/screen.h"
#include "match/l_socket_controller.h"

namespace leave_match {

namespace {
bool IsOpen(MainMenuScreens s) {
    auto* menu = MainMenuController::instance;
    return menu && menu->IsScreenActive(s);
}
}  // namespace

bool InMatchOrWaiting() {
    return IsOpen(MainMenuScreens::PlayerFinding) || IsOpen(MainMenuScreens::ClassicLudoGamePlay) ||
           InTournament();
}

bool InTournament() {
    return IsOpen(MainMenuScreens::TournamentPlayerFinding) ||
           IsOpen(MainMenuScreens::TournamentGamePlay);
}

bool SendMatchRemoval() {
    auto* gm = GlobalGameManager::instance;
    auto* client = gm ? gm->socketController : nullptr;
    // Without a client nothing is sent. GoHome ignores this result and shows the dashboard either
    // way.
    if (!client) return false;
    client->RemovePlayerFromGame();
    return true;
}

void GoHome() {
    SendMatchRemoval();
    kit::ShowScreen(MainMenuScreens::Dashboard);
}

void LeaveFinishedMatch() {
    // The open screens are read before a new one is shown, because they are what tells a
    // tournament from an ordinary match.
    if (!InTournament()) {
        GoHome();
        return;
    }
    if (sendTournamentRemoval) sendTournamentRemoval();
    kit::ShowScreen(MainMenuScreens::Tournaments);
}

}  // namespace leave_match
