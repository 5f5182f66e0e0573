/*
 * Works out from the open menu screens which game server the player is on and runs the matching
 * way out. The match client is reached through GlobalGameManager, while the tournament side
 * subscribes to three hooks that the functions here notify, so this code needs no pointer to it.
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

// Built on first use, so a subscriber that registers during static initialisation still finds a
// finished hook.
eng::Hook<void()>& RemovalHook() {
    static eng::Hook<void()> hook;
    return hook;
}
eng::Hook<void()>& ReconnectHook() {
    static eng::Hook<void()> hook;
    return hook;
}
eng::Hook<std::string()>& EntryFeeHook() {
    static eng::Hook<std::string()> hook;
    return hook;
}
}  // namespace

void SendTournamentRemoval() {
    RemovalHook().Notify();
}

void ReconnectTournament() {
    ReconnectHook().Notify();
}

std::string TournamentEntryFee() {
    std::string fee;
    // With several subscribers the last answer that is not empty wins.
    EntryFeeHook().Each([&fee](std::string f) {
        if (!f.empty()) fee = std::move(f);
    });
    return fee;
}

eng::Subscription OnTournamentRemoval(std::function<void()> send) {
    return RemovalHook().Add(std::move(send));
}

eng::Subscription OnTournamentReconnect(std::function<void()> reconnect) {
    return ReconnectHook().Add(std::move(reconnect));
}

eng::Subscription OnTournamentEntryFee(std::function<std::string()> fee) {
    return EntryFeeHook().Add(std::move(fee));
}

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
    if (!client) return false;
    client->RemovePlayerFromGame();
    return true;
}

namespace {
// Wants at least one digit above zero and nothing but digits and dots: "0.50" passes, while "",
// "0.00" and "5 coins" do not.
bool IsPaid(const std::string& fee) {
    const auto digit = fee.find_first_of("123456789");
    return digit != std::string::npos && fee.find_first_not_of("0123456789.") == std::string::npos;
}
}  // namespace

std::string EntryFeeAtStake() {
    std::string fee;
    if (IsOpen(MainMenuScreens::ClassicLudoGamePlay)) {
        auto* gm = GlobalGameManager::instance;
        const auto* client = gm ? gm->socketController : nullptr;
        // A finished or replaying match leaves the fee empty, as nothing can be lost by leaving
        // it.
        if (client && !client->gameIsCompleted && !client->replaying) fee = client->gameAmount;
    } else if (IsOpen(MainMenuScreens::TournamentGamePlay)) {
        fee = TournamentEntryFee();
    }
    return IsPaid(fee) ? fee : std::string();
}

void GoHome() {
    // The result is ignored on purpose of the flow: without a match client the player still
    // reaches the dashboard.
    SendMatchRemoval();
    kit::ShowScreen(MainMenuScreens::Dashboard);
}

void LeaveFinishedMatch() {
    if (!InTournament()) {
        GoHome();
        return;
    }
    SendTournamentRemoval();
    kit::ShowScreen(MainMenuScreens::Tournaments);
}

}  // namespace leave_match
