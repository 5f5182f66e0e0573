#include "tournament/tournament_rounds.h"

#include "core/global_game_manager.h"
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "lobby/lobby_view.h"
#include "table/panel_controller.h"
#include "tournament/t_socket_controller.h"
#include "tournament/tournament_game_play.h"
#include "tournament/tournament_look.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace {

void Set(ui::Label* l, const std::string& text) {
    if (l) l->SetText(text);
}

}  // namespace

// ---------------------------------------------------------------- round screen

TournamentNextRound::TournamentNextRound() : Screen("TournamentNextRound") {}

void TournamentNextRound::FillTournament(const TournamentSelected& ts) {
    // The round is over: no clock runs on behind the card.
    if (auto* table = T_Panel_Controller::instance) table->HideTurnClocks();
    Set(tournamentNameTMP, ts.title);
    if (playersTypeTMP) playersTypeTMP->SetText(tournament::PlayersText(ts.playerType));
    Set(winAmountTMP, kit::Rupees(ts.winningAmount));
}

void TournamentNextRound::SetWinData(const TournamentSelected& ts) {
    Set(wowTMP, "WOW!!!");
    Set(nextRountTMP, "YOU ARE QUALIFIED\nTO THE NEXT ROUND");
    Set(nextRoundLbl, "NEXT ROUND STARTS SOON");
    FillTournament(ts);
}

void TournamentNextRound::SetLoseData(const TournamentSelected& ts) {
    Set(wowTMP, "OOPS!!!");
    Set(nextRountTMP, "YOU ARE DISQUALIFIED\nTO THE NEXT ROUND");
    // No next round to wait for.
    Set(nextRoundLbl, "BETTER LUCK NEXT TIME");
    FillTournament(ts);
}

void TournamentNextRound::OnHomeButtonClick() {
    kit::ShowScreen(MainMenuScreens::Tournaments);
}

void TournamentNextRound::OnNextButtonClick() {
    kit::ShowScreen(MainMenuScreens::TournamentWinning);
}

std::unique_ptr<eng::Node> BuildTournamentNextRoundScreen() {
    auto screen = std::make_unique<TournamentNextRound>();
    TournamentNextRound* r = screen.get();
    kit::Form f{[r](const std::string& name) {
        if (name == "home")
            r->OnHomeButtonClick();
        else if (name == "next")
            r->OnNextButtonClick();
    }};
    auto* card = tournament::BuildOverlayCard(r, 900);
    r->roundNoTMP =
        th::MakeLabel(card, "roundNoTMP", "ROUND OVER", {0, 24, 640, 36}, 24, th::kMuted);
    r->roundNoTMP->SetBold(true);
    r->wowTMP = th::MakeLabel(card, "wowTMP", "", {0, 64, 640, 90}, 76, th::kGold);
    r->wowTMP->SetBold(true);
    r->nextRountTMP = th::MakeLabel(card, "nextRountTMP", "", {40, 160, 560, 110}, 34);
    r->nextRountTMP->SetWrap(true);
    r->nextRountTMP->SetBold(true);
    r->line1 = th::MakePanel(card, "line1", {80, 290, 480, 2}, th::kCardBorder, 0);
    auto summary = tournament::BuildSummaryCard(card, 40, 318, "tournamentNameTMP",
                                                "playersTypeTMP", "winAmountTMP");
    r->tournamentNameTMP = summary.name;
    r->playersTypeTMP = summary.type;
    r->winAmountTMP = summary.prize;
    r->nextRoundLbl = th::MakeLabel(card, "nextRoundLbl", "NEXT ROUND STARTS SOON",
                                    {0, 560, 640, 36}, 24, th::kMuted);
    r->timerTMP = th::MakeLabel(card, "timerTMP", "", {0, 600, 640, 36}, 24);
    r->durationTMP = th::MakeLabel(card, "durationTMP", "", {0, 0, 10, 10}, 10);
    r->playersTMP = th::MakeLabel(card, "playersTMP", "", {0, 0, 10, 10}, 10);
    r->durationTMP->SetActive(false);
    r->playersTMP->SetActive(false);
    r->homeButton = f.SecondaryButton(card, "home", "HOME", {40, 760, 260, kit::kButtonH});
    f.PrimaryButton(card, "next", "NEXT", {340, 760, 260, kit::kButtonH});
    return screen;
}

// ---------------------------------------------------------------- result screen

TournamentWinLose::TournamentWinLose() : Screen("TournamentWinLose") {}

void TournamentWinLose::Init() {
    auto* gm = GlobalGameManager::instance;
    auto* client = gm ? gm->tournamentSocketController : nullptr;
    if (!client || !client->tournamentSelected) return;
    const TournamentSelected& ts = *client->tournamentSelected;
    Set(tournamentNameTMP, ts.title);
    if (playersTypeTMP) playersTypeTMP->SetText(ui::Fmt("{0} PLAYER", {ts.playerType}));
    Set(winAmountTMP, kit::Rupees(ts.winningAmount));
    if (client->tournamentWon) return;
    // Anyone may ask for the summary through the round screen's Next: the trophy and the prize
    // headline are the winner's, the others see where they stand.
    const bool out = client->knockedOut;
    if (trophy) {
        trophy->SetActive(false);
        // Pensive face, party popper.
        th::MakeEmojiBadge(trophy->Parent(), out ? "\xF0\x9F\x98\x94" : "\xF0\x9F\x8E\x89",
                           {250, 70, 140, 140})
            ->SetName("OutcomeBadge");
    }
    if (titleTMP) {
        titleTMP->SetText(out ? "YOU ARE OUT" : "YOU ARE QUALIFIED");
        titleTMP->SetColor(out ? th::kWhite : th::kGold);
    }
    if (firstPrizeTMP)
        firstPrizeTMP->SetText(out ? "BETTER LUCK NEXT TIME" : "NEXT ROUND STARTS SOON");
}

void TournamentWinLose::OnHomeButtonClick() {
    kit::ShowScreen(MainMenuScreens::Tournaments);
}

std::unique_ptr<eng::Node> BuildTournamentWinningScreen() {
    auto screen = std::make_unique<TournamentWinLose>();
    TournamentWinLose* w = screen.get();
    kit::Form f{[w](const std::string&) { w->OnHomeButtonClick(); }};
    // Sized to its content: the summary ends at 590, HOME follows after the usual gap.
    auto* card = tournament::BuildOverlayCard(w, 790);
    w->trophy = tournament::DrawTrophy(card, {230, 40, 180, 200});
    w->titleTMP =
        th::MakeLabel(card, "Title", "TOURNAMENT RESULT", {0, 260, 640, 56}, 40, th::kGold);
    w->titleTMP->SetBold(true);
    w->firstPrizeTMP =
        th::MakeLabel(card, "firstPrizeTMP", "FIRST PRIZE", {0, 320, 640, 36}, 24, th::kMuted);
    auto summary = tournament::BuildSummaryCard(card, 40, 380, "tournamentNameTMP",
                                                "playersTypeTMP", "winAmountTMP");
    w->tournamentNameTMP = summary.name;
    w->playersTypeTMP = summary.type;
    w->winAmountTMP = summary.prize;
    f.PrimaryButton(card, "home", "HOME", {160, 650, 320, kit::kButtonH});
    w->Init();
    return screen;
}
