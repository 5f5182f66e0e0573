#pragma once
// The base of a screen's controller: it fills its parent (the screen's layer), stops every tap
// from reaching the screens beneath, and is the class's `instance` while it lives.
//
//   class Wallet : public kit::Screen<Wallet> {
//     public:
//       Wallet() : Screen("Wallet") {}
//       const char* TypeName() const override { return "Wallet"; }
//       void OnClickOnButton(const std::string& buttonName);
//       ui::Label* errorText = nullptr;   // set by the view builder
//   };
//   // elsewhere: if (Wallet::instance) Wallet::instance->...
//
// A screen that overrides OnDestroy calls Screen::OnDestroy() from it.
//
// Moving between screens goes through the screen manager; the helpers below do nothing when
// there is none (a screen built alone in a test):
//
//   kit::PlayButtonSound();
//   kit::SwitchScreen(MainMenuScreens::Wallet, MainMenuScreens::AddAmount);
#include "core/main_menu_controller.h"
#include "engine/node.h"
#include "ui/theme.h"

struct PlayerGameDetails;

namespace kit {

// The signed-in user's record, or null.
PlayerGameDetails* SignedInRecord();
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
    // The pointer to the whole screen is taken while only this base is built; it is fixed
    // by the class layout and first used after construction, but the sanitizer's dynamic
    // type check (which sees this base's type here) would call it a bad downcast.
    __attribute__((no_sanitize("vptr"))) explicit Screen(std::string name)
        : eng::Node(std::move(name)) {
        ui::Stretch(this);
        blocksInput = true;
        instance = Derived(this);
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

  private:
    // The derived object is still being built here, so the sanitizer's type check would object;
    // the cast itself only adjusts the address, which is fixed by the class layout.
    __attribute__((no_sanitize("vptr"))) static T* Derived(Screen* self) {
        return static_cast<T*>(self);
    }
};

}  // namespace kit
