#include "table/quit_confirm.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "kit/form.h"
#include "table/exit_screens_look.h"
#include "table/leave_match.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"

namespace {
constexpr const char* kExitTitle = "Exit Game";
constexpr const char* kExitMessage = "Do you really want to close Ludo?";
constexpr const char* kLeaveTitle = "Leave Match";
constexpr const char* kLeaveMessage = "Do you really want to leave this match?";
}  // namespace

QuitConfirm::QuitConfirm() : Screen("QuitConfirm") {}

void QuitConfirm::AskAsLeaveMatch() {
    isQuitApp = false;
    if (titleText) titleText->SetText(kLeaveTitle);
    if (messageText) messageText->SetText(kLeaveMessage);
}

QuitConfirm* QuitConfirm::OpenAsLeaveMatch() {
    kit::ShowScreen(MainMenuScreens::QuitConfirm);
    if (instance) instance->AskAsLeaveMatch();
    return instance;
}

void QuitConfirm::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "yes") {
        // One answer: the removal goes out once, whatever the server takes to reply.
        if (yesButton) yesButton->SetInteractable(false);
        if (noButton) noButton->SetInteractable(false);
        const bool tournament = leave_match::InTournament();
        if (leave_match::InMatchOrWaiting()) {
            leave_match::SendMatchRemoval();
            // Only from a tournament screen: the tournament client stays on after its list was
            // left for the lobby, and its removal would put the player out of a tournament
            // they are still in when they leave a classic or quick wait or table.
            if (tournament && leave_match::sendTournamentRemoval)
                leave_match::sendTournamentRemoval();
        }
        if (isQuitApp) {
            eng::Log::Info("quit: the player closes the app");
            eng::Engine::Get().RequestQuit();
            return;
        }
        // A classic or quick match: the server's removal answer leads to the lobby.
        if (tournament) kit::ShowScreen(MainMenuScreens::Tournaments);
    } else if (buttonName == "no") {
        if (auto* owner = BackButtonOwner::instance) owner->ShowBackButtonAndPanel();
        kit::DestroyScreen(MainMenuScreens::QuitConfirm);
    }
}

std::unique_ptr<eng::Node> BuildQuitConfirmScreen() {
    auto screen = kit::MakeScreen<QuitConfirm>();
    QuitConfirm* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    constexpr float m = 80;
    const float y = exit_look::ButtonsTop(m), h = y + kit::kButtonH + 40;
    auto d = exit_look::BuildDialog(c, h, exit_look::Glyph::Question, "titleText", kExitTitle,
                                    "messageText", kExitMessage, m);
    c->titleText = d.title;
    c->messageText = d.message;
    constexpr float w = (exit_look::kDialogW - 3 * 40) / 2;
    c->noButton =
        exit_look::Outlined(f.SecondaryButton(d.card, "no", "NO", {40, y, w, kit::kButtonH}));
    c->yesButton = f.PrimaryButton(d.card, "yes", "YES", {80 + w, y, w, kit::kButtonH});
    return screen;
}
