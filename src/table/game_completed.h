#pragma once
// GameCompleted: the server closed the match while the table was open. Its one button leaves
// the match for the lobby.
#include <memory>
#include <string>

#include "kit/screen.h"

class GameCompleted : public kit::Screen<GameCompleted> {
  public:
    GameCompleted();
    const char* TypeName() const override { return "GameCompleted"; }
    void OnClickOnButton(const std::string& buttonName);
};

std::unique_ptr<eng::Node> BuildGameCompletedScreen();
