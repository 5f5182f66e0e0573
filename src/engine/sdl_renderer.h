#pragma once
// The SDL renderer: one drawing path for both targets. With a window it uses
// the window's (accelerated when the machine has it) SDL renderer; headless it
// draws with SDL's software renderer into an offscreen surface. The 720 x 1280
// reference layout is scaled to fill the output (see Renderer::CanvasSize).
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/picture.h"
#include "engine/pixels.h"
#include "engine/renderer.h"
#include "engine/sdl_handles.h"

namespace eng {

class Engine;

class SdlRenderer : public Renderer {
  public:
    // `window` null: offscreen surface of the given size. A window is drawn as `drawing` says.
    explicit SdlRenderer(SDL_Window* window, bool vsync = false, int offscreenWidth = 720,
                         int offscreenHeight = 1280,
                         WindowDrawing drawing = WindowDrawing::Accelerated);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    bool IsOffscreen() const { return window_ == nullptr; }
    const char* DriverName() const;
    // What the GL driver says draws (Mesa's "llvmpipe ...", a GPU's name); empty without GL.
    // Kept when the window is drawn into its surface instead, so the reason shows.
    const std::string& GpuName() const { return gpu_; }
    // How frames reach the screen: "offscreen", "accelerated" (SDL's GPU renderer) or
    // "window surface" (our software drawing, only the changed parts sent to the display).
    const char* Drawing() const;

    void RenderFrame(Node& root) override;
    bool Screenshot(const std::string& pngPath) override;
    // The current frame's pixels (the tree is drawn again first, unless `redraw` is false:
    // then what is on screen); null without a frame.
    std::shared_ptr<Picture> ReadFrame(bool redraw = true);
    // Offscreen only: a new output size, as a window resized (cached textures are dropped).
    bool ResizeOffscreen(int width, int height);
    Vec2 WindowToReference(Vec2 windowPixel) const override;
    int OutputWidth() const override;
    int OutputHeight() const override;
    // Output pixels per reference unit.
    float ViewScale() const { return viewScale_; }

    // Frames drawn and frames left as they were because nothing visible changed.
    std::uint64_t DrawnFrames() const { return drawnFrames_; }
    std::uint64_t SkippedFrames() const { return skippedFrames_; }
    // Of the drawn frames, those that drew only the part that changed.
    std::uint64_t PartialFrames() const { return partialFrames_; }
    // Texts laid out and rasterised into a texture so far.
    std::uint64_t RasterizedTexts() const { return rasterizedTexts_; }
    // The next frame is drawn whatever it holds (the window was uncovered).
    void Invalidate() override { shown_.reset(); }
    void ReleaseCaches() override;
    void TrimCaches() override;
    // Textures and masks kept for drawing again (texts, shapes, pictures).
    std::size_t CachedCount() const;
    // The bytes of the masks kept for glows, halos, ellipses, timer rings, polygons and outline
    // corners. Beyond kMaskBytes the least recently drawn go after each frame: an effect that
    // grows (a capture's burst) makes a mask for every size it passes through.
    static constexpr std::size_t kMaskBytes = 4u << 20;
    std::size_t CachedMaskBytes() const;
    bool LastFrameSkipped() const override { return lastSkipped_; }

    void FillGradient(const Affine& world, const Rect& r, Color top, Color bottom,
                      float radius) override;
    void StrokeRect(const Affine& world, const Rect& r, Color c, float thickness,
                    float radius) override;
    void FillEllipse(const Affine& world, const Rect& r, Color c) override;
    void FillGlow(const Affine& world, const Rect& r, Color c) override;
    void FillHalo(const Affine& world, const Rect& r, Color c, float radius, float spread) override;
    void FillPolygon(const Affine& world, const std::vector<Vec2>& points, Color c) override;
    void DrawLine(const Affine& world, Vec2 a, Vec2 b, float thickness, Color c) override;
    void DrawPicture(const Affine& world, const Rect& r,
                     const std::shared_ptr<const Picture>& picture, Color tint,
                     bool round) override;
    void FillRadial(const Affine& world, const Rect& r, float amount, Color c,
                    const std::shared_ptr<const Picture>& picture, bool round,
                    float innerRatio) override;
    void DrawText(const Affine& world, const Rect& r, const TextBlock& text, float alpha) override;
    void PushClip(const Affine& world, const Rect& r) override;
    void PopClip() override;

