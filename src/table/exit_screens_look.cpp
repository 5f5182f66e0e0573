/*
 * Draws the round badge and assembles the card shared by the exit dialogs. BuildDialog lays a
 * backdrop, a centred column and a lifted card, then stands a badge half above the card's top edge
 * and adds title and message. The caller gets pointers to these parts and adds its own buttons to
 * the card. At draw time the badge paints its disc first and then one glyph, with shapes sized as
 * fractions of its shorter side so they scale together.
 */
#include "table/exit_screens_look.h"

#include <cmath>
#include <vector>

#include "engine/renderer.h"
#include "kit/form.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace exit_look {

namespace {

constexpr eng::Color kGoldDark = eng::Color::Rgb(0xC7, 0x8A, 0x00);
constexpr eng::Color kSilver = eng::Color::Rgb(0xB8, 0xB4, 0xCC);
constexpr eng::Color kSilverDark = eng::Color::Rgb(0x7E, 0x79, 0x9A);

// Multiplies rather than replaces, so a colour that is already translucent keeps its share: alpha
// 0.5 with a = 0.45 gives 0.225.
eng::Color WithAlpha(eng::Color c, float a) {
    c.a *= a;
    return c;
}

std::vector<eng::Vec2> Quad(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d) {
    return {a, b, c, d};
}

// Three arcs and a dot, struck through in red.
void DrawNoSignal(eng::Renderer& r, const eng::Affine& w, eng::Vec2 c, float s, eng::Color ink) {
    // The arcs share this low centre so that the fan as a whole sits near the middle. With s = 100
    // it lies 28 below c, the radii are 17, 34 and 51, and the largest arc peaks 23 above c.
    const eng::Vec2 base{c.x, c.y + s * 0.28f};
    const float pi = 3.14159265f;
    for (int k = 1; k <= 3; ++k) {
        const float rad = s * 0.17f * k;
        eng::Vec2 prev{};
        for (int i = 0; i <= 12; ++i) {
            // y grows downward, so negative angles point up: the sweep runs from -135 to -45
            // degrees in 12 steps of 7.5.
            const float a = -3 * pi / 4 + (pi / 2) * i / 12;  // a quarter turn around "up"
            const eng::Vec2 p{base.x + std::cos(a) * rad, base.y + std::sin(a) * rad};
            // The first point only seeds prev; 13 points give 12 segments.
            if (i > 0) r.DrawLine(w, prev, p, s * 0.075f, ink);
            prev = p;
        }
    }
    r.FillEllipse(w, {base.x - s * 0.06f, base.y - s * 0.06f, s * 0.12f, s * 0.12f}, ink);
    r.DrawLine(w, {c.x - s * 0.36f, c.y - s * 0.34f}, {c.x + s * 0.36f, c.y + s * 0.36f}, s * 0.09f,
               th::kPlayer[0]);
}

// A chequered flag on its pole.
void DrawFlag(eng::Renderer& r, const eng::Affine& w, eng::Vec2 c, float s, eng::Color ink) {
    const float x0 = c.x - s * 0.20f, y0 = c.y - s * 0.24f;
    // The pole runs from 0.26 s above c to 0.26 s below it, and ends 0.01 s left of the cloth.
    r.FillRect(w, {x0 - s * 0.06f, y0 - s * 0.02f, s * 0.05f, s * 0.52f}, ink, s * 0.02f);
    const int cols = 4, rows = 3;
    const float cw = s * 0.11f, ch = s * 0.09f;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            // Neighbours differ by one in x + y, so colours alternate along rows and columns; the
            // cell at the top of the pole takes the ink.
            const eng::Color cell = (x + y) % 2 == 0 ? ink : th::kWhite;
            r.FillRect(w, {x0 + x * cw, y0 + y * ch, cw, ch}, cell);
        }
}

