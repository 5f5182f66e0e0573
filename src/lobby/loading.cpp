#include "lobby/loading.h"

#include "engine/tween.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

using ui::Stretch;

Loading::Loading() : eng::Node("Loading") {
    Stretch(this);
    blocksInput = true;
    auto* bg = Add<ui::Image>("Background");
    Stretch(bg);
    bg->SetGradient(ui::theme::kBackgroundTop, ui::theme::kBackgroundBottom);

    const eng::Color colours[4] = {{0.9f, 0.2f, 0.2f, 1},
                                   {0.98f, 0.8f, 0.1f, 1},
                                   {0.2f, 0.75f, 0.3f, 1},
                                   {0.2f, 0.45f, 0.95f, 1}};
    const eng::Vec2 spots[4] = {{-150, -120}, {150, -120}, {150, 120}, {-150, 120}};
    for (int i = 0; i < 4; ++i) {
        auto* token = Add<ui::Image>("kukri" + std::to_string(i));
        token->rect.sizeDelta = {90, 90};
        token->rect.anchoredPosition = spots[i];
        token->SetColor(colours[i]);
        token->SetCornerRadius(45);
        token->SetBorder({1, 1, 1, 1}, 6);
        kukriBgObjs.push_back(token);
        // A slow bob so the wait does not look frozen.
        float dy = i % 2 ? 18.f : -18.f;
        token->InvokeRepeating(
            [token, dy, up = true]() mutable {
                eng::Vec2 p = token->rect.anchoredPosition;
                eng::TweenAnchoredPosition(token, {p.x, p.y + (up ? dy : -dy)}, 0.6,
                                           eng::Ease::InOutQuad);
                up = !up;
            },
            0, 0.6);
    }

    auto* title = Add<ui::Label>("Title", "LUDO");
    title->rect.sizeDelta = {600, 140};
    title->rect.anchoredPosition = {0, -330};
    title->SetFontSize(110);
    title->SetBold(true);
    title->SetColor(ui::theme::kGold);
    title->SetAlignment(ui::TextAlign::Center);

    auto* sub = Add<ui::Label>("Subtitle", "Loading...");
    sub->rect.sizeDelta = {600, 60};
    sub->rect.anchoredPosition = {0, 330};
    sub->SetFontSize(34);
    sub->SetAlignment(ui::TextAlign::Center);
}

std::unique_ptr<eng::Node> BuildLoadingScreen() {
    return std::make_unique<Loading>();
}
