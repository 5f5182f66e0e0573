#pragma once
// CanvasGroup: fades a whole subtree through Node::alpha, and can make it
// non-interactable or let taps pass through it.
#include <string>

#include "engine/node.h"

namespace ui {

class CanvasGroup : public eng::Node {
  public:
    explicit CanvasGroup(std::string name = "CanvasGroup") : eng::Node(std::move(name)) {}
    const char* TypeName() const override { return "CanvasGroup"; }

    void SetAlpha(float a) { alpha = a; }
    float Alpha() const { return alpha; }

    // Controls below it take no taps while false (they still block them).
    bool interactable = true;
    // While false, taps pass through the whole subtree.
    bool blocksRaycasts = true;
};

}  // namespace ui
