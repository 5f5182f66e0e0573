/*
 * Checks that a hook's handlers last exactly as long as the subscriptions that Add returns, even
 * when one is dropped during a call, moved, or kept past the hook itself. The second test goes
 * through the engine's own hooks: a node owns the subscriptions, so destroying it silences them
 * together. Handlers write to captured locals, which are compared before and after.
 */
#include "engine/hooks.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

using testing_support::TestApp;

TEST(Hooks, ASubscriptionDisconnectsWhenItGoesAndHandlersMayLeaveWhileCalled) {
    eng::Hook<void(int)> hook;
    std::vector<std::string> calls;
    // Declared ahead of a so that a's handler can capture it; it is empty until the second Add
    // fills it.
    eng::Subscription b;
    auto a = hook.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        b.Reset();  // leaves another's subscription during the call: b is not called
    });
    b = hook.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    {
        auto c = hook.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
        hook.Notify(1);
    }
    hook.Notify(2);
    // Notify(1) runs a, which drops b, then c. c leaves with its block, so Notify(2) reaches a
    // alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "a2"}));
    EXPECT_EQ(hook.Size(), 1u);

    eng::Subscription moved = std::move(a);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(a);
    moved = {};
    EXPECT_TRUE(hook.Empty());

    // A subscription may outlive its hook.
    eng::Subscription late;
    {
        eng::Hook<bool()> vetoes;
        late = vetoes.Add([] { return false; });
        EXPECT_FALSE(vetoes.All());
    }
    EXPECT_FALSE(late);
    late.Reset();
}

TEST(Hooks, EngineHooksEndWithTheNodeThatOwnsThem) {
    TestApp app;
    int backs = 0, polls = 0, focus = 0;
    auto* screen = app.Root().Add<eng::Node>("screen");
    screen->Own(app.E().OnBackKey([&] { ++backs; }));
    screen->Own(app.E().OnPoll([&] { ++polls; }));
    // Uneven steps: one loss (-10) and one gain (+1) give -9, so a missed or doubled call shows in
    // the sum.
    screen->Own(app.E().OnFocusChanged([&](bool on) { focus += on ? 1 : -10; }));
    bool allow = false;
    int asked = 0;
    screen->Own(app.E().OnQuitRequested([&] { ++asked; }));
    screen->Own(app.E().AddQuitVeto([&] { return allow; }));
    // A second veto, as a second game-server client holds one.
    auto other = app.E().AddQuitVeto([] { return true; });

    app.E().PressBackKey();
    app.Frame();
    app.E().SetFocus(false);
    app.E().SetFocus(true);
    app.E().RequestQuit();
    EXPECT_FALSE(app.E().Quitting());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(focus, -9);
    EXPECT_EQ(asked, 1);

    screen->Destroy();
    app.E().PressBackKey();
    app.Frame();
    app.E().SetFocus(true);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(focus, -9);
    // The veto held by other allows quitting, yet it still counts as a veto until its subscription
    // is reset.
    EXPECT_TRUE(app.E().HasQuitVeto());
    other.Reset();
    EXPECT_FALSE(app.E().HasQuitVeto());
    app.E().RequestQuit();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(app.E().Quitting());
}
