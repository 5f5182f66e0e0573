#include "net/json_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/json_depth.h"
#include "engine/text.h"

namespace net {

namespace {

using Json = nlohmann::json;

// Gives exactly what nlohmann::json::parse gives, several times faster on
// small documents. Anything it is unsure of (malformed text, numbers out of
// range) it leaves to nlohmann, so the result and the errors stay nlohmann's.
// With `reuse` it reads into the value already in `out`, keeping the objects,
// arrays and strings it holds where the new text has them too.
class FastJsonParser {
  public:
    explicit FastJsonParser(std::string_view s, bool reuse = false)
        : p_(s.data()), end_(s.data() + s.size()), reuse_(reuse) {}

    bool Parse(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }
    bool TooDeep() const { return tooDeep_; }

    // While parsing, the elements of the top-level object's list member `member` go to
    // `onElement` as each is read, and that list stays empty; the member again runs `onReset`.
    void StreamMember(std::string_view member, const std::function<void(Json&&)>& onElement,
                      const std::function<void()>& onReset) {
        streamMember_ = member;
        onElement_ = &onElement;
        onReset_ = &onReset;
    }
    // Whether anything went to the stream's handlers.
    bool Streamed() const { return streamed_; }

    // The top-level object's members with the text of each value as written.
    // Only the grammar of numbers is checked here, so any size is kept.
    bool MemberTexts(MemberTextMap& out) {
        rawNumbers_ = true;
        SkipSpace();
        if (p_ == end_ || *p_ != '{') return false;
        Json scratch;
        const bool ok = ObjectBody([&](const std::string& key) {
            const char* start = p_;
            if (!Value(scratch, 1)) return false;
            out.insert_or_assign(key, std::string(start, p_));
            return true;
        });
        SkipSpace();
        return ok && p_ == end_;
    }

  private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                if (reuse_ && out.is_string()) {
                    auto& kept = *out.get_ptr<std::string*>();
                    kept.clear();
                    return String(kept);
                }
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                if (!Literal("true", 4)) return false;
                out = true;
                return true;
            case 'f':
                if (!Literal("false", 5)) return false;
                out = false;
                return true;
            case 'n':
                if (!Literal("null", 4)) return false;
                out = nullptr;
                return true;
            default:
                return Number(out);
        }
    }

