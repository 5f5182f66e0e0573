// The login screen drawn in parts frame after frame looks exactly as drawn whole.
#include "engine/sdl_renderer.h"
#include "login_fixture.h"

namespace login_test {
namespace {

// Walks one login from the idle screen through typing and submitting to the reply, each step
// building on the one before. At each stop the frame is read in both modes and the differing rgba
// entries are counted.
TEST_F(LoginScreenTest, FramesDrawnInPartsMatchAWholeDrawing) {
    auto owned = std::make_unique<eng::SdlRenderer>(nullptr);
    ASSERT_TRUE(owned->Ok());
    // The app takes ownership below, so this raw pointer is what the test keeps for reading
    // frames.
    eng::SdlRenderer* r = owned.get();
    app.E().SetRenderer(std::move(owned));
    const auto expectSame = [&](const std::string& step) {
        auto shown = r->ReadFrame(false);
        auto whole = r->ReadFrame(true);
        // A failed assertion here leaves only the lambda, so the later steps still run.
        ASSERT_TRUE(shown && whole);
        std::size_t diff = 0;
        for (std::size_t i = 0; i < shown->rgba.size(); ++i)
            diff += shown->rgba[i] != whole->rgba[i];
        EXPECT_EQ(diff, 0u) << step << " partial " << r->PartialFrames();
    };
    app.Advance(1.0);
    expectSame("still");
    Press("show_login_with_mobile");
    app.Advance(1.0);
    expectSame("login panel");
    Tap(s->mobileNoLoginInput);
    app.Advance(0.7);
    expectSame("focused");
    s->mobileNoLoginInput->TypeText("98765");
    app.Advance(0.3);
    expectSame("typed");
    app.Advance(1.3);
    expectSame("caret blinks");
    Tap(s->passwordLoginInput);
    s->passwordLoginInput->TypeText("secret");
    app.Advance(2.0);
    expectSame("password");
    Press("onclick_login");
    app.Advance(0.1);
    expectSame("pressed");
    Settle();
    app.Advance(1.0);
    expectSame("answered");
    // Without this, a renderer that made no partial frames would pass too.
    EXPECT_GT(r->PartialFrames(), 0u) << "drawn " << r->DrawnFrames();
}

}  // namespace
}  // namespace login_test
