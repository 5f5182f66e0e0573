#pragma once
// Brings the dashboard's tiles in one after another.
#include <vector>

#include "engine/node.h"

class UIAnimation : public eng::Node {
  public:
    UIAnimation() : eng::Node("UIAnimation") {}
    const char* TypeName() const override { return "UIAnimation"; }

    // The tiles, in order (set up by the view).
    std::vector<eng::Node*> allImages;

    // Per tile: fade its group to 1 over 0.25 s, move it to (0, 0) over 0.4 s,
    // switch on "tokenAnim" of its second child's animator, then wait 0.1 s
    // before the next one. The tweens run on their own.
    eng::Routine PanelAnimation();
};
