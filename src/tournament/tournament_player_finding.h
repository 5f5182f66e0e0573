#pragma once
// The tournament's waiting screen (TournamentPlayerFinding): the tournament, the
// room code and the players of the round's table until its first state opens
// the table. No countdown: the tournament server starts the table itself.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/screen.h"
#include "lobby/finding_seats.h"
#include "tournament/tournament_selected.h"

namespace ui {
class Label;
}

class TournamentPlayerFinding : public kit::Screen<TournamentPlayerFinding>,
                                public lobby::FindingSeats {
  public:
    TournamentPlayerFinding();
    const char* TypeName() const override { return "TournamentPlayerFinding"; }

    // --- view (set by the builder); the seats come from lobby::FindingSeats
    ui::Label* tournamentTitle = nullptr;
    ui::Label* priceMoney = nullptr;
    ui::Label* playerType = nullptr;
    ui::Label* enterAmount = nullptr;
    ui::Label* roomCode = nullptr;
    ui::Label* timer1 = nullptr;
    ui::Label* timer2 = nullptr;

    // The tournament the player joined, as the join screen hands it on: its name, prize, entry
    // and table size (a table of four seats four).
    void ShowTournament(const TournamentSelected& ts);
    void OnClickOnCloseButton();
    void OnGameStart(const std::string& gameId);
    void OnPlayerName(const nlohmann::json& playerNameData);
};

std::unique_ptr<eng::Node> BuildTournamentPlayerFindingScreen();
