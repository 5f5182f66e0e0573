/*
 * Lays out the tokens on one board cell and hands a tap on the cell to a token that can move. The
 * tokens are the cell's child nodes, so counting, layout and tap handling each walk the child list
 * afresh. Sizes and positions come from the count at the moment Arrange runs.
 */
#include "table/way_points.h"

#include <algorithm>
#include <cmath>

#include "table/board_layout.h"
#include "table/players.h"

WayPoints::WayPoints(int pos) : eng::Node(NameOf(pos)), position(pos) {
    rect.sizeDelta = {board::kCell, board::kCell};
}

bool WayPoints::GridSizeFor(int tokens, eng::Vec2& size) {
    switch (tokens) {
        case 1:
            size = {25, 34};
            return true;
        case 2:
            size = {17, 25};
            return true;
        case 3:
        case 4:
            size = {15, 17};
            return true;
        case 5:
        case 6:
            size = {15, 11};
            return true;
        default:
            return false;
    }
}

int WayPoints::TokenCount() const {
    int n = 0;
    // Destroyed tokens may still be in the list. Arrange skips them too, or the grid would be
    // sized for more tokens than it places.
    for (const auto& c : Children())
        if (!c->IsDestroyed() && dynamic_cast<Players*>(c.get())) ++n;
    return n;
}

void WayPoints::Arrange() {
    const int n = TokenCount();
    GridSizeFor(n, gridCellSize);
    if (n == 0) return;
    const eng::Vec2 area = Size();
    // At least one column, since cols is a divisor below. With an area 50 wide and four tokens of
    // 15 by 17: three columns, two rows, x0 = -15, y0 = -8.5, and the fourth token starts the
    // second row at (-15, 8.5).
    const int cols = std::max(1, static_cast<int>(std::floor(area.x / gridCellSize.x)));
    const int used = std::min(cols, n);
    const int rows = (n + cols - 1) / cols;
    const float x0 = -used * gridCellSize.x / 2 + gridCellSize.x / 2;
    const float y0 = -rows * gridCellSize.y / 2 + gridCellSize.y / 2;
    int i = 0;
    for (const auto& c : Children()) {
        auto* t = dynamic_cast<Players*>(c.get());
        if (!t || t->IsDestroyed()) continue;
        t->rect.anchorMin = t->rect.anchorMax = {0.5f, 0.5f};
        t->rect.pivot = {0.5f, 0.5f};
        t->rect.sizeDelta = gridCellSize;
        t->rect.anchoredPosition = {x0 + (i % cols) * gridCellSize.x,
                                    y0 + (i / cols) * gridCellSize.y};
        ++i;
    }
}

// With several movable tokens here, the first in child order is taken.
Players* WayPoints::PickableToken() const {
    for (const auto& c : Children())
        if (auto* t = dynamic_cast<Players*>(c.get()); t && !t->IsDestroyed() && t->Pickable())
            return t;
    return nullptr;
}

void WayPoints::OnTap() {
    if (Players* t = PickableToken()) t->OnTap();
}
