#include "tournament/tournament_player_finding.h"

#include "kit/form.h"
#include "kit/screen.h"
#include "kit/wallet_balance.h"
#include "tournament/tournament_look.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;

TournamentPlayerFinding::TournamentPlayerFinding() : Screen("TournamentPlayerFinding") {}

void TournamentPlayerFinding::ShowTournament(const TournamentSelected& ts) {
    // The tournament's name and amounts as the server sent them.
    const auto set = [](ui::Label* l, const std::string& text) {
        if (l) l->SetOutsideText(text);
    };
    set(tournamentTitle, ts.title);
    set(priceMoney, kit::Rupees(ts.winningAmount));
    set(enterAmount, kit::Rupees(ts.entryFee));
    if (playerType) playerType->SetText(tournament::PlayersText(ts.playerType));
    if (ts.playerType == "4") ShowTableOf(4);
}

void TournamentPlayerFinding::OnClickOnCloseButton() {
    kit::PlayButtonSound();
    kit::OpenLeaveMatchQuestion();
}

void TournamentPlayerFinding::OnGameStart(const std::string& gameId) {
    if (roomCode) roomCode->SetText(ui::Fmt("ROOM CODE : {0}", {gameId}));
}

void TournamentPlayerFinding::OnPlayerName(const nlohmann::json& playerNameData) {
    FillSeats(playerNameData);
}

std::unique_ptr<eng::Node> BuildTournamentPlayerFindingScreen() {
    auto screen = kit::MakeScreen<TournamentPlayerFinding>();
    TournamentPlayerFinding* f = screen.get();
    kit::Form form{[f](const std::string&) { f->OnClickOnCloseButton(); }};
    ui::MakeBackground(f);
    form.Header(f, "close", "WAITING FOR ROUND");

    // The tournament, the seats and the entry stack below the header, in the middle of a taller
    // phone, above the room code at the foot; the card grows with a long name and pushes the
    // seats down.
    constexpr float kFootH = 60;
    auto* column = lobby::FindingColumn(f, kFootH);
    auto summary =
        tournament::BuildSummaryCard(column, 0, 0, "tournamentTitle", "playerType", "priceMoney");
    f->tournamentTitle = summary.name;
    f->playerType = summary.type;
    f->priceMoney = summary.prize;
    lobby::BuildSeatsStrip(column, *f);

    // The entry fee on one line, so the card and the seats keep their room.
    auto* entry = th::MakePanel(column, "EntryCard", {0, 0, 340, 64}, th::kCard);
    entry->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(entry, "Caption", "ENTRY", {20, 0, 110, 64}, 22, th::kMuted, ui::TextAlign::Left)
        ->SetBold(true);
    f->enterAmount = th::MakeLabel(entry, "enterAmount", kit::kRupee, {130, 0, 190, 64}, 36,
                                   th::kWhite, ui::TextAlign::Right);
    f->enterAmount->SetBold(true);
    f->enterAmount->SetFitWidth(true);
    f->timer1 = th::MakeLabel(f, "timer1", "", {0, 0, 10, 10}, 10);
    f->timer2 = th::MakeLabel(f, "timer2", "", {0, 0, 10, 10}, 10);
    f->timer1->SetActive(false);
    f->timer2->SetActive(false);
    f->roomCode = th::MakeLabel(f, "roomCode", "", {40, 1280 - kFootH, 640, 44}, 26, th::kMuted);
    th::KeepToBottom(f->roomCode);
    f->ShowOwnName();
    return screen;
}
