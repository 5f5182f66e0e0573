#pragma once
// Between and after the rounds: the round screen (TournamentNextRound) says
// whether the player goes on; the result screen (TournamentWinLose, screen
// TournamentWinning) sums the tournament up. Both open above the table.
#include <memory>
#include <string>

#include "kit/screen.h"
#include "tournament/tournament_selected.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class TournamentNextRound : public kit::Screen<TournamentNextRound> {
  public:
    TournamentNextRound();
    const char* TypeName() const override { return "TournamentNextRound"; }

    ui::Label* wowTMP = nullptr;
    ui::Label* nextRountTMP = nullptr;
    ui::Label* tournamentNameTMP = nullptr;
    ui::Label* playersTypeTMP = nullptr;
    ui::Label* winAmountTMP = nullptr;
    // Layout only.
    ui::Label* timerTMP = nullptr;
    ui::Label* roundNoTMP = nullptr;
    ui::Label* durationTMP = nullptr;
    ui::Label* playersTMP = nullptr;
    ui::Label* nextRoundLbl = nullptr;
    eng::Node* line1 = nullptr;
    ui::Button* homeButton = nullptr;

    void SetWinData(const TournamentSelected& ts);
    void SetLoseData(const TournamentSelected& ts);
    void OnHomeButtonClick();
    void OnNextButtonClick();

  private:
    void FillTournament(const TournamentSelected& ts);
};

class TournamentWinLose : public kit::Screen<TournamentWinLose> {
  public:
    TournamentWinLose();
    const char* TypeName() const override { return "TournamentWinLose"; }

    ui::Label* tournamentNameTMP = nullptr;
    ui::Label* playersTypeTMP = nullptr;
    ui::Label* winAmountTMP = nullptr;
    ui::Label* firstPrizeTMP = nullptr;  // layout only
    ui::Label* titleTMP = nullptr;       // layout only
    eng::Node* trophy = nullptr;

    void OnHomeButtonClick();
    // What starting does (the builder calls it): the selected tournament, when there is one.
    void Init();
};

std::unique_ptr<eng::Node> BuildTournamentNextRoundScreen();
std::unique_ptr<eng::Node> BuildTournamentWinningScreen();
