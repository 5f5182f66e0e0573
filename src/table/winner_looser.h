#pragma once
// WinnerLooser: the result of a classic or quick match (screen Winner), opened over the table
// by the match client 2 s after a state names the winner.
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

    void SelfWinner(bool isSelfWinner, const std::string& amount) override;
    void OnClickOnButton(const std::string& buttonName);

  protected:
    void OnDestroy() override;
};

std::unique_ptr<eng::Node> BuildWinnerScreen();
