#pragma once
// The tournament table (TournamentGamePlay): the one table of src/table with
// the tournament's policy, against T_SocketController. Its parts carry the
// tournament's names, each with its own instance while the table lives.
#include <memory>

#include "table/table_policy.h"

class Panel_Controller;
class GameManager;
class WayPointPathPrent;
class OptionPanel_Controller;

// A table class under its tournament name: the same class, its own instance.
template <class Table>
struct TournamentTwin {
    static inline Table* instance = nullptr;
};
using T_Panel_Controller = TournamentTwin<Panel_Controller>;
using T_GameManager = TournamentTwin<GameManager>;
using T_WayPointPathPrent = TournamentTwin<WayPointPathPrent>;
using T_OptionPanel_Controller = TournamentTwin<OptionPanel_Controller>;

class TournamentTablePolicy final : public TablePolicy {
  public:
    SocketControllerCore* Client() const override;
    void RollDice() const override;
    MainMenuScreens Screen() const override { return MainMenuScreens::TournamentGamePlay; }
    bool CaptureSoundBeforeWalkBack() const override { return true; }
    bool PicturesFromPlayerNameList() const override { return false; }
};

std::unique_ptr<eng::Node> BuildTournamentGamePlayScreen();
