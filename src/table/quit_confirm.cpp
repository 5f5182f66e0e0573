#include "table/quit_confirm.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "table/exit_screens_look.h"
#include "table/leave_match.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace {
eng::Hook<void()>& StayHook() {
    static eng::Hook<void()> hook;
    return hook;
}

constexpr const char* kExitTitle = "Exit Game";
constexpr const char* kExitMessage = "Do you really want to close Ludo?";
constexpr const char* kLeaveTitle = "Leave Match";
constexpr const char* kLeaveMessage = "Do you really want to leave this match?";
}  // namespace

QuitConfirm::QuitConfirm() : Screen("QuitConfirm") {
    // The back key on the open question answers it "no" (it opens the question otherwise).
    Own(eng::Engine::Get().OnBackKey([this] { OnClickOnButton("no"); }));
}

eng::Subscription QuitConfirm::OnStayInMatch(std::function<void()> giveBackButton) {
    return StayHook().Add(std::move(giveBackButton));
}

void QuitConfirm::AskAsLeaveMatch() {
    isQuitApp = false;
    if (titleText) titleText->SetText(kLeaveTitle);
    if (messageText) messageText->SetText(kLeaveMessage);
    ShowEntryFeeAtStake();
}

void QuitConfirm::ShowEntryFeeAtStake() {
    if (!entryFeeText) return;
    const std::string fee = leave_match::EntryFeeAtStake();
    const bool show = !fee.empty();
    if (show)
        entryFeeText->SetText(ui::Fmt("Your entry fee of {0} will be lost.", {kit::Rupees(fee)}));
    // The card grows by the line and the buttons go down under it.
    entryFeeText->SetActive(show);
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
            if (tournament) leave_match::SendTournamentRemoval();
        }
        if (isQuitApp) {
            eng::Log::Info("quit: the player closes the app");
            eng::Engine::Get().RequestQuit();
            return;
        }
        // A classic or quick match: the server's removal answer leads to the lobby.
        if (tournament) kit::ShowScreen(MainMenuScreens::Tournaments);
    } else if (buttonName == "no") {
        StayHook().Notify();
        kit::DestroyScreen(MainMenuScreens::QuitConfirm);
    }
}

std::unique_ptr<eng::Node> BuildQuitConfirmScreen() {
    auto screen = kit::MakeScreen<QuitConfirm>();
    QuitConfirm* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    auto d = exit_look::BuildDialog(c, exit_look::Glyph::Question, "titleText", kExitTitle,
                                    "messageText", kExitMessage);
    c->titleText = d.title;
    c->messageText = d.message;
    // Under the question, above the buttons; shown only when a fee is at stake.
    c->entryFeeText =
        f.Text(d.card, "entryFeeText", "", ui::theme::kSmallSize, ui::theme::kGoldLight);
    c->entryFeeText->SetActive(false);
    auto* answers = f.Row(d.card, "Answers", kit::kButtonH, 40);
    // Staying is the main answer: leaving a running match costs the fee.
    c->noButton = f.PrimaryButton(answers, "no", "NO");
    c->yesButton = exit_look::Outlined(f.SecondaryButton(answers, "yes", "YES"));
    // The back key on a table opens the exit question: it stakes the fee too.
    c->ShowEntryFeeAtStake();
    return screen;
}
