#pragma once
// The software pixel routines of the text rasteriser and the renderer, on
// ARGB8888 surfaces. Row offsets are computed in ptrdiff_t, so a large
// surface cannot overflow them.
#include <SDL.h>

#include <cstddef>

#include "engine/sdl_handles.h"

namespace eng::pixels {

// A cleared ARGB8888 surface; null when it cannot be made.
SurfacePtr NewArgb(int width, int height);

// A cleared ARGB8888 surface for a whole frame (the offscreen target). Its pages are made in
// one go rather than one fault at a time, which takes a third off making a screen-sized one.
struct FrameDeleter {
    void operator()(SDL_Surface* s) const noexcept;
};
using FramePtr = std::unique_ptr<SDL_Surface, FrameDeleter>;
FramePtr NewFrame(int width, int height);

inline Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t{y} * s->pitch);
}
inline const Uint32* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                           std::ptrdiff_t{y} * s->pitch);
}

// Straight-alpha "over" of `src` onto `dst` with src's top left at (x, y); clipped to dst.
void ComposeOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y);

// Box-filtered downscale (premultiplied while averaging, so edges keep their colour).
SurfacePtr ScaleDown(const SDL_Surface* src, int width, int height);

// Fills `r` (clipped to `bounds`) of an opaque surface with `c`, blended by its alpha.
void FillOver(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& bounds, SDL_Color c);

// Blends `c` over `r` of an opaque surface (clipped to `bounds`), weighted by the alpha of
// the mask's pixels from (maskX, maskY) on.
void MaskOver(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& bounds, const SDL_Surface* mask,
              int maskX, int maskY, SDL_Color c);

// A white disc of `size` pixels whose alpha is its coverage (one pixel of soft edge), or with
// `glow` a halo fading from the middle out.
SurfacePtr DiscMask(int size, bool glow);

// A white circle of exactly `radius` pixels, its alpha the coverage of 4 x 4 samples a pixel.
SurfacePtr CircleOfRadius(int radius);
// The same disc with a hole: the ring of `thickness` pixels inside its edge.
SurfacePtr RingOfRadius(int radius, int thickness);

// A polygon given as x, y pairs (any simple one, filled even-odd) blended in `c` over an opaque
// surface, clipped to `bounds`; its edges take the part of each pixel they cover.
void FillPolygonOver(SDL_Surface* dst, const float* xy, int n, const SDL_Rect& bounds, SDL_Color c);
// The same polygon's coverage as a white mask of `width` x `height` pixels (alpha the weight),
// for a renderer whose pixels cannot be written: drawn in any colour, it blends as the above.
SurfacePtr PolygonMask(const float* xy, int n, int width, int height);

// `src` resampled to `width` x `height`: box-filtered where it shrinks, bilinear where it grows.
SurfacePtr Resize(const SDL_Surface* src, int width, int height);
// Multiplies every pixel's alpha by the coverage of the ellipse filling the surface.
void ClipToEllipse(SDL_Surface* s);

// Masks of `width` x `height` pixels (alpha is the weight, the colour white):
// the ellipse filling it, 4 x 4 samples a pixel;
SurfacePtr EllipseMask(int width, int height);
// a halo fading from the middle to the edge, the square of the distance left;
SurfacePtr GlowMask(int width, int height);
// the part of the ellipse ring (its hole `innerRatio` of its size) swept clockwise from the
// top by `amount` of a turn (`whole`, the same ring's mask swept all round, saves sampling it);
SurfacePtr SweptRingMask(int width, int height, float innerRatio, float amount,
                         const SDL_Surface* whole = nullptr);
// the light round a rounded rect that stands `spread` pixels inside every side, fading out to
// the mask's edge (empty over the rect).
SurfacePtr HaloMask(int width, int height, int spread, int radius);

}  // namespace eng::pixels
