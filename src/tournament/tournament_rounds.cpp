/*
 * Builds two overlay cards for a tournament and fills them from a TournamentSelected. Each builder
 * creates the widgets first and keeps raw pointers to them in the screen's fields; the fill
 * methods write through those pointers. The round card starts with blank headlines and gets its
 * outcome afterwards, through SetWinData or SetLoseData. The result card fetches its own data: its
 * builder ends with Init, which reads the selected tournament and the outcome flags from the
 * global tournament client. Next leads from the round card to the result card, and both cards'
 * Home buttons lead to the tournament list.
 */
#include "tournament/tournament_rounds.h"

#include "core/global_game_manager.h"
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "table/panel_controller.h"
#include "tournament/t_socket_controller.h"
#include "tournament/tournament_game_play.h"
#include "tournament/tournament_look.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace {

void Set(ui::Label* l, const char* text) {
    if (l) l->SetText(text);
}

// The tournament's name and prize, as the server sent them.
void SetOutside(ui::Label* l, const std::string& text) {
    if (l) l->SetOutsideText(text);
}

}  // namespace

// ---------------------------------------------------------------- round screen

TournamentNextRound::TournamentNextRound() : Screen("TournamentNextRound") {}

// The part both outcomes share, called last by SetWinData and SetLoseData. A playerType of "4"
// reads "4 PLAYERS" here.
void TournamentNextRound::FillTournament(const TournamentSelected& ts) {
    // The round is over: no clock runs on behind the card.
    if (auto* table = T_Panel_Controller::instance) table->HideTurnClocks();
    SetOutside(tournamentNameTMP, ts.title);
    if (playersTypeTMP) playersTypeTMP->SetText(tournament::PlayersText(ts.playerType));
    SetOutside(winAmountTMP, kit::Rupees(ts.winningAmount));
}

void TournamentNextRound::SetWinData(const TournamentSelected& ts) {
    Set(wowTMP, "WOW!!!");
    Set(nextRountTMP, "YOU ARE QUALIFIED\nTO THE NEXT ROUND");
    Set(nextRoundLbl, "NEXT ROUND STARTS SOON");
    FillTournament(ts);
}

// Writes the same three labels as SetWinData, so whichever setter runs last leaves no text of the
// other outcome behind.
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

// Opens the result card whatever the outcome was; TournamentWinLose::Init picks the wording from
// the client's flags, so nothing is handed over here.
void TournamentNextRound::OnNextButtonClick() {
    kit::ShowScreen(MainMenuScreens::TournamentWinning);
}

std::unique_ptr<eng::Node> BuildTournamentNextRoundScreen() {
    auto screen = kit::MakeScreen<TournamentNextRound>();
    TournamentNextRound* r = screen.get();
    // The handler keeps the raw pointer because `screen` is moved to the caller on return; the
    // node itself stays where it is. Names other than these two do nothing.
    kit::Form f{[r](const std::string& name) {
        if (name == "home")
            r->OnHomeButtonClick();
        else if (name == "next")
            r->OnNextButtonClick();
    }};
    auto* card = tournament::BuildOverlayCard(r);
    r->roundNoTMP = f.Text(card, "roundNoTMP", "ROUND OVER", 24, th::kMuted);
    r->roundNoTMP->SetBold(true);
    // Blank until SetWinData or SetLoseData runs, as is nextRountTMP below.
    r->wowTMP = f.Text(card, "wowTMP", "", 76, th::kGold);
    r->wowTMP->SetBold(true);
    r->nextRountTMP = f.Text(card, "nextRountTMP", "", 34, th::kWhite);
    r->nextRountTMP->SetBold(true);
    f.Gap(card, 4);
    r->line1 = th::MakePanel(card, "line1", {0, 0, kit::kInnerW, 2}, th::kCardBorder, 0);
    f.Gap(card, 4);
    auto summary = tournament::BuildSummaryCard(card, 0, 0, "tournamentNameTMP", "playersTypeTMP",
                                                "winAmountTMP");
    r->tournamentNameTMP = summary.name;
    r->playersTypeTMP = summary.type;
    r->winAmountTMP = summary.prize;
    // The built text is the winner's wording; SetLoseData has to replace it.
    r->nextRoundLbl = f.Text(card, "nextRoundLbl", "NEXT ROUND STARTS SOON", 24, th::kMuted);
    // Layout only: nothing writes them, so they take no room.
    r->timerTMP = f.Text(card, "timerTMP", "", 24);
    r->durationTMP = f.Text(card, "durationTMP", "", 24);
    r->playersTMP = f.Text(card, "playersTMP", "", 24);
    for (ui::Label* l : {r->timerTMP, r->durationTMP, r->playersTMP}) l->SetActive(false);
    f.Gap(card, 8);
    auto* buttons = f.Row(card, "Buttons", kit::kButtonH, 40);
    r->homeButton = f.SecondaryButton(buttons, "home", "HOME");
    f.PrimaryButton(buttons, "next", "NEXT");
    return screen;
}

