// The renderer's textures kept between frames (pictures, round pictures, laid-out texts, and the
// masks of shapes), drawing pictures and texts with them, and letting go of the unused ones.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/pixels.h"
#include "engine/sdl_draw.h"
#include "engine/sdl_renderer.h"
#include "engine/text.h"

namespace eng {

using namespace sdl_draw;

namespace {
// Weighs a surface by its pitch, so padding at the end of the rows is counted too.
std::size_t MaskSurfaceBytes(const SDL_Surface* s) {
    return s ? static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h) : 0;
}
// The memory is estimated at four bytes a pixel: a 100x50 texture counts as 20000. A null texture
// or a failed query counts as zero, so entries with only one half filled can be summed.
std::size_t MaskTextureBytes(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}
}  // namespace

// Ages the caches by frame number. With a limit of 120, an entry last used in frame 100 is kept
// through frame 220 and dropped in frame 221.
void SdlRenderer::Evict() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Each kept scale of a text ages by itself; the id goes only when its last scale has gone.
        std::erase_if(it->second, [&](const TextEntry& e) { return e.used + 120 < frame_; });
        if (it->second.empty()) {
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // A pulsing halo makes a mask for each size it passes through.
    std::erase_if(masks_, [&](const auto& m) { return m.second.used + 120 < frame_; });
    std::erase_if(shapes_, [&](const auto& m) { return m.second.used + 120 < frame_; });
    // The weak pointer does not keep the picture alive, so once its last owner lets go the texture
    // is dropped without waiting for its age.
    std::erase_if(roundPictures_, [&](const auto& m) {
        return m.second.picture.expired() || m.second.used + 120 < frame_;
    });
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.picture.expired() || it->second.used + 600 < frame_) {
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the ageing, so only the masks that survived it are weighed against the byte
    // limit.
    BoundMasks();
}

// Walks the caches afresh instead of keeping a running total, so nothing has to be adjusted where
// masks are added. Pictures, texts and circles are not weighed, and BoundMasks does not touch
// them.
std::size_t SdlRenderer::CachedMaskBytes() const {
    std::size_t bytes = 0;
    for (const auto* cache : {&masks_, &shapes_})
        for (const auto& [key, e] : *cache)
            bytes += MaskSurfaceBytes(e.mask.get()) + MaskTextureBytes(e.texture.get());
    for (const auto& [key, mask] : ringMasks_) bytes += MaskSurfaceBytes(mask.get());
    for (const auto& [key, tex] : rings_) bytes += MaskTextureBytes(tex.get());
    return bytes;
}

// Gathers the candidates of all the mask caches in one list, sorts it by last use and erases from
// the oldest until the sum fits. When this frame's own masks exceed the limit, the sum stays above
// it.
void SdlRenderer::BoundMasks() {
    std::size_t bytes = CachedMaskBytes();
    if (bytes <= kMaskBytes) return;
    // What this frame drew stays: it is drawn again next frame, most likely.
    struct Held {
        std::uint64_t used;
        int cache;  // 0 masks, 1 shapes, 2 outline corners
        // A key rather than an iterator, so the caches can be erased from while the list is
        // walked. The int keys of the outline corners are widened here and cast back below.
        std::uint64_t key;
    };
    std::vector<Held> old;
    for (int c = 0; c < 2; ++c)
        for (const auto& [key, e] : c == 0 ? masks_ : shapes_)
            if (e.used < frame_) old.push_back({e.used, c, key});
    // One time of use stands for both the corner's surface and its texture, so the two are dropped
    // together.
    for (const auto& [key, used] : ringsUsed_)
        if (used < frame_) old.push_back({used, 2, static_cast<std::uint64_t>(key)});
    std::sort(old.begin(), old.end(), [](const Held& a, const Held& b) { return a.used < b.used; });
    for (const Held& h : old) {
        if (bytes <= kMaskBytes) break;
        if (h.cache == 2) {
            const int key = static_cast<int>(h.key);
            // Either half may be absent, so each is looked up by itself, and its size is read
            // before the erase frees it.
            if (auto m = ringMasks_.find(key); m != ringMasks_.end()) {
                bytes -= MaskSurfaceBytes(m->second.get());
                ringMasks_.erase(m);
            }
            if (auto t = rings_.find(key); t != rings_.end()) {
                bytes -= MaskTextureBytes(t->second.get());
                rings_.erase(t);
            }
            // Without this the key would return as a candidate in later calls with nothing left to
            // free.
            ringsUsed_.erase(key);
            continue;
        }
        auto& cache = h.cache == 0 ? masks_ : shapes_;
        // The key was read from this cache above and comes up once in the list, so the lookup
        // finds it.
        auto it = cache.find(h.key);
        bytes -=
            MaskSurfaceBytes(it->second.mask.get()) + MaskTextureBytes(it->second.texture.get());
        cache.erase(it);
    }
}

