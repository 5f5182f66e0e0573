#pragma once
// Where every cell of the board lies, in board units: the board is 15 x 15
// squares of kCell units, origin at its top-left corner, unturned (red arm on
// the left, yellow on top, green on the right, blue at the bottom; tokens walk
// clockwise). Positions are the match server's cell numbers:
//   0-15 yard spots (four per colour), 16-67 the ring in walking order,
//   68 + 6c .. 72 + 6c the home column of colour c and 73 + 6c its home.
#include "engine/math.h"

namespace board {

inline constexpr float kCell = 36;
inline constexpr float kSize = 15 * kCell;
inline constexpr int kYardSpots = 16;
inline constexpr int kRingFirst = 16;
inline constexpr int kRingCells = 52;
inline constexpr int kHomeFirst = 68;
inline constexpr int kLastPosition = 91;

// Start cell, the ring cell the colour never enters, and the cell it turns home at.
inline constexpr int StartCell(int color) {
    return kRingFirst + 13 * color;
}
inline constexpr int NeverEntered(int color) {
    return color == 0 ? 67 : StartCell(color) - 1;
}
inline constexpr int HomeCell(int color) {
    return kHomeFirst + 6 * color + 5;
}

// Centre of a cell in board units; false for a number the board has no cell for.
bool CellCentre(int position, eng::Vec2& out);
// A ring position that is a safe cell (a start cell or a star).
bool IsSafeRingCell(int position);
// A position's owning colour for drawing: the start cell, home column and
// home of a colour, its yard spots; -1 for plain ring cells.
int CellColor(int position);

// A point of the unturned board turned clockwise by quarter turns about the centre.
eng::Vec2 TurnQuarter(eng::Vec2 p, int quarters);

}  // namespace board