  private:
    // What a frame would draw, summed up: every primitive with its arguments, the pictures and
    // text versions it uses, the clips and the output size. Equal sums draw equal pixels.
    struct FrameSum {
        std::uint64_t value = 1469598103934665603ull;
        // Eight bytes at a time: every still frame sums up the whole tree.
        void Word(std::uint64_t w) {
            value = (value ^ w) * 0x9E3779B97F4A7C15ull;
            value ^= value >> 29;
        }
        void Bytes(const void* p, std::size_t n) {
            auto* b = static_cast<const unsigned char*>(p);
            std::uint64_t w;
            for (; n >= 8; b += 8, n -= 8) {
                std::memcpy(&w, b, 8);
                Word(w);
            }
            if (n) {
                w = 0;
                std::memcpy(&w, b, n);
                Word(w ^ (std::uint64_t{n} << 59));
            }
        }
        void Add(const char* tag) { Bytes(tag, std::strlen(tag)); }
        template <class T>
        void Add(const T& v) {
            static_assert(std::is_trivially_copyable_v<T>);
            Bytes(&v, sizeof v);
        }
        template <class T, class... More>
        void Add(const T& v, const More&... more) {
            Add(v);
            (Add(more), ...);
        }
    };
    // One drawing primitive of a frame: its sum and the output pixels it may touch.
    struct Record {
        std::uint64_t sum;
        Rect box;
    };
    template <class... A>
    void RecordPrimitive(const Affine& w, const Rect& local, const A&... args) {
        FrameSum sum;
        sum.Add(w, local, args...);
        RecordSum(w, local, sum.value);
    }
    void RecordSum(const Affine& w, const Rect& local, std::uint64_t sum);
    Rect OutputBox(const Affine& w, const Rect& local) const;
    // True when nothing of `local` can land inside the current clip.
    bool OutsideClip(const Affine& w, const Rect& local) const;
    // How a primitive starts: while a frame is summed up it records its arguments and is not
    // drawn; otherwise it is drawn unless it lies outside the part of the frame drawn again.
    template <class... A>
    bool ToDraw(const Affine& w, const Rect& local, const A&... args) {
        if (recording_) {
            RecordPrimitive(w, local, args...);
            return false;
        }
        return !OutsideClip(w, local);
    }
    std::uint64_t Signature(Node& root);
    // The parts of the output where this frame differs from the one on screen; false when
    // the whole frame is to be drawn (or the target does not keep its pixels between frames).
    bool Damage(std::vector<SDL_Rect>& parts) const;
    void UpdateView();
    void DrawTree(Node& root, std::optional<SDL_Rect> only = std::nullopt);
    struct TextEntry;
    // The text's texture at this scale, made when missing or out of date; null without text.
    TextEntry* TextTexture(const Affine& w, const Rect& r, const TextBlock& text);
    void DrawNode(Node& n, const Affine& parentWorld, float parentAlpha);
    void Evict();
    void Vertex(const Affine& w, Vec2 p, SDL_Color c, Vec2 uv = {0, 0});
    void Quad(const Affine& w, const Rect& r, SDL_Color top, SDL_Color bottom,
              const Rect& uv = {0, 0, 1, 1});
    void Flush(SDL_Texture* tex);
    void AxisRect(const Affine& w, const Rect& r, Color top, Color bottom);
    void FillPixels(int x0, int y0, int x1, int y1, Color top, Color bottom);
    void FillSurface(SDL_Rect r, SDL_Color c);
    bool SoftwareRounded(const Affine& w, const Rect& r, Color top, Color bottom, float radius);
    bool SoftwareRoundedGradient(int x0, int y0, int x1, int y1, int R, Color top, Color bottom);
    bool SoftwareTurnedGradient(const Affine& w, const Rect& r, const Rect& screen, Color top,
                                Color bottom, float radius);
    void CornerRows(int x0, int x1, int y, int R, int maskFrom, int rows, SDL_Color c);
    // The part `src` of the circle of radius R blended in `c` over `dst` (the same size).
    void CirclePart(int R, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c);
    bool PolygonByMask(const Affine& w, const std::vector<Vec2>& pts, SDL_Color c);
    bool SoftwareRoundedStroke(const Affine& w, const Rect& r, SDL_Color c, float t, float radius);
    void CopyPixels(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color mod);
    static std::uint64_t Key(char kind, int w, int h, std::uint64_t extra = 0);
    // The mask under `key` (made by `make` when missing) blended in colour `c` over `at`.
    struct MaskEntry;
    template <class Make>
    bool DrawMask(std::uint64_t key, const SDL_Rect& at, SDL_Color c, Make&& make) {
        return DrawMask(key, at, c, std::forward<Make>(make), masks_);
    }
    template <class Make>
    bool DrawMask(std::uint64_t key, const SDL_Rect& at, SDL_Color c, Make&& make,
                  std::unordered_map<std::uint64_t, MaskEntry>& cache);
    // Keeps the masks within kMaskBytes, dropping the least recently drawn first.
    void BoundMasks();
    // The whole output pixels an upright (or quarter-turned) rect covers; false otherwise.
    bool PixelBox(const Affine& w, const Rect& r, SDL_Rect& box) const;
    // A soft shape in colour `c`: its mask (made by `mask` at the pixel size it covers, kept
    // under `kind`) where the rect lies on whole pixels, else a quad of the stretched `texture`.
    void MaskOrTexture(const Affine& w, const Rect& r, SDL_Color c, char kind,
                       SurfacePtr (*mask)(int width, int height), SDL_Texture* texture);
    // A circle of exactly `radius` pixels (software corners are blitted, not scaled).
    SDL_Texture* CircleOfRadius(int radius);
    SDL_Texture* PictureTexture(const std::shared_ptr<const Picture>& p);
    // The picture at w x h pixels, clipped to its inscribed ellipse with a soft edge.
    SDL_Texture* RoundPictureTexture(const std::shared_ptr<const Picture>& p, int w, int h);
    // A blended, linearly scaled texture of the surface; null without one.
    TexturePtr MakeTexture(const SurfacePtr& s);

