/*
 * Paints colours, masks and polygons into 32-bit ARGB surfaces on the CPU, and builds the surfaces
 * and masks used for that. FillOver, MaskOver and FillPolygonOver take the destination as opaque
 * and write alpha 255 back, while ComposeOver, ScaleDown and ClipToEllipse work on straight alpha.
 * Shape masks keep their coverage in the alpha byte, the part MaskOver reads. FillPolygonOver and
 * PolygonMask share one scan converter, so the direct and the masked polygon get the same
 * coverage. Nothing is kept between calls, and a surface that cannot be made comes back as null.
 */
#include "engine/pixels.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::pixels {

namespace {

// `c` at weight `a` (0..255) over an opaque pixel.
inline Uint32 BlendOver(Uint32 d, SDL_Color c, Uint32 a) {
    // The two weights add up to 255, so a channel cannot exceed 255 and spill into its neighbour.
    const Uint32 ia = 255 - a;
    const Uint32 dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    // Adding 127 rounds the division to the nearest value: 200 at weight 128 over 100 is (25600 +
    // 12700 + 127) / 255 = 150.
    return 0xFF000000u | (((c.r * a + dr * ia + 127) / 255) << 16) |
           (((c.g * a + dg * ia + 127) / 255) << 8) | ((c.b * a + db * ia + 127) / 255);
}

}  // namespace

SurfacePtr NewArgb(int width, int height) {
    // Refusing empty sizes here lets the mask builders and ScaleDown divide by their sizes once
    // they hold a surface.
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

FramePtr NewFrame(int width, int height) {
    // The cap keeps the mapping at 1 GiB or less (16384 x 16384 x 4) and the pitch well within
    // int.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    // Anonymous pages come zeroed: the surface starts cleared.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    // The pitch is exactly width * 4, with no padding, because FrameDeleter works out the length
    // of the mapping from pitch and height.
    FramePtr s(SDL_CreateRGBSurfaceWithFormatFrom(p, width, height, 32, width * 4,
                                                  SDL_PIXELFORMAT_ARGB8888));
    // SDL does not own the pixels given to it, so without a surface to carry them to FrameDeleter
    // they have to be unmapped here.
    if (!s) ::munmap(p, bytes);
    return s;
}

void FrameDeleter::operator()(SDL_Surface* s) const noexcept {
    if (!s) return;
    // The pointer and the length are read first, since freeing the surface takes the struct that
    // holds them.
    void* pixels = s->pixels;
    const std::size_t bytes = static_cast<std::size_t>(s->pitch) * s->h;
    SDL_FreeSurface(s);  // leaves the pixels, which it did not allocate
    ::munmap(pixels, bytes);
}

void ComposeOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const Uint32* srow = Row(src, sy);
        Uint32* drow = Row(dst, dy);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 s = srow[sx];
            Uint32 sa = s >> 24;
            if (sa == 0) continue;
            Uint32 d = drow[dx];
            Uint32 da = d >> 24;
            // An opaque source hides what is below, and an empty destination has no colour to add,
            // so the source pixel is the exact result in both cases.
            if (sa == 255 || da == 0) {
                drow[dx] = s;
                continue;
            }
            // The destination keeps only the share the source lets through. With sa 128 over da
            // 255, dw is 127 and oa 255, so 200 over 100 gives 38300 / 255 = 150. Since sa is at
            // least 1 here, oa cannot be zero in the division below.
            Uint32 dw = da * (255 - sa) / 255;
            Uint32 oa = sa + dw;
            auto ch = [&](int shift) {
                Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                return ((sc * sa + dc * dw) / oa) << shift;
            };
            drow[dx] = (oa << 24) | ch(16) | ch(8) | ch(0);
        }
    }
}

