/*
 * Handles the clicks of three help screens: support contact, how-to-play pages and rules. Button
 * and toggle handlers receive a name string, compare it with fixed names and then open an outside
 * link, switch the visible panel or leave the screen. Panel switching walks parallel arrays built
 * from the screen's own fields, so one index must mean the same page in each of them.
 */
#include "referral/help.h"

#include "core/deployment_settings.h"
#include "engine/check.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/toggle.h"

using S = MainMenuScreens;

// Subject and body are percent-encoded so that spaces and line breaks survive in the link: "My
// Subject" becomes "My%20Subject", and each "\r\n" becomes "%0D%0A".
std::string SupportMailAddress(const std::string& supportEmail) {
    return "mailto:" + supportEmail + "?subject=" + net::EncodeQueryValue("My Subject") +
           "&body=" + net::EncodeQueryValue("Hi,\r\nPlease provide ...");
}

namespace {

void OpenOutside(const std::string& url, eng::LinkKind kind) {
    // An empty address means the setting is missing; it is logged and no link is opened.
    if (url.empty()) {
        eng::Log::Warn("help: no address configured for this page");
        return;
    }
    if (auto* engine = eng::Engine::TryGet()) engine->device().OpenLink(url, kind);
}

}  // namespace

void HelpDesk::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    const auto& settings = DeploymentSettings::Get();
    // Without a support address an empty string is passed on, because a bare "mailto:" link would
    // get past the empty check in OpenOutside.
    if (buttonName == "close")
        kit::DestroyScreen(S::HelpDesk);
    else if (buttonName == "chat")
        OpenOutside(settings.supportChatUrl, eng::LinkKind::Web);
    else if (buttonName == "email")
        OpenOutside(settings.supportEmail.empty() ? std::string()
                                                  : SupportMailAddress(settings.supportEmail),
                    eng::LinkKind::Mail);
}

// ---------------------------------------------------------------- how to play

void GamePlayInstruction::ShowPanel(int index) {
    // Order matters: 0 classic, 1 quick, 2 tips, as in kShows below.
    eng::Node* panels[3] = {classicLudoParent, quickLudoParent, tipsNTricksParent};
    ui::Button* tabs[3] = {classicLudoBtn, quickLudoBtn, tipsNTricksLudoBtn};
    for (int i = 0; i < 3; ++i) {
        const bool on = i == index;
        if (panels[i]) panels[i]->SetActive(on);
        // A tab that is not set is skipped, but its panel has already been switched.
        if (!tabs[i]) continue;
        tabs[i]->SetColors(on ? optionOnSprite : optionOffSprite);
        if (auto* caption = tabs[i]->Caption())
            caption->SetColor(on ? optionOnTextColor : optionOffTextColor);
    }
    shown_ = index;
}

void GamePlayInstruction::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    // The sequence runs classic, quick, tips; its ends go nowhere.
    static const std::pair<const char*, int> kShows[] = {
        {"classic_ludo", 0},   {"quick_ludo", 1},     {"tips_n_tricks", 2}, {"classic_next_btn", 1},
        {"quick_prev_btn", 0}, {"quick_next_btn", 2}, {"tips_prev_btn", 1}};
    if (buttonName == "close") {
        kit::ShowScreen(S::Dashboard);
        return;
    }
    // For example, "quick_next_btn" maps to 2 and shows the tips; an unlisted name changes
    // nothing.
    for (const auto& [name, panel] : kShows)
        if (buttonName == name) ShowPanel(panel);
}

// ---------------------------------------------------------------- rules

void Rules::OnOptionToggleValueChanged(const std::string& toggleName) {
    static const char* kNames[3] = {"tournament", "gameplay", "points"};
    eng::Node* panels[3] = {tournmentParent, gameplayParent, pointsParent};
    ui::Toggle* toggles[3] = {tournmentOptionToggle, gameplayOptionToggle, pointsOptionToggle};
    ui::Label* captions[3] = {tournmentOptionText, gameplayOptionText, pointsOptionText};
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (toggleName == kNames[i]) index = i;
    // An unknown name leaves index at -1, which must not reach the array accesses below.
    ENG_CHECK(index >= 0);
    // The sound needs a toggle that is on; the panels and caption colours are updated either way.
    if (toggles[index] && toggles[index]->IsOn()) kit::PlayButtonSound();
    for (int i = 0; i < 3; ++i) {
        if (panels[i]) panels[i]->SetActive(i == index);
        if (captions[i]) captions[i]->SetColor(i == index ? optionOnTextColor : optionOffTextColor);
    }
}

void Rules::OnClickCloseButton() {
    kit::PlayButtonSound();
    kit::DestroyScreen(S::Rules);
}
