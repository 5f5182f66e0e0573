#pragma once
// The view shown while the app decides where to start: a title over four
// drifting tokens. It has no behaviour of its own.
#include <memory>
#include <vector>

#include "engine/node.h"

class Loading : public eng::Node {
  public:
    Loading();
    const char* TypeName() const override { return "Loading"; }
    std::vector<eng::Node*> kukriBgObjs;  // decorative tokens
};

std::unique_ptr<eng::Node> BuildLoadingScreen();