SurfacePtr ScaleDown(const SDL_Surface* src, int dw, int dh) {
    SurfacePtr dst = NewArgb(dw, dh);
    if (!dst) return nullptr;
    double fx = static_cast<double>(src->w) / dw, fy = static_cast<double>(src->h) / dh;
    for (int y = 0; y < dh; ++y) {
        // Each output row averages a run of source rows, and each run starts where the last one
        // ended: 10 rows into 4 give 0-2, 2-5, 5-7 and 7-10, ends excluded. The outer max keeps at
        // least one row in every run, so n below is not zero.
        int y0 = static_cast<int>(y * fy),
            y1 = std::max(y0 + 1, std::min(src->h, static_cast<int>((y + 1) * fy)));
        Uint32* drow = Row(dst.get(), y);
        for (int x = 0; x < dw; ++x) {
            int x0 = static_cast<int>(x * fx),
                x1 = std::max(x0 + 1, std::min(src->w, static_cast<int>((x + 1) * fx)));
            double a = 0, r = 0, g = 0, b = 0;
            int n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const Uint32* srow = Row(src, sy);
                for (int sx = x0; sx < x1; ++sx) {
                    Uint32 p = srow[sx];
                    double pa = (p >> 24) / 255.0;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    ++n;
                }
            }
            // A box with no alpha has no colour to recover, and r / a would divide by zero.
            if (a <= 0) {
                drow[x] = 0;
                continue;
            }
            auto c = [](double v) { return static_cast<Uint32>(std::clamp(v, 0.0, 255.0) + 0.5); };
            // Alpha is averaged over all the pixels, colour only over the alpha found. One opaque
            // red pixel beside a transparent black one gives alpha 128 and red 255, not a darkened
            // 128.
            drow[x] = (c(a / n * 255) << 24) | (c(r / a) << 16) | (c(g / a) << 8) | c(b / a);
        }
    }
    return dst;
}

void FillOver(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& bounds, SDL_Color c) {
    // This is the only clipping done, so `bounds` itself must lie within the surface.
    if (!SDL_IntersectRect(&r, &bounds, &r)) return;
    const Uint32 a = c.a;
    const Uint32 packed = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    // The source's share is the same for every pixel, so it is multiplied once; the loop then
    // applies the same rounding as BlendOver.
    const Uint32 sr = c.r * a, sg = c.g * a, sb = c.b * a, ia = 255 - a;
    for (int y = r.y; y < r.y + r.h; ++y) {
        Uint32* row = Row(dst, y) + r.x;
        if (a == 255) {
            std::fill_n(row, r.w, packed);
            continue;
        }
        for (int x = 0; x < r.w; ++x) {
            Uint32 d = row[x];
            Uint32 dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
            dr = (sr + dr * ia + 127) / 255;
            dg = (sg + dg * ia + 127) / 255;
            db = (sb + db * ia + 127) / 255;
            row[x] = 0xFF000000u | (dr << 16) | (dg << 8) | db;
        }
    }
}

void MaskOver(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& bounds, const SDL_Surface* mask,
              int maskX, int maskY, SDL_Color c) {
    // The clipped rect goes into its own variable because r's unclipped corner still anchors the
    // mask: pixel (maskX, maskY) belongs at (r.x, r.y).
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &bounds, &in)) return;
    // The columns and rows that lie over the mask, so the loop needs no checks.
    const int x0 = std::max(in.x, r.x - maskX), x1 = std::min(in.x + in.w, r.x - maskX + mask->w);
    const int y0 = std::max(in.y, r.y - maskY), y1 = std::min(in.y + in.h, r.y - maskY + mask->h);
    if (x1 <= x0 || y1 <= y0) return;
    const Uint32 packed = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    const Uint32 ca = c.a;
    for (int y = y0; y < y1; ++y) {
        const Uint32* mrow = Row(mask, maskY + (y - r.y));
        // Turns a destination column into a mask column: with r.x 10 and maskX 3, column 12 reads
        // mask column 5. The limits x0 and x1 keep the result inside the mask's width.
        const int shift = maskX - r.x;
        Uint32* row = Row(dst, y);
        for (int x = x0; x < x1; ++x) {
            const Uint32 m = mrow[x + shift] >> 24;
            if (m == 0) continue;
            // Mask and colour alpha multiply, rounding down: 128 with 128 gives 64. A faint
            // product can reach 0, which is skipped below.
            const Uint32 a = ca == 255 ? m : m * ca / 255;
            if (a == 255) {  // the inside of an opaque shape
                row[x] = packed;
                continue;
            }
            if (a == 0) continue;
            row[x] = BlendOver(row[x], c, a);
        }
    }
}