// A cup on a stem and a base, with two handles and a star.
void DrawTrophy(eng::Renderer& r, const eng::Affine& w, eng::Vec2 c, float s, bool dull) {
    const eng::Color body = dull ? kSilver : th::kGold;
    const eng::Color shade = dull ? kSilverDark : kGoldDark;
    const eng::Color light = dull ? th::kWhite : th::kGoldLight;
    // Every part below is placed from this line and painted back to front, so the order of the
    // calls decides what covers what.
    const float top = c.y - s * 0.34f;
    // Handles: rings behind the bowl.
    for (float side : {-1.f, 1.f}) {
        // With s = 100 each ring spans 14 to 40 from the middle. The bowl reaches 30 at its top,
        // so it hides the inner part and leaves a handle showing.
        const eng::Rect h{c.x + side * s * 0.27f - s * 0.13f, top + s * 0.03f, s * 0.26f,
                          s * 0.26f};
        r.FillRadial(w, h, 1.f, shade, nullptr, true, 0.62f);
    }
    // Bowl: a wide top narrowing to the stem, rounded at the bottom.
    r.FillPolygon(w,
                  Quad({c.x - s * 0.30f, top}, {c.x + s * 0.30f, top},
                       {c.x + s * 0.18f, top + s * 0.34f}, {c.x - s * 0.18f, top + s * 0.34f}),
                  body);
    // Centred on the bowl's lower edge and just as wide (0.36 s), so its lower half rounds off the
    // flat bottom.
    r.FillEllipse(w, {c.x - s * 0.18f, top + s * 0.22f, s * 0.36f, s * 0.24f}, body);
    r.FillRect(w, {c.x - s * 0.30f, top - s * 0.03f, s * 0.60f, s * 0.07f}, light, s * 0.03f);
    // Stem and base.
    r.FillRect(w, {c.x - s * 0.05f, top + s * 0.42f, s * 0.10f, s * 0.14f}, shade);
    // Stem, base and foot each overlap the part above by at least 0.01 s, which leaves no gap
    // between them.
    r.FillRect(w, {c.x - s * 0.17f, top + s * 0.55f, s * 0.34f, s * 0.08f}, body, s * 0.03f);
    r.FillRect(w, {c.x - s * 0.22f, top + s * 0.62f, s * 0.44f, s * 0.08f}, shade, s * 0.03f);
    // A star on the bowl.
    const float rad = s * 0.09f;
    const eng::Vec2 sc{c.x, top + s * 0.18f};
    const float pi = 3.14159265f;
    std::vector<eng::Vec2> points;
    // The star is made of five convex kites around sc, one per tip, because its whole outline is
    // concave. The first tip is at -90 degrees, straight up, and the next ones follow every 72.
    for (int i = 0; i < 5; ++i) {
        const float a = -pi / 2 + i * 2 * pi / 5;
        // Valleys lie 36 degrees to either side of a tip, at 0.45 of its radius; neighbouring
        // kites share one.
        const float b = a + pi / 5;
        eng::Vec2 outer{sc.x + std::cos(a) * rad, sc.y + std::sin(a) * rad};
        eng::Vec2 inner{sc.x + std::cos(b) * rad * 0.45f, sc.y + std::sin(b) * rad * 0.45f};
        eng::Vec2 prevInner{sc.x + std::cos(a - pi / 5) * rad * 0.45f,
                            sc.y + std::sin(a - pi / 5) * rad * 0.45f};
        r.FillPolygon(w, {outer, inner, sc, prevInner}, shade);
    }
}

}  // namespace

