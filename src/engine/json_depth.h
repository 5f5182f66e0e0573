#pragma once
// Outside JSON (server answers, game-server packets, stored files) is read only
// up to one nesting depth. Deeper text counts as unreadable, so no recursive
// code (dumping, comparing, copying, masking for the log) ever meets it.
#include <string_view>

namespace eng {

inline constexpr int kMaxJsonDepth = 256;

// False when an array or object in `text` nests deeper than `limit` ("[]" is
// depth 1). Brackets inside strings do not count. One pass, no recursion; it
// does not judge whether the text is JSON at all.
bool JsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace eng
