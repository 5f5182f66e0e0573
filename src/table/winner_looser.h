#pragma once
// WinnerLooser: the result of a classic or quick match (screen Winner), opened over the table
// by the match client 2 s after a state names the winner.
#include <array>
#include <memory>
#include <string>

#include "kit/screen.h"
#include "match/match_screens.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
namespace exit_look {
class Badge;
}

class WinnerLooser : public kit::Screen<WinnerLooser>, public ResultScreenListener {
  public:
    using Screen::instance;
    WinnerLooser();
    const char* TypeName() const override { return "WinnerLooser"; }

    eng::Node* congratulationText = nullptr;  // the winner's decoration
    ui::Label* youWonTMP = nullptr;
    ui::Label* amountTMP = nullptr;
    ui::Label* prizeCaption = nullptr;  // above the amount: whose prize it is
    exit_look::Badge* trophy = nullptr;
    ui::Button* playAgainButton = nullptr;
    ui::Button* homeButton = nullptr;
    // Beside the headline and the amount: who won, and every seat's place with its score or tokens
    // home and the rupees it won.
    ui::Label* winnerNameText = nullptr;
    // One row per seat ("standingRows[i]"), each with "place", "name", "figure" and "won".
    std::array<eng::Node*, 4> standingRows{};

    void SelfWinner(bool isSelfWinner, const std::string& amount) override;
    void ShowStandings(const std::vector<MatchStanding>& rows, bool quick) override;
    void OnClickOnButton(const std::string& buttonName);

  protected:
    void OnDestroy() override;
};

std::unique_ptr<eng::Node> BuildWinnerScreen();
