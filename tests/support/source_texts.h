/*
 * Makes one forward pass over the text, keeping a stack of the open brackets and the kind of the
 * last token. A literal isn't stored when it is read: it stays open so that a following one can be
 * appended, and the next token of another sort closes it. That closing happens before the token
 * touches the stack, so the stack still describes where the literal stood. Blanks, comments and
 * preprocessor lines leave an open literal open.
 */
#pragma once
// The string literals of a C++ source and where each stands: the calls it is an argument of
// (innermost first, with the argument's place), adjacent literals joined and escapes decoded as
// the compiler does. Enough of C++ to find the texts a screen passes to a label; comments,
// character literals and preprocessor lines are skipped.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utf8.h"

namespace source_texts {

// One open bracket. The name is also empty for a parenthesis that doesn't follow a name, as in `=
// (a + b)`.
struct Call {
    std::string name;  // "SetText", "Add<Label>"; "" for a brace or a bracket
    // Counts from 0: the commas seen so far directly inside this bracket.
    int arg = 0;
};

struct Literal {
    // Counts from 1; for joined literals, the line where the first piece opens.
    int line = 0;
    std::string text;
    std::vector<Call> calls;  // innermost first
    bool compared = false;    // next to == or !=
    std::string field;        // the designated initializer it sets (".logTag = "), if any
};

namespace detail {

// The cast matters: bytes of non-ASCII text can be negative as char, which isalnum must not be
// given.
inline bool IsIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace detail

// Expects the source from its start, since lines count from 1 and no bracket is open yet. The
// literals come back in source order.
inline std::vector<Literal> Literals(std::string_view s) {
    using namespace detail;
    std::vector<Literal> out;
    std::vector<Call> stack;
    std::string lastIdent, field;
    // Literals, blanks, comments, `::` and `->` leave prev as it was.
    enum class Tok { None, Ident, TemplateClose, Compare, Assign, Other } prev = Tok::None;
    bool open = false;  // a literal group is being joined
    Literal cur;
    int line = 1;
    bool lineStart = true;
    // Stores the open group, if there is one. For "b" in `SetText(Get("a", "b"))` the stack is
    // SetText 0, Get 1, and reversing it gives Get 1, SetText 0.
    const auto flush = [&](bool comparedAfter) {
        if (!open) return;
        cur.calls.assign(stack.rbegin(), stack.rend());
        cur.compared = cur.compared || comparedAfter;
        out.push_back(std::move(cur));
        cur = {};
        open = false;
    };
    // Does nothing for a later piece of a group, so line, compared and field come from what
    // precedes the first piece.
    const auto begin = [&] {
        if (open) return;
        open = true;
        cur = {};
        cur.line = line;
        cur.compared = prev == Tok::Compare;
        if (prev == Tok::Assign) cur.field = field;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (s.substr(i, 2) == "//") {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (s.substr(i, 2) == "/*") {
            const std::size_t end = s.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? s.size() : end + 2;
            for (; i < stop; ++i)
                if (s[i] == '\n') ++line;
            continue;
        }
        // lineStart survives blanks and comments, so a # after either still counts as the line's
        // first character.
        if (c == '#' && lineStart) {  // a preprocessor line, with its continuations
            while (i < s.size() && (s[i] != '\n' || s[i - 1] == '\\')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            continue;
        }
        lineStart = false;
        // A raw string: R"d( ... )d", maybe after u8, u, U or L.
        if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
            (i == 0 || !IsIdent(s[i - 1]) || lastIdent == "u8" || lastIdent == "L")) {
            const std::size_t paren = s.find('(', i + 2);
            // An unterminated raw string ends the scan; what was gathered before it is still
            // returned.
            if (paren == std::string_view::npos) break;
            const std::string close = ")" + std::string(s.substr(i + 2, paren - i - 2)) + "\"";
            const std::size_t end = s.find(close, paren + 1);
            if (end == std::string_view::npos) break;
            // Called before the body's newlines are counted, so the literal gets the line it opens
            // on.
            begin();
            const std::string_view body = s.substr(paren + 1, end - paren - 1);
            cur.text += body;
            for (char b : body)
                if (b == '\n') ++line;
            i = end + close.size();
            continue;
        }
        if (c == '"') {
            begin();
            ++i;
            while (i < s.size() && s[i] != '"') {
                if (s[i] != '\\') {
                    cur.text += s[i++];
                    continue;
                }
                const char e = i + 1 < s.size() ? s[i + 1] : '\\';
                // Taking the backslash and its character together keeps an escaped quote from
                // ending the literal.
                i += 2;
                if (e == 'x') {
                    // Takes as many hex digits as follow, but stops at the closing quote: "\x4"
                    // "1" is byte 4 and then the character 1.
                    int v = 0;
                    while (i < s.size() && eng::HexValue(s[i]) >= 0)
                        v = v * 16 + eng::HexValue(s[i++]);
                    cur.text += static_cast<char>(v);
                } else if (e == 'u' || e == 'U') {
                    const int n = e == 'u' ? 4 : 8;
                    char32_t v = 0;
                    for (int k = 0; k < n && i < s.size(); ++k) v = v * 16 + eng::HexValue(s[i++]);
                    eng::AppendUtf8(cur.text, v);
                } else if (e >= '0' && e <= '7') {
                    // At most three octal digits: \101 goes 1, 8, 65, which is A.
                    int v = e - '0';
                    for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
                        v = v * 8 + (s[i++] - '0');
                    cur.text += static_cast<char>(v);
                } else {
                    cur.text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                }
            }
            ++i;
            continue;
        }
        const bool compareNext = s.substr(i, 2) == "==" || s.substr(i, 2) == "!=";
        // Must run before the token is handled: in `f("x")` the closing parenthesis would
        // otherwise pop f before "x" had recorded it.
        flush(compareNext);
        // Skipped whole, so a quote or bracket inside it neither opens a string nor shifts the
        // stack.
        if (c == '\'') {
            ++i;
            while (i < s.size() && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
            ++i;
            prev = Tok::Other;
            continue;
        }
        if (IsIdent(c)) {
            const std::size_t start = i;
            // Without this, the quote in 10'000 would be taken for the start of a character
            // literal.
            const bool number = std::isdigit(static_cast<unsigned char>(c));
            // A number may hold digit separators: 10'000.
            while (i < s.size() && (IsIdent(s[i]) || (number && s[i] == '\'' && i + 1 < s.size() &&
                                                      IsIdent(s[i + 1]))))
                ++i;
            lastIdent = std::string(s.substr(start, i - start));
            prev = Tok::Ident;
            continue;
        }
        if (compareNext) {
            prev = Tok::Compare;
            i += 2;
            continue;
        }
        if (s.substr(i, 2) == "::" || s.substr(i, 2) == "->") {
            i += 2;
            continue;
        }
        // A template's arguments right after a name, as in Add<ui::Label>(: the call is
        // named Add<Label>.
        if (c == '<' && prev == Tok::Ident) {
            // Looks ahead without moving i: in `a < b)` the scan stops at the parenthesis, and the
            // < is handled as an ordinary token.
            std::size_t j = i + 1;
            std::string last;
            while (j < s.size() && (IsIdent(s[j]) || s[j] == ':' || s[j] == ' ' || s[j] == '*'))
                ++j;
            if (j < s.size() && s[j] == '>') {
                std::string_view inner = s.substr(i + 1, j - i - 1);
                const std::size_t colon = inner.rfind(':');
                if (colon != std::string_view::npos) inner = inner.substr(colon + 1);
                lastIdent += "<" + std::string(inner) + ">";
                prev = Tok::TemplateClose;
                i = j + 1;
                continue;
            }
        }
        if (c == '(' || c == '{' || c == '[') {
            const bool named = c == '(' && (prev == Tok::Ident || prev == Tok::TemplateClose);
            stack.push_back({named ? lastIdent : std::string(), 0});
        } else if (c == ')' || c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
        } else if (c == ',') {
            // Counts for the innermost bracket alone: in `f(g(1, 2), "x")` the first comma belongs
            // to g, so "x" is argument 1 of f.
            if (!stack.empty()) ++stack.back().arg;
        }
        if (c == '=' && prev == Tok::Ident) {
            // ".logTag = ": remember which field a literal sets.
            std::size_t j = i;
            while (j > 0 && std::isspace(static_cast<unsigned char>(s[j - 1]))) --j;
            while (j > 0 && IsIdent(s[j - 1])) --j;
            // The dot before the name decides; a plain `x = "a"` clears field, so an earlier name
            // isn't carried over.
            field = j > 0 && s[j - 1] == '.' ? lastIdent : std::string();
            prev = Tok::Assign;
        } else {
            prev = Tok::Other;
        }
        ++i;
    }
    // Stores a literal that no further token followed.
    flush(false);
    return out;
}

}  // namespace source_texts
