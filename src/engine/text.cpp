/*
 * Turns texts into pixel surfaces with SDL_ttf: fonts are found and opened, spans are broken into
 * lines of pieces, and the pieces are drawn onto one ARGB surface. A TextBlock raises its version
 * when its text or style really changes, and its parsed spans and last measured size are reused
 * until then. Measuring and rasterizing send the same spans through the same layout, the first at
 * scale 1 and the second at the scale of the drawing. The open fonts are shared by the whole
 * process, and trimming closes some of them, so it must not run while a layout still holds font
 * pointers.
 */
#include "engine/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/log.h"
#include "engine/pixels.h"

namespace eng {

// ---------------------------------------------------------------- fonts

namespace {

constexpr int kEmojiFontSize = 109;  // the colour emoji font is a bitmap font of this size only

// The names are in order of preference, and in the usual directories that order decides. In the
// tree search the first file that bears any of the names wins. Returns an empty string when there
// is none.
std::string FindFont(const std::vector<std::string>& names) {
    static const char* dirs[] = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                                 "/usr/share/fonts", "/usr/local/share/fonts"};
    // With an error code the filesystem calls do not throw: an unreadable directory just ends the
    // search of its root.
    std::error_code ec;
    for (auto& n : names)
        for (const char* d : dirs)
            if (std::filesystem::exists(std::filesystem::path(d) / n, ec))
                return (std::filesystem::path(d) / n).string();
    // Not in the usual places: search the font trees by file name.
    std::vector<std::filesystem::path> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"))
        roots.emplace_back(std::filesystem::path(home) / ".fonts");
    for (auto& root : roots) {
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            for (auto& n : names)
                if (it->path().filename() == n) return it->path().string();
        }
    }
    return {};
}

// A font choice and all that was opened from it. Once `looked` is set, an empty path marks the
// face as unusable, and Open returns null without searching or logging again.
struct Face {
    std::vector<std::string> names;
    const char* what;
    bool looked = false;
    std::string path;
    // The font file, mapped once and shared by every size of the face.
    const void* data = nullptr;
    std::size_t size = 0;
    std::unordered_map<int, TTF_Font*> sizes;
    std::unordered_map<int, std::uint64_t> used;  // the trim round each size was last used in
};

// Maps a whole file read-only; null when it cannot.
const void* MapFile(const std::string& path, std::size_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* p = MAP_FAILED;
    // An empty file cannot be mapped, and the size must fit the int that SDL_RWFromConstMem takes.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < INT32_MAX) {
        size = static_cast<std::size_t>(st.st_size);
        p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    // The mapping stays valid after its descriptor is closed.
    return p == MAP_FAILED ? nullptr : p;
}

// The faces stay open until the process ends: every label may need them up to the last frame,
// and closing dozens of sizes at exit only delays it (the system frees them anyway).
class Fonts {
  public:
    static Fonts& Get() {
        static Fonts* f = new Fonts;
        return *f;
    }
    // Sizes are held to 1..400 before the lookup, so requests for 500 and 600 share the font of
    // size 400.
    TTF_Font* Text(int px, bool bold) {
        return Open(bold ? bold_ : regular_, std::clamp(px, 1, 400));
    }
    // The Devanagari face at the same size; null when the machine lacks it.
    TTF_Font* Devanagari(int px, bool bold) {
        return Open(bold ? devaBold_ : deva_, std::clamp(px, 1, 400), "Deva");
    }
    TTF_Font* Emoji() { return Open(emoji_, kEmojiFontSize); }

    // Each open size costs its own FreeType face and HarfBuzz tables (about half a megabyte):
    // the sizes left unused since the last trim are closed. No text holds a font between
    // frames, so this runs between them.
    std::size_t Trim() {
        std::size_t open = 0;
        for (Face* f : {&regular_, &bold_, &emoji_, &deva_, &devaBold_}) {
            for (auto it = f->sizes.begin(); it != f->sizes.end();) {
                // Open stamps a size with the current round each time it is asked for, so an older
                // stamp means it was not needed since the last trim. A null entry has no font to
                // close and stays.
                if (f->used[it->first] != round_ && it->second) {
                    TTF_CloseFont(it->second);
                    f->used.erase(it->first);
                    it = f->sizes.erase(it);
                } else {
                    ++open;
                    ++it;
                }
            }
        }
        // A size used in round 5 survives the trim that ends round 5; if nobody asks for it in
        // round 6, the next trim closes it.
        ++round_;
        return open;
    }

