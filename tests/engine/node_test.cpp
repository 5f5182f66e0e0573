#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checks.h"
#include "support/test_app.h"

using eng::Node;
using testing_support::TestApp;

namespace {
// Records the order in which nodes are destroyed. It holds the log by reference, so the vector
// must outlive the node's OnDestroy.
struct Tracked : Node {
    Tracked(std::string n, std::vector<std::string>& log) : Node(std::move(n)), log_(log) {}
    void OnDestroy() override { log_.push_back(Name()); }
    std::vector<std::string>& log_;
};
}  // namespace

TEST(Node, FindByNameAndPath) {
    TestApp app;
    Node* screen = app.Root().Add<Node>("Screen");
    Node* panel = screen->Add<Node>("Panel");
    Node* btn = panel->Add<Node>("ShowHidePasswordBtn");
    Node* img = btn->Add<Node>("ShowHidePasswordImage");
    EXPECT_EQ(screen->Find("ShowHidePasswordImage"), img);
    EXPECT_EQ(screen->FindPath("Panel/ShowHidePasswordBtn/ShowHidePasswordImage"), img);
    EXPECT_EQ(screen->FindPath("ShowHidePasswordBtn"), nullptr);  // a path step is a direct child
    // The leading ** lets the first named step match at any depth; the steps after it are direct
    // children again.
    EXPECT_EQ(screen->FindPath("**/ShowHidePasswordBtn/ShowHidePasswordImage"), img);
    EXPECT_EQ(img->Path(), "Screen/Panel/ShowHidePasswordBtn/ShowHidePasswordImage");
}

TEST(Node, VisibilityFollowsParents) {
    TestApp app;
    Node* a = app.Root().Add<Node>("a");
    Node* b = a->Add<Node>("b");
    EXPECT_TRUE(b->IsVisible());
    a->SetActive(false);
    // Switching off the parent leaves the child's own flag alone; only the combined answer
    // changes.
    EXPECT_TRUE(b->IsActiveSelf());
    EXPECT_FALSE(b->IsVisible());
}

TEST(Node, DestroyGoesChildrenFirstAndDetachesAtOnce) {
    TestApp app;
    std::vector<std::string> log;
    auto* p = app.Root().Add<Tracked>("parent", log);
    p->Add<Tracked>("c1", log);
    p->Add<Tracked>("c2", log)->Add<Tracked>("g", log);
    p->Destroy();
    // Children go last to first, each after its own subtree: g before c2, then c1, then the
    // parent.
    EXPECT_EQ(log, (std::vector<std::string>{"g", "c2", "c1", "parent"}));
    EXPECT_EQ(app.Root().Find("parent"), nullptr);
    p->Destroy();  // twice is harmless
    app.Frame();
    EXPECT_EQ(log.size(), 4u);
}

TEST(Node, RectTransformAnchorsPivotAndRotation) {
    TestApp app;
    // Root is 720 x 1280 with its origin top left.
    Node* full = app.Root().Add<Node>("full");
    full->rect.anchorMin = {0, 0};
    full->rect.anchorMax = {1, 1};
    full->rect.sizeDelta = {0, 0};
    EXPECT_EQ(full->Size(), eng::Vec2(720, 1280));
    EXPECT_EQ(full->WorldPosition(), eng::Vec2(360, 640));

    Node* box = full->Add<Node>("box");  // centred, 100 x 100
    // y grows downwards: 640 + 20 = 660.
    box->rect.anchoredPosition = {10, 20};
    EXPECT_EQ(box->WorldPosition(), eng::Vec2(370, 660));
    box->localOffset = {5, 0};
    EXPECT_EQ(box->WorldPosition(), eng::Vec2(375, 660));

    Node* corner = box->Add<Node>("corner");  // anchored at box's top left
    corner->rect.anchorMin = corner->rect.anchorMax = {0, 0};
    eng::Vec2 p = corner->WorldPosition();
    // The box is 100 x 100 around (375, 660), so its top left is 375 - 50 = 325 and 660 - 50 =
    // 610.
    EXPECT_NEAR(p.x, 325, 1e-4);
    EXPECT_NEAR(p.y, 610, 1e-4);
    box->rect.rotation = 180;  // turns about the box's pivot
    p = corner->WorldPosition();
    // Half a turn takes the offset (-50, -50) to (50, 50), giving 375 + 50 = 425 and 660 + 50 =
    // 710.
    EXPECT_NEAR(p.x, 425, 1e-3);
    EXPECT_NEAR(p.y, 710, 1e-3);

    Node* other = app.Root().Add<Node>("other");
    corner->SetParent(other);
    // The position is given in world terms and must be converted to the new parent's space for it
    // to read back unchanged.
    corner->SetWorldPosition({100, 200});
    p = corner->WorldPosition();
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 200, 1e-3);
    EXPECT_EQ(corner->Parent(), other);
    EXPECT_EQ(box->ChildCount(), 0u);
}

// Moving a node where it cannot go is a wiring fault: the check names it and the tree stays.
TEST(Node, ImpossibleMovesFailTheirCheckAndLeaveTheTreeAlone) {
    TestApp app;
    Node* a = app.Root().Add<Node>("a");
    Node* b = a->Add<Node>("b");
    Node* c = b->Add<Node>("c");
    Node loose("loose");
    testing_support::ExpectedChecks checks;
    a->SetParent(a);
    a->SetParent(c);
    b->SetParent(nullptr);
    loose.SetParent(a);
    loose.SetSiblingIndex(0);
    EXPECT_EQ(a->AddChild(nullptr), nullptr);
    EXPECT_EQ(checks.Caught(),
              (std::vector<std::string>{"newParent != this && !IsAncestorOf(newParent)",
                                        "newParent != this && !IsAncestorOf(newParent)",
                                        "newParent", "parent_", "parent_", "child"}));
    EXPECT_EQ(a->Parent(), &app.Root());
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(a->ChildCount(), 1u);
}

// Outside an ExpectedChecks a failed check fails the test that made it.
TEST(Node, AFailedCheckFailsTheRunningTest) {
    EXPECT_NONFATAL_FAILURE(eng::CheckFailed("board.cpp", 12, "cell"), "check failed: cell");
}

TEST(Engine, BackKeyBetweenFramesCountsForTheNextFrame) {
    TestApp app;
    struct Reader : Node {
        int seen = 0;
        Reader() : Node("reader") {}
        void Update() override { seen += eng::Engine::Get().BackKeyPressed() ? 1 : 0; }
    };
    auto* r = app.Root().Add<Reader>();
    r->EnableUpdate(true);
    app.Frame();
    app.E().PressBackKey();  // as the console does, outside a frame
    app.Frame();
    app.Frame();
    // The press is held for the second frame and gone by the third, so it counts once.
    EXPECT_EQ(r->seen, 1);
}
