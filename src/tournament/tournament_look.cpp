/*
 * Builds pieces for tournament screens: a summary card, a dimmed overlay with a card in its
 * middle, and a trophy made of plain panels. Each builder adds its nodes under the parent it is
 * given and returns plain pointers, through which the caller writes texts or adds content. Those
 * pointers are good only as long as the parent's tree keeps the nodes.
 */
#include "tournament/tournament_look.h"

#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace tournament {

SummaryLabels BuildSummaryCard(eng::Node* parent, float x, float top, const char* nameField,
                               const char* typeField, const char* prizeField) {
    // half is (560 - 40 - 20) / 2 = 250, the width of each of the two figures once padding and gap
    // are taken off.
    constexpr float w = 560, pad = 20, gap = 20, half = (w - 2 * pad - gap) / 2;
    kit::Form f;
    auto* card = f.CardColumn(parent, "SummaryCard", {x, top, w, 0});
    card->color = th::kCardLight;
    card->borderColor = th::kGold;
    card->borderWidth = 3;
    card->padding = {pad, 18, pad, 18};
    card->spacing = 8;
    SummaryLabels s;
    s.name = f.Text(card, nameField, "", 36, th::kGold);
    s.name->SetBold(true);
    auto* figures = f.Row(card, "Figures", 100, gap);
    struct Figure {
        const char* slot;
        const char* caption;
        const char* field;
        float size;
        eng::Color color;
        ui::Label** out;
    };
    const Figure list[] = {{"Table", "TABLE", typeField, 32, th::kWhite, &s.type},
                           {"Prize", "PRIZE POOL", prizeField, 46, th::kGold, &s.prize}};
    for (const Figure& g : list) {
        auto* slot = f.Slot(figures, g.slot, 100);
        th::MakeLabel(slot, std::string(g.slot) + "Caption", g.caption, {0, 0, half, 30}, 20,
                      th::kMuted);
        *g.out = th::MakeLabel(slot, g.field, "", {0, 32, half, 64}, g.size, g.color);
        (*g.out)->SetBold(true);
        (*g.out)->SetFitWidth(true);
    }
    // Shows the bare currency sign until the caller writes an amount.
    s.prize->SetText(kit::kRupee);
    return s;
}

ui::CardColumn* BuildOverlayCard(eng::Node* screen) {
    // Added before the card, so the shade lies under it.
    th::MakeBlocker(screen, "Shade", {0, 0, 0, 0.72f});
    kit::Form f;
    auto* card = f.CardColumn(f.MiddleColumn(screen), "Card");
    card->color = th::kCardLight;  // shading down to the card colour
    card->bottomColor = th::kCard;
    card->borderColor = th::kGold;
    card->borderWidth = 3;
    card->padding.bottom = 40;
    return card;
}

eng::Node* DrawTrophy(eng::Node* parent, const eng::Rect& box) {
    auto* t = parent->Add<eng::Node>("Trophy");
    ui::Place(t, box);
    const float w = box.w, h = box.h;
    const eng::Color dark = eng::Color::Rgb(0xC2, 0x8E, 0x08);
    // Handles behind the cup.
    for (float x : {0.06f, 0.66f}) {
        // In a box 100 wide the handles span 6 to 34 and 66 to 94. The cup, added later, spans 20
        // to 80 and covers their inner parts, leaving the outer 14 of each in view.
        auto* handle = th::MakePanel(t, "Handle", {w * x, h * 0.08f, w * 0.28f, h * 0.34f},
                                     {0, 0, 0, 0}, w * 0.14f);
        handle->SetBorder(dark, w * 0.06f);
    }
    auto* cup = th::MakePanel(t, "Cup", {w * 0.2f, 0, w * 0.6f, h * 0.56f}, th::kGold, w * 0.24f);
    cup->SetGradient(th::kGoldLight, th::kGold);
    th::MakePanel(t, "Rim", {w * 0.16f, 0, w * 0.68f, h * 0.08f}, th::kGoldLight, h * 0.04f);
    // In a box 100 high the stem starts at 54, above the cup's lower edge at 56, so no gap shows;
    // base and plinth follow at 74 and 86 and end at 100.
    th::MakePanel(t, "Stem", {w * 0.44f, h * 0.54f, w * 0.12f, h * 0.2f}, dark, 4);
    th::MakePanel(t, "Base", {w * 0.26f, h * 0.74f, w * 0.48f, h * 0.12f}, th::kGold, 6);
    th::MakePanel(t, "Plinth", {w * 0.18f, h * 0.86f, w * 0.64f, h * 0.14f}, dark, 8);
    // A highlight on the cup's left, as light catches it.
    th::MakePanel(t, "Shine", {w * 0.3f, h * 0.12f, w * 0.08f, h * 0.26f}, {1, 1, 1, 0.55f},
                  w * 0.04f);
    return t;
}

}  // namespace tournament