// ---------------------------------------------------------------- result screen

TournamentWinLose::TournamentWinLose() : Screen("TournamentWinLose") {}

// Needs the labels in place and a selected tournament in the client; without one the built texts
// stay. There are three endings: won keeps the trophy, knocked out shows "YOU ARE OUT", and
// neither flag set means the player is still in and shows "YOU ARE QUALIFIED".
void TournamentWinLose::Init() {
    auto* gm = GlobalGameManager::instance;
    auto* client = gm ? gm->tournamentSocketController : nullptr;
    if (!client || !client->tournamentSelected) return;
    const TournamentSelected& ts = *client->tournamentSelected;
    SetOutside(tournamentNameTMP, ts.title);
    if (playersTypeTMP) playersTypeTMP->SetText(ui::Fmt("{0} PLAYER", {ts.playerType}));
    SetOutside(winAmountTMP, kit::Rupees(ts.winningAmount));
    // The builder's texts and the trophy are already the winner's, so only the other two endings
    // change anything below.
    if (client->tournamentWon) return;
    // Anyone may ask for the summary through the round screen's Next: the trophy and the prize
    // headline are the winner's, the others see where they stand.
    const bool out = client->knockedOut;
    if (trophy) {
        // The badge hangs under the trophy's parent, not the trophy, which has just been switched
        // off. It is centred: half of its 140 width is taken off the middle, and 30 above plus 30
        // below fill the slot's 200 height.
        trophy->SetActive(false);
        // Pensive face, party popper.
        th::MakeEmojiBadge(trophy->Parent(), out ? "\xF0\x9F\x98\x94" : "\xF0\x9F\x8E\x89",
                           {kit::kInnerW / 2 - 70, 30, 140, 140})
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
    auto screen = kit::MakeScreen<TournamentWinLose>();
    TournamentWinLose* w = screen.get();
    kit::Form f{[w](const std::string&) { w->OnHomeButtonClick(); }};
    auto* card = tournament::BuildOverlayCard(w);
    // The slot reserves 200 of height in the column whether the trophy or the badge stands in it;
    // the trophy, 180 wide, starts 90 left of the middle.
    w->trophy = tournament::DrawTrophy(f.Slot(card, "TrophySlot", 200),
                                       {kit::kInnerW / 2 - 90, 0, 180, 200});
    w->titleTMP = f.Text(card, "Title", "TOURNAMENT RESULT", 40, th::kGold);
    w->titleTMP->SetBold(true);
    w->firstPrizeTMP = f.Text(card, "firstPrizeTMP", "FIRST PRIZE", 24, th::kMuted);
    auto summary = tournament::BuildSummaryCard(card, 0, 0, "tournamentNameTMP", "playersTypeTMP",
                                                "winAmountTMP");
    w->tournamentNameTMP = summary.name;
    w->playersTypeTMP = summary.type;
    w->winAmountTMP = summary.prize;
    f.Gap(card, 8);
    f.PrimaryButton(card, "home", "HOME");
    // Must come after the fields are set: Init skips null labels, so an earlier call would leave
    // the card unfilled.
    w->Init();
    return screen;
}
