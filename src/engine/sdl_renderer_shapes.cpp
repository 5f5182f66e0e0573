// The renderer's rasterisers: rects with gradients and rounded corners, outlines, ellipses,
// glows and halos, polygons, lines and radial fills, drawn as SDL geometry or, where the pixels
// can be written, straight into them with masks kept between frames.
#include <algorithm>
#include <cmath>

#include "engine/pixels.h"
#include "engine/sdl_draw.h"
#include "engine/sdl_renderer.h"

namespace eng {

using namespace sdl_draw;

void SdlRenderer::Vertex(const Affine& w, Vec2 p, SDL_Color c, Vec2 uv) {
    Vec2 q = w.Apply(p);
    verts_.push_back(SDL_Vertex{{q.x, q.y}, c, {uv.x, uv.y}});
}

void SdlRenderer::Quad(const Affine& w, const Rect& r, SDL_Color top, SDL_Color bottom,
                       const Rect& uv) {
    int base = static_cast<int>(verts_.size());
    Vertex(w, {r.x, r.y}, top, {uv.x, uv.y});
    Vertex(w, {r.x + r.w, r.y}, top, {uv.x + uv.w, uv.y});
    Vertex(w, {r.x + r.w, r.y + r.h}, bottom, {uv.x + uv.w, uv.y + uv.h});
    Vertex(w, {r.x, r.y + r.h}, bottom, {uv.x, uv.y + uv.h});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlRenderer::Flush(SDL_Texture* tex) {
    if (!verts_.empty() && renderer_)
        SDL_RenderGeometry(renderer_.get(), tex, verts_.data(), static_cast<int>(verts_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    verts_.clear();
    indices_.clear();
}

// Software path for unrotated rects: plain fills (a gradient as bands) are far
// cheaper than the triangle rasteriser.
void SdlRenderer::FillPixels(int x0, int y0, int x1, int y1, Color top, Color bottom) {
    if (x1 <= x0 || y1 <= y0) return;
    auto fill = [&](int ya, int yb, Color c) {
        SDL_Color s = ToSdl(c);
        if (s.a == 0 || yb <= ya) return;
        if (target_) {
            FillSurface({x0, ya, x1 - x0, yb - ya}, s);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer_.get(),
                                   s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_.get(), s.r, s.g, s.b, s.a);
        SDL_Rect fr{x0, ya, x1 - x0, yb - ya};
        SDL_RenderFillRect(renderer_.get(), &fr);
    };
    if (top == bottom) {
        fill(y0, y1, top);
    } else {
        int bands = std::clamp((y1 - y0) / 3, 1, 96);
        for (int i = 0; i < bands; ++i) {
            int ya = y0 + (y1 - y0) * i / bands, yb = y0 + (y1 - y0) * (i + 1) / bands;
            fill(ya, yb, Mix(top, bottom, (i + 0.5f) / bands));
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

// Offscreen fills straight into the surface: SDL's own fill uses streaming
// stores, which are several times slower for the many small rects of a UI.
void SdlRenderer::FillSurface(SDL_Rect r, SDL_Color c) {
    SDL_Rect bounds{0, 0, target_->w, target_->h};
    if (!clips_.empty() && !SDL_IntersectRect(&bounds, &clips_.back(), &bounds)) return;
    SDL_RenderFlush(renderer_.get());  // what SDL queued lands first
    pixels::FillOver(target_, r, bounds, c);
}

void SdlRenderer::AxisRect(const Affine& w, const Rect& r, Color top, Color bottom) {
    Vec2 p0 = w.Apply({r.x, r.y}), p1 = w.Apply({r.x + r.w, r.y + r.h});
    FillPixels(static_cast<int>(std::lround(p0.x)), static_cast<int>(std::lround(p0.y)),
               static_cast<int>(std::lround(p1.x)), static_cast<int>(std::lround(p1.y)), top,
               bottom);
}

SDL_Texture* SdlRenderer::CircleOfRadius(int radius) {
    auto it = circles_.find(radius);
    if (it != circles_.end()) return it->second.get();
    TexturePtr t = MakeTexture(pixels::CircleOfRadius(radius));
    return (circles_[radius] = std::move(t)).get();
}

void SdlRenderer::CopyPixels(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst,
                             SDL_Color mod) {
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    SDL_RenderCopy(renderer_.get(), tex, src, &dst);
}

// Unrotated rounded rects in software: fills for the body, 1:1 blits for the corners.
bool SdlRenderer::SoftwareRounded(const Affine& w, const Rect& r, Color top, Color bottom,
                                  float radius) {
    Vec2 p0 = w.Apply({r.x, r.y}), p1 = w.Apply({r.x + r.w, r.y + r.h});
    int x0 = static_cast<int>(std::lround(p0.x)), y0 = static_cast<int>(std::lround(p0.y));
    int x1 = static_cast<int>(std::lround(p1.x)), y1 = static_cast<int>(std::lround(p1.y));
    int R = static_cast<int>(std::lround(radius * w.a));
    R = std::min(R, std::min(x1 - x0, y1 - y0) / 2);
    if (R > 256) return false;
    if (R < 1) {
        FillPixels(x0, y0, x1, y1, top, bottom);
        return true;
    }
    if (top != bottom) return SoftwareRoundedGradient(x0, y0, x1, y1, R, top, bottom);
    FillPixels(x0 + R, y0, x1 - R, y1, top, top);
    FillPixels(x0, y0 + R, x0 + R, y1 - R, top, top);
    FillPixels(x1 - R, y0 + R, x1, y1 - R, top, top);
    const SDL_Color c = ToSdl(top);
    CornerRows(x0, x1, y0, R, 0, R, c);
    CornerRows(x0, x1, y1 - R, R, R, R, c);
    return true;
}

// A gradient in one set of bands across the whole width, corners included, so no column of
// the shape steps out of it (corners of one colour each showed as blocks on a button).
bool SdlRenderer::SoftwareRoundedGradient(int x0, int y0, int x1, int y1, int R, Color top,
                                          Color bottom) {
    const int h = y1 - y0;
    const int bands = std::clamp(h / 3, 1, 96);
    for (int i = 0; i < bands; ++i) {
        const int ya = y0 + h * i / bands, yb = y0 + h * (i + 1) / bands;
        const Color c = Mix(top, bottom, (i + 0.5f) / static_cast<float>(bands));
        // The band's rows in the top corners, the straight middle and the bottom corners.
        const int cuts[4] = {ya, std::clamp(y0 + R, ya, yb), std::clamp(y1 - R, ya, yb), yb};
        FillPixels(x0, cuts[1], x1, cuts[2], c, c);
        for (int part : {0, 2}) {
            const int ra = cuts[part == 0 ? 0 : 2], rb = cuts[part == 0 ? 1 : 3];
            if (rb <= ra) continue;
            FillPixels(x0 + R, ra, x1 - R, rb, c, c);
            // The corner disc's upper half stands at y0, its lower half at y1 - R.
            const int maskRow = part == 0 ? ra - y0 : R + (ra - (y1 - R));
            CornerRows(x0, x1, ra, R, maskRow, rb - ra, ToSdl(c));
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    return true;
}

// A gradient rect of a board turned by quarters, straight into the pixels: the triangle
// rasteriser shades every pixel of a turned gradient one by one, the yards cost most of a frame.
bool SdlRenderer::SoftwareTurnedGradient(const Affine& w, const Rect& r, const Rect& screen,
                                         Color top, Color bottom, float radius) {
    const int x0 = static_cast<int>(std::lround(screen.x)),
              y0 = static_cast<int>(std::lround(screen.y));
    const int x1 = static_cast<int>(std::lround(screen.x + screen.w)),
              y1 = static_cast<int>(std::lround(screen.y + screen.h));
    int R = static_cast<int>(std::lround(radius));
    R = std::max(0, std::min(R, std::min(x1 - x0, y1 - y0) / 2));
    if (R > 256 || x1 <= x0 || y1 <= y0) return false;
    // Where the gradient's top edge went: the gradient runs along the screen's x or y.
    const Vec2 a = w.Apply({r.x, r.y}), b = w.Apply({r.x, r.y + r.h});
    const bool across = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
    const bool reversed = across ? b.x < a.x : b.y < a.y;
    const Color from = reversed ? bottom : top, to = reversed ? top : bottom;
    if (!across) return SoftwareRoundedGradient(x0, y0, x1, y1, R, from, to);
    SDL_Rect bounds{0, 0, OutputWidth(), OutputHeight()};
    if (!clips_.empty() && !SDL_IntersectRect(&bounds, &clips_.back(), &bounds)) return true;
    // Bands of columns, as an unturned gradient has bands of rows.
    const int width = x1 - x0;
    const int bands = std::clamp(width / 3, 1, 96);
    // Opaque, the straight middle is one row of the bands' colours copied down.
    const bool opaque = target_ && ToSdl(from).a == 255 && ToSdl(to).a == 255;
    if (opaque) {
        std::vector<Uint32> row(static_cast<std::size_t>(width));
        for (int i = 0; i < bands; ++i) {
            const SDL_Color k = ToSdl(Mix(from, to, (i + 0.5f) / static_cast<float>(bands)));
            const Uint32 packed = 0xFF000000u | (Uint32{k.r} << 16) | (Uint32{k.g} << 8) | k.b;
            std::fill(row.begin() + width * i / bands, row.begin() + width * (i + 1) / bands,
                      packed);
        }
        const int cx0 = std::max(x0, bounds.x), cx1 = std::min(x1, bounds.x + bounds.w);
        const int cy0 = std::max(y0 + R, bounds.y), cy1 = std::min(y1 - R, bounds.y + bounds.h);
        SDL_RenderFlush(renderer_.get());  // what SDL queued lands first
        for (int y = cy0; cx1 > cx0 && y < cy1; ++y)
            std::copy(row.begin() + (cx0 - x0), row.begin() + (cx1 - x0),
                      pixels::Row(target_, y) + cx0);
    }
    for (int i = 0; i < bands; ++i) {
        const int xa = x0 + width * i / bands, xb = x0 + width * (i + 1) / bands;
        const Color c = Mix(from, to, (i + 0.5f) / static_cast<float>(bands));
        if (!opaque) FillPixels(xa, y0 + R, xb, y1 - R, c, c);
        const int cuts[4] = {xa, std::clamp(x0 + R, xa, xb), std::clamp(x1 - R, xa, xb), xb};
        FillPixels(cuts[1], y0, cuts[2], y0 + R, c, c);
        FillPixels(cuts[1], y1 - R, cuts[2], y1, c, c);
        if (R <= 0) continue;
        const SDL_Color s = ToSdl(c);
        for (int part : {0, 2}) {
            const int ca = cuts[part], cb = cuts[part + 1];
            if (cb <= ca) continue;
            // The corner disc's left half stands at x0, its right half at x1 - R.
            const int maskCol = part == 0 ? ca - x0 : R + (ca - (x1 - R));
            CirclePart(R, {maskCol, 0, cb - ca, R}, {ca, y0, cb - ca, R}, s);
            CirclePart(R, {maskCol, R, cb - ca, R}, {ca, y1 - R, cb - ca, R}, s);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    return true;
}

// `rows` rows of the corner disc of radius R, from its row `maskFrom` on, drawn from row y of
// the left and right corners of a shape from x0 to x1.
void SdlRenderer::CornerRows(int x0, int x1, int y, int R, int maskFrom, int rows, SDL_Color c) {
    if (rows <= 0) return;
    CirclePart(R, {0, maskFrom, R, rows}, {x0, y, R, rows}, c);
    CirclePart(R, {R, maskFrom, R, rows}, {x1 - R, y, R, rows}, c);
}

void SdlRenderer::CirclePart(int R, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c) {
    if (target_) {
        // Straight into the pixels: no blit set up per corner.
        auto& mask = circleMasks_[R];
        if (!mask) mask = pixels::CircleOfRadius(R);
        if (mask) {
            SDL_Rect bounds{0, 0, target_->w, target_->h};
            if (!clips_.empty() && !SDL_IntersectRect(&bounds, &clips_.back(), &bounds)) return;
            SDL_RenderFlush(renderer_.get());  // what SDL queued lands first
            pixels::MaskOver(target_, dst, bounds, mask.get(), src.x, src.y, c);
            return;
        }
    }
    if (SDL_Texture* disc = CircleOfRadius(R)) CopyPixels(disc, &src, dst, c);
}

void SdlRenderer::FillGradient(const Affine& w, const Rect& r, Color top, Color bottom,
                               float radius) {
    if (recording_) {
        RecordPrimitive(w, r, "gradient", top, bottom, radius);
        if (top.a >= 1 && bottom.a >= 1 && radius * w.ScaleFactor() < 0.75f && AxisAligned(w) &&
            recordClips_.empty()) {
            const Rect box = OutputBox(w, r);
            if (box.x <= 0 && box.y <= 0 && box.x + box.w >= OutputWidth() &&
                box.y + box.h >= OutputHeight())
                coverOrdinal_ = drawOrdinal_ - 1;  // the node being drawn
        }
        return;
    }
    if (OutsideClip(w, r)) return;  // a part of the frame that is not drawn again
    if (!renderer_ || r.w <= 0 || r.h <= 0 || (top.a <= 0 && bottom.a <= 0)) return;
    float R = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    if (R * w.ScaleFactor() < 0.75f) R = 0;
    // Every renderer takes the same pixel-exact paths (fills, corners blitted 1:1, soft
    // polygons), so a window shows what the offscreen frame holds.
    if (Rect screen; true) {
        float scale = 1;
        if (QuarterTurned(w, r, screen, scale)) {
            if (top == bottom) return FillGradient({}, screen, top, bottom, R * scale);
            if (SoftwareTurnedGradient(w, r, screen, top, bottom, R * scale)) return;
        }
    }
    // Turned any other way, a plain shape is a polygon with soft edges.
    if (top == bottom && !AxisAligned(w) && R > 0)
        return FillPolygon(w, RoundedPath(r, R, ArcSegments(R * w.ScaleFactor())), top);
    const bool fast = AxisAligned(w);
    if (fast && std::fabs(w.a - w.d) < 1e-4f && SoftwareRounded(w, r, top, bottom, R)) return;
    auto at = [&](float y) { return Mix(top, bottom, (y - r.y) / r.h); };
    auto strip = [&](const Rect& s) {
        if (s.w <= 0 || s.h <= 0) return;
        if (fast)
            AxisRect(w, s, at(s.y), at(s.y + s.h));
        else
            Quad(w, s, ToSdl(at(s.y)), ToSdl(at(s.y + s.h)));
    };
    if (R == 0) {
        strip(r);
        Flush(nullptr);
        return;
    }
    // An opaque shape's straight parts reach a pixel under its corners: turned, the rasteriser
    // leaves a hairline gap between the two batches where they only touch.
    const float e = top.a >= 1 && bottom.a >= 1 ? std::min(R / 4, 1.f / w.ScaleFactor()) : 0;
    strip({r.x + R - e, r.y, r.w - 2 * R + 2 * e, r.h});
    strip({r.x, r.y + R - e, R, r.h - 2 * R + 2 * e});
    strip({r.x + r.w - R, r.y + R - e, R, r.h - 2 * R + 2 * e});
    Flush(nullptr);
    SDL_Color t0 = ToSdl(top), t1 = ToSdl(at(r.y + R)), b0 = ToSdl(at(r.y + r.h - R)),
              b1 = ToSdl(bottom);
    Quad(w, {r.x, r.y, R, R}, t0, t1, {0, 0, 0.5f, 0.5f});
    Quad(w, {r.x + r.w - R, r.y, R, R}, t0, t1, {0.5f, 0, 0.5f, 0.5f});
    Quad(w, {r.x, r.y + r.h - R, R, R}, b0, b1, {0, 0.5f, 0.5f, 0.5f});
    Quad(w, {r.x + r.w - R, r.y + r.h - R, R, R}, b0, b1, {0.5f, 0.5f, 0.5f, 0.5f});
    Flush(circle_.get());
}

void SdlRenderer::StrokeRect(const Affine& w, const Rect& r, Color c, float t, float radius) {
    if (!ToDraw(w, r, "stroke", c, t, radius)) return;
    if (!renderer_ || t <= 0 || c.a <= 0) return;
    SDL_Color s = ToSdl(c);
    t = std::min(t, std::min(r.w, r.h) / 2);
    float R = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    if (R * w.ScaleFactor() < 1) {
        // A board's grid lines: four fills instead of four quads each.
        if (Rect screen; true) {
            float scale = w.a;
            const bool upright = AxisAligned(w) && std::fabs(w.a - w.d) < 1e-4f;
            if (upright) screen = OutputBox(w, r);
            if (upright || QuarterTurned(w, r, screen, scale)) {
                auto px = [](float v) { return static_cast<int>(std::lround(v)); };
                const float T = t * scale;
                const int x0 = px(screen.x), x1 = px(screen.x + screen.w);
                const int y0 = px(screen.y), y1 = px(screen.y + screen.h);
                const int yt = px(screen.y + T), yb = px(screen.y + screen.h - T);
                FillPixels(x0, y0, x1, yt, c, c);
                FillPixels(x0, yb, x1, y1, c, c);
                FillPixels(x0, yt, px(screen.x + T), yb, c, c);
                FillPixels(px(screen.x + screen.w - T), yt, x1, yb, c, c);
                return;
            }
        }
        Quad(w, {r.x, r.y, r.w, t}, s, s);
        Quad(w, {r.x, r.y + r.h - t, r.w, t}, s, s);
        Quad(w, {r.x, r.y + t, t, r.h - 2 * t}, s, s);
        Quad(w, {r.x + r.w - t, r.y + t, t, r.h - 2 * t}, s, s);
        Flush(nullptr);
        return;
    }
    // Upright (or turned by quarters, as the board's frame) the corners are smooth rings on
    // every renderer; a window's renderer draws a fan of triangles with stepped edges.
    if (Rect screen; true) {
        float scale = 1;
        if (QuarterTurned(w, r, screen, scale))
            return StrokeRect({}, screen, c, t * scale, R * scale);
    }
    if (AxisAligned(w) && std::fabs(w.a - w.d) < 1e-4f && SoftwareRoundedStroke(w, r, s, t, R))
        return;
    const int segs = ArcSegments(R * w.ScaleFactor());
    auto outer = RoundedPath(r, R, segs);
    auto inner =
        RoundedPath({r.x + t, r.y + t, r.w - 2 * t, r.h - 2 * t}, std::max(R - t, 0.f), segs);
    if (!AxisAligned(w)) {
        // Turned: the outline and its hole as one polygon (even-odd; the seam between them
        // covers nothing), with soft edges.
        std::vector<Vec2> ring = outer;
        ring.push_back(outer.front());
        ring.insert(ring.end(), inner.rbegin(), inner.rend());
        ring.push_back(inner.back());
        return FillPolygon(w, ring, c);
    }
    int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
        Vertex(w, outer[static_cast<std::size_t>(i)], s);
        Vertex(w, inner[static_cast<std::size_t>(i)], s);
    }
    for (int i = 0; i < n; ++i) {
        int a = 2 * i, b = 2 * ((i + 1) % n);
        for (int k : {a, a + 1, b, b, a + 1, b + 1}) indices_.push_back(k);
    }
    Flush(nullptr);
}

// Unrotated rounded outlines: fills for the straight sides and smooth ring corners, written into
// the pixels in software and blitted 1:1 from ring textures on a window's renderer (the
// triangle rasteriser leaves the curves stepped).
bool SdlRenderer::SoftwareRoundedStroke(const Affine& w, const Rect& r, SDL_Color c, float t,
                                        float radius) {
    Vec2 p0 = w.Apply({r.x, r.y}), p1 = w.Apply({r.x + r.w, r.y + r.h});
    const int x0 = static_cast<int>(std::lround(p0.x)), y0 = static_cast<int>(std::lround(p0.y));
    const int x1 = static_cast<int>(std::lround(p1.x)), y1 = static_cast<int>(std::lround(p1.y));
    int R = static_cast<int>(std::lround(radius * w.a));
    R = std::min(R, std::min(x1 - x0, y1 - y0) / 2);
    const int T = std::clamp(static_cast<int>(std::lround(t * w.a)), 1, std::max(R, 1));
    if (R < 2 || R > 256) return false;
    const Color col{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
    FillPixels(x0 + R, y0, x1 - R, y0 + T, col, col);
    FillPixels(x0 + R, y1 - T, x1 - R, y1, col, col);
    FillPixels(x0, y0 + R, x0 + T, y1 - R, col, col);
    FillPixels(x1 - T, y0 + R, x1, y1 - R, col, col);
    const int key = R * 1024 + T;
    ringsUsed_[key] = frame_;
    if (target_) {
        auto& mask = ringMasks_[key];
        if (!mask) mask = pixels::RingOfRadius(R, T);
        if (!mask) return false;
        SDL_Rect bounds{0, 0, target_->w, target_->h};
        if (!clips_.empty() && !SDL_IntersectRect(&bounds, &clips_.back(), &bounds)) return true;
        SDL_RenderFlush(renderer_.get());  // what SDL queued lands first
        pixels::MaskOver(target_, {x0, y0, R, R}, bounds, mask.get(), 0, 0, c);
        pixels::MaskOver(target_, {x1 - R, y0, R, R}, bounds, mask.get(), R, 0, c);
        pixels::MaskOver(target_, {x0, y1 - R, R, R}, bounds, mask.get(), 0, R, c);
        pixels::MaskOver(target_, {x1 - R, y1 - R, R, R}, bounds, mask.get(), R, R, c);
        return true;
    }
    auto& tex = rings_[key];
    if (!tex) tex = MakeTexture(pixels::RingOfRadius(R, T));
    if (!tex) return false;
    SDL_Rect tl{0, 0, R, R}, tr{R, 0, R, R}, bl{0, R, R, R}, br{R, R, R, R};
    CopyPixels(tex.get(), &tl, {x0, y0, R, R}, c);
    CopyPixels(tex.get(), &tr, {x1 - R, y0, R, R}, c);
    CopyPixels(tex.get(), &bl, {x0, y1 - R, R, R}, c);
    CopyPixels(tex.get(), &br, {x1 - R, y1 - R, R, R}, c);
    return true;
}

void SdlRenderer::FillEllipse(const Affine& w, const Rect& r, Color c) {
    if (!ToDraw(w, r, "ellipse", c)) return;
    if (!renderer_ || c.a <= 0) return;
    if (Rect screen; true) {
        float scale = 1;
        if (QuarterTurned(w, r, screen, scale)) return FillEllipse({}, screen, c);
    }
    if (AxisAligned(w) && std::fabs(r.w - r.h) < 0.5f && std::fabs(w.a - w.d) < 1e-4f &&
        SoftwareRounded(w, r, c, c, r.w / 2))
        return;
    MaskOrTexture(w, r, ToSdl(c), 'E', pixels::EllipseMask, circle_.get());
}

void SdlRenderer::FillGlow(const Affine& w, const Rect& r, Color c) {
    if (!ToDraw(w, r, "glow", c)) return;
    if (!renderer_ || c.a <= 0) return;
    // In software a stretched texture is sampled pixel by pixel through the triangle
    // rasteriser; a mask at the drawn size is a plain blend, and smooth (and the same on a
    // window's renderer, as a texture made once).
    MaskOrTexture(w, r, ToSdl(c), 'G', pixels::GlowMask, glow_.get());
}

void SdlRenderer::MaskOrTexture(const Affine& w, const Rect& r, SDL_Color c, char kind,
                                SurfacePtr (*mask)(int, int), SDL_Texture* texture) {
    if (SDL_Rect box; PixelBox(w, r, box) &&
                      DrawMask(Key(kind, box.w, box.h), box, c, [&] { return mask(box.w, box.h); }))
        return;
    Quad(w, r, c, c);
    Flush(texture);
}

void SdlRenderer::FillHalo(const Affine& w, const Rect& r, Color c, float radius, float spread) {
    const Rect out{r.x - spread, r.y - spread, r.w + 2 * spread, r.h + 2 * spread};
    if (!ToDraw(w, out, "halo", c, radius, spread)) return;
    if (!renderer_ || c.a <= 0 || spread <= 0) return;
    SDL_Rect box;
    if (!PixelBox(w, out, box)) return FillGlow(w, out, c);
    const float k = w.ScaleFactor();
    const int S = std::max(1, static_cast<int>(std::lround(spread * k)));
    const int R = std::max(0, static_cast<int>(std::lround(radius * k)));
    if (box.w <= 2 * S || box.h <= 2 * S) return;
    DrawMask(Key('H', box.w, box.h, S * 4096 + R), box, ToSdl(c),
             [&] { return pixels::HaloMask(box.w, box.h, S, R); });
}

std::uint64_t SdlRenderer::Key(char kind, int w, int h, std::uint64_t extra) {
    return (extra << 40) ^ (std::uint64_t(static_cast<unsigned char>(kind)) << 32) ^
           (std::uint64_t(w & 0xFFFF) << 16) ^ std::uint64_t(h & 0xFFFF);
}

bool SdlRenderer::PixelBox(const Affine& w, const Rect& r, SDL_Rect& box) const {
    Rect screen;
    float scale = 1;
    if (AxisAligned(w))
        screen = OutputBox(w, r);
    else if (!QuarterTurned(w, r, screen, scale))
        return false;
    const int x0 = static_cast<int>(std::lround(screen.x)),
              y0 = static_cast<int>(std::lround(screen.y));
    const int x1 = static_cast<int>(std::lround(screen.x + screen.w)),
              y1 = static_cast<int>(std::lround(screen.y + screen.h));
    box = {x0, y0, x1 - x0, y1 - y0};
    // Larger masks than the screen are not worth keeping.
    return box.w > 0 && box.h > 0 && box.w <= 2 * OutputWidth() && box.h <= 2 * OutputHeight();
}

template <class Make>
bool SdlRenderer::DrawMask(std::uint64_t key, const SDL_Rect& at, SDL_Color c, Make&& make,
                           std::unordered_map<std::uint64_t, MaskEntry>& cache) {
    auto& e = cache[key];
    e.used = frame_;
    if (!e.mask) e.mask = make();
    if (!e.mask) {
        cache.erase(key);
        return false;
    }
    if (target_) {
        SDL_Rect bounds{0, 0, target_->w, target_->h};
        if (!clips_.empty() && !SDL_IntersectRect(&bounds, &clips_.back(), &bounds)) return true;
        SDL_RenderFlush(renderer_.get());  // what SDL queued lands first
        pixels::MaskOver(target_, at, bounds, e.mask.get(), 0, 0, c);
        return true;
    }
    if (!e.texture) e.texture = MakeTexture(e.mask);
    if (!e.texture) return false;
    CopyPixels(e.texture.get(), nullptr, at, c);
    return true;
}

void SdlRenderer::FillPolygon(const Affine& w, const std::vector<Vec2>& pts, Color c) {
    if (pts.empty()) return;
    Rect box{pts[0].x, pts[0].y, 0, 0};
    for (auto& p : pts) box = Union(box, {p.x, p.y, 0, 0});
    if (recording_) {
        FrameSum sum;
        sum.Add("polygon", c, w);
        for (auto& p : pts) sum.Add(p);
        RecordSum(w, box, sum.value);
        return;
    }
    if (!renderer_ || pts.size() < 3 || c.a <= 0 || OutsideClip(w, box)) return;
    SDL_Color s = ToSdl(c);
    if (target_) {
        // Straight into the pixels with soft edges: the triangle rasteriser leaves them stepped.
        SDL_Rect bounds{0, 0, target_->w, target_->h};
        if (!clips_.empty() && !SDL_IntersectRect(&bounds, &clips_.back(), &bounds)) return;
        std::vector<float> xy;
        xy.reserve(pts.size() * 2);
        for (auto& p : pts) {
            const Vec2 q = w.Apply(p);
            xy.push_back(q.x);
            xy.push_back(q.y);
        }
        SDL_RenderFlush(renderer_.get());  // what SDL queued lands first
        pixels::FillPolygonOver(target_, xy.data(), static_cast<int>(pts.size()), bounds, s);
        return;
    }
    if (PolygonByMask(w, pts, s)) return;
    // A fan round the middle, so a star (one outline round its middle) fills as well as a
    // convex shape.
    Vec2 mid{0, 0};
    for (auto& p : pts) mid = mid + p;
    mid = mid * (1.f / static_cast<float>(pts.size()));
    Vertex(w, mid, s);
    for (auto& p : pts) Vertex(w, p, s);
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i)
        for (int k : {0, 1 + i, 1 + (i + 1) % n}) indices_.push_back(k);
    Flush(nullptr);
}

// A window's renderer: the polygon's coverage where it stands, as the software path computes
// it, made into a mask texture once and drawn again while the shape stays in place.
bool SdlRenderer::PolygonByMask(const Affine& w, const std::vector<Vec2>& pts, SDL_Color c) {
    const int n = static_cast<int>(pts.size());
    std::vector<float> xy;
    xy.reserve(pts.size() * 2);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : pts) {
        const Vec2 q = w.Apply(p);
        xy.push_back(q.x);
        xy.push_back(q.y);
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    if (!std::isfinite(x0 + y0 + x1 + y1)) return true;
    // Only the part on screen (and in the clip) is made.
    SDL_Rect box{static_cast<int>(std::floor(std::max(x0, -2.f))),
                 static_cast<int>(std::floor(std::max(y0, -2.f))), 0, 0};
    box.w = static_cast<int>(std::ceil(std::min(x1, OutputWidth() + 2.f))) - box.x + 1;
    box.h = static_cast<int>(std::ceil(std::min(y1, OutputHeight() + 2.f))) - box.y + 1;
    SDL_Rect bounds{0, 0, OutputWidth(), OutputHeight()};
    if (!clips_.empty() && !SDL_IntersectRect(&bounds, &clips_.back(), &bounds)) return true;
    SDL_Rect at;
    if (!SDL_IntersectRect(&box, &bounds, &at)) return true;
    FrameSum key;
    key.Add("polygon mask", at.w, at.h);
    for (std::size_t i = 0; i < xy.size(); i += 2) {
        xy[i] -= static_cast<float>(at.x);
        xy[i + 1] -= static_cast<float>(at.y);
        // Where it stands within its pixels, to a 256th of one.
        key.Add(static_cast<std::int32_t>(std::lround(xy[i] * 256)),
                static_cast<std::int32_t>(std::lround(xy[i + 1] * 256)));
    }
    return DrawMask(
        key.value, at, c, [&] { return pixels::PolygonMask(xy.data(), n, at.w, at.h); }, shapes_);
}

void SdlRenderer::DrawLine(const Affine& w, Vec2 a, Vec2 b, float thickness, Color c) {
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0 || thickness <= 0) return;
    Vec2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
    FillPolygon(w, {a + n, b + n, b - n, a - n}, c);
}

void SdlRenderer::FillRadial(const Affine& w, const Rect& r, float amount, Color c,
                             const std::shared_ptr<const Picture>& picture, bool round,
                             float innerRatio) {
    if (!ToDraw(w, r, "radial", amount, c, picture ? picture->id : 0, round, innerRatio)) return;
    if (!renderer_ || c.a <= 0) return;
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0) return;
    // A timer ring: a mask with soft edges instead of a fan of triangles, made again only when
    // the ring moves on (once a second).
    if (SDL_Rect box; round && !picture && AxisAligned(w) && std::fabs(w.a - w.d) < 1e-4f &&
                      PixelBox(w, r, box)) {
        const int inner = static_cast<int>(std::lround(std::clamp(innerRatio, 0.f, 0.99f) * 1000));
        const int swept = static_cast<int>(std::lround(amount * 4096));
        auto key = [&](int part) {
            return Key('R', box.w, box.h, static_cast<std::uint64_t>(inner) * 8192 + part);
        };
        // The ring all round is kept: each second's part is cut from it.
        const SDL_Surface* whole = nullptr;
        if (swept < 4096) {
            auto& e = masks_[key(4096)];
            if (!e.mask) e.mask = pixels::SweptRingMask(box.w, box.h, inner / 1000.f, 1);
            e.used = frame_;
            whole = e.mask.get();
        }
        if (DrawMask(key(swept), box, ToSdl(c), [&] {
                return pixels::SweptRingMask(box.w, box.h, inner / 1000.f, swept / 4096.f, whole);
            }))
            return;
    }
    SDL_Texture* tex = picture ? PictureTexture(picture) : round ? circle_.get() : nullptr;
    if (picture && !tex) return;
    SDL_Color s = ToSdl(c);
    Vec2 ctr{r.x + r.w / 2, r.y + r.h / 2};
    float rx = r.w / 2, ry = r.h / 2;
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, (p.y - r.y) / r.h}; };
    int segs = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    std::vector<Vec2> outer;
    for (int i = 0; i <= segs; ++i) {
        float a = 2 * kPi * amount * i / segs;  // clockwise from the top
        float dx = std::sin(a), dy = -std::cos(a);
        if (round) {
            outer.push_back({ctr.x + rx * dx, ctr.y + ry * dy});
        } else {
            float t = std::min(std::fabs(dx) > 1e-6f ? rx / std::fabs(dx) : 1e9f,
                               std::fabs(dy) > 1e-6f ? ry / std::fabs(dy) : 1e9f);
            outer.push_back({ctr.x + dx * t, ctr.y + dy * t});
        }
    }
    innerRatio = std::clamp(innerRatio, 0.f, 0.99f);
    if (innerRatio <= 0) {
        Vertex(w, ctr, s, uvOf(ctr));
        for (std::size_t i = 0; i < outer.size(); ++i) {
            Vertex(w, outer[i], s, uvOf(outer[i]));
            if (i > 0)
                for (int k : {0, static_cast<int>(i), static_cast<int>(i) + 1})
                    indices_.push_back(k);
        }
    } else {
        // A ring: the inner edge of the shape is not anti-aliased by the mask, so draw it
        // untextured.
        if (!picture) tex = nullptr;
        for (auto& p : outer) {
            Vec2 in = ctr + (p - ctr) * innerRatio;
            Vertex(w, p, s, uvOf(p));
            Vertex(w, in, s, uvOf(in));
        }
        for (int i = 0; i + 1 < static_cast<int>(outer.size()); ++i) {
            int a = 2 * i, b = 2 * (i + 1);
            for (int k : {a, a + 1, b, b, a + 1, b + 1}) indices_.push_back(k);
        }
    }
    Flush(tex);
}

}  // namespace eng
