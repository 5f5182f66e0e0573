#include "lobby/ui_animation.h"

#include <cstring>

#include "engine/tween.h"
#include "ui/animator.h"

namespace {
// The group whose opacity fades: the nearest canvas group around the tile, else the tile.
eng::Node* GroupOf(eng::Node* n) {
    for (eng::Node* p = n; p; p = p->Parent())
        if (std::strcmp(p->TypeName(), "CanvasGroup") == 0) return p;
    return n;
}
}  // namespace

eng::Routine UIAnimation::PanelAnimation() {
    for (std::size_t i = 0; i < allImages.size(); ++i) {
        eng::Node* img = allImages[i];
        if (!img || img->IsDestroyed()) continue;
        eng::TweenAlpha(GroupOf(img), 1.f, 0.25);
        eng::TweenAnchoredPosition(img, {0, 0}, 0.4);
        if (auto* second = img->ChildAt(1))
            if (auto* anim = dynamic_cast<ui::Animator*>(second)) anim->SetBool("tokenAnim", true);
        if (i + 1 < allImages.size()) co_await eng::Wait(0.1);
    }
}
