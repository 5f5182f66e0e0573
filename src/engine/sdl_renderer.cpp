#include "engine/sdl_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/pixels.h"
#include "engine/text.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

bool AxisAligned(const Affine& w) {
    return w.b == 0 && w.c == 0 && w.a > 0 && w.d > 0;
}

// A transform turned by a quarter, half or three-quarter turn with a uniform scale maps a rect
// onto an axis-aligned one: the same pixels then take the fast axis-aligned path (solid fills
// only, since a gradient would turn with it). `scale` is the scale factor.
bool QuarterTurned(const Affine& w, const Rect& r, Rect& screen, float& scale) {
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
std::vector<Vec2> RoundedPath(const Rect& r, float radius, int segs) {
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
int ArcSegments(float pixels) {
    return std::clamp(static_cast<int>(std::ceil(pixels / 2)), 2, 32);
}

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// What the GL driver says draws (Mesa's "llvmpipe ...", a GPU's name), read from the current
// context: the renderer's, right after it was made.
std::string GlRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    std::string name = glRenderer;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

SdlRenderer::SdlRenderer(SDL_Window* window, bool vsync, int offscreenWidth, int offscreenHeight,
                         WindowDrawing drawing)
    : window_(window) {
    if (window_) {
        if (drawing != WindowDrawing::Surface) {
            Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            renderer_.reset(SDL_CreateRenderer(window_, -1, flags));
            if (!renderer_)
                Log::Warn("renderer: no accelerated renderer (", SDL_GetError(),
                          "); drawing into the window's surface");
            gpu_ = GlRendererName(renderer_.get());
        }
        // A GPU emulated on the CPU rasterises every present whole, on every core it has;
        // our own drawing sends the display only the part that changed.
        if (renderer_ && drawing == WindowDrawing::Auto && IsSoftwareRasteriser(gpu_)) {
            Log::Info("renderer: ", gpu_,
                      " is a software rasteriser; drawing into the window's "
                      "surface instead");
            renderer_.reset();
        }
        if (!renderer_) {
            // The window's surface in the display's own memory (shared with the X server),
            // not a texture SDL would hand to the same GL driver.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));
            windowSurface_ = renderer_ != nullptr;
        }
    } else {
        surface_ = pixels::NewFrame(offscreenWidth, offscreenHeight);
        if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    }
    if (!renderer_) {
        Log::Error("renderer: cannot create a renderer: ", SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        maxTexture_ = {info.max_texture_width, info.max_texture_height};
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    circle_ = MakeTexture(pixels::DiscMask(128, false));
    glow_ = MakeTexture(pixels::DiscMask(64, true));
    UpdateView();
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer that made them.
    ReleaseCaches();
    circle_.reset();
    glow_.reset();
}

const char* SdlRenderer::DriverName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0) return info.name;
    return "none";
}

const char* SdlRenderer::Drawing() const {
    return !window_ ? "offscreen" : windowSurface_ ? "window surface" : "accelerated";
}

TexturePtr SdlRenderer::MakeTexture(const SurfacePtr& s) {
    if (!s) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_.get(), s.get()));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

int SdlRenderer::OutputWidth() const {
    int w = 720, h = 1280;
    if (renderer_.get()) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return std::max(w, 1);
}

int SdlRenderer::OutputHeight() const {
    int w = 720, h = 1280;
    if (renderer_.get()) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return std::max(h, 1);
}

void SdlRenderer::UpdateView() {
    // The canvas covers the whole output (see CanvasSize), so there is no offset.
    viewScale_ = CanvasScale();
    view_ = Affine::Scale({viewScale_, viewScale_});
}

Vec2 SdlRenderer::WindowToReference(Vec2 p) const {
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0)
            p = {p.x * OutputWidth() / static_cast<float>(ww),
                 p.y * OutputHeight() / static_cast<float>(wh)};
    }
    return view_.Inverse().Apply(p);
}

