#pragma once
// The drawing interface the nodes see. The SDL implementation draws into a
// window or, headless, into an offscreen software surface; both give the same
// pixels for the same tree.
//
// Nodes draw from Node::Draw with the `world` matrix they are given: it maps
// the node's own space (see Node::LocalRect) to output pixels, so rects are
// passed in the node's own units. Colours carry the final opacity (the node's
// colour alpha times the alpha the renderer passed in).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

class Node;
class TextBlock;
struct Picture;

// How a window is drawn: SDL's accelerated renderer (the GPU), or our software drawing into
// the window's own surface with only the changed parts sent to the display. `Auto` takes the
// GPU unless its GL driver is a software rasteriser (Mesa's llvmpipe, softpipe, swrast), which
// would redo every frame whole on the CPU.
enum class WindowDrawing { Auto, Accelerated, Surface };

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws the whole tree under `root` (reference space 720 x 1280) and presents it.
    virtual void RenderFrame(Node& root) = 0;
    // Forgets what is on screen, so the next frame is drawn in full.
    virtual void Invalidate() {}
    // Lets go of every texture and mask it can make again (the system is short of memory);
    // the next frame is drawn in full.
    virtual void ReleaseCaches() { Invalidate(); }
    // Lets go of the textures and masks the last frame drawn did not use (a screen closed).
    virtual void TrimCaches() {}
    // True when the last RenderFrame left the frame on screen as it was.
    virtual bool LastFrameSkipped() const { return false; }
    // Writes the current frame as a PNG; false with a logged reason on failure.
    virtual bool Screenshot(const std::string& pngPath) = 0;
    // Maps a window point (mouse coordinates) to reference space.
    virtual Vec2 WindowToReference(Vec2 windowPixel) const = 0;

    // How the 720 x 1280 reference layout fills the output: scaled so that its width (0) or its
    // height (1) fits exactly, values between blending the two. The other side of the canvas
    // grows or shrinks to the output's shape, so no bars remain; layouts anchored to the edges
    // take up the difference.
    void SetMatchWidthOrHeight(float match) { match_ = match < 0 ? 0 : match > 1 ? 1 : match; }
    float MatchWidthOrHeight() const { return match_; }
    // Output pixels per reference unit for the current output.
    float CanvasScale() const {
        float byWidth = std::log2(static_cast<float>(OutputWidth()) / kReferenceWidth);
        float byHeight = std::log2(static_cast<float>(OutputHeight()) / kReferenceHeight);
        return std::exp2(byWidth + (byHeight - byWidth) * match_);
    }
    // The canvas (the root node's size) in reference units for the current output.
    Vec2 CanvasSize() const {
        float s = CanvasScale();
        return {static_cast<float>(OutputWidth()) / s, static_cast<float>(OutputHeight()) / s};
    }
    static constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;
    // Output size in pixels and its height / width ratio.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    double ScreenRatio() const { return static_cast<double>(OutputHeight()) / OutputWidth(); }

    // --- primitives (defaults draw nothing, so test doubles stay small)
    // Rectangle with rounded corners (radius 0: square) and a vertical gradient.
    virtual void FillGradient(const Affine& /*world*/, const Rect& /*r*/, Color /*top*/,
                              Color /*bottom*/, float /*radius*/) {}
    void FillRect(const Affine& world, const Rect& r, Color c, float radius = 0) {
        FillGradient(world, r, c, c, radius);
    }
    // Outline of a (rounded) rectangle, `thickness` inside the rect.
    virtual void StrokeRect(const Affine& /*world*/, const Rect& /*r*/, Color /*c*/,
                            float /*thickness*/, float /*radius*/) {}
    virtual void FillEllipse(const Affine& /*world*/, const Rect& /*r*/, Color /*c*/) {}
    // A soft halo: full colour in the middle fading out to the rect's edge.
    virtual void FillGlow(const Affine& /*world*/, const Rect& /*r*/, Color /*c*/) {}
    // Light round a rounded rect, fading out over `spread` beyond its edge; nothing inside it.
    virtual void FillHalo(const Affine& /*world*/, const Rect& /*r*/, Color /*c*/, float /*radius*/,
                          float /*spread*/) {}
    // A polygon whose outline goes once round its middle: convex shapes, stars.
    virtual void FillPolygon(const Affine& /*world*/, const std::vector<Vec2>& /*points*/,
                             Color /*c*/) {}
    virtual void DrawLine(const Affine& /*world*/, Vec2 /*a*/, Vec2 /*b*/, float /*thickness*/,
                          Color /*c*/) {}
    // A picture stretched over the rect, tinted; `round` clips it to the inscribed ellipse.
    virtual void DrawPicture(const Affine& /*world*/, const Rect& /*r*/,
                             const std::shared_ptr<const Picture>& /*picture*/, Color /*tint*/,
                             bool /*round*/) {}
    // Radial fill: the part of the rect swept clockwise from the top by `amount` (0..1) of a turn.
    // With `round` the shape is the inscribed ellipse; `innerRatio` > 0 leaves a hole (a ring).
    virtual void FillRadial(const Affine& /*world*/, const Rect& /*r*/, float /*amount*/,
                            Color /*c*/, const std::shared_ptr<const Picture>& /*picture*/,
                            bool /*round*/, float /*innerRatio*/) {}
    virtual void DrawText(const Affine& /*world*/, const Rect& /*r*/, const TextBlock& /*text*/,
                          float /*alpha*/) {}
    // Clipping nests; each push narrows the previous one.
    virtual void PushClip(const Affine& /*world*/, const Rect& /*r*/) {}
    virtual void PopClip() {}

    // Runs `draw` (a shadow or a glow that reaches no further than `reach`) so that it paints
    // nothing inside `cover`, a rounded rect that an opaque shape paints over later: what it
    // would lose under the shape costs nothing. The rect's world must keep it upright or turn it
    // by quarters; otherwise `draw` simply runs once.
    template <class Draw>
    void DrawAround(const Affine& world, const Rect& reach, const Rect& cover, float radius,
                    Draw&& draw) {
        Rect bands[4];
        const int n = BandsAround(world, reach, cover, radius, bands);
        if (n < 0) return draw();
        for (int i = 0; i < n; ++i) {
            PushClip({}, bands[i]);
            draw();
            PopClip();
        }
    }

    // The parts of `reach` outside the opaque middle of `cover`, in whole output pixels; -1
    // when the world turns them by other than quarters.
    static int BandsAround(const Affine& w, const Rect& reach, const Rect& cover, float radius,
                           Rect (&bands)[4]) {
        const bool upright = std::fabs(w.b) < 1e-4f && std::fabs(w.c) < 1e-4f;
        const bool quarter = std::fabs(w.a) < 1e-4f && std::fabs(w.d) < 1e-4f;
        if (!upright && !quarter) return -1;
        auto box = [&](const Rect& r, float& x0, float& y0, float& x1, float& y1) {
            const Vec2 p = w.Apply({r.x, r.y}), q = w.Apply({r.x + r.w, r.y + r.h});
            x0 = std::fmin(p.x, q.x), x1 = std::fmax(p.x, q.x);
            y0 = std::fmin(p.y, q.y), y1 = std::fmax(p.y, q.y);
        };
        float rx0, ry0, rx1, ry1, cx0, cy0, cx1, cy1;
        box(reach, rx0, ry0, rx1, ry1);
        box(cover, cx0, cy0, cx1, cy1);
        // Inside the square the corner arcs leave, and a pixel more for their soft edge.
        const float inset = radius * w.ScaleFactor() * 0.293f + 1.5f;
        const float hx0 = std::ceil(cx0 + inset), hy0 = std::ceil(cy0 + inset);
        const float hx1 = std::floor(cx1 - inset), hy1 = std::floor(cy1 - inset);
        rx0 = std::floor(rx0) - 3, ry0 = std::floor(ry0) - 3;
        rx1 = std::ceil(rx1) + 3, ry1 = std::ceil(ry1) + 3;
        if (hx1 <= hx0 || hy1 <= hy0) {
            bands[0] = {rx0, ry0, rx1 - rx0, ry1 - ry0};
            return 1;
        }
        int n = 0;
        auto add = [&](float x0, float y0, float x1, float y1) {
            if (x1 > x0 && y1 > y0) bands[n++] = {x0, y0, x1 - x0, y1 - y0};
        };
        add(rx0, ry0, rx1, std::fmin(hy0, ry1));
        add(rx0, std::fmax(hy1, ry0), rx1, ry1);
        add(rx0, std::fmax(hy0, ry0), std::fmin(hx0, rx1), std::fmin(hy1, ry1));
        add(std::fmax(hx1, rx0), std::fmax(hy0, ry0), rx1, std::fmin(hy1, ry1));
        return n;
    }

  private:
    float match_ = 1;
};

}  // namespace eng
