#pragma once
// What the parts of the SDL renderer share inside the engine (not for its users): colour and
// geometry helpers. sdl_renderer.cpp draws the tree (the walk, the parts that changed, clips and
// the frame read back), sdl_renderer_shapes.cpp rasterises the shapes, and
// sdl_renderer_textures.cpp keeps the textures of pictures and texts between frames and draws
// them.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math.h"

namespace eng::sdl_draw {

inline constexpr float kPi = 3.14159265358979f;

inline SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

inline Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

inline bool AxisAligned(const Affine& w) {
    return w.b == 0 && w.c == 0 && w.a > 0 && w.d > 0;
}

// A transform turned by a quarter, half or three-quarter turn with a uniform scale maps a rect
// onto an axis-aligned one: the same pixels then take the fast axis-aligned path (solid fills
// only, since a gradient would turn with it). `scale` is the scale factor.
inline bool QuarterTurned(const Affine& w, const Rect& r, Rect& screen, float& scale) {
    if (AxisAligned(w)) return false;
    const float eps = 1e-4f;
    const bool straight = std::fabs(w.b) < eps && std::fabs(w.c) < eps;
    const bool quarter = std::fabs(w.a) < eps && std::fabs(w.d) < eps;
    if (straight) {
        if (std::fabs(std::fabs(w.a) - std::fabs(w.d)) > eps) return false;
        scale = std::fabs(w.a);
    } else if (quarter) {
        if (std::fabs(std::fabs(w.b) - std::fabs(w.c)) > eps) return false;
        scale = std::fabs(w.b);
    } else {
        return false;
    }
    Vec2 p0 = w.Apply({r.x, r.y}), p1 = w.Apply({r.x + r.w, r.y + r.h});
    screen = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
              std::fabs(p1.y - p0.y)};
    return scale > 0;
}

// Points around a rounded rect, clockwise from the top-left arc.
inline std::vector<Vec2> RoundedPath(const Rect& r, float radius, int segs) {
    std::vector<Vec2> pts;
    struct Corner {
        Vec2 c;
        float start;
    } corners[4] = {{{r.x + radius, r.y + radius}, kPi},
                    {{r.x + r.w - radius, r.y + radius}, 1.5f * kPi},
                    {{r.x + r.w - radius, r.y + r.h - radius}, 0},
                    {{r.x + radius, r.y + r.h - radius}, 0.5f * kPi}};
    for (auto& k : corners)
        for (int i = 0; i <= segs; ++i) {
            float a = k.start + 0.5f * kPi * static_cast<float>(i) / segs;
            pts.push_back({k.c.x + radius * std::cos(a), k.c.y + radius * std::sin(a)});
        }
    return pts;
}

// Segments a quarter arc of `pixels` radius needs to look round.
inline int ArcSegments(float pixels) {
    return std::clamp(static_cast<int>(std::ceil(pixels / 2)), 2, 32);
}

inline Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace eng::sdl_draw
