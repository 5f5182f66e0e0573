#pragma once
// Selectable: the base of the controls a finger can use (buttons, toggles,
// input fields). A control that is not interactable still stops a tap.
#include <string>

#include "engine/node.h"

namespace ui {

class Selectable : public eng::Node {
  public:
    explicit Selectable(std::string name) : eng::Node(std::move(name)) { blocksInput = true; }

    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const { return interactable_; }
    // Interactable, and no CanvasGroup above it says otherwise.
    bool IsInteractableInHierarchy() const;

    bool HandlesTap() const override { return IsInteractableInHierarchy(); }

  protected:
    bool Pressed() const;  // a finger is down on it (for the pressed look)

  private:
    bool interactable_ = true;
};

}  // namespace ui
