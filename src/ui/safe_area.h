#pragma once
// SafeArea: a node as tall as its parent less the parts of the screen that a notch, a camera
// hole or rounded corners cut off at its top and bottom (Engine::SafeAreaTop/Bottom), kept so
// as they change. What it holds stays clear of them; what should reach under them (a backdrop)
// belongs to its parent. Its horizontal placement is the caller's.
#include <string>

#include "engine/node.h"

namespace ui {

class SafeArea : public eng::Node {
  public:
    explicit SafeArea(std::string name = "SafeArea");
    const char* TypeName() const override { return "SafeArea"; }
    void Update() override { Fit(); }
    double UpdateDueIn() const override { return kOnChange; }
    // Takes the current insets.
    void Fit();
};

}  // namespace ui
