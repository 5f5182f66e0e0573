/*
 * Sets its own vertical placement from the engine's current insets, at construction and on each
 * update.
 */
#include "ui/safe_area.h"

#include "engine/engine.h"

namespace ui {

SafeArea::SafeArea(std::string name) : eng::Node(std::move(name)) {
    Fit();
    if (eng::Engine::TryGet()) EnableUpdate(true);
}

void SafeArea::Fit() {
    auto* e = eng::Engine::TryGet();
    const float top = e ? e->SafeAreaTop() : 0, bottom = e ? e->SafeAreaBottom() : 0;
    rect.anchorMin.y = 0;
    rect.anchorMax.y = 1;
    rect.pivot.y = 0.5f;
    // With insets 80 and 40 the height shrinks by 120 and the centre moves down 20, leaving those
    // gaps.
    rect.sizeDelta.y = -(top + bottom);
    rect.anchoredPosition.y = (top - bottom) / 2;
}

}  // namespace ui
