#pragma once
// What differs between the classic table (ClassicLudoGamePlay) and the
// tournament table: which game client it plays against and the few rules the
// two tables do not share. Everything else is one implementation.
#include "core/main_menu_controller.h"

class SocketControllerCore;

class TablePolicy {
  public:
    virtual ~TablePolicy() = default;
    // The client whose state the table reads and whose requests it sends; may be null.
    virtual SocketControllerCore* Client() const = 0;
    virtual void RollDice() const = 0;
    virtual MainMenuScreens Screen() const = 0;
    // Quick walk back after a capture: the capture sound before the walk
    // instead of on arrival.
    virtual bool CaptureSoundBeforeWalkBack() const = 0;
    // Seat pictures from the "playerName" list (else the first table state names them).
    virtual bool PicturesFromPlayerNameList() const = 0;
};

// The classic and quick table against L_SocketController.
class ClassicTablePolicy final : public TablePolicy {
  public:
    SocketControllerCore* Client() const override;
    void RollDice() const override;
    MainMenuScreens Screen() const override { return MainMenuScreens::ClassicLudoGamePlay; }
    bool CaptureSoundBeforeWalkBack() const override { return false; }
    bool PicturesFromPlayerNameList() const override { return true; }
};
