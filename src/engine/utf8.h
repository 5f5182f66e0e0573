#pragma once
// UTF-8 helpers, the "\U" code-point escapes, and the screening of texts that
// come from outside the app.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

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

// 0..15 for a hexadecimal digit, -1 for anything else.
int HexValue(char c);

}  // namespace eng
