#pragma once
// Help and fixed information: the help desk, how to play, the rules (also opened over a table)
// and the four information pages. None of them talks to the backend.
#include <array>
#include <memory>
#include <string>

#include "engine/math.h"
#include "kit/screen.h"

namespace ui {
class Button;
class Label;
class Toggle;
}  // namespace ui

// The mail app's address for the help desk: "mailto:" with the subject "My Subject" and the body
// "Hi," CR LF "Please provide ...", percent-encoded (a blank as "%20", never "+").
std::string SupportMailAddress(const std::string& supportEmail);

class HelpDesk : public kit::Screen<HelpDesk> {
  public:
    HelpDesk() : Screen("HelpDesk") {}
    const char* TypeName() const override { return "HelpDesk"; }
    void OnClickOnButton(const std::string& buttonName);
};

class GamePlayInstruction : public kit::Screen<GamePlayInstruction> {
  public:
    GamePlayInstruction() : Screen("GamePlayInstruction") {}
    const char* TypeName() const override { return "GamePlayInstruction"; }

    eng::Node* classicLudoParent = nullptr;
    eng::Node* quickLudoParent = nullptr;
    eng::Node* tipsNTricksParent = nullptr;
    ui::Button* classicLudoBtn = nullptr;
    ui::Button* quickLudoBtn = nullptr;
    ui::Button* tipsNTricksLudoBtn = nullptr;
    // The tab pictures, drawn as button colours, and the caption colours.
    eng::Color optionOnSprite, optionOffSprite;
    eng::Color optionOnTextColor, optionOffTextColor;

    void OnClickOnButton(const std::string& buttonName);
    // 0 classic, 1 quick, 2 tips.
    void ShowPanel(int index);
    int ShownPanel() const { return shown_; }

  private:
    int shown_ = 0;
};

class Rules : public kit::Screen<Rules> {
  public:
    Rules() : Screen("Rules") {}
    const char* TypeName() const override { return "Rules"; }

    eng::Node* tournmentParent = nullptr;
    eng::Node* gameplayParent = nullptr;
    eng::Node* pointsParent = nullptr;
    ui::Toggle* tournmentOptionToggle = nullptr;
    ui::Toggle* gameplayOptionToggle = nullptr;
    ui::Toggle* pointsOptionToggle = nullptr;
    ui::Label* tournmentOptionText = nullptr;
    ui::Label* gameplayOptionText = nullptr;
    ui::Label* pointsOptionText = nullptr;
    eng::Color optionOnTextColor, optionOffTextColor;

    // "tournament", "gameplay" or "points".
    void OnOptionToggleValueChanged(const std::string& toggleName);
    void OnClickCloseButton();
};

// One information page (about us, privacy policy, terms, refunds): a titled text and its close.
template <MainMenuScreens S>
class InformationPage : public kit::Screen<InformationPage<S>> {
  public:
    InformationPage() : kit::Screen<InformationPage<S>>(MainMenuScreensName(S)) {}
    const char* TypeName() const override { return MainMenuScreensName(S); }
    void OnClickClose() {
        kit::PlayButtonSound();
        kit::DestroyScreen(S);
    }
};
using AboutUs = InformationPage<MainMenuScreens::AboutUs>;
using PrivacyPolicy = InformationPage<MainMenuScreens::PrivacyPolicy>;
using TermsCondition = InformationPage<MainMenuScreens::TermsNCondition>;
using RefundCancellations = InformationPage<MainMenuScreens::RefundNCancellations>;

std::unique_ptr<eng::Node> BuildHelpDeskScreen();
std::unique_ptr<eng::Node> BuildGamePlayInstructionScreen();
std::unique_ptr<eng::Node> BuildRulesScreen();
std::unique_ptr<eng::Node> BuildAboutUsScreen();
std::unique_ptr<eng::Node> BuildPrivacyPolicyScreen();
std::unique_ptr<eng::Node> BuildTermsConditionScreen();
std::unique_ptr<eng::Node> BuildRefundCancellationsScreen();