void SdlRenderer::ReleaseCaches() {
    masks_.clear();
    shapes_.clear();
    roundPictures_.clear();
    rings_.clear();
    ringMasks_.clear();
    ringsUsed_.clear();
    pictures_.clear();
    texts_.clear();
    circles_.clear();
    circleMasks_.clear();
    Invalidate();
}

// Keeps only what carries the current frame number, so it has to run before that number moves on;
// right after, every entry would count as stale.
void SdlRenderer::TrimCaches() {
    // What the last frame drew carries its number; circles and rings are made again at once.
    const auto stale = [&](const auto& entry) { return entry.second.used < frame_; };
    for (auto it = texts_.begin(); it != texts_.end();) {
        std::erase_if(it->second, [&](const TextEntry& e) { return e.used < frame_; });
        it = it->second.empty() ? texts_.erase(it) : std::next(it);
    }
    std::erase_if(masks_, stale);
    std::erase_if(shapes_, stale);
    std::erase_if(roundPictures_, stale);
    std::erase_if(pictures_, stale);
    rings_.clear();
    ringMasks_.clear();
    ringsUsed_.clear();
    circles_.clear();
    circleMasks_.clear();
}

// A text kept at three scales counts as three. The times of use in ringsUsed_ are bookkeeping and
// are left out.
std::size_t SdlRenderer::CachedCount() const {
    std::size_t texts = 0;
    for (const auto& [id, entries] : texts_) texts += entries.size();
    return texts + masks_.size() + shapes_.size() + roundPictures_.size() + rings_.size() +
           ringMasks_.size() + pictures_.size() + circles_.size() + circleMasks_.size();
}

// Uploads the pixels on first use and returns the kept texture afterwards. The buffer must hold
// four bytes a pixel, 400 for a 10x10 picture, or the upload would read past its end.
SDL_Texture* SdlRenderer::PictureTexture(const std::shared_ptr<const Picture>& p) {
    if (!p || p->width <= 0 || p->height <= 0 ||
        p->rgba.size() < static_cast<std::size_t>(p->width) * p->height * 4)
        return nullptr;
    // The lookup adds an empty entry when there is none, which is why a failed creation below
    // erases it again.
    auto& e = pictures_[p.get()];
    if (e.texture && e.picture.lock() != p)
        e.texture.reset();  // a new picture at a freed one's
                            // address
    if (!e.texture) {
        e.texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, p->width, p->height));
        if (!e.texture) {
            Log::Warn("renderer: cannot make a ", p->width, "x", p->height,
                      " texture: ", SDL_GetError());
            pictures_.erase(p.get());
            return nullptr;
        }
        SDL_UpdateTexture(e.texture.get(), nullptr, p->rgba.data(), p->width * 4);
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.picture = p;
    }
    e.used = frame_;
    return e.texture.get();
}

