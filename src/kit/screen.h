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
#include <utility>

#include "core/main_menu_controller.h"
#include "engine/node.h"
#include "ui/theme.h"

namespace kit {

// The button sound, when sound is on.
void PlayButtonSound();
void ShowScreen(MainMenuScreens screen);
void DestroyScreen(MainMenuScreens screen);
// Closes `from`, then opens `to`.
void SwitchScreen(MainMenuScreens from, MainMenuScreens to);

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