    bool Literal(const char* word, std::size_t n) {
        // The length is compared first so that memcmp never reads past the end of the text.
        if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool Object(Json& out, int depth) {
        if (depth > eng::kMaxJsonDepth) return Deep();
        if (reuse_ && out.is_object()) return ObjectInto(*out.get_ptr<Json::object_t*>(), depth);
        out = Json::object();
        auto& members = *out.get_ptr<Json::object_t*>();
        return ObjectBody([&](const std::string& key) {
            // A repeated key keeps the last value, as nlohmann does.
            Json& value = members.insert_or_assign(key, Json()).first->second;
            if (depth == 1 && onElement_ && key == streamMember_) {
                if (streamSeen_) Reset();
                streamSeen_ = true;
                if (p_ < end_ && *p_ == '[') return StreamedArray(value, depth + 1);
            }
            return Value(value, depth);
        });
    }

    void Reset() {
        streamed_ = true;
        if (*onReset_) (*onReset_)();
    }

    // The list's elements go out one by one; it stays empty in `out`.
    bool StreamedArray(Json& out, int depth) {
        if (depth > eng::kMaxJsonDepth) return Deep();
        out = Json::array();
        return ArrayBody([&] {
            Json item;
            if (!Value(item, depth)) return false;
            streamed_ = true;
            if (*onElement_) (*onElement_)(std::move(item));
            return true;
        });
    }

    // Members found again are read into their old values; those the text no longer has go.
    bool ObjectInto(Json::object_t& members, int depth) {
        auto& seen = SeenStack();
        const std::size_t base = seen.size();
        const bool ok = ObjectBody([&](const std::string& key) {
            auto it = members.find(key);
            if (it == members.end()) it = members.emplace(key, Json()).first;
            seen.push_back(&it->second);
            return Value(it->second, depth);
        });
        if (ok) {
            const auto first = seen.begin() + static_cast<std::ptrdiff_t>(base);
            std::sort(first, seen.end(), std::less<>());
            const auto last = std::unique(first, seen.end());
            if (static_cast<std::size_t>(last - first) != members.size())
                std::erase_if(members, [&](const auto& m) {
                    return !std::binary_search(first, last, &m.second, std::less<>());
                });
        }
        seen.resize(base);
        return ok;
    }
    // The members each object being read has had so far, innermost last. Kept per thread so
    // that a stream of documents does not allocate it anew each time.
    static std::vector<const Json*>& SeenStack() {
        static thread_local std::vector<const Json*> seen;
        return seen;
    }

    // `{"key": value, ...}` from the opening brace on; `member(key)` reads each value.
    template <class F>
    bool ObjectBody(F&& member) {
        // Steps over the opening brace, which the caller has already checked.
        ++p_;
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        for (;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            // String appends, so without this the second key would start with the first one.
            key.clear();
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            if (!member(key)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                // Going round again demands a quote, so a comma before the closing brace is
                // refused.
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > eng::kMaxJsonDepth) return Deep();
        if (!reuse_ || !out.is_array()) out = Json::array();
        auto& items = *out.get_ptr<Json::array_t*>();
        std::size_t n = 0;
        const bool ok = ArrayBody([&] {
            if (n == items.size()) items.emplace_back();
            return Value(items[n++], depth);
        });
        // What an earlier text left past this one's end goes.
        if (ok) items.erase(items.begin() + static_cast<std::ptrdiff_t>(n), items.end());
        return ok;
    }

    // `[value, ...]` from the opening bracket on; `element()` reads each value.
    template <class F>
    bool ArrayBody(F&& element) {
        ++p_;
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (!element()) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    // Copies whole runs of plain bytes instead of single characters. For `ab\ncd` it appends `ab`
    // on reaching the backslash, Escape adds the newline, and `cd` follows at the closing quote.
    bool String(std::string& s) {
        ++p_;
        const char* run = p_;
        while (p_ < end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                s.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                s.append(run, p_);
                if (!Escape(s)) return false;
                run = p_;
            } else if (c < 0x20) {
                // JSON allows control characters in a string only as escapes.
                return false;
            } else if (c < 0x80) {
                ++p_;
            } else if (!Utf8Sequence()) {
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    // Well-formed UTF-8 only (no overlongs, no surrogates, nothing past U+10FFFF).
    bool Utf8Sequence() {
        auto at = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
        std::ptrdiff_t left = end_ - p_;
        unsigned char c = at(0);
        int n;
        // The range allowed for the second byte. Four lead bytes narrow it below; later bytes take
        // the full 0x80 to 0xBF.
        unsigned lo = 0x80, hi = 0xBF;
        if (in(c, 0xC2, 0xDF)) {
            n = 2;
        } else if (in(c, 0xE0, 0xEF)) {
            n = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (in(c, 0xF0, 0xF4)) {
            n = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            // Stray continuation bytes and the leads 0xC0, 0xC1 and 0xF5 upwards end here.
            return false;
        }
        // The length test comes first, so a sequence cut off by the end of the text is refused
        // without reading beyond it.
        if (left < n || !in(at(1), lo, hi)) return false;
        for (int i = 2; i < n; ++i)
            if (!in(at(i), 0x80, 0xBF)) return false;
        p_ += n;
        return true;
    }

    bool Escape(std::string& s) {
        ++p_;
        if (p_ == end_) return false;
        // Moves past the escape letter as well, so String starts its next run right after the
        // escape.
        switch (*p_++) {
            case '"':
                s += '"';
                return true;
            case '\\':
                s += '\\';
                return true;
            case '/':
                s += '/';
                return true;
            case 'b':
                s += '\b';
                return true;
            case 'f':
                s += '\f';
                return true;
            case 'n':
                s += '\n';
                return true;
            case 'r':
                s += '\r';
                return true;
            case 't':
                s += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        unsigned cp;
        if (!Hex4(cp)) return false;
        // A low surrogate is valid only as the second half of a pair.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Joins the ten low bits of each half: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        eng::AppendUtf8(s, static_cast<char32_t>(cp));  // surrogates were rejected or paired above
        return true;
    }

    bool Hex4(unsigned& v) {
        if (end_ - p_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p_++;
            v <<= 4;
            if (IsDigit(c)) {
                v |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                v |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                v |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    bool Number(Json& out) {
        const char* start = p_;
        bool negative = p_ < end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (IsDigit(*p_)) {
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        } else {
            return false;
        }
        bool isFloat = false;
        if (p_ < end_ && *p_ == '.') {
            isFloat = true;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            isFloat = true;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (rawNumbers_) {
            out = nullptr;
            return true;
        }
        // Out of range: nlohmann's own rules decide (big integers become floats).
        if (isFloat) {
            double d;
            auto r = std::from_chars(start, p_, d);
            if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
            out = static_cast<Json::number_float_t>(d);
        } else if (negative) {
            Json::number_integer_t v;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        } else {
            Json::number_unsigned_t v;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        }
        return true;
    }

    bool Deep() {
        // Returning false unwinds the recursion; the flag tells this apart from other failures.
        tooDeep_ = true;
        return false;
    }

    const char* p_;
    const char* end_;
    bool reuse_;
    bool tooDeep_ = false;
    bool rawNumbers_ = false;
    std::string_view streamMember_;
    const std::function<void(Json&&)>* onElement_ = nullptr;
    const std::function<void()>* onReset_ = nullptr;
    bool streamSeen_ = false, streamed_ = false;
};

// What the fast path left: nlohmann's reading, within the depth limit.
Json SlowParse(std::string_view text, bool tooDeep) {
    // nlohmann reads any depth, but what it built would reach recursive code. It also
    // takes a NUL byte for the end of the text and ignores what follows; JSON has no
    // NUL outside strings, and inside them only as an escape.
    if (tooDeep || !eng::JsonDepthWithin(text) || text.find('\0') != std::string_view::npos)
        return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace

bool ParseJsonFast(std::string_view text, Json& out, bool* tooDeep) {
    FastJsonParser parser(text);
    const bool ok = parser.Parse(out);
    if (tooDeep) *tooDeep = parser.TooDeep();
    return ok;
}

std::optional<MemberTextMap> MemberTexts(std::string_view text) {
    MemberTextMap out;
    if (!FastJsonParser(text).MemberTexts(out)) return std::nullopt;
    return out;
}

namespace {

// Builds the value as nlohmann's own reader does, but hands out the elements of the top-level
// object's member `member` as each is complete.
class StreamingSax final : public nlohmann::json_sax<Json> {
  public:
    StreamingSax(std::string_view member, const std::function<void(Json&&)>& onElement,
                 const std::function<void()>& onReset)
        : member_(member), onElement_(onElement), onReset_(onReset) {}
    Json root;

    bool null() override { return Value(Json(nullptr)); }
    bool boolean(bool v) override { return Value(Json(v)); }
    bool number_integer(number_integer_t v) override { return Value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
    bool string(string_t& v) override { return Value(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Value(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override {
        const bool list = stack_.size() == 1 && key_ == member_ && root.is_object();
        if (!Open(Json::array())) return false;
        if (list) stream_ = stack_.back();
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (stack_.size() == 1 && k == member_) {
            // The member again: what came of the first no longer counts.
            if (seen_) {
                stream_ = nullptr;
                if (onReset_) onReset_();
            }
            seen_ = true;
        }
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    // Puts `v` where the reader stands; the place it took, or null for an element handed out.
    Json* Place(Json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json* parent = stack_.back();
        if (parent->is_array()) {
            if (parent == stream_ && !v.is_structured()) {
                if (onElement_) onElement_(std::move(v));
                return nullptr;
            }
            parent->push_back(std::move(v));
            return &parent->back();
        }
        Json& slot = (*parent)[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Value(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& container) {
        if (static_cast<int>(stack_.size()) >= eng::kMaxJsonDepth) return false;
        stack_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        // An element of the list is complete: out it goes.
        if (!stack_.empty() && stack_.back() == stream_ && !stream_->empty()) {
            if (onElement_) onElement_(std::move(stream_->back()));
            stream_->erase(stream_->end() - 1);
        }
        return true;
    }

    std::string_view member_;
    const std::function<void(Json&&)>& onElement_;
    const std::function<void()>& onReset_;
    std::vector<Json*> stack_;
    Json* stream_ = nullptr;
    std::string key_;
    bool seen_ = false;
};

}  // namespace

Json ParseJsonStreaming(std::string_view text, std::string_view member,
                        const std::function<void(Json&&)>& onElement,
                        const std::function<void()>& onReset) {
    // JSON has no NUL outside strings, and nlohmann would take one for the end of the text.
    if (text.find('\0') != std::string_view::npos) return Json(Json::value_t::discarded);
    // Our own reader first, as ParseJson does; what it leaves (a number out of range, text that
    // is no JSON) nlohmann's reads again from the start.
    FastJsonParser fast(text);
    fast.StreamMember(member, onElement, onReset);
    Json out;
    if (fast.Parse(out)) return out;
    if (fast.TooDeep()) return Json(Json::value_t::discarded);
    if (fast.Streamed() && onReset) onReset();
    StreamingSax sax(member, onElement, onReset);
    if (!Json::sax_parse(text.begin(), text.end(), &sax)) return Json(Json::value_t::discarded);
    return std::move(sax.root);
}

Json ParseJson(std::string_view text) {
    Json out;
    bool tooDeep = false;
    if (ParseJsonFast(text, out, &tooDeep)) return out;
    return SlowParse(text, tooDeep);
}

void ParseJsonInto(std::string_view text, Json& out) {
    FastJsonParser parser(text, true);
    if (!parser.Parse(out)) out = SlowParse(text, parser.TooDeep());
}

}  // namespace net
