/*
 * Carries out what the player does on the settings screen. SoundManager holds the three switch
 * settings: Init() copies them into the switches once, and from then on each change goes the other
 * way, from switch to SoundManager. Buttons arrive by name in OnClickOnButton(), which opens a
 * screen, changes the language, quits or logs out. Logout clears local data in the success
 * callback of its request, so a failed one leaves the player logged in. The switches must be
 * assigned before Init() runs.
 */
#include "account/settings.h"

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/engine.h"
#include "kit/language.h"
#include "kit/message.h"
#include "kit/screen.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/toggle.h"

namespace {

// Used for all the logout failure texts, the transport's own included.
constexpr double kLogoutSeconds = 2.0;
// No response shows the transport's own text instead (onFailedTransfer).
constexpr kit::FailureTexts kLogoutTexts{
    {nullptr, 0}, {"Error in logout.", kLogoutSeconds}, {"Error in logout!", kLogoutSeconds}};

}  // namespace

// The switches are set without notifying, since the change handlers would play sounds and write
// the same flags back.
void Settings::Init() {
    if (auto* sm = SoundManager::instance) {
        notificationToggle->SetIsOnWithoutNotify(sm->isNotification);
        soundToggle->SetIsOnWithoutNotify(sm->isSound);
        vibrationToggle->SetIsOnWithoutNotify(sm->isVibrate);
    }
}

void Settings::ShowChosenLanguage() {
    namespace th = ui::theme;
    const bool hindi = kit::CurrentLanguage() == kit::Language::Hindi;
    // Exactly one of the pairs is chosen. With Hindi they are {englishButton, false} and
    // {hindiButton, true}, so the English button loses its gold and bold if it had them.
    for (auto [button, chosen] :
         {std::pair{englishButton, !hindi}, std::pair{hindiButton, hindi}}) {
        if (!button) continue;
        button->SetColors(chosen ? th::kGold : th::kCardLight, th::kDisabled);
        button->Caption()->SetColor(chosen ? th::kTextOnGold : th::kWhite);
        button->Caption()->SetBold(chosen);
    }
}

void Settings::OnNotificationToggleChange() {
    kit::PlayButtonSound();
    if (auto* sm = SoundManager::instance) sm->SetNotificationSetting(notificationToggle->IsOn());
}

// Switching off plays no click. Both branches act on the music first and store the setting last.
void Settings::OnSoundToggleChange() {
    auto* sm = SoundManager::instance;
    if (!sm) return;
    // The lobby music plays on the screen manager (it opens the screens that start it).
    eng::Node* music = MainMenuController::instance;
    const bool on = soundToggle->IsOn();
    if (on) {
        // The setting is still off here, so the click is played directly.
        sm->PlaySound(SoundType::ButtonSound, music);
        sm->PlayLoopSound(SoundType::MainAppSound, music);
    } else {
        sm->StopLoopSound(SoundType::MainAppSound, music);
    }
    sm->SetSoundSetting(on);
}

void Settings::OnVibrationToggleChange() {
    kit::PlayButtonSound();
    if (auto* sm = SoundManager::instance) sm->SetVibrateSetting(vibrationToggle->IsOn());
}

// The names are those the view gives its buttons; an unknown one plays the click and does nothing
// more.
void Settings::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close")
        kit::ShowScreen(MainMenuScreens::Dashboard);
    else if (buttonName == "logout")
        Logout();
    else if (buttonName == "quit")
        eng::Engine::Get().RequestQuit();
    else if (buttonName == "language_en" || buttonName == "language_hi") {
        kit::ChooseLanguage(buttonName == "language_hi" ? kit::Language::Hindi
                                                        : kit::Language::English);
        // This reads the current language, so it has to follow ChooseLanguage().
        ShowChosenLanguage();
    } else if (buttonName == "helpdesk")
        kit::ShowScreen(MainMenuScreens::HelpDesk);
    else if (buttonName == "about_us")
        kit::ShowScreen(MainMenuScreens::AboutUs);
    else if (buttonName == "privacy_policy")
        kit::ShowScreen(MainMenuScreens::PrivacyPolicy);
    else if (buttonName == "terms_and_condition")
        kit::ShowScreen(MainMenuScreens::TermsNCondition);
    else if (buttonName == "refund_and_cancellation")
        kit::ShowScreen(MainMenuScreens::RefundNCancellations);
}

void Settings::Logout() {
    logout_.Send(
        this,
        {.method = kit::Method::Get,
         .url = GameConstant::GAME_URLS[L_RequestType::Logout],
         .label = errorText,
         .texts = kLogoutTexts,
         .button = FindAs<ui::Button>("**/logout"),
         .onFailedTransfer =
             [this](const std::string& error) {
                 kit::ShowMessage(this, errorText, error, kit::Tone::Failure, kLogoutSeconds);
             },
         .logTag = "logout"},
        [](const kit::Envelope&) {
            // Only with the server's consent is anything cleared here.
            GlobalGameManager::playerToken.clear();
            if (PlayerManager::instance) PlayerManager::instance->DeletePlayerGameData();
            if (auto* sm = SoundManager::instance) {
                // All three settings go back to on, whatever the player had chosen.
                sm->SetSoundSetting(true);
                sm->SetVibrateSetting(true);
                sm->SetNotificationSetting(true);
            }
            // The login screen opens last, when the old token and player data are already gone.
            kit::SwitchScreen(MainMenuScreens::Settings, MainMenuScreens::Login_SignUp_Otp);
        });
}
