#pragma once
// The base of a screen's controller: it fills its parent (the screen's layer), stops every tap
// from reaching the screens beneath, and is the class's `instance` while it lives. The view
// builder makes it with kit::MakeScreen, which publishes `instance`.
//
//   class Wallet : public kit::Screen<Wallet> {
//     public:
//       Wallet() : Screen("Wallet") {}
//       const char* TypeName() const override { return "Wallet"; }
//       void OnClickOnButton(const std::string& buttonName);
//       ui::Label* errorText = nullptr;   // set by the view builder
//   };
//   auto screen = kit::MakeScreen<Wallet>();   // in the view builder
//   // elsewhere: if (Wallet::instance) Wallet::instance->...
//
// A screen that overrides OnDestroy calls Screen::OnDestroy() from it.
//
// Moving between screens goes through the screen manager; the helpers below do nothing when
// there is none (a screen built alone in a test):
//
//   kit::PlayButtonSound();
//   kit::SwitchScreen(MainMenuScreens::Wallet, MainMenuScreens::AddAmount);
#include <memory>
#include <string>
#include <utility>

#include "core/main_menu_controller.h"
#include "core/player_game_details.h"
#include "engine/node.h"
#include "ui/theme.h"

namespace kit {

// The signed-in user's record, or null (signed out, or no user-record holder in a test).
PlayerGameDetails* Record();

// The button sound, when sound is on.
void PlayButtonSound();
void ShowScreen(MainMenuScreens screen);
void DestroyScreen(MainMenuScreens screen);
// Closes `from`, then opens `to`.
void SwitchScreen(MainMenuScreens from, MainMenuScreens to);

// A screen that one of another folder opens and tells one thing implements a small interface
// here, so that neither includes the other:

// The leave-match question (QuitConfirm), which the table's back button and the waiting
// screens' open.
struct LeaveMatchQuestion {
    virtual ~LeaveMatchQuestion() = default;
    // Turns the app's exit question, as it opens, into the leave-match one.
    virtual void AskAsLeaveMatch() = 0;
};
// Opens QuitConfirm as the leave-match question.
void OpenLeaveMatchQuestion();

// A screen that goes back, when it is done, to the screen it was opened from (the referral
// code entry opened from the wallet).
struct OpenedFrom {
    // The opener's screen name ("Wallet"), or empty.
    std::string isComeFrom;
};
// Opens `screen` and, when it is an OpenedFrom, tells it `from`.
void ShowScreenFrom(MainMenuScreens screen, MainMenuScreens from);

template <class T>
class Screen : public eng::Node {
  public:
    static inline T* instance = nullptr;

  protected:
    explicit Screen(std::string name) : eng::Node(std::move(name)) {
        ui::Stretch(this);
        blocksInput = true;
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// Makes a screen's controller and publishes it as `T::instance`. The pointer is taken once
// the whole object is built, so nothing sees a screen that is still only its base.
template <class T, class... A>
std::unique_ptr<T> MakeScreen(A&&... args) {
    auto screen = std::make_unique<T>(std::forward<A>(args)...);
    Screen<T>::instance = screen.get();
    return screen;
}

}  // namespace kit
