#pragma once
// ExitDialog: the no-connection dialog of a match (screen NoInternet). "reconnect" asks the
// game-server client to reconnect and rejoin, "lobby" leaves the match.
#include <functional>
#include <memory>
#include <string>

#include "kit/screen.h"

namespace ui {
class Label;
}

class ExitDialog : public kit::Screen<ExitDialog> {
  public:
    ExitDialog();
    const char* TypeName() const override { return "ExitDialog"; }

    ui::Label* textMsg = nullptr;
    std::function<void()> onYesCallback, onNoCallback;

    void ShowDialog(const std::string& msg, std::function<void()> yesCallback,
                    std::function<void()> noCallback);
    void Yes();
    void No();
    void reconnect();
    void goBackTolobby();
    void OnClickOnButton(const std::string& buttonName);
};

std::unique_ptr<eng::Node> BuildNoInternetScreen();