namespace {

// The polygon's coverage of each pixel of `bounds` it touches, row by row: `put(x, y, k)` with
// k in (0, 1], its edges taking the part of each pixel they cover (4 sub-rows a pixel row).
template <class Put>
void ScanPolygon(const float* xy, int n, const SDL_Rect& bounds, Put&& put) {
    // Fewer than three points enclose no area.
    if (n < 3) return;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // An infinite extreme must stop here, before the corners enter the crossing arithmetic and the
    // conversions to int.
    if (!std::isfinite(minX + maxX + minY + maxY)) return;
    // Far outside the bounds only the part over them matters (and stays within int).
    minX = std::max(minX, bounds.x - 1.f), minY = std::max(minY, bounds.y - 1.f);
    maxX = std::min(maxX, bounds.x + bounds.w + 1.f),
    maxY = std::min(maxY, bounds.y + bounds.h + 1.f);
    if (maxX < minX || maxY < minY) return;
    SDL_Rect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
    box.w = static_cast<int>(std::ceil(maxX)) - box.x + 1;
    box.h = static_cast<int>(std::ceil(maxY)) - box.y + 1;
    SDL_Rect in;
    if (!SDL_IntersectRect(&box, &bounds, &in)) return;
    constexpr int kSub = 4;  // sub-rows a pixel row
    // One cell for each clipped column, reused for every row; this works because the emitting loop
    // zeroes the cells it reads.
    std::vector<float> cover(static_cast<std::size_t>(in.w) + 2);
    std::vector<float> cross;
    for (int y = in.y; y < in.y + in.h; ++y) {
        // The pixels of the row the spans touched.
        int lo = in.w, hi = -1;
        for (int s = 0; s < kSub; ++s) {
            // Samples the middle of each quarter row: y + 0.125, 0.375, 0.625 and 0.875.
            const float sy = y + (s + 0.5f) / kSub;
            cross.clear();
            for (int i = 0; i < n; ++i) {
                const float x0 = xy[2 * i], y0 = xy[2 * i + 1];
                const float x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
                if ((y0 <= sy) == (y1 <= sy)) continue;  // half-open: a shared vertex counts once
                // A level edge has both ends on the same side of sy and was skipped above, so y1 -
                // y0 is not zero here.
                cross.push_back(x0 + (sy - y0) * (x1 - x0) / (y1 - y0));
            }
            // Sorted crossings pair up as entry and exit, which is what the even-odd spans below
            // rely on.
            std::sort(cross.begin(), cross.end());
            // Even-odd spans; each pixel takes the part of the span over it.
            for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
                const float a = std::max(cross[k], static_cast<float>(in.x)),
                            b = std::min(cross[k + 1], static_cast<float>(in.x + in.w));
                if (b <= a) continue;
                const int ia = static_cast<int>(std::floor(a)),
                          ib = static_cast<int>(std::floor(b));
                lo = std::min(lo, ia - in.x);
                // A span ending exactly on the right border has ib one past the last column, so it
                // is held back to the last real cell.
                hi = std::max(hi, std::min(ib, in.x + in.w - 1) - in.x);
                const float w = 1.f / kSub;
                if (ia == ib) {
                    cover[static_cast<std::size_t>(ia - in.x)] += (b - a) * w;
                    continue;
                }
                // A partly covered end pixel takes its fraction and the ones between a full
                // quarter: from 2.25 to 5.5, pixel 2 gains 0.1875, pixels 3 and 4 gain 0.25 each,
                // and pixel 5 gains 0.125.
                cover[static_cast<std::size_t>(ia - in.x)] += (ia + 1 - a) * w;
                for (int x = ia + 1; x < ib; ++x) cover[static_cast<std::size_t>(x - in.x)] += w;
                if (ib < in.x + in.w) cover[static_cast<std::size_t>(ib - in.x)] += (b - ib) * w;
            }
        }
        if (hi < lo) continue;
        for (int x = lo; x <= hi; ++x) {
            float& cell = cover[static_cast<std::size_t>(x)];
            // Adding up floats can land slightly above 1, which would push the alpha computed from
            // it past 255.
            const float k = std::min(cell, 1.f);
            // Cleared even when the pixel is then dropped, or its coverage would leak into the
            // next row.
            cell = 0;
            // Leaves out slivers of about half an alpha step or less; what passes still rounds to
            // at least 1 of 255.
            if (k > 0.002f) put(in.x + x, y, k);
        }
    }
}

}  // namespace

