/*
 * Runs the panel animation as a routine on three transparent, displaced tiles and steps time by
 * hand. It checks that the animators are switched on in turn and that each tile ends in place and
 * fully visible.
 */
#include "lobby/ui_animation.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "ui/animator.h"
#include "ui/canvas_group.h"
#include "ui/image.h"

TEST(UIAnimation, TilesComeInOneAfterAnotherWithTheirTweens) {
    testing_support::TestApp app;
    auto* anim = app.Root().Add<UIAnimation>();
    std::vector<ui::Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        auto* group = app.Root().Add<ui::CanvasGroup>("group" + std::to_string(i));
        group->alpha = 0;
        auto* tile = group->Add<ui::Image>("tile" + std::to_string(i));
        // The offset and the zero alpha differ from the end values, so the final checks can't pass
        // unless both tweens ran.
        tile->rect.anchoredPosition = {0, 400};
        tile->Add<ui::Image>("icon");
        animators.push_back(tile->Add<ui::Animator>("kukri"));  // the second child
        anim->allImages.push_back(tile);
    }
    anim->StartRoutine(anim->PanelAnimation());
    // The first tile starts at once; the others follow 0.1 s apart.
    EXPECT_TRUE(animators[0]->GetBool("tokenAnim"));
    EXPECT_FALSE(animators[1]->GetBool("tokenAnim"));
    app.Advance(0.1);
    EXPECT_TRUE(animators[1]->GetBool("tokenAnim"));
    EXPECT_FALSE(animators[2]->GetBool("tokenAnim"));
    app.Advance(0.1);
    EXPECT_TRUE(animators[2]->GetBool("tokenAnim"));
    app.Advance(0.4);  // 0.2 s + 0.4 s: every tween has ended
    for (auto* tile : anim->allImages) {
        // The slide moves the tile itself, while the fade works on its parent group.
        EXPECT_EQ(tile->rect.anchoredPosition, eng::Vec2(0, 0));
        EXPECT_EQ(tile->Parent()->alpha, 1.f);
    }
}
