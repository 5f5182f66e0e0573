/*
 * Turns the match server's cell numbers into points on the board and tells which ring cells are
 * safe and which colour owns a cell. Just red's geometry is written out: CellCentre finds the red
 * counterpart of a cell, and TurnQuarter swings it round to the real colour. Nothing here keeps
 * state, so calls may come in any order.
 */
#include "table/board_layout.h"

namespace board {

namespace {

// Red's thirteen ring cells from its start (row, column); each later colour's
// are the same turned a quarter clockwise.
constexpr int kRedSegment[13][2] = {{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {5, 6}, {4, 6},
                                    {3, 6}, {2, 6}, {1, 6}, {0, 6}, {0, 7}, {0, 8}};

eng::Vec2 Square(int row, int col) {
    // x comes from the column and y from the row: row 6, column 1 gives (54, 234).
    return {col * kCell + kCell / 2, row * kCell + kCell / 2};
}

}  // namespace

eng::Vec2 TurnQuarter(eng::Vec2 p, int quarters) {
    const float c = kSize / 2;
    float dx = p.x - c, dy = p.y - c;
    // The double modulo brings negative turns into 0 to 3, so -1 turns three quarters.
    for (int i = 0; i < ((quarters % 4) + 4) % 4; ++i) {
        float nx = -dy, ny = dx;
        dx = nx;
        dy = ny;
    }
    return {c + dx, c + dy};
}

bool CellCentre(int position, eng::Vec2& out) {
    if (position < 0 || position > kLastPosition) return false;
    if (position < kYardSpots) {
        const int color = position / 4, k = position % 4;
        const eng::Vec2 red{k % 2 == 0 ? 2 * kCell : 4 * kCell, k < 2 ? 2 * kCell : 4 * kCell};
        out = TurnQuarter(red, color);
        return true;
    }
    if (position < kHomeFirst) {
        const int r = position - kRingFirst;
        const int* rc = kRedSegment[r % 13];
        // Cell 29 gives r = 13, so red's first cell (54, 234) is turned once, to (306, 54).
        out = TurnQuarter(Square(rc[0], rc[1]), r / 13);
        return true;
    }
    const int color = (position - kHomeFirst) / 6, step = (position - kHomeFirst) % 6;
    // The home sits in the colour's centre triangle, nearer its base than the middle.
    const eng::Vec2 red =
        step < 5 ? Square(7, 1 + step) : eng::Vec2{6 * kCell + 0.62f * kCell, 7.5f * kCell};
    out = TurnQuarter(red, color);
    return true;
}

bool IsSafeRingCell(int position) {
    if (position < kRingFirst || position >= kHomeFirst) return false;
    const int r = (position - kRingFirst) % 13;
    return r == 0 || r == 8;
}

int CellColor(int position) {
    if (position < 0 || position > kLastPosition) return -1;
    if (position < kYardSpots) return position / 4;
    if (position >= kHomeFirst) return (position - kHomeFirst) / 6;
    const int r = position - kRingFirst;
    return r % 13 == 0 ? r / 13 : -1;
}

}  // namespace board