    // Declared in the order they may be freed in reverse: textures, then the renderer, then
    // the surface it draws into.
    SDL_Window* window_ = nullptr;
    pixels::FramePtr surface_;  // the offscreen target
    // The surface software drawing lands in, when we can write it directly.
    SDL_Surface* target_ = nullptr;
    SdlRendererPtr renderer_;
    bool software_ = false;
    bool windowSurface_ = false;  // a window drawn into its own surface by the software renderer
    std::string gpu_;
    SDL_Point maxTexture_{0, 0};  // 0: no limit
    Node* lastRoot_ = nullptr;
    Affine view_;
    float viewScale_ = 1;
    std::uint64_t frame_ = 0;
    bool recording_ = false;
    // Nodes in drawing order; the last one that fills the whole output opaquely, and while a
    // frame is drawn, the nodes before it that are not drawn.
    std::size_t drawOrdinal_ = 0, coverOrdinal_ = 0, skipBelow_ = 0;
    FrameSum sig_;
    std::optional<std::uint64_t> shown_;  // the sum of the frame on screen
    bool lastSkipped_ = false;
    std::vector<Record> records_, shownRecords_;
    std::vector<Rect> recordClips_;
    std::uint64_t drawnFrames_ = 0, skippedFrames_ = 0, partialFrames_ = 0, rasterizedTexts_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    TexturePtr circle_;
    TexturePtr glow_;

    struct PictureEntry {
        std::weak_ptr<const Picture> picture;
        TexturePtr texture;
        std::uint64_t used = 0;
    };
    std::unordered_map<const Picture*, PictureEntry> pictures_;
    struct RoundPictureEntry {
        std::weak_ptr<const Picture> picture;
        TexturePtr texture;
        std::uint64_t used = 0;
        int w = 0, h = 0;
    };
    std::unordered_map<std::uint64_t, RoundPictureEntry> roundPictures_;
    struct TextEntry {
        TexturePtr texture;
        std::uint64_t version = 0;
        float scale = 0, wrap = 0;
        int w = 0, h = 0;
        std::uint64_t used = 0;
    };
    // A few scales per text, so a pulsing label is not rasterised again at every beat.
    static constexpr std::size_t kTextScales = 6;
    std::unordered_map<std::uint64_t, std::vector<TextEntry>> texts_;
    std::unordered_map<int, TexturePtr> circles_;
    std::unordered_map<int, SurfacePtr> circleMasks_;  // the same, for drawing into pixels
    // Outline corners by radius * 1024 + thickness, as textures and as masks, and the frame
    // each was last drawn in.
    std::unordered_map<int, TexturePtr> rings_;
    std::unordered_map<int, SurfacePtr> ringMasks_;
    std::unordered_map<int, std::uint64_t> ringsUsed_;
    // Glows, ellipses, timer rings and halos at the pixel sizes they are drawn at.
    struct MaskEntry {
        SurfacePtr mask;
        TexturePtr texture;  // for a renderer whose pixels we cannot write
        std::uint64_t used = 0;
    };
    std::unordered_map<std::uint64_t, MaskEntry> masks_;
    // Polygons on a window's renderer, by where they stand (see PolygonByMask).
    std::unordered_map<std::uint64_t, MaskEntry> shapes_;
};

// The engine's renderer: into its window, or offscreen when headless.
std::unique_ptr<SdlRenderer> CreateRenderer(Engine& engine);

// Whether a GL driver's renderer name is a rasteriser on the CPU (Mesa's llvmpipe, softpipe,
// swrast).
bool IsSoftwareRasteriser(const std::string& glRenderer);

}  // namespace eng
