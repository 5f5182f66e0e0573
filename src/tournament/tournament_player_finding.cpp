#include "tournament/tournament_player_finding.h"

#include "kit/form.h"
#include "kit/screen.h"
#include "kit/wallet_balance.h"
#include "tournament/tournament_look.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

TournamentPlayerFinding::TournamentPlayerFinding() : Screen("TournamentPlayerFinding") {}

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

    auto summary =
        tournament::BuildSummaryCard(f, 80, 136, "tournamentTitle", "playerType", "priceMoney");
    f->tournamentTitle = summary.name;
    f->playerType = summary.type;
    f->priceMoney = summary.prize;
    lobby::BuildFindingSeats(f, *f);

    auto* entry = th::MakePanel(f, "EntryCard", {210, 1000, 300, 110}, th::kCard);
    entry->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(entry, "Caption", "ENTRY", {0, 10, 300, 30}, 22, th::kMuted)->SetBold(true);
    f->enterAmount = th::MakeLabel(entry, "enterAmount", kit::kRupee, {0, 42, 300, 56}, 44);
    f->enterAmount->SetBold(true);
    f->timer1 = th::MakeLabel(f, "timer1", "", {0, 0, 10, 10}, 10);
    f->timer2 = th::MakeLabel(f, "timer2", "", {0, 0, 10, 10}, 10);
    f->timer1->SetActive(false);
    f->timer2->SetActive(false);
    f->roomCode = th::MakeLabel(f, "roomCode", "", {40, 1160, 640, 44}, 26, th::kMuted);
    f->ShowOwnName();
    return screen;
}
