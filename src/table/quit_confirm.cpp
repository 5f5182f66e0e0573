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
#include "ui/theme.h"

namespace {
constexpr const char* kExitTitle = "Exit Game";
constexpr const char* kExitMessage = "Do you really want to close Ludo?";
constexpr const char* kLeaveTitle = "Leave Match";
constexpr const char* kLeaveMessage = "Do you really want to leave this match?";
// The line naming the entry fee at stake, with its space above.
constexpr float kFeeLineH = 44;
}  // namespace

QuitConfirm::QuitConfirm() : Screen("QuitConfirm") {
    // The back key on the open question answers it "no" (it opens the question otherwise).
    Own(eng::Engine::Get().OnBackKey([this] { OnClickOnButton("no"); }));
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
    if (show == feeShown_) return;
    feeShown_ = show;
    entryFeeText->SetActive(show);
    // The card grows by the line (about its middle) and the buttons move down under it.
    const float by = show ? kFeeLineH : -kFeeLineH;
    if (auto* card = entryFeeText->Parent()) card->rect.sizeDelta.y += by;
    for (ui::Button* b : {noButton, yesButton})
        if (b) b->rect.anchoredPosition.y += by;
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
    auto screen = std::make_unique<QuitConfirm>();
    QuitConfirm* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    constexpr float m = 80;
    const float y = exit_look::ButtonsTop(m), h = y + kit::kButtonH + 40;
    auto d = exit_look::BuildDialog(c, h, exit_look::Glyph::Question, "titleText", kExitTitle,
                                    "messageText", kExitMessage, m);
    c->titleText = d.title;
    c->messageText = d.message;
    // Under the question, in the space above the buttons; shown only when a fee is at stake.
    c->entryFeeText =
        ui::theme::MakeLabel(d.card, "entryFeeText", "", {40, 160 + m + 8, 520, kFeeLineH - 8},
                             ui::theme::kSmallSize, ui::theme::kGoldLight);
    c->entryFeeText->SetActive(false);
    constexpr float w = (exit_look::kDialogW - 3 * 40) / 2;
    // Staying is the main answer: leaving a running match costs the fee.
    c->noButton = f.PrimaryButton(d.card, "no", "NO", {40, y, w, kit::kButtonH});
    c->yesButton =
        exit_look::Outlined(f.SecondaryButton(d.card, "yes", "YES", {80 + w, y, w, kit::kButtonH}));
    // The back key on a table opens the exit question: it stakes the fee too.
    c->ShowEntryFeeAtStake();
    return screen;
}
