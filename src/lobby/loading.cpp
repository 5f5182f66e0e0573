#include "lobby/loading.h"

#include "engine/tween.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

// The login screen's emblem and name, so the start reads as one brand, and below them four
// tokens in the board's colours that hop in turn while the app decides where to go.
Loading::Loading() : eng::Node("Loading") {
    th::Stretch(this);
    blocksInput = true;
    th::MakeBackground(this);
    th::MakeEmblem(this, {360, 400}, 170);
    auto* title = th::MakeLabel(this, "Title", "LUDO", {60, 520, 600, 120}, 96, th::kGold);
    title->SetBold(true);
    th::MakeLabel(this, "Tagline", "Play  \xE2\x80\xA2  Win  \xE2\x80\xA2  Repeat",
                  {60, 636, 600, 40}, th::kSmallSize, th::kMuted);

    constexpr float kToken = 56, kGap = 34;
    constexpr float kLeft = 360 - (4 * kToken + 3 * kGap) / 2;
    for (int i = 0; i < 4; ++i) {
        auto* token = th::MakePanel(this, "kukri" + std::to_string(i),
                                    {kLeft + i * (kToken + kGap), 800, kToken, kToken},
                                    th::kPlayer[i], kToken / 2);
        token->SetBorder(th::kWhite, 5);
        auto* shine = token->Add<ui::Image>("Shine");
        th::Place(shine, {14, 10, 16, 12});
        shine->SetColor({1, 1, 1, 0.45f});
        shine->SetCornerRadius(6);
        kukriBgObjs.push_back(token);
        // One hop each 0.3 s after the one before, so the row reads as a wave.
        token->InvokeRepeating(
            [token, up = true]() mutable {
                const eng::Vec2 p = token->rect.anchoredPosition;
                eng::TweenAnchoredPosition(token, {p.x, p.y + (up ? -26.f : 26.f)}, 0.3,
                                           eng::Ease::InOutQuad);
                up = !up;
            },
            0.15 * i, 0.3);
    }
    th::MakeLabel(this, "Subtitle", "Loading...", {60, 930, 600, 50}, 30, th::kMuted);
    // On a taller phone the emblem, the name and the tokens keep together in the middle.
    for (auto& child : Children())
        if (child->Name() != "Background") th::KeepToMiddle(child.get());
}

std::unique_ptr<eng::Node> BuildLoadingScreen() {
    return std::make_unique<Loading>();
}
