/*
 * A control reacts when its own flag and each CanvasGroup above it allow it; one that says no is
 * enough.
 */
#include "ui/selectable.h"

#include "ui/canvas_group.h"
#include "ui/input.h"

namespace ui {

bool Selectable::IsInteractableInHierarchy() const {
    if (!interactable_) return false;
    for (const eng::Node* n = Parent(); n; n = n->Parent())
        if (auto* g = dynamic_cast<const CanvasGroup*>(n); g && !g->interactable) return false;
    return true;
}

bool Selectable::Pressed() const {
    return PressedNode() == this;
}

}  // namespace ui