void FillPolygonOver(SDL_Surface* dst, const float* xy, int n, const SDL_Rect& bounds,
                     SDL_Color c) {
    if (c.a == 0) return;
    const Uint32 packed = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    ScanPolygon(xy, n, bounds, [&](int x, int y, float k) {
        // Coverage scales the colour's own alpha, so an edge pixel of a faint colour can round to
        // 0 and is left alone.
        const Uint32 a = static_cast<Uint32>(k * c.a + 0.5f);
        if (a == 0) return;
        Uint32& p = Row(dst, y)[x];
        p = a == 255 ? packed : BlendOver(p, c, a);
    });
}

SurfacePtr PolygonMask(const float* xy, int n, int width, int height) {
    SurfacePtr s = NewArgb(width, height);
    if (!s) return nullptr;
    // Points are in the mask's own pixels. Pixels the polygon misses keep the zero from NewArgb,
    // so fewer than three points give an empty mask.
    ScanPolygon(xy, n, {0, 0, width, height}, [&](int x, int y, float k) {
        Row(s.get(), y)[x] = (static_cast<Uint32>(k * 255 + 0.5f) << 24) | 0xFFFFFF;
    });
    return s;
}

SurfacePtr DiscMask(int size, bool glow) {
    SurfacePtr s = NewArgb(size, size);
    if (!s) return nullptr;
    float c = size / 2.f;
    for (int y = 0; y < size; ++y) {
        Uint32* row = Row(s.get(), y);
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre to the disc's centre, hence the half pixel; this
            // keeps odd and even sizes symmetrical.
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy);
            float a;
            if (glow) {
                // Squaring the remaining distance makes the light drop quickly: halfway out it is
                // 0.25, and from the rim on it is 0.
                float t = std::clamp(1.f - d / c, 0.f, 1.f);
                a = t * t;
            } else {
                a = std::clamp(c - d + 0.5f, 0.f, 1.f);  // one pixel of edge coverage
            }
            row[x] = (static_cast<Uint32>(a * 255 + 0.5f) << 24) | 0xFFFFFF;
        }
    }
    return s;
}

SurfacePtr CircleOfRadius(int radius) {
    // A thickness equal to the radius makes the inner radius 0, so the hole disappears.
    return RingOfRadius(radius, radius);
}

SurfacePtr RingOfRadius(int radius, int thickness) {
    // A thickness beyond the radius is held at a hole of 0 and also gives the full disc.
    const float inner = static_cast<float>(std::max(radius - thickness, 0));
    int size = radius * 2;
    SurfacePtr s = NewArgb(size, size);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y) {
        Uint32* row = Row(s.get(), y);
        for (int x = 0; x < size; ++x) {
            int in = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float dx = x + (sx + 0.5f) / 4 - radius, dy = y + (sy + 0.5f) / 4 - radius;
                    const float d2 = dx * dx + dy * dy;
                    in += d2 <= static_cast<float>(radius * radius) && d2 >= inner * inner;
                }
            // Each of the 16 samples is worth 255 / 16, rounded down after multiplying: 8 hits
            // give 127 and 16 give exactly 255.
            row[x] = (static_cast<Uint32>(in * 255 / 16) << 24) | 0xFFFFFF;
        }
    }
    return s;
}

