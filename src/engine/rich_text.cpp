/*
 * Turns marked-up label text into runs of equal size, weight and colour. The input is decoded to
 * code points once, then scanned in a single pass over a stack of attributes. An accepted opening
 * tag pushes a copy of the top entry with one attribute changed, a matching closing tag pops back,
 * and other characters join the output under whatever is on top.
 */
#include "engine/rich_text.h"

#include <cstdlib>

#include "engine/utf8.h"

namespace eng {

namespace {

// The '#' is optional. Six digits leave alpha at 255, so "#FF8000" gives 255, 128, 0, 255; another
// length or a non-hex digit gives nullopt, and the caller keeps the tag as text.
std::optional<Color> ParseHexColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    int c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v.size() / 2; ++i) {
        int hi = HexValue(v[2 * i]), lo = HexValue(v[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i] = hi * 16 + lo;
    }
    return Color::Rgb(c[0], c[1], c[2], c[3]);
}

// A full set of attributes, not just the change, so popping restores the outer look without
// recomputing it.
struct Attr {
    float size;
    bool bold;
    std::optional<Color> color;
    char kind;  // 's', 'b', 'c' for the tag that pushed it
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view raw, float baseSize, bool baseBold) {
    std::u32string text = DecodeUtf8(DecodeCodepointEscapes(raw));
    // The base entry has kind 0 and closeTag stops above it, so stack.back() is valid however many
    // closing tags come.
    std::vector<Attr> stack{{baseSize, baseBold, std::nullopt, 0}};
    std::vector<TextSpan> out;
    // Spans are split on a change of attributes, not on tags: "a<b></b>b" stays one span.
    auto emit = [&](char32_t c) {
        const Attr& a = stack.back();
        if (out.empty() || out.back().size != a.size || out.back().bold != a.bold ||
            out.back().color != a.color)
            out.push_back({{}, a.size, a.bold, a.color});
        out.back().text += c;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'<') {
            std::size_t end = text.find(U'>', i);
            if (end != std::u32string::npos) {
                std::string tag = EncodeUtf8(std::u32string_view(text).substr(i + 1, end - i - 1));
                bool handled = false;
                auto closeTag = [&](char kind) {
                    // Closes the innermost span of that kind; a stray close tag is text.
                    for (std::size_t k = stack.size(); k-- > 1;) {
                        if (stack[k].kind == kind) {
                            // Entries opened later go too: in "<b><size=20>x</b>" the size ends
                            // with the bold, and a later "</size>" is plain text.
                            stack.erase(stack.begin() + static_cast<long>(k), stack.end());
                            return true;
                        }
                    }
                    return false;
                };
                if (tag.rfind("size=", 0) == 0) {
                    std::string v = tag.substr(5);
                    if (!v.empty() && v.back() == '%') {
                        char* e = nullptr;
                        double pct = std::strtod(v.c_str(), &e);
                        // A percentage scales the enclosing size, so 50% inside 40 gives 20.
                        if (e && *e == '%' && pct > 0) {
                            stack.push_back({static_cast<float>(stack.back().size * pct / 100.0),
                                             stack.back().bold, stack.back().color, 's'});
                            handled = true;
                        }
                    } else {
                        char* e = nullptr;
                        double n = std::strtod(v.c_str(), &e);
                        // The number must use up the whole value, so "12px" is refused.
                        if (e && *e == '\0' && !v.empty() && n > 0 && n < 1000) {
                            stack.push_back({static_cast<float>(n), stack.back().bold,
                                             stack.back().color, 's'});
                            handled = true;
                        }
                    }
                } else if (tag == "/size") {
                    handled = closeTag('s');
                } else if (tag == "b") {
                    stack.push_back({stack.back().size, true, stack.back().color, 'b'});
                    handled = true;
                } else if (tag == "/b") {
                    handled = closeTag('b');
                } else if (tag.rfind("color=", 0) == 0) {
                    if (auto c = ParseHexColor(tag.substr(6))) {
                        stack.push_back({stack.back().size, stack.back().bold, c, 'c'});
                        handled = true;
                    }
                } else if (tag == "/color") {
                    handled = closeTag('c');
                }
                if (handled) {
                    // The loop's ++i then steps past '>'. A refused tag emits just its '<' and
                    // scanning resumes right after it, so "<<b>" still finds the bold tag.
                    i = end;
                    continue;
                }
            }
        }
        emit(text[i]);
    }
    return out;
}

}  // namespace eng
