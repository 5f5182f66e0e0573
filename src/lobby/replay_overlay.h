#pragma once
// The frame of a match record played on the table: a bar over the top of the screen with the
// "REPLAY" marker, how far it is ("PLAYING", "REPLAY ENDED"), the room code, the speed and a
// close button, and nothing beneath it takes a tap. The history's replay and the app's
// --replay both stand in it; each says what closing means.
#include <string>

#include "engine/node.h"

class MatchReplay;
namespace ui {
class Label;
}

class ReplayOverlay : public eng::Node {
  public:
    explicit ReplayOverlay(std::string name);
    const char* TypeName() const override { return "ReplayOverlay"; }

    // The replay the speed button drives and whose end the bar shows.
    void Follow(MatchReplay* replay);
    void SetRoomCode(const std::string& matchId);
    // The close button and the back key.
    virtual void Close() = 0;

  protected:
    MatchReplay* replay_ = nullptr;

  private:
    void BuildBar();
    void ShowSpeed();
    ui::Label* status_ = nullptr;
    ui::Label* speedCaption_ = nullptr;
    ui::Label* room_ = nullptr;
};