void SdlRenderer::DrawTree(Node& root, std::optional<SDL_Rect> only) {
    UpdateView();
    if (!root.Parent()) root.rect.sizeDelta = CanvasSize();
    target_ = surface_.get();
    if (!target_ && software_ && window_) target_ = SDL_GetWindowSurface(window_);
    if (target_ && (SDL_MUSTLOCK(target_) || (target_->format->format != SDL_PIXELFORMAT_ARGB8888 &&
                                              target_->format->format != SDL_PIXELFORMAT_RGB888)))
        target_ = nullptr;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    if (only) {
        // Only the changed part: everything is drawn clipped to it.
        clips_.push_back(*only);
        SDL_RenderSetClipRect(renderer_.get(), &*only);
        SDL_RenderFillRect(renderer_.get(), &*only);
    } else {
        SDL_RenderClear(renderer_.get());
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    drawOrdinal_ = 0;
    DrawNode(root, view_, 1.f);
    SDL_RenderFlush(renderer_.get());
    target_ = nullptr;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
}

void SdlRenderer::DrawNode(Node& n, const Affine& parentWorld, float parentAlpha) {
    if (!n.IsActiveSelf() || n.IsDestroyed()) return;
    Affine world = parentWorld * n.LocalMatrix();
    float alpha = parentAlpha * n.alpha;
    if (alpha <= 0.002f) return;
    // Nodes drawn before an opaque fill of the whole output would be painted over.
    if (drawOrdinal_++ >= skipBelow_) n.Draw(*this, world, alpha);
    if (n.ChildCount() == 0) return;
    bool clip = n.ClipsChildren();
    if (clip) PushClip(world, n.LocalRect());
    for (std::size_t i = 0; i < n.ChildCount(); ++i) DrawNode(*n.ChildAt(i), world, alpha);
    if (clip) PopClip();
}

bool SdlRenderer::OutsideClip(const Affine& w, const Rect& r) const {
    if (clips_.empty()) return false;
    Rect box = OutputBox(w, r);
    const SDL_Rect& c = clips_.back();
    Rect clip{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
              static_cast<float>(c.h)};
    Rect grown{box.x - 2, box.y - 2, box.w + 4, box.h + 4};
    Rect in = Intersect(grown, clip);
    return in.w <= 0 || in.h <= 0;
}

Rect SdlRenderer::OutputBox(const Affine& w, const Rect& r) const {
    Vec2 p[4] = {w.Apply({r.x, r.y}), w.Apply({r.x + r.w, r.y}), w.Apply({r.x + r.w, r.y + r.h}),
                 w.Apply({r.x, r.y + r.h})};
    Rect box{p[0].x, p[0].y, 0, 0};
    for (auto& q : p) box = Union(box, {q.x, q.y, 0, 0});
    return box;
}

void SdlRenderer::RecordSum(const Affine& w, const Rect& local, std::uint64_t sum) {
    sig_.Add(sum);
    Rect box = OutputBox(w, local);
    if (!recordClips_.empty()) box = Intersect(box, recordClips_.back());
    records_.push_back({sum, box});
}

bool SdlRenderer::Damage(std::vector<SDL_Rect>& parts) const {
    parts.clear();
    // Only a target that keeps its pixels can be drawn in part.
    if (!shown_ || (!surface_ && !(software_ && window_))) return false;
    std::vector<Rect> changed;
    const std::size_t n = records_.size(), m = shownRecords_.size();
    if (n == m) {
        for (std::size_t i = 0; i < n; ++i)
            if (records_[i].sum != shownRecords_[i].sum)
                changed.push_back(Union(records_[i].box, shownRecords_[i].box));
    } else {
        // Something drawn came or went (a dice face with more pips, a token joining a stack):
        // the primitives both frames begin and end with stay; those between, old and new, are
        // drawn again.
        std::size_t head = 0, tail = 0;
        while (head < n && head < m && records_[head].sum == shownRecords_[head].sum) ++head;
        while (tail < n - head && tail < m - head &&
               records_[n - 1 - tail].sum == shownRecords_[m - 1 - tail].sum)
            ++tail;
        for (std::size_t i = head; i < n - tail; ++i) changed.push_back(records_[i].box);
        for (std::size_t i = head; i < m - tail; ++i) changed.push_back(shownRecords_[i].box);
    }
    std::vector<Rect> boxes;
    for (Rect b : changed) {
        // Two pixels more on each side for anti-aliased edges.
        b = {b.x - 2, b.y - 2, b.w + 4, b.h + 4};
        if (b.w <= 4 || b.h <= 4) continue;
        // Boxes that touch (or nearly) become one; so do all of them past a handful.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t k = 0; k < boxes.size(); ++k) {
                Rect grown{boxes[k].x - 8, boxes[k].y - 8, boxes[k].w + 16, boxes[k].h + 16};
                Rect overlap = Intersect(grown, b);
                if (overlap.w > 0 && overlap.h > 0) {
                    b = Union(b, boxes[k]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(k));
                    merged = true;
                    break;
                }
            }
        }
        boxes.push_back(b);
        if (boxes.size() > 8) {
            Rect all = boxes[0];
            for (auto& x : boxes) all = Union(all, x);
            boxes = {all};
        }
    }
    long long area = 0;
    const int W = OutputWidth(), H = OutputHeight();
    const Rect screen{0, 0, static_cast<float>(W), static_cast<float>(H)};
    for (auto& b : boxes) {
        // Whole pixels on the screen: a box that lies off it (a bar sliding in from below)
        // leaves nothing, not a row beyond the edge.
        const Rect c = Intersect(b, screen);
        const int x0 = std::clamp(static_cast<int>(std::floor(c.x)), 0, W);
        const int y0 = std::clamp(static_cast<int>(std::floor(c.y)), 0, H);
        const int x1 = std::clamp(static_cast<int>(std::ceil(c.x + c.w)), 0, W);
        const int y1 = std::clamp(static_cast<int>(std::ceil(c.y + c.h)), 0, H);
        if (x1 <= x0 || y1 <= y0) continue;
        parts.push_back({x0, y0, x1 - x0, y1 - y0});
        area += 1LL * (x1 - x0) * (y1 - y0);
    }
    // Beyond half the screen a full frame costs about the same.
    return 2 * area <= 1LL * W * H;
}

