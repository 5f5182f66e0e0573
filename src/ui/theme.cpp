/*
 * Builds the common pieces of a screen. Each builder adds a node under the given parent, places
 * it, styles it and returns it for further changes. The placement helpers work by writing the
 * node's anchors, size and position. KeepToMiddle and KeepToBottom convert a position measured
 * from the parent's top, so they come after Place and run once per placement.
 */
#include "ui/theme.h"

#include "engine/engine.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/toggle.h"

namespace ui {

// With both anchors on the top-left corner and the pivot in the middle, the position is the centre
// of the box: {40, 100, 640, 200} is placed at {360, 200}.
void Place(eng::Node* n, const eng::Rect& box) {
    n->rect.anchorMin = {0, 0};
    n->rect.anchorMax = {0, 0};
    n->rect.pivot = {0.5f, 0.5f};
    n->rect.sizeDelta = {box.w, box.h};
    n->rect.anchoredPosition = {box.x + box.w / 2, box.y + box.h / 2};
}

void PlaceOnSheet(eng::Node* n, const eng::Rect& box) {
    Place(n, box);
    KeepToMiddle(n);
}

// Only the vertical anchor changes, and the position is rewritten to be measured from the new one.
// With a reference height of 1280, a centre at 700 becomes 60 below the parent's middle. A second
// call would subtract the half height again.
void KeepToMiddle(eng::Node* n) {
    n->rect.anchorMin.y = n->rect.anchorMax.y = 0.5f;
    n->rect.anchoredPosition.y -= eng::Engine::kRefHeight / 2;
}

// Works like KeepToMiddle but from the lower edge: with a reference height of 1280, a centre at
// 1200 becomes 80 above the parent's bottom.
void KeepToBottom(eng::Node* n) {
    n->rect.anchorMin.y = n->rect.anchorMax.y = 1;
    n->rect.anchoredPosition.y -= eng::Engine::kRefHeight;
}

void StretchBelow(eng::Node* n, float top, float bottom, float side) {
    n->rect.anchorMin = {0, 0};
    n->rect.anchorMax = {1, 1};
    n->rect.pivot = {0.5f, 0.5f};
    // With top 200 and bottom 40 the height is the parent's less 240, and the centre moves down by
    // 80, which leaves exactly 200 above and 40 below.
    n->rect.sizeDelta = {-2 * side, -(top + bottom)};
    n->rect.anchoredPosition = {0, (top - bottom) / 2};
}

void Stretch(eng::Node* n, float inset) {
    n->rect.anchorMin = {0, 0};
    n->rect.anchorMax = {1, 1};
    n->rect.pivot = {0.5f, 0.5f};
    n->rect.sizeDelta = {-2 * inset, -2 * inset};
    n->rect.anchoredPosition = {0, 0};
}

Image* MakeBackground(eng::Node* parent) {
    auto* bg = parent->Add<Image>("Background");
    Stretch(bg);
    bg->SetGradient(theme::kBackgroundTop, theme::kBackgroundBottom);
    // A screen over another hides it from edge to edge, however wide the phone is held.
    bg->SetBleed(true);
    return bg;
}

Image* MakePanel(eng::Node* parent, const std::string& name, const eng::Rect& box, eng::Color color,
                 float radius) {
    auto* p = parent->Add<Image>(name);
    Place(p, box);
    p->SetColor(color);
    p->SetCornerRadius(radius);
    return p;
}

eng::Node* MakeEmblem(eng::Node* parent, eng::Vec2 centre, float size) {
    auto* emblem = parent->Add<eng::Node>("Emblem");
    Place(emblem, {centre.x - size / 2, centre.y - size / 2, size, size});
    emblem->rect.rotation = 45;
    // The measures below are drawn for a square of 120 and scaled by k. At size 60 a yard is 28
    // wide and the gap between two yards is 4.
    const float k = size / 120;
    const float yard = 56 * k, far = 64 * k;
    // The yards run clockwise from the top left before the turn, and the index also picks the
    // colour from kPlayer, so reordering them moves the colours.
    const eng::Rect yards[4] = {
        {0, 0, yard, yard}, {far, 0, yard, yard}, {far, far, yard, yard}, {0, far, yard, yard}};
    for (int i = 0; i < 4; ++i) {
        auto* y = MakePanel(emblem, "Yard", yards[i], theme::kPlayer[i], 12 * k);
        auto* pin = y->Add<Image>("Pin");
        // Centred in its yard: 16 + 24 + 16 makes the 56 of the yard. The radius of half the width
        // makes it a disc.
        Place(pin, {16 * k, 16 * k, 24 * k, 24 * k});
        pin->SetColor({1, 1, 1, 0.9f});
        pin->SetCornerRadius(12 * k);
    }
    auto* middle = emblem->Add<Image>("Centre");
    // Centred in the emblem: 44 + 32 + 44 makes 120.
    Place(middle, {44 * k, 44 * k, 32 * k, 32 * k});
    middle->SetColor(theme::kWhite);
    middle->SetCornerRadius(16 * k);
    return emblem;
}

Image* MakeBlocker(eng::Node* parent, const std::string& name, eng::Color color) {
    auto* b = parent->Add<Image>(name);
    Stretch(b);
    b->SetColor(color);
    b->SetBleed(true);  // it dims what lies beneath across a wide screen too
    b->blocksInput = true;
    return b;
}

eng::Node* MakeEmojiBadge(eng::Node* parent, const std::string& emoji, const eng::Rect& box) {
    // Half the width as radius gives a circle only when the box is square.
    auto* disc = MakePanel(parent, "Badge", box, theme::kCardLight, box.w / 2);
    disc->SetBorder(theme::kGold, 4);
    MakeLabel(disc, "Emoji", emoji, {0, 0, box.w, box.h}, box.h * 0.5f);
    return disc;
}

Label* MakeEmptyNote(eng::Node* parent, const std::string& name, const std::string& text, float y,
                     const std::string& emoji) {
    // One box for the emoji and the line below it, the line at the bottom centred at `y`.
    auto* note = MakeLabel(parent, name, text, {40, y - 170, 640, 200}, 32, theme::kMuted,
                           TextAlign::Bottom);
    // The icon is a child of the note, so it is shown and hidden together with it. Its box is in
    // the note's own space, where 260 + 120 + 260 fills the width of 640.
    MakeLabel(note, "Icon", emoji, {260, 0, 120, 110}, 80, {1, 1, 1, 0.5f});
    note->SetActive(false);
    return note;
}

Label* MakeLabel(eng::Node* parent, const std::string& name, const std::string& text,
                 const eng::Rect& box, float size, eng::Color color, TextAlign align) {
    auto* l = parent->Add<Label>(name, text);
    Place(l, box);
    l->SetFontSize(size);
    l->SetColor(color);
    l->SetAlignment(align);
    return l;
}

Label* MakeOutsideLabel(eng::Node* parent, const std::string& name, std::string_view text,
                        const eng::Rect& box, float size, eng::Color color, TextAlign align) {
    // Starts with an empty caption, so that the outside text is never passed in as one of the
    // app's own texts and looked up.
    Label* l = MakeLabel(parent, name, "", box, size, color, align);
    l->SetOutsideText(text);
    return l;
}

Button* MakeButton(eng::Node* parent, const std::string& name, const std::string& caption,
                   const eng::Rect& box, ButtonStyle style) {
    auto* b = parent->Add<Button>(name);
    Place(b, box);
    // A low button gets a smaller radius, so its corners never take more than half its height: a
    // height of 30 gives 15 instead of 20.
    b->SetCornerRadius(std::min(theme::kButtonRadius, box.h / 2));
    Label* text = b->SetCaption(caption);
    text->SetFontSize(box.h >= 80 ? theme::kBodySize : theme::kSmallSize);
    text->SetBold(true);
    switch (style) {
        case ButtonStyle::Primary:
            b->SetColors(theme::kGold, theme::kDisabled);
            text->SetColor(theme::kTextOnGold);
            break;
        case ButtonStyle::Secondary:
            b->SetColors(theme::kCardLight, theme::kDisabled);
            text->SetColor(theme::kWhite);
            break;
        case ButtonStyle::Danger:
            b->SetColors(eng::Color::Rgb(0xD3, 0x2F, 0x2F), theme::kDisabled);
            text->SetColor(theme::kWhite);
            break;
        case ButtonStyle::Ghost:
            // Both fills are fully transparent, so the button shows as a gold border and caption
            // over whatever lies behind it.
            b->SetColors({1, 1, 1, 0}, {1, 1, 1, 0});
            b->SetBorder(theme::kGold, 2);
            text->SetColor(theme::kGold);
            break;
    }
    return b;
}

InputField* MakeInput(eng::Node* parent, const std::string& name, const std::string& placeholder,
                      const eng::Rect& box, ContentType type) {
    auto* f = parent->Add<InputField>(name);
    Place(f, box);
    f->SetPlaceholder(placeholder);
    f->SetContentType(type);
    // The typed text and the placeholder get the same size, so the line does not change its scale
    // when typing starts.
    float size = box.h >= 80 ? theme::kBodySize : theme::kSmallSize;
    f->TextComponent()->SetFontSize(size);
    f->Placeholder()->SetFontSize(size);
    f->SetColors({0, 0, 0, 0.25f}, theme::kCardBorder, theme::kGold);
    return f;
}

Toggle* MakeToggle(eng::Node* parent, const std::string& name, const std::string& caption,
                   const eng::Rect& box, ToggleGroup* group) {
    auto* t = parent->Add<Toggle>(name);
    Place(t, box);
    t->SetColors({1, 1, 1, 0.18f}, theme::kGold);
    auto* l = t->Add<Label>("Label", caption);
    // The caption leaves a square as large as the box's smaller side free at the left, plus a gap
    // of 12. In a box of 300 x 50 it spans from 62 to 300: the width shrinks by 62 and the centre
    // moves right by half of that.
    float s = std::min(box.w, box.h);
    l->rect.anchorMin = {0, 0};
    l->rect.anchorMax = {1, 1};
    l->rect.pivot = {0.5f, 0.5f};
    l->rect.sizeDelta = {-(s + 12), 0};
    l->rect.anchoredPosition = {(s + 12) / 2, 0};
    l->SetAlignment(TextAlign::Left);
    l->SetFontSize(box.h >= 60 ? theme::kBodySize : theme::kSmallSize);
    if (group) t->SetGroup(group);
    return t;
}

Toggle* MakeTab(eng::Node* parent, const std::string& name, const std::string& caption,
                const eng::Rect& box, ToggleGroup* group) {
    auto* t = parent->Add<Toggle>(name);
    Place(t, box);
    // Without a check mark the fill and the caption colour alone tell whether the tab is on, so
    // SetCaption below gets a colour for each state.
    t->SetDrawCheck(false);
    t->SetColors(theme::kCard, theme::kGold);
    t->SetCornerRadius(box.h / 2);
    auto* l = t->Add<Label>("Label", caption);
    Stretch(l);
    l->SetBold(true);
    l->SetFontSize(theme::kSmallSize);
    t->SetCaption(l, theme::kWhite, theme::kTextOnGold);
    if (group) t->SetGroup(group);
    return t;
}

VerticalLayout* MakeScrollList(eng::Node* parent, const std::string& name, const eng::Rect& box,
                               float spacing, ScrollView** scrollOut) {
    auto* sv = parent->Add<ScrollView>(name);
    Place(sv, box);
    // This destroys the scroll view's first content and puts the list in its place, so rows belong
    // under the returned list. A caller that also needs to scroll asks for the view through
    // scrollOut.
    auto* list = sv->MakeListContent(spacing);
    if (scrollOut) *scrollOut = sv;
    return list;
}

// Sets only the box, the row height and the gap. The list has no items yet when it is returned, so
// the caller has to supply them.
ListView* MakeList(eng::Node* parent, const std::string& name, const eng::Rect& box,
                   float rowHeight, float spacing) {
    auto* list = parent->Add<ListView>(name);
    Place(list, box);
    list->rowHeight = rowHeight;
    list->spacing = spacing;
    return list;
}

}  // namespace ui
