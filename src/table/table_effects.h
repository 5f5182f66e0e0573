#pragma once
// Short bursts that mark the moments of a match a player should not miss: a capture, a
// token reaching home, a six. Each is drawn by code for under a second and then removes
// itself, so a table at rest draws nothing for it.
#include "engine/node.h"

namespace table_fx {

enum class Kind { Capture, Home, Six };

// How long a burst lasts, seconds.
inline constexpr double kSeconds = 0.8;

class Burst : public eng::Node {
  public:
    explicit Burst(Kind kind);
    const char* TypeName() const override { return "Burst"; }
    void Update() override;
    void Draw(eng::Renderer& r, const eng::Affine& world, float opacity) override;
    Kind kind;

  private:
    double age_ = 0;
};

// A burst of `kind` over `at` (a cell, a dice), drawn above everything of `layer`, which
// fills the screen.
Burst* Play(eng::Node* layer, eng::Node* at, Kind kind);

}  // namespace table_fx