namespace {

// A mask from the coverage `cover(x, y)` (0..1) of each pixel.
template <class Cover>
SurfacePtr MaskOf(int width, int height, Cover&& cover) {
    SurfacePtr s = NewArgb(width, height);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y) {
        Uint32* row = Row(s.get(), y);
        for (int x = 0; x < width; ++x) {
            // Clamped so that a `cover` that strays outside 0..1 cannot overflow the alpha byte.
            const float a = std::clamp(cover(x, y), 0.f, 1.f);
            row[x] = (static_cast<Uint32>(a * 255 + 0.5f) << 24) | 0xFFFFFF;
        }
    }
    return s;
}

// The share of a pixel's 4 x 4 samples for which `inside(x, y)` holds.
template <class Inside>
float Samples(int x, int y, Inside&& inside) {
    int in = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) in += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
    return in / 16.f;
}

}  // namespace

SurfacePtr EllipseMask(int width, int height) {
    const float rx = width / 2.f, ry = height / 2.f;
    return MaskOf(width, height, [&](int x, int y) {
        // Only pixels near the edge need the samples.
        const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
        // The slack is two pixels in units of the smaller radius. For 100 x 40 it is 2 / 20 = 0.1,
        // so d below 0.81 counts as full, d above 1.21 as empty, and only the band between is
        // sampled.
        const float d = dx * dx + dy * dy, slack = 2.f / std::min(rx, ry);
        if (d < (1 - slack) * (1 - slack)) return 1.f;
        if (d > (1 + slack) * (1 + slack)) return 0.f;
        return Samples(x, y, [&](float px, float py) {
            const float ex = (px - rx) / rx, ey = (py - ry) / ry;
            return ex * ex + ey * ey <= 1;
        });
    });
}

SurfacePtr GlowMask(int width, int height) {
    const float rx = width / 2.f, ry = height / 2.f;
    return MaskOf(width, height, [&](int x, int y) {
        const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
        // Distance is measured in radii, so the halo follows the ellipse; the corners lie beyond 1
        // and are held at 0.
        const float t = std::max(0.f, 1 - std::sqrt(dx * dx + dy * dy));
        return t * t;
    });
}

SurfacePtr SweptRingMask(int width, int height, float innerRatio, float amount,
                         const SDL_Surface* whole) {
    const float rx = width / 2.f, ry = height / 2.f;
    // Stops short of 1 so that some ring remains between the hole and the edge.
    const float k = std::clamp(innerRatio, 0.f, 0.99f);
    amount = std::clamp(amount, 0.f, 1.f);
    const float end = amount * 2 * 3.14159265358979f;
    // Where the sweep stops, and the middle of the sweep.
    const float ex = std::sin(end), ey = -std::cos(end);
    // The ray halfway through the sweep tells which half of the mask the sweep is centred on,
    // something the two edge tests cannot tell by themselves.
    const float bx = std::sin(end / 2), by = -std::cos(end / 2);
    // A mask of another size cannot be read pixel for pixel, so the ring is sampled instead. Only
    // the size is checked: the caller must pass one made with the same `innerRatio`.
    if (whole && (whole->w != width || whole->h != height)) whole = nullptr;
    return MaskOf(width, height, [&](int x, int y) {
        const float ring =
            whole ? (Row(whole, y)[x] >> 24) / 255.f : Samples(x, y, [&](float px, float py) {
                const float dx = (px - rx) / rx, dy = (py - ry) / ry;
                const float d = dx * dx + dy * dy;
                return d <= 1 && d >= k * k;
            });
        // A full turn returns before the edge tests, because its start and end rays coincide and
        // would soften a seam at the top.
        if (ring <= 0 || amount >= 1) return ring;
        // Clockwise from the top on a y-down screen: right of the top ray and before the end
        // ray, each edge softened over a pixel by the distance of the pixel's centre from it.
        const float vx = x + 0.5f - rx, vy = y + 0.5f - ry;
        const float fromStart = std::clamp(vx + 0.5f, 0.f, 1.f);
        // The cross product with the end ray is the signed distance from it in pixels. For a
        // quarter turn the ray points right (ex 1, ey 0), leaving 0.5 - vy: full above the centre,
        // fading out across it.
        const float toEnd = std::clamp(vx * ey - vy * ex + 0.5f, 0.f, 1.f);
        // A sweep up to half a turn is where both hold, on its own side of the middle; a longer
        // one, where either does, or anywhere on the middle's side.
        const bool middleSide = vx * bx + vy * by > 0;
        // At 0.75 the middle points to the lower right and the end ray to the left. The upper
        // right passes by `fromStart`, the lower left by `toEnd`, and the upper left fails both
        // and stays empty.
        const float in = amount <= 0.5f ? (middleSide ? std::min(fromStart, toEnd) : 0.f)
                                        : (middleSide ? 1.f : std::max(fromStart, toEnd));
        return ring * in;
    });
}