// Keeps one disc for each picture and pixel size. It does not check the picture itself:
// DrawPicture calls it only after PictureTexture has accepted the picture.
SDL_Texture* SdlRenderer::RoundPictureTexture(const std::shared_ptr<const Picture>& p, int w,
                                              int h) {
    FrameSum key;
    key.Add(p->id, w, h);
    auto& e = roundPictures_[key.value];
    e.used = frame_;
    // The picture and size are compared as well as the key, so two pictures that came to the same
    // key would cause a rebuild, not a wrong image.
    if (e.texture && e.picture.lock() == p && e.w == w && e.h == h) return e.texture.get();
    e = {p, nullptr, frame_, w, h};
    // The surface borrows the picture's pixels without copying them; the conversion below makes
    // the copy that is then worked on.
    SurfacePtr rgba(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p->rgba.data()),
                                                       p->width, p->height, 32, p->width * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
    SurfacePtr argb(rgba ? SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                         : nullptr);
    SurfacePtr sized = argb ? pixels::Resize(argb.get(), w, h) : nullptr;
    if (sized) {
        // Clipped after the resize, so the soft edge is made at the final size and not resampled.
        pixels::ClipToEllipse(sized.get());
        e.texture = MakeTexture(sized);
    }
    if (!e.texture) {
        roundPictures_.erase(key.value);
        // On null, DrawPicture falls back to the fan of triangles.
        return nullptr;
    }
    return e.texture.get();
}

void SdlRenderer::DrawPicture(const Affine& w, const Rect& r,
                              const std::shared_ptr<const Picture>& picture, Color tint,
                              bool round) {
    if (!ToDraw(w, r, "picture", tint, round, picture ? picture->id : 0)) return;
    if (!renderer_ || tint.a <= 0) return;
    // Fetched for round pictures too: it validates the picture for the disc, and the fan is cut
    // from it.
    SDL_Texture* tex = PictureTexture(picture);
    if (!tex) return;
    SDL_Color s = ToSdl(tint);
    if (!round) {
        Quad(w, r, s, s);
        Flush(tex);
        return;
    }
    // Upright, a round picture is made once at the size it is drawn, its edge soft, and
    // blitted 1:1: the same pixels on every renderer, where a fan of triangles leaves steps.
    if (SDL_Rect box; AxisAligned(w) && PixelBox(w, r, box))
        if (SDL_Texture* disc = RoundPictureTexture(picture, box.w, box.h))
            return CopyPixels(disc, nullptr, box, s);
    // Reached when the picture is turned, has no pixel box or its disc could not be made. Each of
    // the 48 segments covers 7.5 degrees.
    const int segs = 48;
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    Vertex(w, c, s, {0.5f, 0.5f});
    // The end is included, so the last rim point falls on the first and closes the circle.
    for (int i = 0; i <= segs; ++i) {
        float a = 2 * kPi * i / segs;
        float ux = 0.5f + 0.5f * std::cos(a), uy = 0.5f + 0.5f * std::sin(a);
        Vertex(w, {r.x + ux * r.w, r.y + uy * r.h}, s, {ux, uy});
        // The centre is vertex 0 and rim point i is vertex i + 1, so i = 1 adds the triangle 0, 1,
        // 2. The vertex list must therefore be empty when the fan begins.
        if (i > 0)
            for (int k : {0, i, i + 1}) indices_.push_back(k);
    }
    Flush(tex);
}

void SdlRenderer::DrawText(const Affine& w, const Rect& r, const TextBlock& text, float alpha) {
    if (recording_) {
        // The text may spill out of its rect: the damage covers where it lands.
        Rect box = r;
        if (TextEntry* e = TextTexture(w, r, text); e && e->texture) {
            // From pixels back to layout units: a texture 300 pixels wide made at scale 2 covers
            // 150.
            Vec2 size{e->w / e->scale, e->h / e->scale};
            Vec2 pos = AlignBox(text.Style().align, r, size);
            box = Union(r, {pos.x, pos.y, size.x, size.y});
        }
        RecordPrimitive(w, box, "text", alpha, text.Id(), text.Version());
        return;
    }

    if (!renderer_) return;
    const TextStyle& style = text.Style();
    float a = alpha * style.color.a;
    // Fetched before the alpha is tested, so a fully faded text still renews its last use and is
    // not evicted.
    TextEntry* entry = TextTexture(w, r, text);
    if (a <= 0 || !entry) return;
    TextEntry& e = *entry;
    float scale = e.scale;
    if (!e.texture) return;
    Vec2 size{e.w / scale, e.h / scale};
    Vec2 pos = AlignBox(style.align, r, size);
    // The text may spill out of its rect; skipped only when neither reaches the clip.
    if (OutsideClip(w, Union(r, {pos.x, pos.y, size.x, size.y}))) return;
    Affine draw = w;
    if (AxisAligned(w)) {
        // Land the text on whole pixels so it is not resampled.
        Vec2 p = w.Apply(pos);
        draw.tx += std::round(p.x) - p.x;
        draw.ty += std::round(p.y) - p.y;
    }
    // The texture already holds the colours, so the tint is white and carries only the opacity;
    // 0.5 becomes 128.
    SDL_Color s{255, 255, 255, static_cast<Uint8>(std::clamp(a, 0.f, 1.f) * 255 + 0.5f)};
    // With the same scale on both axes the texture is copied at its own size, even when it was
    // made for a scale up to 1% away. Other transforms go through the quad.
    if (AxisAligned(w) && std::fabs(w.a - w.d) < 1e-4f) {
        Vec2 p = w.Apply(pos);
        CopyPixels(
            e.texture.get(), nullptr,
            {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), e.w, e.h}, s);
        return;
    }
    Quad(draw, {pos.x, pos.y, size.x, size.y}, s, s);
    Flush(e.texture.get());
}

