#pragma once
// The board's path tables: the four walk lists (57 cells each, built once per
// match), the yard spots, each colour's start cell for quick matches, the
// cells that stay upright when the board turns, and the ring container.
#include <array>
#include <vector>

#include "engine/node.h"

class WayPoints;

class WayPointPathPrent : public eng::Node {
  public:
    static inline WayPointPathPrent* instance = nullptr;
    WayPointPathPrent() : eng::Node("WayPointPathPrent") {}
    const char* TypeName() const override { return "WayPointPathPrent"; }

    std::vector<WayPoints*> redWayPointPath, yellowWayPointPath, greenWayPointPath,
        blueWayPointPath;
    std::array<WayPoints*, 16> homePoints{};
    std::array<WayPoints*, 4> homePointsQuick{};
    std::vector<WayPoints*> commonWayPoint;
    eng::Node* wayPointsParent = nullptr;  // child k: ring position 16 + k

    // Every cell by position; null for a number the board has no cell for.
    std::array<WayPoints*, 92> cells{};
    WayPoints* Cell(int position) const {
        return position >= 0 && position < static_cast<int>(cells.size()) ? cells[position]
                                                                          : nullptr;
    }
    std::vector<WayPoints*>& PathOf(int color);

  protected:
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// The four path sources (each colour's 52 ring cells from its start, then
// its home column and home) and the two builds of the walk lists.
class OptionPanel_Controller : public eng::Node {
  public:
    static inline OptionPanel_Controller* instance = nullptr;
    OptionPanel_Controller() : eng::Node("OptionPanel_Controller") {}
    const char* TypeName() const override { return "OptionPanel_Controller"; }

    std::vector<WayPoints*> redPathParent, yellowPathParent, greenPathParent, bluePathParent;
    bool onClickClassicLudo = false;
    bool onClickQuickLudo = false;
    WayPointPathPrent* wayPointPathPrent = nullptr;

    void OnClickClassicLudo();
    void OnClickQuickLudo();

  protected:
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

  private:
    void BuildWayPointPaths();
};