std::uint64_t SdlRenderer::Signature(Node& root) {
    UpdateView();
    if (!root.Parent()) root.rect.sizeDelta = CanvasSize();
    sig_ = {};
    records_.clear();
    recordClips_.clear();
    sig_.Add(OutputWidth());
    sig_.Add(OutputHeight());
    recording_ = true;
    drawOrdinal_ = coverOrdinal_ = 0;
    DrawNode(root, view_, 1.f);
    recording_ = false;
    return sig_.value;
}

void SdlRenderer::RenderFrame(Node& root) {
    if (!renderer_) return;
    lastRoot_ = &root;
    // Nothing that would be drawn differs from the frame on screen: it stays as it is.
    std::uint64_t sig = Signature(root);
    lastSkipped_ = shown_ && *shown_ == sig;
    if (lastSkipped_) {
        ++skippedFrames_;
        return;
    }
    std::vector<SDL_Rect> parts;
    bool partial = Damage(parts);
    ++frame_;
    // The tree is as Signature saw it: what lies under its last full opaque cover is skipped.
    skipBelow_ = coverOrdinal_;
    if (partial)
        for (auto& part : parts) DrawTree(root, part);
    else
        DrawTree(root);
    skipBelow_ = 0;
    if (windowSurface_ && partial) {
        // Only the changed parts go to the display: the rest of the window is as it was.
        SDL_RenderFlush(renderer_.get());
        SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
    } else {
        SDL_RenderPresent(renderer_.get());
    }
    shown_ = sig;
    shownRecords_.swap(records_);
    ++drawnFrames_;
    if (partial) ++partialFrames_;
    Evict();
}

void SdlRenderer::Evict() {
    for (auto it = texts_.begin(); it != texts_.end();) {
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
}

void SdlRenderer::ReleaseCaches() {
    masks_.clear();
    shapes_.clear();
    roundPictures_.clear();
    rings_.clear();
    ringMasks_.clear();
    pictures_.clear();
    texts_.clear();
    circles_.clear();
    circleMasks_.clear();
    Invalidate();
}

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
    circles_.clear();
    circleMasks_.clear();
}

std::size_t SdlRenderer::CachedCount() const {
    std::size_t texts = 0;
    for (const auto& [id, entries] : texts_) texts += entries.size();
    return texts + masks_.size() + shapes_.size() + roundPictures_.size() + rings_.size() +
           ringMasks_.size() + pictures_.size() + circles_.size() + circleMasks_.size();
}

bool SdlRenderer::ResizeOffscreen(int width, int height) {
    if (window_ || width <= 0 || height <= 0) return false;
    ReleaseCaches();
    circle_.reset();
    glow_.reset();
    renderer_.reset();
    surface_ = pixels::NewFrame(width, height);
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        Log::Error("renderer: cannot resize to ", width, "x", height, ": ", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    circle_ = MakeTexture(pixels::DiscMask(128, false));
    glow_ = MakeTexture(pixels::DiscMask(64, true));
    shown_.reset();
    UpdateView();
    return true;
}

std::shared_ptr<Picture> SdlRenderer::ReadFrame(bool redraw) {
    if (!renderer_) return nullptr;
    // Before the first frame (virtual time, nothing run yet) draw the engine's tree.
    if (!lastRoot_)
        if (Engine* e = Engine::TryGet()) lastRoot_ = &e->root();
    if (!lastRoot_) redraw = false;
    if (redraw) {
        std::uint64_t sig = Signature(*lastRoot_);
        DrawTree(*lastRoot_);
        shown_ = sig;
        shownRecords_.swap(records_);
    }
    auto pic = std::make_shared<Picture>();
    pic->width = OutputWidth();
    pic->height = OutputHeight();
    pic->rgba.resize(static_cast<std::size_t>(pic->width) * pic->height * 4);
    int rc = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                  pic->rgba.data(), pic->width * 4);
    if (redraw) SDL_RenderPresent(renderer_.get());
    if (rc != 0) {
        Log::Error("renderer: cannot read the frame: ", SDL_GetError());
        return nullptr;
    }
    return pic;
}

