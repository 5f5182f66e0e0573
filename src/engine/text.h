#pragma once
// Text for labels: UTF-8 helpers, "\U" code-point escapes, rich-text spans,
// the fonts, and line layout and rasterising. Parsing works without fonts;
// measuring and rasterising need them (a missing font is logged once and the
// text then measures empty and draws nothing).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

struct SDL_Surface;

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

void AppendUtf8(std::string& out, char32_t cp);
// Invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
std::size_t Utf8Length(std::string_view s);
// Replaces every "\U" followed by eight hexadecimal digits with that code point
// (how the chat's emoji arrive). Anything else is left as it is.
std::string DecodeCodepointEscapes(std::string_view s);

// Characters no label shows: C0 controls other than the line break, DEL, C1
// controls, and the bidirectional embedding, override and isolate marks, with
// which a text could make itself read backwards.
bool IsHiddenControl(char32_t c);

// The most code points a text from outside (a server message, chat, a name)
// keeps; more would not fit any label.
inline constexpr std::size_t kOutsideTextLimit = 2000;
// A text from outside made fit for a label: invalid UTF-8 becomes U+FFFD, CR LF
// and a lone CR become a line break, a tab a blank, hidden controls go, and a
// text longer than `maxCodePoints` is cut there and ends in an ellipsis.
std::string CleanOutsideText(std::string_view text, std::size_t maxCodePoints = kOutsideTextLimit);

struct TextSpan {
    std::u32string text;
    float size = 32;
    bool bold = false;
    std::optional<Color> color;
    bool operator==(const TextSpan&) const = default;
};

// Splits marked-up text into spans: <size=N>..</size>, <b>..</b> and
// <color=#RRGGBB[AA]>..</color>, nested to any depth. Escapes are decoded.
// A tag that is not one of these, or is malformed, stays as text.
std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize, bool baseBold = false);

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
    std::string text_;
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
// null when there is nothing to draw. The caller frees it. The surface is at
// most maxWidth x maxHeight pixels (what the screen can show); text beyond
// that is not laid out.
SDL_Surface* RasterizeText(const TextBlock& block, float wrapWidth, float pixelScale,
                           int maxWidth = kMaxTextPixels, int maxHeight = kMaxTextPixels);

// True when the text font could be opened.
bool TextFontAvailable();

}  // namespace eng
