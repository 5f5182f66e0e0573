/*
 * Shows a full-size view with a title, a note and one button, for whichever screen value it is
 * given. The constructor puts the whole view together, and the tree owns the nodes it adds. A
 * click goes to the screen manager, which is asked to take the screen down by its enum value, so
 * the view does not destroy itself directly.
 */
#include "app/placeholder_screen.h"

#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"

namespace {
class PlaceholderScreen : public eng::Node {
  public:
    // The screen value gives the node its name and the card its title, and is kept because closing
    // needs it later.
    explicit PlaceholderScreen(MainMenuScreens screen)
        : eng::Node(MainMenuScreensName(screen)), screen_(screen) {
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        blocksInput = true;  // a screen covers what lies beneath it

        auto* bg = Add<ui::Image>("Background");
        bg->rect.anchorMin = {0, 0};
        bg->rect.anchorMax = {1, 1};
        bg->rect.sizeDelta = {0, 0};
        bg->SetGradient(eng::Color::Rgb(0x1B, 0x14, 0x46), eng::Color::Rgb(0x2A, 0x1F, 0x6B));

        auto* card = Add<ui::Image>("Card");
        card->rect.sizeDelta = {620, 360};
        card->SetColor(eng::Color::Rgb(0x3B, 0x2E, 0x8A));
        card->SetCornerRadius(28);

        auto* title = card->Add<ui::Label>("Title", MainMenuScreensName(screen));
        title->rect.sizeDelta = {580, 90};
        title->rect.anchoredPosition = {0, -80};
        title->SetFontSize(44);
        title->SetBold(true);
        title->SetColor({0.9568f, 0.7254f, 0.04313f, 1});
        title->SetAlignment(ui::TextAlign::Center);

        auto* note = card->Add<ui::Label>("Note", "Coming soon");
        note->rect.sizeDelta = {580, 50};
        note->rect.anchoredPosition = {0, -10};
        note->SetFontSize(28);
        note->SetAlignment(ui::TextAlign::Center);

        auto* close = card->Add<ui::Button>("close");
        close->rect.sizeDelta = {260, 84};
        close->rect.anchoredPosition = {0, 100};
        close->SetColors({0.9568f, 0.7254f, 0.04313f, 1});
        close->SetCornerRadius(42);
        if (auto* cap = close->SetCaption("CLOSE"))
            cap->SetColor(eng::Color::Rgb(0x1B, 0x14, 0x46));
        close->SetOnClick([this] { OnClickOnButton("close"); });
    }
    const char* TypeName() const override { return "PlaceholderScreen"; }

    void OnClickOnButton(const std::string& name) {
        auto* menu = MainMenuController::instance;
        // Without a screen manager a click does nothing, and no sound is played either.
        if (!menu) return;
        menu->PlayButtonSound();
        // Keep this call last: it may take this very node down, so no member should be used after
        // it.
        if (name == "close") menu->DestroyScreen(screen_);
    }

  private:
    MainMenuScreens screen_;
};
}  // namespace

std::unique_ptr<eng::Node> BuildPlaceholderScreen(MainMenuScreens screen) {
    return std::make_unique<PlaceholderScreen>(screen);
}
