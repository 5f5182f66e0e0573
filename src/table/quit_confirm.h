#pragma once
// QuitConfirm: the app's exit question (the device's back key), and the leave-match question
// when the table's back button or a waiting screen opens it.
//
//   QuitConfirm::OpenAsLeaveMatch();   // the table's "back"
#include <memory>
#include <string>

#include "kit/screen.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The table whose back button asked the leave question gets it back on "no". The table
// controller implements this and publishes itself in `instance` while it lives.
struct BackButtonOwner {
    static inline BackButtonOwner* instance = nullptr;
    virtual ~BackButtonOwner() = default;
    virtual void ShowBackButtonAndPanel() = 0;
};

class QuitConfirm : public kit::Screen<QuitConfirm> {
  public:
    QuitConfirm();
    const char* TypeName() const override { return "QuitConfirm"; }

    // True when created: the app's exit question. The screen that opens it as a leave-match
    // question clears it right after opening it (through AskAsLeaveMatch).
    bool isQuitApp = true;

    ui::Label* titleText = nullptr;
    ui::Label* messageText = nullptr;
    // Over a running paid match: the entry fee the player gives up by leaving.
    ui::Label* entryFeeText = nullptr;
    ui::Button* yesButton = nullptr;
    ui::Button* noButton = nullptr;

    void OnClickOnButton(const std::string& buttonName);
    void AskAsLeaveMatch();
    // Names the entry fee at stake, or hides the line when none is.
    void ShowEntryFeeAtStake();
    // Opens the screen and makes it the leave-match question.
    static QuitConfirm* OpenAsLeaveMatch();
};

std::unique_ptr<eng::Node> BuildQuitConfirmScreen();
