// The renderer and its frame: set-up and output size, the walk over the tree that sums up what
// a frame would draw and finds the parts that changed, clips, and the frame read back.
#include "engine/sdl_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/pixels.h"
#include "engine/sdl_draw.h"
#include "engine/text.h"

namespace eng {

using namespace sdl_draw;

namespace {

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
