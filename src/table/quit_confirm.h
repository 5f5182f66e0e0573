#pragma once
// QuitConfirm: the app's exit question (the device's back key), and the leave-match question
// when the table's back button or a waiting screen opens it.
//
//   kit::OpenLeaveMatchQuestion();   // the table's "back"
#include <functional>
#include <memory>
#include <string>

#include "engine/hooks.h"
#include "kit/screen.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class QuitConfirm : public kit::Screen<QuitConfirm>, public kit::LeaveMatchQuestion {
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
    // Opened by kit::OpenLeaveMatchQuestion.
    void AskAsLeaveMatch() override;
    // Names the entry fee at stake, or hides the line when none is.
    void ShowEntryFeeAtStake();
    // "no" gives the table whose back button asked the question its back button again; a table
    // joins while it lives.
    [[nodiscard]] static eng::Subscription OnStayInMatch(std::function<void()> giveBackButton);
};

std::unique_ptr<eng::Node> BuildQuitConfirmScreen();
