#pragma once
// Text for labels: the fonts, line layout and rasterising, over the UTF-8
// helpers (utf8.h) and the rich-text spans (rich_text.h). Parsing works without
// fonts; measuring and rasterising need them (a missing font is logged once and
// the text then measures empty and draws nothing).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/rich_text.h"
#include "engine/sdl_handles.h"
#include "engine/utf8.h"

namespace eng {

enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

struct TextStyle {
    float size = 32;
    bool bold = false;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool rich = true;  // markup and escapes; off for what a user typed
    float lineSpacing = 1.0f;
    bool operator==(const TextStyle&) const = default;
};

// A label's text and style, with its parsed spans and measurements cached.
// The version changes whenever the drawn result may change, so renderers can
// keep a texture per block.
class TextBlock {
  public:
    TextBlock();
    void SetText(std::string text);
    // Text from outside the app: shown exactly as it reads, never as markup or escapes,
    // whatever the style says.
    void SetPlainText(std::string text);
    bool IsPlain() const { return plain_; }
    void SetStyle(const TextStyle& style);
    const std::string& Text() const { return text_; }
    const TextStyle& Style() const { return style_; }
    const std::vector<TextSpan>& Spans() const;
    std::u32string PlainText() const;
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }
    // Size of the laid-out text in reference units; wrapWidth <= 0 means no wrapping.
    Vec2 Measure(float wrapWidth) const;

    // Whatever a caller sets, only this many code points are laid out, so no
    // text can stall a frame.
    static constexpr std::size_t kMaxLaidOut = 20000;

  private:
    void Replace(std::string&& text, bool plain);
    std::string text_;
    bool plain_ = false;
    TextStyle style_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable std::uint64_t spansVersion_ = 0;
    mutable std::vector<TextSpan> spans_;
    mutable std::uint64_t measureVersion_ = 0;
    mutable float measureWidth_ = 0;
    mutable Vec2 measured_;
};

// Where a box of `size` sits inside `r` for an alignment.
Vec2 AlignBox(TextAlign align, const Rect& r, Vec2 size);

// The largest text surface in pixels, whatever the screen.
inline constexpr int kMaxTextPixels = 8192;

// The text as an ARGB8888 surface at `pixelScale` output pixels per unit, or
// null when there is nothing to draw. The surface is at
// most maxWidth x maxHeight pixels (what the screen can show); text beyond
// that is not laid out.
SurfacePtr RasterizeText(const TextBlock& block, float wrapWidth, float pixelScale,
                         int maxWidth = kMaxTextPixels, int maxHeight = kMaxTextPixels);

// True when the text font could be opened.
bool TextFontAvailable();
// Closes the font sizes no text was laid out in since the last call (a screen closed); they
// open again when a text needs them. How many sizes stay open.
std::size_t TrimFonts();

}  // namespace eng