SurfacePtr Resize(const SDL_Surface* src, int width, int height) {
    if (!src || width <= 0 || height <= 0) return nullptr;
    // Both sides must shrink or stay for the box filter; 100 x 50 into 80 x 60 goes to the linear
    // stretch. `src` is read here without conversion, so it must already be ARGB8888.
    if (width <= src->w && height <= src->h) return ScaleDown(src, width, height);
    SurfacePtr out = NewArgb(width, height);
    // SDL's linear stretch wants both surfaces in one format.
    SurfacePtr same(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(src), SDL_PIXELFORMAT_ARGB8888, 0));
    // Both surfaces are checked before the stretch reads them, and a failed stretch gives null
    // rather than a half-drawn result.
    if (!out || !same || SDL_SoftStretchLinear(same.get(), nullptr, out.get(), nullptr) != 0)
        return nullptr;
    return out;
}

void ClipToEllipse(SDL_Surface* s) {
    SurfacePtr mask = EllipseMask(s->w, s->h);
    // Without a mask the surface is left as it was, unclipped.
    if (!mask) return;
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = Row(s, y);
        const Uint32* m = Row(mask.get(), y);
        for (int x = 0; x < s->w; ++x) {
            // The two alphas multiply with rounding, 200 with 128 giving 100. Colours stay as they
            // are because the alpha is straight.
            const Uint32 a = ((row[x] >> 24) * (m[x] >> 24) + 127) / 255;
            row[x] = (a << 24) | (row[x] & 0xFFFFFF);
        }
    }
}

SurfacePtr HaloMask(int width, int height, int spread, int radius) {
    const float x0 = static_cast<float>(spread), y0 = static_cast<float>(spread);
    const float x1 = static_cast<float>(width - spread), y1 = static_cast<float>(height - spread);
    // The radius must not exceed half the rect's shorter side: the clamps below need their lower
    // limit no higher than their upper one.
    const float r = static_cast<float>(std::max(radius, 0));
    return MaskOf(width, height, [&](int x, int y) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Distance from the rounded rect: from its corner circle, or from its nearest side.
        const float cx = std::clamp(px, x0 + r, x1 - r), cy = std::clamp(py, y0 + r, y1 - r);
        // Measured to the rect shrunk by r, then reduced by r, which rounds the corners. In a 100
        // x 100 mask with spread 20 and radius 10, px 10.5 at mid-height is 19.5 from x = 30, so d
        // is 9.5.
        const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r;
        if (d <= 0) return 0.f;
        // The fade runs over `spread` pixels, so d 9.5 of 20 leaves 0.525, squared to about 0.28.
        // The floor of 1 avoids dividing by zero when the spread is 0.
        const float t = std::max(0.f, 1 - d / std::max(1.f, x0));
        return t * t;
    });
}

}  // namespace eng::pixels
