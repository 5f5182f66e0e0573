/*
 * Places the children of column and grid layouts by writing their anchors, sizes and positions.
 * Each Relayout reads the layout's own size, places the active children, stores the content height
 * and hands it to FitHeight, which may resize the layout itself. RelayoutAll works from the leaves
 * up, so an outer layout reads heights the inner ones have just set.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace ui {

LayoutGroup::LayoutGroup(std::string name) : eng::Node(std::move(name)) {
    if (eng::Engine::TryGet()) EnableUpdate(true);
}

void LayoutGroup::FitHeight(float h) {
    if (!fitHeight) return;
    // Only the fixed part of the height changes; a stretched layout keeps its anchors.
    float parentH = Parent() ? Parent()->Size().y : 0;
    // The anchors already supply a share of the parent's height, so only the rest is stored: under
    // a parent 600 high, a fully stretched layout that needs 800 gets 200.
    rect.sizeDelta.y = h - parentH * (rect.anchorMax.y - rect.anchorMin.y);
}

namespace {
// Puts a child's top-left corner at (x, y) of the parent's top-left-origin space.
void PlaceTopLeft(eng::Node* c, float x, float y, eng::Vec2 size) {
    c->rect.anchorMin = {0, 0};
    c->rect.anchorMax = {0, 0};
    c->rect.sizeDelta = size;
    // The position refers to the pivot, not the corner: with x 20, width 100 and pivot 0.5 it is
    // 70.
    c->rect.anchoredPosition = {x + c->rect.pivot.x * size.x, y + c->rect.pivot.y * size.y};
}
}  // namespace

void VerticalLayout::Relayout() {
    float width = Size().x - padding.left - padding.right;
    float y = padding.top;
    bool first = true;
    for (auto& up : Children()) {
        eng::Node* c = up.get();
        if (!c->IsActiveSelf()) continue;
        if (!first) y += spacing;
        first = false;
        // A child with a fixed height gives it directly; a stretched one has to be measured.
        float h = c->rect.anchorMin.y == c->rect.anchorMax.y ? c->rect.sizeDelta.y : c->Size().y;
        if (controlChildWidth) {
            c->rect.anchorMin = {0, 0};
            c->rect.anchorMax = {1, 0};
            c->rect.sizeDelta = {-(padding.left + padding.right), h};
            // Shifts the stretched child to respect uneven padding: with 10 left, 30 right and
            // pivot 0.5 the offset is -10, so in a width of 200 it spans 10 to 170.
            c->rect.anchoredPosition = {
                padding.left - c->rect.pivot.x * (padding.left + padding.right),
                y + c->rect.pivot.y * h};
        } else {
            float w =
                c->rect.anchorMin.x == c->rect.anchorMax.x ? c->rect.sizeDelta.x : c->Size().x;
            PlaceTopLeft(c, padding.left + (width - w) / 2, y, {w, h});
        }
        y += h;
    }
    contentHeight_ = y + padding.bottom;
    FitHeight(contentHeight_);
}

int GridLayout::ColumnCount() const {
    if (columns > 0) return columns;
    float width = Size().x - padding.left - padding.right;
    // The last column needs no spacing after it, so one is added to the width: 320 with cells of
    // 100 and spacing 10 gives 330 / 110 = 3. The small extra absorbs rounding, and the minimum of
    // 1 keeps Relayout from dividing by zero.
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
            // The last row may be short: five items in three columns leave two there, centred by
            // their own width.
            int inRow = std::min(cols, static_cast<int>(items.size()) - row * cols);
            float rowW = inRow * cellSize.x + (inRow - 1) * spacing.x;
            x0 += (width - rowW) / 2;
        }
        PlaceTopLeft(items[i], x0 + col * (cellSize.x + spacing.x),
                     padding.top + row * (cellSize.y + spacing.y), cellSize);
    }
    // Rounds up, so five items in three columns make two rows.
    int rows = items.empty() ? 0 : (static_cast<int>(items.size()) + cols - 1) / cols;
    contentHeight_ =
        padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    FitHeight(contentHeight_);
}

void RelayoutAll(eng::Node& root) {
    for (auto& c : root.Children())
        if (c->IsActiveSelf()) RelayoutAll(*c);
    if (auto* l = dynamic_cast<LayoutGroup*>(&root)) l->Relayout();
}

}  // namespace ui
