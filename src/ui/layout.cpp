/*
 * Works out where the active children of a column, row or grid stand, writes that into their
 * anchors, size and position, and adds up the height they need. A Relayout reads its own Size(),
 * places the children, stores contentHeight_ and ends in FitHeight, which can pass that height on
 * to the node or its parent. The column takes its children's heights from ContentHeightOf, which
 * lays out nested groups on the way, so a child's width must be set before its height is asked
 * for.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "ui/label.h"

namespace ui {

LayoutGroup::LayoutGroup(std::string name) : eng::Node(std::move(name)) {
    if (eng::Engine::TryGet()) EnableUpdate(true);
}

// fitParent comes first and shuts out fitHeight whenever there is a parent; a parent stretched
// vertically keeps its height.
void LayoutGroup::FitHeight(float h) {
    if (fitParent && Parent()) {
        eng::Node* p = Parent();
        if (p->rect.anchorMin.y == p->rect.anchorMax.y) {
            const float grow = h - p->rect.sizeDelta.y;
            p->rect.sizeDelta.y = h;
            // The position is the pivot's, so it moves by the pivot's share of the growth: from
            // 100 to 160 with pivot 0.5 it goes down by 30 and the top edge stays.
            p->rect.anchoredPosition.y += grow * p->rect.pivot.y;
        }
        return;
    }
    if (!fitHeight) return;
    if (rect.anchorMin.y == rect.anchorMax.y) {  // the top edge stays where it is
        rect.anchoredPosition.y += (h - rect.sizeDelta.y) * rect.pivot.y;
        rect.sizeDelta.y = h;
        return;
    }
    // Only the fixed part of the height changes; a stretched layout keeps its anchors.
    float parentH = Parent() ? Parent()->Size().y : 0;
    // The anchors give their span of the parent's height and sizeDelta the rest: h 300 in a parent
    // of 400 with anchors 0 and 1 makes it -100.
    rect.sizeDelta.y = h - parentH * (rect.anchorMax.y - rect.anchorMin.y);
}

namespace {
// Puts a child's top-left corner at (x, y) of the parent's top-left-origin space.
void PlaceTopLeft(eng::Node* c, float x, float y, eng::Vec2 size) {
    // With both anchors on one corner sizeDelta is the whole size, so FixedWidth and FixedHeight
    // later read back what is set here.
    c->rect.anchorMin = {0, 0};
    c->rect.anchorMax = {0, 0};
    c->rect.sizeDelta = size;
    c->rect.anchoredPosition = {x + c->rect.pivot.x * size.x, y + c->rect.pivot.y * size.y};
}

float FixedHeight(const eng::Node* c) {
    return c->rect.anchorMin.y == c->rect.anchorMax.y ? c->rect.sizeDelta.y : c->Size().y;
}
// A child stretched over the whole layout (a mask, a backdrop) lies over the others.
bool Overlays(const eng::Node* c) {
    return c->rect.anchorMin.x == 0 && c->rect.anchorMin.y == 0 && c->rect.anchorMax.x == 1 &&
           c->rect.anchorMax.y == 1;
}
float FixedWidth(const eng::Node* c) {
    return c->rect.anchorMin.x == c->rect.anchorMax.x ? c->rect.sizeDelta.x : c->Size().x;
}
}  // namespace

// More than a getter: it can run Relayout on nested layouts and so resize nodes.
float ContentHeightOf(eng::Node* c) {
    if (auto* l = dynamic_cast<Label*>(c); l && l->GrowsWithText())
        return std::max(l->TextSize().y, l->FontSize() * 1.25f) + 2 * l->PlateMargin();
    if (auto* g = dynamic_cast<LayoutGroup*>(c); g && g->fitHeight) {
        g->Relayout();
        return g->ContentHeight();
    }
    for (auto& up : c->Children())
        if (auto* g = dynamic_cast<LayoutGroup*>(up.get());
            g && g->fitParent && g->IsActiveSelf()) {
            // This Relayout writes the card's height through FitHeight, so the result is read from
            // the card.
            g->Relayout();
            return c->rect.sizeDelta.y;
        }
    return FixedHeight(c);
}

// The first pass sets widths and sums heights; the second places the children, once what is left
// for `fill` is known.
void VerticalLayout::Relayout() {
    const float width = Size().x - padding.left - padding.right;
    std::vector<std::pair<eng::Node*, float>> items;
    float used = padding.top + padding.bottom;
    for (auto& up : Children()) {
        eng::Node* c = up.get();
        if (!c->IsActiveSelf() || Overlays(c)) continue;
        if (!items.empty()) used += spacing;
        // The width first: what the child needs in height depends on it.
        const float w = FixedWidth(c);
        if (controlChildWidth) {
            // Equal vertical anchors make sizeDelta.y the height itself, which lets FitHeight
            // resize a card measured below.
            c->rect.anchorMin = {0, 0};
            c->rect.anchorMax = {1, 0};
            c->rect.sizeDelta.x = -(padding.left + padding.right);
        } else {
            PlaceTopLeft(c, padding.left + (width - w) / 2, 0, {w, FixedHeight(c)});
        }
        // `fill` counts as 0 here though its spacing is in `used`: height 500, vertical padding 20
        // in all, two children of 100 and spacing 5 leave it 500 - 230 = 270.
        const float h = c == fill ? 0 : ContentHeightOf(c);
        items.push_back({c, h});
        used += h;
    }
    const float offset = middle && !fill ? std::max(0.f, (Size().y - used) / 2) : 0;
    float y = padding.top + offset;
    for (auto& [c, h] : items) {
        if (c == fill) h = std::max(fillMin, Size().y - used);
        if (controlChildWidth) {
            c->rect.sizeDelta.y = h;
            // In a width of 300 with side padding 20 and 10 and pivot 0.5, x is 5: the pivot
            // stands at 155 and the child, 270 wide, starts at 20.
            c->rect.anchoredPosition = {
                padding.left - c->rect.pivot.x * (padding.left + padding.right),
                y + c->rect.pivot.y * h};
        } else {
            const float w = FixedWidth(c);
            PlaceTopLeft(c, padding.left + (width - w) / 2, y, {w, h});
        }
        y += h + spacing;
    }
    if (!items.empty()) y -= spacing;
    // The centring offset is no content: left in, it would make a fitted layout grow.
    contentHeight_ = y + padding.bottom - offset;
    FitHeight(contentHeight_);
}

void HorizontalLayout::Relayout() {
    std::vector<eng::Node*> items;
    for (auto& up : Children())
        if (up->IsActiveSelf() && !Overlays(up.get())) items.push_back(up.get());
    const float width = Size().x - padding.left - padding.right;
    const float height = Size().y - padding.top - padding.bottom;
    const float gaps = spacing * (items.empty() ? 0 : static_cast<float>(items.size() - 1));
    // Three children in a width of 300 with spacing 15 get (300 - 30) / 3 = 90 each.
    const float share = items.empty() ? 0 : (width - gaps) / static_cast<float>(items.size());
    float total = gaps;
    for (eng::Node* c : items) total += equalWidths ? share : FixedWidth(c);
    float x = padding.left + (equalWidths ? 0 : (width - total) / 2);
    float tallest = 0;
    for (eng::Node* c : items) {
        const float w = equalWidths ? share : FixedWidth(c);
        const float h = controlChildHeight ? height : FixedHeight(c);
        PlaceTopLeft(c, x, padding.top + (height - h) / 2, {w, h});
        // Measured after placing, since wrapped text depends on the width just set.
        tallest = std::max(tallest, ContentHeightOf(c));
        x += w + spacing;
    }
    contentHeight_ = padding.top + padding.bottom + tallest;
    FitHeight(contentHeight_);
}

int GridLayout::ColumnCount() const {
    if (columns > 0) return columns;
    float width = Size().x - padding.left - padding.right;
    // n cells have n - 1 gaps, so one more spacing evens the division: width 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from being lost to rounding, and
    // the minimum of 1 keeps Relayout from dividing by zero.
    return std::max(
        1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

void GridLayout::Relayout() {
    int cols = ColumnCount();
    std::vector<eng::Node*> items;
    for (auto& up : Children())
        if (up->IsActiveSelf()) items.push_back(up.get());
    float width = Size().x - padding.left - padding.right;
    for (std::size_t i = 0; i < items.size(); ++i) {
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        float x0 = padding.left;
        if (centerRows) {
            // The last row may be short: 7 items in 3 columns leave 7 - 6 = 1, centred by itself.
            int inRow = std::min(cols, static_cast<int>(items.size()) - row * cols);
            float rowW = inRow * cellSize.x + (inRow - 1) * spacing.x;
            x0 += (width - rowW) / 2;
        }
        PlaceTopLeft(items[i], x0 + col * (cellSize.x + spacing.x),
                     padding.top + row * (cellSize.y + spacing.y), cellSize);
    }
    int rows = items.empty() ? 0 : (static_cast<int>(items.size()) + cols - 1) / cols;
    contentHeight_ =
        padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    FitHeight(contentHeight_);
}

void CardColumn::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    const eng::Rect box = LocalRect();
    const eng::Color top{color.r, color.g, color.b, color.a * opacity};
    if (bottomColor) {
        const eng::Color& b = *bottomColor;
        r.FillGradient(world, box, top, {b.r, b.g, b.b, b.a * opacity}, radius);
    } else {
        r.FillRect(world, box, top, radius);
    }
    // Drawn after the fill, so the outline lies on top of it.
    if (borderWidth > 0)
        r.StrokeRect(world, box,
                     {borderColor.r, borderColor.g, borderColor.b, borderColor.a * opacity},
                     borderWidth, radius);
}

// Inactive subtrees are skipped, but `root` itself is laid out whether active or not.
void RelayoutAll(eng::Node& root) {
    for (auto& c : root.Children())
        if (c->IsActiveSelf()) RelayoutAll(*c);
    if (auto* l = dynamic_cast<LayoutGroup*>(&root)) l->Relayout();
}

}  // namespace ui
