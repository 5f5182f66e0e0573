/*
 * Runs tweens of different lengths on one node and checks that each reaches its exact end value,
 * reports completion on time and leaves the tween list, and that destroying the node ends its
 * tween without the completion call.
 */
#include <gtest/gtest.h>

#include "support/test_app.h"

using eng::Node;
using testing_support::TestApp;

TEST(Tween, EndValuesAndDurationsAreExact) {
    TestApp app;
    Node* n = app.Root().Add<Node>("n");
    bool moved = false, faded = false;
    eng::TweenAnchoredPosition(n, {100, -50}, 0.4, eng::Ease::Linear, [&] { moved = true; });
    eng::TweenAlpha(n, 0.f, 0.25, eng::Ease::OutQuad, [&] { faded = true; });
    eng::TweenRotation(n, 90.f, 1.0);
    app.Advance(0.2);
    // Linear and halfway through 0.4 s, so x is half of 100.
    EXPECT_NEAR(n->rect.anchoredPosition.x, 50, 1e-3);
    EXPECT_FALSE(faded);
    app.Advance(0.1);  // 0.3 s: the fade has ended
    EXPECT_TRUE(faded);
    // Compared exactly: the end value must be set as given, not merely approached.
    EXPECT_EQ(n->alpha, 0.f);
    EXPECT_FALSE(moved);
    app.Advance(0.1);  // 0.4 s
    EXPECT_TRUE(moved);
    EXPECT_EQ(n->rect.anchoredPosition, eng::Vec2(100, -50));
    app.Advance(0.6);
    EXPECT_EQ(n->rect.rotation, 90.f);
    EXPECT_EQ(app.E().tweens().Count(), 0u);
}

TEST(Tween, StopsWithItsNode) {
    TestApp app;
    Node* n = app.Root().Add<Node>("n");
    bool done = false;
    eng::TweenScale(n, {2, 2}, 0.5, eng::Ease::Linear, [&] { done = true; });
    app.Advance(0.1);
    n->Destroy();
    app.Advance(1.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(app.E().tweens().Count(), 0u);
}
