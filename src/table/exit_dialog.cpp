/*
 * Runs the dialog shown when a match loses its connection, and builds its screen. The builder's
 * buttons report by name to one click handler, which either asks the match client to reconnect or
 * leaves the match. Both of these paths destroy the NoInternet screen. A separate yes/no path
 * stores two callbacks and only hides the dialog once one has run.
 */
#include "table/exit_dialog.h"

#include "core/global_game_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/form.h"
#include "match/l_socket_controller.h"
#include "table/exit_screens_look.h"
#include "table/leave_match.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/layout.h"

ExitDialog::ExitDialog() : Screen("ExitDialog") {}

void ExitDialog::ShowDialog(const std::string& msg, std::function<void()> yesCallback,
                            std::function<void()> noCallback) {
    // textMsg stays null until the builder sets it, and the dialog then opens with its text
    // unchanged. Either callback may be empty: that answer then just hides the dialog.
    if (textMsg) textMsg->SetText(msg);
    onYesCallback = std::move(yesCallback);
    onNoCallback = std::move(noCallback);
    SetActive(true);
}

void ExitDialog::Yes() {
    if (onYesCallback) onYesCallback();
    SetActive(false);
}

void ExitDialog::No() {
    if (onNoCallback) onNoCallback();
    SetActive(false);
}

void ExitDialog::reconnect() {
    auto* gm = GlobalGameManager::instance;
    auto* client = gm ? gm->socketController : nullptr;
    auto* menu = MainMenuController::instance;
    if (client && menu && menu->IsScreenActive(MainMenuScreens::ClassicLudoGamePlay)) {
        eng::Log::Info("match: reconnect asked, state ", SocketStateName(client->GetSocketState()));
        client->onInternetConnected();
    }
    // Tested apart from the classic case, since a tournament rejoins through leave_match rather
    // than through this client call.
    if (menu && menu->IsScreenActive(MainMenuScreens::TournamentGamePlay))
        leave_match::ReconnectTournament();
    kit::DestroyScreen(MainMenuScreens::NoInternet);
}

void ExitDialog::goBackTolobby() {
    kit::DestroyScreen(MainMenuScreens::NoInternet);
    if (leave_match::InTournament()) {
        // As the leave question does there: the tournament's removal, then its list.
        leave_match::SendTournamentRemoval();
        kit::ShowScreen(MainMenuScreens::Tournaments);
        // Returning here keeps the ordinary match removal from being sent for a tournament as
        // well.
        return;
    }
    leave_match::SendMatchRemoval();
    // Offline no answer can come to lead the way back, so the match is left here.
    auto* gm = GlobalGameManager::instance;
    auto* client = gm ? gm->socketController : nullptr;
    if (client && !eng::Engine::Get().device().IsReachable()) {
        eng::Log::Info("match: left while offline");
        // Closed only after the removal was asked for above.
        client->SocketClose();
        kit::ShowScreen(MainMenuScreens::Dashboard);
    }
}

void ExitDialog::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    // These names must match the ones given to the buttons in BuildNoInternetScreen; another name
    // just plays the sound.
    if (buttonName == "reconnect")
        reconnect();
    else if (buttonName == "lobby")
        goBackTolobby();
}

std::unique_ptr<eng::Node> BuildNoInternetScreen() {
    auto screen = kit::MakeScreen<ExitDialog>();
    ExitDialog* c = screen.get();
    // The handler holds a plain pointer to the screen, which stays valid when the unique_ptr is
    // returned because the object itself does not move.
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    auto d = exit_look::BuildDialog(
        c, exit_look::Glyph::NoSignal, "Title", "No Internet", "textMsg",
        "The connection to the game was lost. Check your network, then reconnect to go on "
        "playing.");
    c->textMsg = d.message;
    f.PrimaryButton(d.card, "reconnect", "RECONNECT");
    exit_look::Outlined(f.SecondaryButton(d.card, "lobby", "BACK TO LOBBY"))->rect.sizeDelta.y = 80;
    return screen;
}
