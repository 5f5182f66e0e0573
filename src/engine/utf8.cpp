/*
 * Converts between UTF-8 bytes and code points, and builds label-ready text on top of that.
 * DecodeUtf8 and AppendUtf8 are the two base steps: CleanOutsideText decodes a bounded part of its
 * input, filters it by code point and appends what stays. DecodeCodepointEscapes works on raw
 * bytes and uses AppendUtf8 only for the escapes it recognises. No function keeps state between
 * calls.
 */
#include "engine/utf8.h"

#include <algorithm>

namespace eng {

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values above the Unicode range have no UTF-8 form, so they are written as the
    // replacement character.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the high bits and each following byte six more: U+00E9 becomes C3
        // A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out += U'\uFFFD';
            // Moves on by one byte only, so a valid character right after a bad byte is still
            // found.
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. E2 82 AC starts as 2, then becomes 0x82
        // and finally 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

// Counts the bytes that are not continuation bytes, without validating, so for malformed input it
// can differ from the length DecodeUtf8 gives.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string DecodeCodepointEscapes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The length test comes before the read of s[i + 1], so a backslash at the very end is
        // just copied.
        if (s[i] == '\\' && i + 10 <= s.size() && s[i + 1] == 'U') {
            char32_t cp = 0;
            bool ok = true;
            for (std::size_t k = 0; k < 8; ++k) {
                int v = HexValue(s[i + 2 + k]);
                if (v < 0) {
                    ok = false;
                    break;
                }
                cp = (cp << 4) | static_cast<char32_t>(v);
            }
            if (ok) {
                AppendUtf8(out, cp);
                // The loop's own increment adds the tenth character of the escape.
                i += 9;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool IsHiddenControl(char32_t c) {
    // CR and tab do count as hidden, so CleanOutsideText must convert them before it asks.
    if (c == U'\n') return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string CleanOutsideText(std::string_view text, std::size_t maxCodePoints) {
    // Enough bytes for the longest kept text, with room for controls that go.
    const std::size_t readBytes = 8 * maxCodePoints + 8;
    const bool cutInput = text.size() > readBytes;
    std::u32string in = DecodeUtf8(text.substr(0, std::min(text.size(), readBytes)));
    std::string out;
    out.reserve(std::min(in.size(), maxCodePoints) + 4);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c == U'\r') {
            if (i + 1 < in.size() && in[i + 1] == U'\n') continue;
            c = U'\n';
        } else if (c == U'\t') {
            c = U' ';
        }
        if (IsHiddenControl(c)) continue;
        // Checked only when another visible character arrives: with a limit of 3, "abc" stays
        // whole and "abcd" becomes "abc" plus the ellipsis, which is not counted.
        if (kept == maxCodePoints) {
            AppendUtf8(out, U'\u2026');
            return out;
        }
        AppendUtf8(out, c);
        ++kept;
    }
    if (cutInput) {
        // The read may have ended inside a character.
        if (out.ends_with("\xEF\xBF\xBD")) out.resize(out.size() - 3);
        AppendUtf8(out, U'\u2026');
    }
    return out;
}

}  // namespace eng