void Badge::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    const eng::Rect box = LocalRect();
    const eng::Vec2 c{box.x + box.w / 2, box.y + box.h / 2};
    // The shorter side keeps the disc round and inside a box that is not square.
    const float s = std::min(box.w, box.h);
    const eng::Rect disc{c.x - s / 2, c.y - s / 2, s, s};
    const bool trophy = glyph == Glyph::Trophy;
    if (trophy && !dull)
        r.FillGlow(world, {c.x - s, c.y - s, 2 * s, 2 * s}, WithAlpha(th::kGold, 0.45f * opacity));
    // A ring in the card's border colour around an indigo disc.
    r.FillEllipse(world, disc, WithAlpha(th::kCardBorder, opacity));
    // The ring is what the inner disc leaves uncovered: with s = 100 it is 6 wide around a disc of
    // 88.
    const float in = s * 0.06f;
    r.FillEllipse(world, {disc.x + in, disc.y + in, s - 2 * in, s - 2 * in},
                  WithAlpha(th::kBackgroundTop, opacity));
    const eng::Color ink = WithAlpha(th::kGold, opacity);
    switch (glyph) {
        case Glyph::Question:
            break;  // a label child carries the mark
        case Glyph::NoSignal:
            DrawNoSignal(r, world, c, s, ink);
            break;
        case Glyph::Flag:
            DrawFlag(r, world, c, s, ink);
            break;
        case Glyph::Trophy:
            DrawTrophy(r, world, c, s, dull);
            break;
    }
}

// Hands the same button back so that a call can be chained, as the no-connection screen does to
// set the height.
ui::Button* Outlined(ui::Button* button) {
    button->SetBorder(th::kCardBorder, 2);
    return button;
}

// Builds a card that starts `lift` below the top of its frame, leaving a strip for something to
// stand in. The card is returned for content; the frame, handed out only if frameOut is given, is
// the parent for what overlaps the card's edge.
ui::CardColumn* LiftedCard(eng::Node* column, float lift, float side, eng::Node** frameOut) {
    auto* frame = column->Add<eng::Node>("Dialog");
    ui::Place(frame, {0, 0, kit::kCardW, lift});
    // The frame is as tall as the stack in it: the lift, then the card.
    auto* stack = frame->Add<ui::VerticalLayout>("Stack");
    ui::Stretch(stack);
    stack->fitParent = true;
    stack->padding = {side, lift, side, 0};
    kit::Form f;
    auto* card = f.CardColumn(stack, "Card");
    card->color = th::kCardLight;  // shading down to the card colour
    card->bottomColor = th::kCard;
    if (frameOut) *frameOut = frame;
    return card;
}

void StandOnTop(eng::Node* badge, float size) {
    // Shifting left by half the size from an anchor at the parent's middle centres the badge: a
    // size of 120 starts 60 left of it.
    ui::Place(badge, {-size / 2, 0, size, size});
    badge->rect.anchorMin.x = badge->rect.anchorMax.x = 0.5f;
}

Dialog BuildDialog(eng::Node* screen, Glyph glyph, const std::string& titleName,
                   const std::string& title, const std::string& messageName,
                   const std::string& message) {
    Dialog d;
    th::MakeBlocker(screen, "Backdrop");
    kit::Form f;
    // The side margin leaves kDialogW out of a width of 720; a dialog 600 wide would get 60 on
    // each side.
    auto* column = f.MiddleColumn(screen, (720 - kDialogW) / 2);
    eng::Node* frame = nullptr;
    d.card = LiftedCard(column, kBadgeLift, 0, &frame);
    // The badge is twice kBadgeLift tall, so its lower half hangs over the card. With a lift of 60
    // it ends 60 into the card and the content starts at 80, 20 clear of it.
    d.card->padding.top = kBadgeLift + 20;
    d.card->padding.bottom = 40;
    d.badge = frame->Add<Badge>("Badge", glyph);
    StandOnTop(d.badge, 2 * kBadgeLift);
    // The mark's box repeats the size given to StandOnTop, so the two must change together.
    if (glyph == Glyph::Question)
        th::MakeLabel(d.badge, "Mark", "?", {0, 0, 2 * kBadgeLift, 2 * kBadgeLift}, 88, th::kGold)
            ->SetBold(true);
    d.title = f.Text(d.card, titleName, title, th::kTitleSize, th::kGold);
    d.title->SetBold(true);
    d.message = f.Text(d.card, messageName, message, th::kBodySize, th::kWhite);
    // A little more room under the message than between the title and it.
    f.Gap(d.card, 4);
    return d;
}

}  // namespace exit_look