  private:
    // The bold lists end with regular fonts, so bold text still shows on a machine without a bold
    // file.
    Fonts() {
        regular_.names = {"NotoSans-Regular.ttf", "DejaVuSans.ttf", "LiberationSans-Regular.ttf"};
        regular_.what = "text";
        bold_.names = {"NotoSans-Bold.ttf", "DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf",
                       "NotoSans-Regular.ttf"};
        bold_.what = "bold text";
        emoji_.names = {"NotoColorEmoji.ttf"};
        emoji_.what = "emoji";
        deva_.names = {"NotoSansDevanagari-Regular.ttf", "Lohit-Devanagari.ttf"};
        deva_.what = "Devanagari";
        devaBold_.names = {"NotoSansDevanagari-Bold.ttf", "NotoSansDevanagari-Regular.ttf",
                           "Lohit-Devanagari.ttf"};
        devaBold_.what = "bold Devanagari";
    }
    // Tries once and remembers the outcome, so a failure is logged once and not for each text.
    bool Init() {
        if (initTried_) return initOk_;
        initTried_ = true;
        initOk_ = TTF_WasInit() || TTF_Init() == 0;
        if (!initOk_) Log::Error("text: SDL_ttf cannot start: ", TTF_GetError());
        return initOk_;
    }
    // `script` (an ISO 15924 tag) makes HarfBuzz shape with that script's rules: without it
    // the Devanagari vowel signs are not reordered and conjuncts are not formed.
    TTF_Font* Open(Face& f, int px, const char* script = nullptr) {
        if (!Init()) return nullptr;
        if (!f.looked) {
            f.looked = true;
            f.path = FindFont(f.names);
            if (f.path.empty())
                Log::Error("text: no ", f.what, " font found (looked for ", f.names.front(), ")");
        }
        if (f.path.empty()) return nullptr;
        // Stamped before the lookup, so finding an open font counts as a use just as opening one
        // does.
        f.used[px] = round_;
        auto it = f.sizes.find(px);
        if (it != f.sizes.end()) return it->second;
        if (!f.data) f.data = MapFile(f.path, f.size);
        // The 1 lets SDL_ttf free the stream, but not the mapped bytes, which the font goes on
        // reading. When the mapping failed, SDL_ttf opens the file by its path.
        TTF_Font* font =
            f.data ? TTF_OpenFontRW(SDL_RWFromConstMem(f.data, static_cast<int>(f.size)), 1, px)
                   : TTF_OpenFont(f.path.c_str(), px);
        if (!font) {
            Log::Error("text: cannot open ", f.path, ": ", TTF_GetError());
            // Gives up the whole face, not only this size: later calls stop at the empty path
            // instead of failing and logging again.
            f.path.clear();
        } else if (script && TTF_SetFontScriptName(font, script) != 0) {
            Log::Warn("text: no shaping for ", script, ": ", TTF_GetError());
        }
        f.sizes[px] = font;
        return font;
    }
    bool initTried_ = false, initOk_ = false;
    Face regular_, bold_, emoji_, deva_, devaBold_;
    std::uint64_t round_ = 0;
};

// ---------------------------------------------------------------- layout

struct Piece {
    // Stays empty for emoji pieces, which carry their character in `cp`.
    std::string utf8;
    char32_t cp = 0;  // the emoji, for emoji pieces
    // Index into the spans, and so into the layout's fonts; it gives the piece its size, weight
    // and colour.
    int span = 0;
    bool emoji = false;
    bool deva = false;  // shaped with the Devanagari face
    // In pixels from the start of the line. Finish sets both anew after merging, so earlier values
    // only serve the line breaking.
    float x = 0, w = 0;
};

// A row in pixels. The ascent is the distance from its top to the baseline that pieces of
// different sizes share.
struct Line {
    std::vector<Piece> pieces;
    float width = 0, ascent = 0, height = 0;
};

