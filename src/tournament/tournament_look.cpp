#include "tournament/tournament_look.h"

#include "kit/wallet_balance.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace tournament {

SummaryLabels BuildSummaryCard(eng::Node* parent, float x, float top, const char* nameField,
                               const char* typeField, const char* prizeField) {
    auto* card = th::MakePanel(parent, "SummaryCard", {x, top, 560, 210}, th::kCardLight);
    card->SetBorder(th::kGold, 3);
    SummaryLabels s;
    s.name = th::MakeLabel(card, nameField, "", {20, 18, 520, 52}, 36, th::kGold);
    s.name->SetBold(true);
    th::MakeLabel(card, "TypeCaption", "TABLE", {30, 86, 240, 30}, 20, th::kMuted);
    s.type = th::MakeLabel(card, typeField, "", {30, 118, 240, 60}, 32);
    s.type->SetBold(true);
    th::MakeLabel(card, "PrizeCaption", "PRIZE POOL", {290, 86, 240, 30}, 20, th::kMuted);
    s.prize = th::MakeLabel(card, prizeField, kit::kRupee, {290, 112, 240, 70}, 46, th::kGold);
    s.prize->SetBold(true);
    return s;
}

eng::Node* BuildOverlayCard(eng::Node* screen, float height) {
    th::MakeBlocker(screen, "Shade", {0, 0, 0, 0.72f});
    auto* card = th::MakePanel(screen, "Card", {40, (1280 - height) / 2, 640, height}, th::kCard);
    card->SetGradient(th::kCardLight, th::kCard);
    card->SetBorder(th::kGold, 3);
    return card;
}

eng::Node* DrawTrophy(eng::Node* parent, const eng::Rect& box) {
    auto* t = parent->Add<eng::Node>("Trophy");
    ui::Place(t, box);
    const float w = box.w, h = box.h;
    const eng::Color dark = eng::Color::Rgb(0xC2, 0x8E, 0x08);
    // Handles behind the cup.
    for (float x : {0.06f, 0.66f}) {
        auto* handle = th::MakePanel(t, "Handle", {w * x, h * 0.08f, w * 0.28f, h * 0.34f},
                                     {0, 0, 0, 0}, w * 0.14f);
        handle->SetBorder(dark, w * 0.06f);
    }
    auto* cup = th::MakePanel(t, "Cup", {w * 0.2f, 0, w * 0.6f, h * 0.56f}, th::kGold, w * 0.24f);
    cup->SetGradient(th::kGoldLight, th::kGold);
    th::MakePanel(t, "Rim", {w * 0.16f, 0, w * 0.68f, h * 0.08f}, th::kGoldLight, h * 0.04f);
    th::MakePanel(t, "Stem", {w * 0.44f, h * 0.54f, w * 0.12f, h * 0.2f}, dark, 4);
    th::MakePanel(t, "Base", {w * 0.26f, h * 0.74f, w * 0.48f, h * 0.12f}, th::kGold, 6);
    th::MakePanel(t, "Plinth", {w * 0.18f, h * 0.86f, w * 0.64f, h * 0.14f}, dark, 8);
    // A highlight on the cup's left, as light catches it.
    th::MakePanel(t, "Shine", {w * 0.3f, h * 0.12f, w * 0.08f, h * 0.26f}, {1, 1, 1, 0.55f},
                  w * 0.04f);
    return t;
}

}  // namespace tournament
