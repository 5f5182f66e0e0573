#pragma once
// WayPoints: one cell of the board ("Spot " + its position). Tokens standing
// on a cell are its children, laid out in a centred grid whose cell size
// depends on how many stand there.
#include <string>

#include "engine/node.h"

class WayPoints : public eng::Node {
  public:
    WayPoints(int position);
    const char* TypeName() const override { return "WayPoints"; }
    static std::string NameOf(int position) { return "Spot " + std::to_string(position); }

    int position;
    eng::Vec2 gridCellSize{25, 34};

    // The grid cell size for that many tokens (0 or more than six: unchanged).
    static bool GridSizeFor(int tokens, eng::Vec2& size);
    // Number of tokens standing here.
    int TokenCount() const;
    // Sets the grid cell size for the tokens standing here and lays them out.
    void Arrange();
};
