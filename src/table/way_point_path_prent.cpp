/*
 * Turns each colour's 58-cell source into the 57-cell list its tokens walk. Both click handlers
 * set their own flag and run the same build, which copies the sources and then takes out the one
 * ring cell the colour never enters.
 */
#include "table/way_point_path_prent.h"

#include <algorithm>

#include "table/way_points.h"

std::vector<WayPoints*>& WayPointPathPrent::PathOf(int color) {
    switch (color) {
        case 0:
            return redWayPointPath;
        case 1:
            return yellowWayPointPath;
        case 2:
            return greenWayPointPath;
        default:
            return blueWayPointPath;
    }
}

void OptionPanel_Controller::OnClickClassicLudo() {
    onClickClassicLudo = true;
    BuildWayPointPaths();
}

void OptionPanel_Controller::OnClickQuickLudo() {
    onClickQuickLudo = true;
    BuildWayPointPaths();
}

// The lists are not cleared first: the build runs once per table.
void OptionPanel_Controller::BuildWayPointPaths() {
    auto* w = wayPointPathPrent;
    if (!w) return;
    const std::size_t n = greenPathParent.size();
    for (std::size_t k = 0; k < n; ++k) {
        auto at = [k](const std::vector<WayPoints*>& src) {
            // Green's length sets the loop, so a shorter source is padded with null.
            return k < src.size() ? src[k] : nullptr;
        };
        w->greenWayPointPath.push_back(at(greenPathParent));
        w->yellowWayPointPath.push_back(at(yellowPathParent));
        w->blueWayPointPath.push_back(at(bluePathParent));
        w->redWayPointPath.push_back(at(redPathParent));
    }
    auto remove = [w](std::vector<WayPoints*>& list, std::size_t ringIndex) {
        if (!w->wayPointsParent) return;
        auto* cell = dynamic_cast<WayPoints*>(w->wayPointsParent->ChildAt(ringIndex));
        auto it = std::find(list.begin(), list.end(), cell);
        if (cell && it != list.end()) list.erase(it);
    };
    // The index is the ring cell just before the colour's start, where it turns into its home
    // column instead: red starts at 0 and skips 51, yellow starts at 13 and skips 12.
    remove(w->redWayPointPath, 51);
    remove(w->yellowWayPointPath, 12);
    remove(w->greenWayPointPath, 25);
    remove(w->blueWayPointPath, 38);
}
