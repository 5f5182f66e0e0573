#pragma once
// The join screen (TournamentJoin): the registered tournament the player picked
// on the list, a token colour, and the join request. "userJoined" moves on to
// the finding screen; a refusal shows the server's message.
#include <memory>
#include <string>

#include "kit/screen.h"
#include "tournament/tournament_selected.h"

namespace ui {
class Button;
class Label;
class Toggle;
class ToggleGroup;
}  // namespace ui

class TournamentJoin : public kit::Screen<TournamentJoin> {
  public:
    TournamentJoin();
    const char* TypeName() const override { return "TournamentJoin"; }

    // --- view (set by the builder)
    ui::Label* tournamentNameTMP = nullptr;
    ui::Label* playersTypeTMP = nullptr;
    ui::Label* winAmountTMP = nullptr;
    ui::Label* playersTMP = nullptr;
    ui::Label* entryAmountTMP = nullptr;
    ui::Label* walletAmountTMP = nullptr;
    ui::Label* errorTMP = nullptr;
    ui::Label* startsTMP = nullptr;
    ui::Label* durationTMP = nullptr;
    ui::ToggleGroup* gotiColorToggleGroup = nullptr;
    ui::Button* joinButton = nullptr;
    eng::Node* joinBtnparent = nullptr;
    eng::Node* joinSuccessparent = nullptr;

    TournamentSelected tournamentDataFromJoin;

    void SetDataFromTournamentList(const TournamentSelected& ts);
    // "join", "join_success", "rules", "back".
    void OnClickOnButton(const std::string& buttonName);
    // The JSON text of the "gameError" argument list.
    void GameErrorReturn(const std::string& response);
    // "userJoined": on to the finding screen.
    void OnPlayerAddedReceived();
    // The first toggle of the group's children that is on, or null.
    static ui::Toggle* GetSelectedToggle(const ui::ToggleGroup* tg);

  private:
    void Join();
};

std::unique_ptr<eng::Node> BuildTournamentJoinScreen();
