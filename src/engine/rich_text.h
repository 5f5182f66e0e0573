#pragma once
// Rich-text markup of labels, parsed into spans of one size, weight and colour.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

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

}  // namespace eng