struct FaceMetrics {
    TTF_Font* font = nullptr;
    float ascent = 0, lineSkip = 0;
};

// The fonts of one span at its pixel size. Without a font the metrics stay zero.
struct SpanFont {
    TTF_Font* font = nullptr;
    int px = 1;
    float ascent = 0, lineSkip = 0, spaceW = 0;
    FaceMetrics deva;  // opened on the first Devanagari letter of the span
    bool devaLooked = false;
};

// Letters, signs and marks of the Devanagari blocks: they go to the Devanagari face.
bool IsDevanagari(char32_t c) {
    return (c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF) ||
           (c >= 0x1CD0 && c <= 0x1CFF);
}

// True when `c` belongs to the cluster `prev` is part of, so no line may break between them
// and the two are shaped together: vowel signs, nasal marks, the virama and what a virama
// joins, and the joiners.
bool ContinuesCluster(char32_t prev, char32_t c) {
    if (c == 0x200C || c == 0x200D || prev == 0x200D || prev == 0x200C) return true;
    // For example U+0915 U+094D U+0937 is one cluster: the virama continues the first letter, and
    // the last letter joins the virama.
    if (prev == 0x094D) return IsDevanagari(c);  // virama: the next consonant joins
    // U+093D lies within the range of the marks but is a letter of its own, so a line may break
    // before it.
    return (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F && c != 0x093D) ||
           (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963;
}

// Dropped by the layout. The carriage return is among them, so a "\r\n" ends one line and draws
// nothing extra.
bool IsZeroWidth(char32_t c) {
    return c == 0xFE0F || c == 0xFE0E || c == 0x200D || c == 0x200B || c == '\r';
}

// Breaks spans into lines of placed pieces, all in pixels at the given scale. It keeps references
// to the spans and the style, which must outlive it. Run does the layout; the drawing code then
// asks Font and Face for the same fonts the widths were measured with.
class Layouter {
  public:
    // Text beyond clipW x clipH pixels is not laid out (it would not be shown).
    Layouter(const std::vector<TextSpan>& spans, const TextStyle& style, float maxWidthPx,
             float scale, float clipW = kMaxTextPixels, float clipH = kMaxTextPixels)
        : spans_(spans), style_(style), maxW_(maxWidthPx), scale_(scale), clipW_(clipW) {
        // One entry for each span at the same index, which is how a piece's span number finds its
        // font.
        fonts_.resize(spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            SpanFont& sf = fonts_[i];
            // A span of size 14 at scale 1.5 is set in 21 pixels; tiny scales still give 1.
            sf.px = std::max(1, static_cast<int>(std::lround(spans[i].size * scale)));
            sf.font = Fonts::Get().Text(sf.px, spans[i].bold);
            if (sf.font) {
                sf.ascent = static_cast<float>(TTF_FontAscent(sf.font));
                sf.lineSkip = static_cast<float>(TTF_FontLineSkip(sf.font)) * style.lineSpacing;
                int w = 0, h = 0;
                TTF_SizeUTF8(sf.font, " ", &w, &h);
                sf.spaceW = static_cast<float>(w);
            }
        }
        emoji_ = Fonts::Get().Emoji();
        // The smallest line height decides how many lines could show: 1000 pixels of clip and a
        // height of 20 give 51. The extra one covers a line cut by the lower edge.
        float minSkip = 0;
        for (auto& f : fonts_)
            if (f.lineSkip > 0) minSkip = minSkip > 0 ? std::min(minSkip, f.lineSkip) : f.lineSkip;
        maxLines_ = minSkip > 0 ? static_cast<std::size_t>(clipH / minSkip) + 1 : 1;
    }

    const SpanFont& Font(int span) const { return fonts_[static_cast<std::size_t>(span)]; }

    // The face a text piece is shaped and drawn with, and its metrics: the span's own, or the
    // Devanagari face at the span's size (the span's face when the machine has none).
    FaceMetrics Face(const Piece& p) const {
        const SpanFont& f = Font(p.span);
        if (p.deva) {
            // Looked up at the first Devanagari piece, so spans without one never open that face.
            // This fills a cache from a const method, hence the mutable fonts_.
            SpanFont& m = fonts_[static_cast<std::size_t>(p.span)];
            if (!m.devaLooked) {
                m.devaLooked = true;
                if (TTF_Font* d = Fonts::Get().Devanagari(
                        m.px, spans_[static_cast<std::size_t>(p.span)].bold)) {
                    m.deva.font = d;
                    m.deva.ascent = static_cast<float>(TTF_FontAscent(d));
                    m.deva.lineSkip = static_cast<float>(TTF_FontLineSkip(d)) * style_.lineSpacing;
                }
            }
            if (m.deva.font) return m.deva;
        }
        return {f.font, f.ascent, f.lineSkip};
    }

    // The side of the square an emoji takes, a little more than the font size: 23 pixels for a
    // font of 20.
    static float EmojiBox(const SpanFont& f) { return std::round(f.px * 1.15f); }

    // The shaped width: SDL_ttf runs the piece through HarfBuzz with the face's script.
    float Width(const Piece& p) const {
        if (p.emoji) return EmojiBox(Font(p.span));
        TTF_Font* font = Face(p).font;
        if (!font || p.utf8.empty()) return 0;
        int w = 0, h = 0;
        // The piece is measured whole, as kerning and shaping can make it differ from the sum of
        // its characters.
        TTF_SizeUTF8(font, p.utf8.c_str(), &w, &h);
        return static_cast<float>(w);
    }

    // The span's own font comes first: a symbol it provides is drawn as text, in the text colour.
    // What neither font provides stays with the text font too.
    bool NeedsEmojiFont(const SpanFont& f, char32_t c) const {
        if (c < 0x2000 || !emoji_) return false;
        if (f.font && TTF_GlyphIsProvided32(f.font, c)) return false;
        return TTF_GlyphIsProvided32(emoji_, c) != 0;
    }

    std::vector<Line> Run() {
        if (!TextFontAvailable()) return {};
        std::vector<Line> lines(1);
        // Spaces wait here until the next word is placed. They go before it on the same line and
        // vanish when the word moves to a new one.
        std::vector<Piece> pendingSpaces;
        std::vector<Piece> word;
        // Measures the gathered word and places it as a whole. With a limit of 100, a line at 70,
        // a space of 5 and a word of 30 make 105, so the word starts a new line and the space is
        // dropped.
        auto flushWord = [&] {
            if (word.empty()) return;
            float w = 0;
            for (auto& p : word) {
                p.w = Width(p);
                w += p.w;
            }
            float spaceW = 0;
            for (auto& s : pendingSpaces) spaceW += s.w;
            Line* line = &lines.back();
            if (Wraps() && !line->pieces.empty() && line->width + spaceW + w > maxW_) {
                lines.emplace_back();
                line = &lines.back();
            } else {
                for (auto& s : pendingSpaces) Place(*line, std::move(s));
            }
            pendingSpaces.clear();
            // Only a word wider than a whole line is cut, and only once it stands at the start of
            // a line.
            if (Wraps() && line->pieces.empty() && w > maxW_) {
                BreakLongWord(lines, word);
            } else {
                for (auto& p : word) Place(*line, std::move(p));
            }
            word.clear();
        };
        // A line already wider than the clip takes nothing more until the next line break.
        bool lineFull = false;
        // True once a line beyond the limit has been started; the resize after the loop removes
        // that line.
        auto full = [&] { return lines.size() > maxLines_; };
        char32_t prev = 0;
        for (std::size_t si = 0; si < spans_.size() && !full(); ++si) {
            const SpanFont& f = fonts_[si];
            for (char32_t c : spans_[si].text) {
                // Joiners shape Devanagari conjuncts; elsewhere they draw nothing.
                const bool joiner = c == 0x200C || c == 0x200D;
                // Joiners between emoji are dropped here, so a joined sequence is laid out as its
                // separate emoji. `prev` is not updated for dropped characters, so a mark after
                // one still sees the letter before it.
                if (joiner ? !IsDevanagari(prev) : IsZeroWidth(c)) continue;
                const bool cluster = ContinuesCluster(prev, c);
                prev = c;
                if (c == U'\n') {
                    flushWord();
                    pendingSpaces.clear();
                    lines.emplace_back();
                    lineFull = false;
                    if (full()) break;
                    continue;
                }
                // The part flushed is placed like a word of its own, so a wrapped line may break
                // at this point.
                if (!cluster && !word.empty() &&
                    (word.size() >= 16 || word.back().utf8.size() >= 64)) {
                    // Long runs are measured as they grow, so clipping stays cheap; a cluster
                    // is never cut, as its shape depends on all of it.
                    flushWord();
                    if (full()) break;
                }
                // The width grows only when a word is flushed, so a line can pass the clip by one
                // run before it is found full.
                if (!Wraps() && lines.back().width > clipW_) lineFull = true;
                if (lineFull) continue;
                if (c == U' ' || c == U'\t') {
                    // The word before the space is placed first. A tab becomes a single space.
                    flushWord();
                    Piece s;
                    s.utf8 = " ";
                    s.span = static_cast<int>(si);
                    s.w = f.spaceW;
                    pendingSpaces.push_back(std::move(s));
                    continue;
                }
                bool emoji = NeedsEmojiFont(f, c);
                if (emoji) {
                    Piece p;
                    p.emoji = true;
                    p.cp = c;
                    p.span = static_cast<int>(si);
                    word.push_back(std::move(p));
                    continue;
                }
                // A mark or joiner stays with the face of the letter it belongs to.
                const bool deva = IsDevanagari(c) || (cluster && !word.empty() && word.back().deva);
                // A piece is shaped with one font and drawn in one colour, so a change of span or
                // face starts a new one. The word goes on across pieces, so one that is half bold
                // still wraps as a whole.
                if (word.empty() || word.back().emoji || word.back().span != static_cast<int>(si) ||
                    word.back().deva != deva) {
                    Piece p;
                    p.span = static_cast<int>(si);
                    p.deva = deva;
                    word.push_back(std::move(p));
                }
                AppendUtf8(word.back().utf8, c);
            }
        }
        // The last word has no space after it to flush it. Spaces still pending at this point are
        // dropped.
        flushWord();
        if (lines.size() > maxLines_) lines.resize(maxLines_);
        for (auto& l : lines) Finish(l);
        return lines;
    }

    TTF_Font* EmojiFont() const { return emoji_; }

  private:
    // An infinite or zero width means no limit, even when the style asks for wrapping.
    bool Wraps() const { return style_.wrap && maxW_ > 0 && std::isfinite(maxW_); }

    void Place(Line& l, Piece p) {
        p.x = l.width;
        l.width += p.w;
        l.pieces.push_back(std::move(p));
    }

    // Fills lines cluster by cluster and measures the growing piece each time, as its shape can
    // change with each addition. With a limit of 50 and clusters 20 wide, two fit and the third,
    // at 60, starts a new line.
    void BreakLongWord(std::vector<Line>& lines, std::vector<Piece>& word) {
        for (auto& p : word) {
            if (p.emoji) {
                if (!lines.back().pieces.empty() && lines.back().width + p.w > maxW_)
                    lines.emplace_back();
                Place(lines.back(), std::move(p));
                continue;
            }
            // Broken between clusters only, never inside a conjunct or before a vowel sign.
            std::vector<std::string> clusters;
            char32_t before = 0;
            for (char32_t c : DecodeUtf8(p.utf8)) {
                if (clusters.empty() || !ContinuesCluster(before, c)) clusters.emplace_back();
                AppendUtf8(clusters.back(), c);
                before = c;
            }
            Piece cur;
            cur.span = p.span;
            cur.deva = p.deva;
            for (const std::string& cl : clusters) {
                Piece trial = cur;
                trial.utf8 += cl;
                float w = Width(trial);
                Line& l = lines.back();
                // The second condition places at least one cluster on each line. Without it, a
                // cluster wider than the limit would add an empty line before itself.
                if (l.width + w > maxW_ && (!cur.utf8.empty() || !l.pieces.empty())) {
                    if (!cur.utf8.empty()) {
                        cur.w = Width(cur);
                        Place(l, std::move(cur));
                    }
                    lines.emplace_back();
                    cur = Piece{};
                    cur.span = p.span;
                    cur.deva = p.deva;
                    cur.utf8 = cl;
                } else {
                    cur = std::move(trial);
                }
            }
            if (!cur.utf8.empty()) {
                cur.w = Width(cur);
                Place(lines.back(), std::move(cur));
            }
        }
    }

    // Merges neighbouring text pieces of one span (kerning across them is then right) and sets the
    // metrics.
    void Finish(Line& l) {
        std::vector<Piece> merged;
        for (auto& p : l.pieces) {
            if (!merged.empty() && !p.emoji && !merged.back().emoji &&
                merged.back().span == p.span && merged.back().deva == p.deva &&
                merged.back().utf8.size() < 512)
                merged.back().utf8 += p.utf8;
            else
                merged.push_back(std::move(p));
        }
        // The pieces are placed again from zero, as a merged piece may be narrower or wider than
        // its parts were.
        float x = 0;
        l.ascent = 0;
        l.height = 0;
        for (auto& p : merged) {
            p.x = x;
            p.w = Width(p);
            x += p.w;
            const SpanFont& f = Font(p.span);
            const FaceMetrics m = p.emoji ? FaceMetrics{} : Face(p);
            // The tallest ascent sets the baseline for the line. An emoji has 86% of its box above
            // it: about 19.8 of 23 pixels.
            l.ascent = std::max(l.ascent, p.emoji ? EmojiBox(f) * 0.86f : m.ascent);
            l.height = std::max(l.height,
                                p.emoji ? std::max(f.lineSkip, EmojiBox(f) * 1.05f) : m.lineSkip);
        }
        if (merged.empty()) {
            // An empty line keeps the height of the base size.
            int px = std::max(1, static_cast<int>(std::lround(style_.size * scale_)));
            if (TTF_Font* font = Fonts::Get().Text(px, style_.bold)) {
                l.ascent = static_cast<float>(TTF_FontAscent(font));
                l.height = static_cast<float>(TTF_FontLineSkip(font)) * style_.lineSpacing;
            }
        }
        // Trailing spaces do not count for alignment.
        while (!merged.empty() && !merged.back().emoji) {
            auto& s = merged.back().utf8;
            std::size_t end = s.find_last_not_of(' ');
            if (end == std::string::npos) {
                merged.pop_back();
                continue;
            }
            if (end + 1 != s.size()) {
                s.erase(end + 1);
                merged.back().w = Width(merged.back());
            }
            break;
        }
        l.width = merged.empty() ? 0 : merged.back().x + merged.back().w;
        l.pieces = std::move(merged);
    }

    const std::vector<TextSpan>& spans_;
    const TextStyle& style_;
    float maxW_, scale_, clipW_;
    std::size_t maxLines_ = 1;
    mutable std::vector<SpanFont> fonts_;
    TTF_Font* emoji_ = nullptr;
};

// Converts to ARGB8888 (the pixel routines' format), taking ownership.
SurfacePtr AsArgb(SurfacePtr s) {
    // Null passes through, so a failed render can be handed in directly and is tested once
    // afterwards.
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The cache owns the returned bitmap. A later call may clear the cache, so the caller uses the
// pointer at once and does not keep it.
const SDL_Surface* EmojiBitmap(TTF_Font* emojiFont, char32_t cp, int box) {
    // Kept to the end, as the fonts are.
    static auto& cache = *new std::map<std::pair<char32_t, int>, SurfacePtr>;
    auto key = std::make_pair(cp, box);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    if (cache.size() > 512) cache.clear();
    SurfacePtr scaled;
    if (SurfacePtr argb = AsArgb(
            SurfacePtr(TTF_RenderGlyph32_Blended(emojiFont, cp, SDL_Color{255, 255, 255, 255})))) {
        // The height becomes the box and the width follows: a 120x100 bitmap in a box of 50 would
        // be 60 wide, and is then held to 50.
        int h = box,
            w = std::max(
                1, static_cast<int>(std::lround(static_cast<double>(argb->w) * box / argb->h)));
        scaled = pixels::ScaleDown(argb.get(), std::min(w, box), h);
    }
    // A null result is kept as well, so a glyph that cannot be rendered is not tried at each
    // drawing.
    return (cache[key] = std::move(scaled)).get();
}

// The renderer keys its kept texts by this id, so each newly constructed block draws a fresh
// number. Being atomic, the counter gives different numbers to blocks made on different threads.
std::atomic<std::uint64_t> g_nextBlockId{1};

}  // namespace

bool TextFontAvailable() {
    // Any size would answer the question; asking opens the regular font at 16 and marks it as used
    // for the next trim.
    return Fonts::Get().Text(16, false) != nullptr;
}

std::size_t TrimFonts() {
    return Fonts::Get().Trim();
}

// ---------------------------------------------------------------- TextBlock

TextBlock::TextBlock() : id_(g_nextBlockId++) {}

void TextBlock::SetText(std::string text) {
    Replace(std::move(text), false);
}

void TextBlock::SetPlainText(std::string text) {
    Replace(std::move(text), true);
}

// Setting the same text again leaves the version alone, so the spans, the measured size and the
// renderer's textures stay valid. `plain` is compared too, as the same string can read differently
// with and without markup.
void TextBlock::Replace(std::string&& text, bool plain) {
    if (text == text_ && plain == plain_) return;
    text_ = std::move(text);
    plain_ = plain;
    ++version_;
}

void TextBlock::SetStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    // The spans carry the size and weight of the style, so they have to be parsed again as well.
    ++version_;
}