bool SdlRenderer::Screenshot(const std::string& pngPath) {
    auto pic = ReadFrame();
    if (!pic) return false;
    std::string png = EncodePng(*pic);
    if (png.empty()) {
        Log::Error("renderer: cannot encode the screenshot");
        return false;
    }
    std::ofstream f(pngPath, std::ios::binary | std::ios::trunc);
    f.write(png.data(), static_cast<std::streamsize>(png.size()));
    f.close();
    if (!f) {
        Log::Error("renderer: cannot write ", pngPath);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- geometry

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
    if (recording_) {
        RecordPrimitive(w, r, "stroke", c, t, radius);
        return;
    }
    if (OutsideClip(w, r)) return;  // a part of the frame that is not drawn again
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
    if (recording_) {
        RecordPrimitive(w, r, "ellipse", c);
        return;
    }
    if (OutsideClip(w, r)) return;  // a part of the frame that is not drawn again
    if (!renderer_ || c.a <= 0) return;
    if (Rect screen; true) {
        float scale = 1;
        if (QuarterTurned(w, r, screen, scale)) return FillEllipse({}, screen, c);
    }
    if (AxisAligned(w) && std::fabs(r.w - r.h) < 0.5f && std::fabs(w.a - w.d) < 1e-4f &&
        SoftwareRounded(w, r, c, c, r.w / 2))
        return;
    SDL_Color s = ToSdl(c);
    if (SDL_Rect box; PixelBox(w, r, box) && DrawMask(Key('E', box.w, box.h), box, s, [&] {
                          return pixels::EllipseMask(box.w, box.h);
                      }))
        return;
    Quad(w, r, s, s);
    Flush(circle_.get());
}

void SdlRenderer::FillGlow(const Affine& w, const Rect& r, Color c) {
    if (recording_) {
        RecordPrimitive(w, r, "glow", c);
        return;
    }
    if (OutsideClip(w, r)) return;  // a part of the frame that is not drawn again
    if (!renderer_ || c.a <= 0) return;
    SDL_Color s = ToSdl(c);
    // In software a stretched texture is sampled pixel by pixel through the triangle
    // rasteriser; a mask at the drawn size is a plain blend, and smooth (and the same on a
    // window's renderer, as a texture made once).
    if (SDL_Rect box; PixelBox(w, r, box) && DrawMask(Key('G', box.w, box.h), box, s, [&] {
                          return pixels::GlowMask(box.w, box.h);
                      }))
        return;
    Quad(w, r, s, s);
    Flush(glow_.get());
}

void SdlRenderer::FillHalo(const Affine& w, const Rect& r, Color c, float radius, float spread) {
    const Rect out{r.x - spread, r.y - spread, r.w + 2 * spread, r.h + 2 * spread};
    if (recording_) {
        RecordPrimitive(w, out, "halo", c, radius, spread);
        return;
    }
    if (OutsideClip(w, out)) return;  // a part of the frame that is not drawn again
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

SDL_Texture* SdlRenderer::PictureTexture(const std::shared_ptr<const Picture>& p) {
    if (!p || p->width <= 0 || p->height <= 0 ||
        p->rgba.size() < static_cast<std::size_t>(p->width) * p->height * 4)
        return nullptr;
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

SDL_Texture* SdlRenderer::RoundPictureTexture(const std::shared_ptr<const Picture>& p, int w,
                                              int h) {
    FrameSum key;
    key.Add(p->id, w, h);
    auto& e = roundPictures_[key.value];
    e.used = frame_;
    if (e.texture && e.picture.lock() == p && e.w == w && e.h == h) return e.texture.get();
    e = {p, nullptr, frame_, w, h};
    SurfacePtr rgba(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p->rgba.data()),
                                                       p->width, p->height, 32, p->width * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
    SurfacePtr argb(rgba ? SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                         : nullptr);
    SurfacePtr sized = argb ? pixels::Resize(argb.get(), w, h) : nullptr;
    if (sized) {
        pixels::ClipToEllipse(sized.get());
        e.texture = MakeTexture(sized);
    }
    if (!e.texture) {
        roundPictures_.erase(key.value);
        return nullptr;
    }
    return e.texture.get();
}

void SdlRenderer::DrawPicture(const Affine& w, const Rect& r,
                              const std::shared_ptr<const Picture>& picture, Color tint,
                              bool round) {
    if (recording_) {
        RecordPrimitive(w, r, "picture", tint, round, picture ? picture->id : 0);
        return;
    }
    if (OutsideClip(w, r)) return;  // a part of the frame that is not drawn again
    if (!renderer_ || tint.a <= 0) return;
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
    const int segs = 48;
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    Vertex(w, c, s, {0.5f, 0.5f});
    for (int i = 0; i <= segs; ++i) {
        float a = 2 * kPi * i / segs;
        float ux = 0.5f + 0.5f * std::cos(a), uy = 0.5f + 0.5f * std::sin(a);
        Vertex(w, {r.x + ux * r.w, r.y + uy * r.h}, s, {ux, uy});
        if (i > 0)
            for (int k : {0, i, i + 1}) indices_.push_back(k);
    }
    Flush(tex);
}

void SdlRenderer::FillRadial(const Affine& w, const Rect& r, float amount, Color c,
                             const std::shared_ptr<const Picture>& picture, bool round,
                             float innerRatio) {
    if (recording_) {
        RecordPrimitive(w, r, "radial", amount, c, picture ? picture->id : 0, round, innerRatio);
        return;
    }
    if (OutsideClip(w, r)) return;  // a part of the frame that is not drawn again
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

void SdlRenderer::DrawText(const Affine& w, const Rect& r, const TextBlock& text, float alpha) {
    if (recording_) {
        // The text may spill out of its rect: the damage covers where it lands.
        Rect box = r;
        if (TextEntry* e = TextTexture(w, r, text); e && e->texture) {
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
    SDL_Color s{255, 255, 255, static_cast<Uint8>(std::clamp(a, 0.f, 1.f) * 255 + 0.5f)};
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

SdlRenderer::TextEntry* SdlRenderer::TextTexture(const Affine& w, const Rect& r,
                                                 const TextBlock& text) {
    if (!renderer_ || text.Text().empty()) return nullptr;
    const TextStyle& style = text.Style();
    float scale = w.ScaleFactor();
    if (scale <= 0.01f) return nullptr;
    float wrap = style.wrap ? r.w : 0;
    auto& entries = texts_[text.Id()];
    // A new text or style makes every kept scale stale.
    if (!entries.empty() && entries.front().version != text.Version()) entries.clear();
    TextEntry* found = nullptr;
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

void SdlRenderer::PushClip(const Affine& w, const Rect& r) {
    if (recording_) {
        RecordPrimitive(w, r, "clip");
        Rect box = OutputBox(w, r);
        recordClips_.push_back(recordClips_.empty() ? box : Intersect(box, recordClips_.back()));
        return;
    }
    Vec2 pts[4] = {w.Apply({r.x, r.y}), w.Apply({r.x + r.w, r.y}), w.Apply({r.x + r.w, r.y + r.h}),
                   w.Apply({r.x, r.y + r.h})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    SDL_Rect c{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    c.w = static_cast<int>(std::ceil(x1)) - c.x;
    c.h = static_cast<int>(std::ceil(y1)) - c.y;
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&c, &clips_.back(), &out)) out = {c.x, c.y, 0, 0};
        c = out;
    }
    if (c.w <= 0 || c.h <= 0)
        c = {-10, -10, 1, 1};  // nothing visible; SDL treats an empty rect as "no clip"
    clips_.push_back(c);
    SDL_RenderSetClipRect(renderer_.get(), &c);
}

void SdlRenderer::PopClip() {
    if (recording_) {
        sig_.Add("unclip");
        if (!recordClips_.empty()) recordClips_.pop_back();
        return;
    }
    if (!clips_.empty()) clips_.pop_back();
    SDL_RenderSetClipRect(renderer_.get(), clips_.empty() ? nullptr : &clips_.back());
}

std::unique_ptr<SdlRenderer> CreateRenderer(Engine& engine) {
    auto r = std::make_unique<SdlRenderer>(engine.window(), engine.VSync(), engine.OffscreenWidth(),
                                           engine.OffscreenHeight(), engine.Drawing());
    if (!r->Ok()) return nullptr;
    Log::Info("renderer: ", r->DriverName(), " (", r->Drawing(), ")",
              r->GpuName().empty() ? "" : ", GL on ", r->GpuName(), ", ", r->OutputWidth(), "x",
              r->OutputHeight());
    return r;
}

}  // namespace eng
