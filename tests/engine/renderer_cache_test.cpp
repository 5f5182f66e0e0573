// What the offscreen renderer keeps between frames stays within its bounds, however many sizes
// an effect passes through, and what it draws does not change for what it dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/sdl_renderer.h"
#include "support/test_app.h"

namespace {

// A capture's burst that never ends: a glow, a halo and an outline at a new size each frame,
// beside a glow that stays as it is.
struct Growing : eng::Node {
    float size = 20;
    Growing() : eng::Node("Growing") {
        rect.sizeDelta = {400, 400};
        EnableUpdate(true);
    }
    void Update() override { size = size >= 150 ? 20 : size + 1; }
    void Draw(eng::Renderer& r, const eng::Affine& w, float) override {
        const float s = size;
        r.FillGlow(w, {-s, -s, 2 * s, 2 * s}, {1, 0.2f, 0.2f, 0.6f});
        r.FillHalo(w, {-30, -30, 60, 60}, {1, 0.8f, 0.2f, 0.8f}, 14, s / 2);
        r.StrokeRect(w, {-s * 0.8f, -s * 0.8f, s * 1.6f, s * 1.6f}, {1, 1, 1, 1}, 3, s * 0.8f);
        r.FillGlow(w, {120, 120, 70, 70}, {0.2f, 0.4f, 1, 0.8f});
    }
};

TEST(RendererCaches, AGrowingEffectsMasksStayWithinTheirBoundAndDrawTheSame) {
    testing_support::TestApp app;
    auto owned = std::make_unique<eng::SdlRenderer>(nullptr);
    eng::SdlRenderer* renderer = owned.get();
    app.E().SetRenderer(std::move(owned));
    auto* burst = app.Root().Add<Growing>();
    std::size_t most = 0;
    for (int i = 0; i < 400; ++i) {
        app.Frame();
        most = std::max(most, renderer->CachedMaskBytes());
    }
    // One frame's own masks come on top: they are drawn again next frame.
    EXPECT_LE(most, eng::SdlRenderer::kMaskBytes + (1u << 20));
    EXPECT_GT(renderer->CachedMaskBytes(), 0u);

    // The same moment drawn from what it kept and from nothing kept.
    burst->EnableUpdate(false);
    burst->size = 77;
    const auto kept = renderer->ReadFrame(true);
    renderer->ReleaseCaches();
    const auto drawn = renderer->ReadFrame(true);
    ASSERT_TRUE(kept && drawn);
    EXPECT_EQ(kept->rgba, drawn->rgba);
}

}  // namespace