// Parses on the first call after a change. The reference points into the block, and its contents
// are replaced by the first call after the next change.
const std::vector<TextSpan>& TextBlock::Spans() const {
    if (spansVersion_ != version_) {
        spansVersion_ = version_;
        // Far more than any label holds is not even parsed.
        std::string_view text(text_);
        // This limit is in bytes and leaves room for markup and longer UTF-8 sequences; the exact
        // limit in characters is applied below.
        text = text.substr(0, std::min(text.size(), 8 * kMaxLaidOut));
        if (style_.rich && !plain_) {
            spans_ = ParseRichText(text, style_.size, style_.bold);
        } else {
            spans_.clear();
            if (!text.empty())
                spans_.push_back({DecodeUtf8(text), style_.size, style_.bold, std::nullopt});
        }
        // Escapes may have produced controls; no label draws them.
        std::size_t left = kMaxLaidOut;
        // One budget runs through the spans in order: with 100 characters left, spans of 80 and 50
        // keep 80 and 20. Those after them become empty and are removed.
        for (auto& span : spans_) {
            std::erase_if(span.text, IsHiddenControl);
            if (span.text.size() > left) span.text.resize(left);
            left -= span.text.size();
        }
        std::erase_if(spans_, [](const TextSpan& span) { return span.text.empty(); });
    }
    return spans_;
}