// Finds or makes the entry for this scale and wrap width. A failed rasterizing still returns an
// entry, but with a null texture, so callers check both.
SdlRenderer::TextEntry* SdlRenderer::TextTexture(const Affine& w, const Rect& r,
                                                 const TextBlock& text) {
    if (!renderer_ || text.Text().empty()) return nullptr;
    const TextStyle& style = text.Style();
    float scale = w.ScaleFactor();
    if (scale <= 0.01f) return nullptr;
    // Zero for texts that do not wrap, so a change in their rect's width does not cause a new
    // layout.
    float wrap = style.wrap ? r.w : 0;
    auto& entries = texts_[text.Id()];
    // A new text or style makes every kept scale stale.
    if (!entries.empty() && entries.front().version != text.Version()) entries.clear();
    TextEntry* found = nullptr;
    // The nearest scale within 1% is taken: at scale 2, a kept 1.99 will do and a kept 2.03 will
    // not.
    for (auto& k : entries)
        if (k.wrap == wrap && std::fabs(k.scale - scale) <= 0.01f * scale &&
            (!found || std::fabs(k.scale - scale) < std::fabs(found->scale - scale)))
            found = &k;
    if (!found) {
        // Large texts (pages, long messages) keep one scale: their textures are big.
        bool small = std::all_of(entries.begin(), entries.end(),
                                 [](auto& k) { return 1LL * k.w * k.h <= 512 * 512; });
        if (entries.size() < kTextScales && small) {
            entries.reserve(kTextScales);  // the entries stay where they are
            found = &entries.emplace_back();
        } else {
            // The entry used longest ago is taken over, and the test below then rebuilds it for
            // the new scale.
            found = &*std::min_element(entries.begin(), entries.end(),
                                       [](auto& a, auto& b) { return a.used < b.used; });
        }
    }
    TextEntry& e = *found;
    if (!e.texture || e.version != text.Version() || std::fabs(e.scale - scale) > 0.01f * scale ||
        e.wrap != wrap) {
        e.texture.reset();
        e.w = e.h = 0;
        // A text surface never exceeds what the screen can show (twice the output, for labels
        // that are scrolled into view) nor what a texture may hold.
        int maxW = 2 * OutputWidth(), maxH = 2 * OutputHeight();
        if (maxTexture_.x > 0) maxW = std::min(maxW, maxTexture_.x);
        if (maxTexture_.y > 0) maxH = std::min(maxH, maxTexture_.y);
        // Counts attempts, including those that yield no surface.
        ++rasterizedTexts_;
        if (SurfacePtr s = RasterizeText(text, wrap, scale, maxW, maxH)) {
            e.texture = MakeTexture(s);
            e.w = s->w;
            e.h = s->h;
        }
        e.version = text.Version();
        e.scale = scale;
        e.wrap = wrap;
    }
    e.used = frame_;
    return &e;
}

}  // namespace eng
