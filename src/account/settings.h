#pragma once
// The settings screen: the notification, sound and vibration switches (SoundManager's settings),
// the app's language,
// the help and information pages, quit, and logout, which needs the server's consent.
#include <memory>
#include <string>

#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Button;
class Label;
class Toggle;
}  // namespace ui

class Settings : public kit::Screen<Settings> {
  public:
    Settings() : Screen("Settings") {}
    const char* TypeName() const override { return "Settings"; }

    ui::Toggle* notificationToggle = nullptr;
    ui::Toggle* soundToggle = nullptr;
    ui::Toggle* vibrationToggle = nullptr;
    ui::Label* errorText = nullptr;
    ui::Button* englishButton = nullptr;
    ui::Button* hindiButton = nullptr;

    void OnNotificationToggleChange();
    void OnSoundToggleChange();
    void OnVibrationToggleChange();
    void OnClickOnButton(const std::string& buttonName);

    // Sets the switches to SoundManager's flags (the builder calls it).
    void Init();
    // The chosen language's button gold, the other violet.
    void ShowChosenLanguage();

  private:
    void Logout();
    kit::RestCall logout_;
};

std::unique_ptr<eng::Node> BuildSettingsScreen();