std::u32string TextBlock::PlainText() const {
    std::u32string out;
    for (auto& s : Spans()) out += s.text;
    return out;
}

// Lays the text out at scale 1 and remembers the result for one width, so asking for two widths in
// turn lays it out each time. A width of zero or less means no wrapping.
Vec2 TextBlock::Measure(float wrapWidth) const {
    if (measureVersion_ == version_ && measureWidth_ == wrapWidth) return measured_;
    Layouter lay(Spans(), style_, wrapWidth > 0 ? wrapWidth : INFINITY, 1.0f);
    auto lines = lay.Run();
    Vec2 size{0, 0};
    for (auto& l : lines) {
        size.x = std::max(size.x, l.width);
        size.y += l.height;
    }
    // The layout yields one line of full height even without spans, but an empty text is to take
    // no room.
    if (Spans().empty()) size = {0, 0};
    measureVersion_ = version_;
    measureWidth_ = wrapWidth;
    measured_ = size;
    return size;
}

Vec2 AlignBox(TextAlign align, const Rect& r, Vec2 size) {
    // The alignments are read as a grid of three by three, row by row: value 5 is column 2, row 1,
    // so right and middle. A box larger than the rect spills out evenly when centred, and on the
    // left when set to the right.
    int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - size.x) / 2 : r.x + r.w - size.x;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - size.y) / 2 : r.y + r.h - size.y;
    return {x, y};
}

// Draws the block at the given scale onto a surface just large enough for it. The wrap width is in
// layout units, the limits in pixels; text beyond the limits is cut, not shrunk. Null when there
// is nothing to draw.
SurfacePtr RasterizeText(const TextBlock& block, float wrapWidth, float pixelScale, int maxWidth,
                         int maxHeight) {
    const auto& spans = block.Spans();
    if (spans.empty() || pixelScale <= 0 || maxWidth <= 0 || maxHeight <= 0) return nullptr;
    maxWidth = std::min(maxWidth, kMaxTextPixels);
    maxHeight = std::min(maxHeight, kMaxTextPixels);
    const TextStyle& style = block.Style();
    // The layout works in pixels, so the wrap width is scaled along with the fonts: 200 at scale
    // 1.5 becomes 300.
    Layouter lay(spans, style, wrapWidth > 0 ? wrapWidth * pixelScale : INFINITY, pixelScale,
                 static_cast<float>(maxWidth), static_cast<float>(maxHeight));
    auto lines = lay.Run();
    float wf = 0, hf = 0;
    for (auto& l : lines) {
        wf = std::max(wf, l.width);
        hf += l.height;
    }
    // Rounded up, so a width of 100.2 keeps its last partial column. The limit is applied before
    // the cast, so a huge width cannot overflow the int.
    int W = static_cast<int>(std::min<double>(std::ceil(wf), maxWidth));
    int H = static_cast<int>(std::min<double>(std::ceil(hf), maxHeight));
    if (W <= 0 || H <= 0) return nullptr;
    SurfacePtr out = pixels::NewArgb(W, H);
    if (!out) return nullptr;
    // Only the column matters here: the surface is as tall as its lines, and AlignBox places it
    // vertically when it is drawn.
    int col = static_cast<int>(style.align) % 3;
    float y = 0;
    for (auto& l : lines) {
        // A line wider than a cut surface starts left of it when centred: 300 in 200 begins at
        // -50.
        float lx = col == 0 ? 0 : col == 1 ? (W - l.width) / 2 : W - l.width;
        for (auto& p : l.pieces) {
            const SpanFont& f = lay.Font(p.span);
            // Pieces beyond the right or lower edge are skipped before their glyphs are rendered,
            // which saves the costly part.
            if (lx + p.x >= W || y >= H) continue;
            int px = static_cast<int>(std::lround(lx + p.x));
            if (p.emoji) {
                int box = static_cast<int>(Layouter::EmojiBox(f));
                if (const SDL_Surface* e = EmojiBitmap(lay.EmojiFont(), p.cp, box)) {
                    // The same 0.86 as in Finish, so the emoji stands on the baseline that was
                    // reserved for it.
                    int ey = static_cast<int>(std::lround(y + l.ascent - box * 0.86f));
                    pixels::ComposeOver(out.get(), e, px + (box - e->w) / 2, ey);
                }
                continue;
            }
            const FaceMetrics face = lay.Face(p);
            if (!face.font || p.utf8.empty()) continue;
            // The span's own colour wins over the style's. Its opacity is left at full here, as
            // DrawText applies the style's alpha when it draws the texture.
            Color c = spans[static_cast<std::size_t>(p.span)].color.value_or(style.color);
            SDL_Color sc{static_cast<Uint8>(std::clamp(c.r, 0.f, 1.f) * 255 + 0.5f),
                         static_cast<Uint8>(std::clamp(c.g, 0.f, 1.f) * 255 + 0.5f),
                         static_cast<Uint8>(std::clamp(c.b, 0.f, 1.f) * 255 + 0.5f), 255};
            // Each piece is lowered by the difference of the ascents to meet the shared baseline:
            // with 30 for the line and 20 for the face, it starts 10 pixels below the top of the
            // line.
            if (SurfacePtr g =
                    AsArgb(SurfacePtr(TTF_RenderUTF8_Blended(face.font, p.utf8.c_str(), sc))))
                pixels::ComposeOver(out.get(), g.get(), px,
                                    static_cast<int>(std::lround(y + l.ascent - face.ascent)));
        }
        y += l.height;
    }
    return out;
}

}  // namespace eng
