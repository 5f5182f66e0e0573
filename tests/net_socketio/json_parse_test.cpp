// net::ParseJson must give exactly what nlohmann::json::parse gives: same
// values, same number kinds, same failures. Checked on edge cases and on
// generated documents, whole and damaged. The fast path is checked on its own
// too, since a fallback to nlohmann would hide its faults from the first checks.
#include "net/json_parse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/json_depth.h"
#include "net/json_util.h"
#include "net/redact.h"
#include "support/same_json.h"
#include "support/streamed_json.h"

using nlohmann::json;

namespace {

using testing_support::SameJson;

// Except for text with a NUL byte, where nlohmann stops reading and ours refuses.
void ExpectLikeNlohmann(const std::string& text) {
    json expected = text.find('\0') == std::string::npos ? json::parse(text, nullptr, false)
                                                         : json(json::value_t::discarded);
    json got = net::ParseJson(text);
    EXPECT_TRUE(SameJson(got, expected))
        << "text: " << text.substr(0, 200)
        << "\n got: " << got.dump(-1, ' ', false, json::error_handler_t::replace)
        << "\n nlohmann: " << expected.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The streaming reader gives what the whole reading gives, once the elements it handed out are
// put back into their list.
void ExpectStreamedLikeWhole(const std::string& text) {
    bool stray = false;
    const json got = testing_support::StreamedAndReassembled(text, stray);
    EXPECT_FALSE(stray) << text.substr(0, 200);
    const json whole = net::ParseJson(text);
    EXPECT_TRUE(SameJson(got, whole))
        << "text: " << text.substr(0, 200)
        << "\n streamed: " << got.dump(-1, ' ', false, json::error_handler_t::replace)
        << "\n whole: " << whole.dump(-1, ' ', false, json::error_handler_t::replace);
}

TEST(ParseJson, EdgeCasesMatchNlohmann) {
    const std::string cases[] = {
        "",
        " ",
        "0",
        "-0",
        "-",
        "01",
        "1.",
        ".5",
        "1e",
        "1e+",
        "1E5",
        "-1.5e-3",
        "2.5",
        "1e308",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e400",
        "-1e400",
        "1e-400",
        "true",
        "tru",
        "false",
        "null",
        "nul",
        "truex",
        "[1,]",
        "[,1]",
        "[]",
        "{}",
        "[ ]",
        "{ }",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{\"a\":1,\"a\":2}",
        "{1:2}",
        "\"\\u00e9\"",
        "\"\\ud83d\\ude00\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83d\\u0041\"",
        "\"\\u12\"",
        "\"\\u12G4\"",
        "\"\\x\"",
        "\"tab\there\"",
        "\"\x7f\"",
        "\"\xc0\xaf\"",
        "\"\xc2\xa9\"",
        "\"\xed\xa0\x80\"",
        "\"\xed\x9f\xbf\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf4\x8f\xbf\xbf\"",
        "\"\xe0\x80\x80\"",
        "\"\xe0\xa0\x80\"",
        "\"\xf0\x9f\x98\x80\"",
        "\"\xf0\x80\x80\x80\"",
        "\"\xf5\x80\x80\x80\"",
        "\"\xe2\x82\"",
        "\"\xff\"",
        "\xef\xbb\xbf{}",
        "[1] x",
        "  {\"a\" : [ true , false , null ] }  ",
        "\"unterminated",
        "{\"a\":\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"}",
        "{\"a\":{\"b\":{\"c\":[1,{\"d\":-2}]}}}",
        "[1,2]]",
        "{\"a\":1}}",
        "\t\r\n[\t1\r\n]",
        "[1\v]",
        "[\"\\u0000\"]",
        std::string("[\"a\0b\"]", 7),
        "-01",
        "-.5",
        "1.5e+3",
        "[\"नमस्ते ₹ 😀\"]",
        "123abc",
        "[1e5,1E-5,0.0,-0.0]",
    };
    for (const auto& c : cases) ExpectLikeNlohmann(c);

    for (int depth : {150, eng::kMaxJsonDepth - 1, eng::kMaxJsonDepth}) {
        ExpectLikeNlohmann(std::string(depth, '[') + std::string(depth, ']'));
        ExpectLikeNlohmann(std::string(depth, '[') + std::string(depth - 1, ']'));
    }
}

// Deeper than the limit is unreadable, whichever path reads it, so no
// recursive code after the parser (dump, compare, mask) ever meets it.
TEST(ParseJson, DeeperThanTheLimitIsUnreadable) {
    auto nest = [](int n, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    const int limit = eng::kMaxJsonDepth;
    const std::string tooDeep[] = {
        nest(limit + 1, "[", "]"),
        nest(100000, "[", "]"),                                  // about 200 KB
        nest(70000, "{\"a\":", "}").replace(70000 * 5, 0, "1"),  // objects
        "[1e400," + nest(100000, "[", "]") + "]",                // the fast path gives up first
        "[18446744073709551616," + nest(limit, "[", "]") + "]",
    };
    for (const auto& text : tooDeep) {
        EXPECT_TRUE(net::ParseJson(text).is_discarded()) << text.substr(0, 40);
        EXPECT_FALSE(net::json::Parse(text)) << text.substr(0, 40);
    }
    // At the limit both paths still read; brackets inside strings are no nesting.
    EXPECT_FALSE(
        net::ParseJson("[18446744073709551616," + nest(limit - 1, "[", "]") + "]").is_discarded());
    const std::string inString = "[\"" + nest(100000, "[", "]") + "\\\"{\"]";
    EXPECT_EQ(net::ParseJson(inString), json::parse(inString));
    EXPECT_TRUE(eng::JsonDepthWithin(inString, 1));
    // nlohmann stops at a NUL byte and takes what came before; here such text is no JSON.
    for (const std::string& text :
         {std::string("{}\0\0", 4), std::string("{\"a\":1}\0{\"b\":2}", 15)}) {
        EXPECT_TRUE(net::ParseJson(text).is_discarded());
        EXPECT_FALSE(net::MemberTexts(text));
    }
    // Masking for the log never sees the deep text either.
    EXPECT_EQ(net::RedactBody(nest(100000, "[", "]")), "<200000 bytes, not JSON>");
}

json Generate(std::mt19937& rng, int depth) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    switch (depth > 4 ? pick(6) : pick(8)) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2: {
            switch (pick(4)) {
                case 0:
                    return static_cast<std::int64_t>(rng()) - (1ll << 31);
                case 1:
                    return static_cast<std::uint64_t>(rng()) << 32 | rng();
                case 2:
                    return -static_cast<std::int64_t>(static_cast<std::uint64_t>(rng()) << 31 |
                                                      rng());
                default:
                    return pick(100);
            }
        }
        case 3: {
            std::uniform_real_distribution<double> d(-1e6, 1e6);
            double v = d(rng);
            return pick(3) == 0 ? v * 1e-300 : v;
        }
        case 4:
        case 5: {
            static const char* pieces[] = {
                "a",  "Z",    "9", " ", "\"",   "\\", "/",    "\n",
                "\t", "\x01", "é", "₹", "नमस्ते", "😀",  "\x7f", "\xf4\x8f\xbf\xbf"};
            std::string s;
            for (int i = pick(12); i > 0; --i) s += pieces[pick(16)];
            return s;
        }
        case 6: {
            json a = json::array();
            for (int i = pick(5); i > 0; --i) a.push_back(Generate(rng, depth + 1));
            return a;
        }
        default: {
            json o = json::object();
            for (int i = pick(5); i > 0; --i)
                o[std::string(1, static_cast<char>('a' + pick(6)))] = Generate(rng, depth + 1);
            return o;
        }
    }
}

// The fast path must read every well-formed document itself (only numbers out
// of the 64-bit and double ranges go to nlohmann) and build equal values.
void ExpectFastPathReads(const std::string& text) {
    json expected = json::parse(text, nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << text.substr(0, 200);
    json got;
    ASSERT_TRUE(net::ParseJsonFast(text, got)) << "fast path gave up on: " << text.substr(0, 200);
    EXPECT_TRUE(SameJson(got, expected)) << "text: " << text.substr(0, 200);
}

TEST(ParseJson, FastPathReadsWellFormedDocumentsOnItsOwn) {
    const std::string cases[] = {
        "0",
        "-0",
        "1E5",
        "-1.5e-3",
        "1e308",
        "-0.0",
        "18446744073709551615",
        "-9223372036854775808",
        "true",
        "false",
        "null",
        "[]",
        "{}",
        "[ ]",
        "\"\"",
        "{\"a\":1,\"a\":2}",
        "\"\\ud83d\\ude00\"",
        "\"\\u0000\"",
        "[\"नमस्ते ₹ 😀\"]",
        "\t\r\n[\t1\r\n]",
        "{\"a\":\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"}",
        std::string(200, '[') + std::string(200, ']'),
    };
    for (const auto& c : cases) ExpectFastPathReads(c);
    // Values nlohmann alone may read: beyond 64 bits and beyond double.
    json out;
    for (const char* c : {"18446744073709551616", "-9223372036854775809", "1e400", "1e-400"})
        EXPECT_FALSE(net::ParseJsonFast(c, out)) << c;

    std::mt19937 rng(7);
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        json doc = Generate(rng, 0);
        ExpectFastPathReads(doc.dump(i % 3 == 0 ? 2 : -1, ' ', i % 2 == 0));
    }
}

// A list read entry by entry: the same values as the whole reading, for any document, whole or
// damaged; a list given twice counts once, the last, as in the whole reading.
TEST(ParseJson, AListReadEntryByEntryGivesWhatTheWholeReadingGives) {
    for (const char* text :
         {R"({"code":200,"data":[{"a":1},2,"three",[4,[5]],null,{"b":{"c":[6]}}],"x":true})",
          R"({"data":[1,2],"data":[3]})", R"({"data":[1,2],"data":{"k":1}})",
          R"({"data":{"k":[1]}})", R"([{"data":[1]}])", R"({"a":{"data":[1]}})", R"({"data":[]})",
          R"({"data":[1,2)", R"({"data":[{"a":1},{"b":)", "{\"data\":[1,\u0000]}",
          // Read again by nlohmann from the start, after entries went out.
          R"({"data":[1,2,123456789012345678901234567890],"x":1})",
          R"({"data":[1],"data":[2,-123456789012345678901234567890]})"})
        ExpectStreamedLikeWhole(text);
    int elements = 0, resets = 0;
    net::ParseJsonStreaming(R"({"data":[1,2],"data":[3]})", "data", [&](json&&) { ++elements; },
                            [&] { ++resets; });
    EXPECT_EQ(elements, 3);
    EXPECT_EQ(resets, 1);
    // Nested deeper than the limit inside an entry: unreadable, as a whole.
    const std::string deep = R"({"data":[)" + std::string(eng::kMaxJsonDepth, '[') +
                             std::string(eng::kMaxJsonDepth, ']') + "]}";
    EXPECT_TRUE(net::ParseJsonStreaming(deep, "data", nullptr, nullptr).is_discarded());

    std::mt19937 rng(20240612);
    for (int i = 0; i < 2000 && !HasFailure(); ++i) {
        json list = json::array();
        for (int k = static_cast<int>(rng() % 5); k > 0; --k) list.push_back(Generate(rng, 1));
        json doc = {{"code", 200}, {"data", list}, {"more", Generate(rng, 1)}};
        const std::string text = doc.dump(i % 3 == 0 ? 2 : -1, ' ', i % 2 == 0);
        ExpectStreamedLikeWhole(text);
        ExpectStreamedLikeWhole(text.substr(0, rng() % text.size()));
        ExpectStreamedLikeWhole(Generate(rng, 0).dump());
    }
}

TEST(ParseJson, GeneratedDocumentsWholeAndDamagedMatchNlohmann) {
    std::mt19937 rng(20240611);
    for (int i = 0; i < 3000; ++i) {
        json doc = Generate(rng, 0);
        std::string text = doc.dump(i % 3 == 0 ? 2 : -1, ' ', i % 2 == 0);
        ExpectLikeNlohmann(text);
        // Damaged copies: cut short, one byte changed.
        if (!text.empty()) {
            ExpectLikeNlohmann(text.substr(0, rng() % text.size()));
            std::string flipped = text;
            flipped[rng() % flipped.size()] = "\"\\{}[],:0e-.\x80\xc3 x"[rng() % 17];
            ExpectLikeNlohmann(flipped);
        }
        if (HasFailure()) break;
    }
}

// Read over an earlier value, the result is what a fresh reading gives: nothing of the old
// value stays (members, items, string text, number kinds), whatever the old one was.
void ExpectReadOver(json& into, const std::string& text) {
    const json before = into;
    const json expected = net::ParseJson(text);
    net::ParseJsonInto(text, into);
    EXPECT_TRUE(SameJson(into, expected))
        << "text: " << text.substr(0, 200) << "\n over: " << before.dump().substr(0, 200)
        << "\n got: " << into.dump(-1, ' ', false, json::error_handler_t::replace);
}

TEST(ParseJson, ReadingOverAnEarlierValueGivesWhatAFreshReadingGives) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"a":1,"b":{"c":[1,2,3]},"d":"long text that is not short"})", R"({"b":{"c":[4]}})"},
        {R"({"a":[1,2]})", R"({"a":[1,2,3,4],"e":null})"},
        {R"({"a":{"x":1}})", R"({"a":{"x":1},"a":{"y":2}})"},  // the last of a repeated name
        {R"({"a":{"x":1}})", R"({"a":{"y":2},"a":3})"},
        {R"({"a":"text","b":1})", R"({"a":{"text":1},"b":1.5})"},
        {R"([{"a":1},"s",[1]])", R"(["s",[1],{"a":1}])"},
        {R"(["a much longer string than the next"])", R"(["b"])"},
        {R"({"n":-1})", R"({"n":18446744073709551615})"},
        {R"({"n":1})", R"({"n":18446744073709551616})"},                      // nlohmann's float
        {R"({"a":{"b":1},"c":2})", R"({"a":{"b":1},"c":)"},                   // cut short
        {R"({"a":1})", "[" + std::string(300, '[') + std::string(301, ']')},  // too deep
        {R"([1,2,3])", "[]"},
        {R"({"a":1})", "{}"},
        {"[]", "\"\""},
    };
    for (const auto& [first, second] : cases) {
        json into = net::ParseJson(first);
        ExpectReadOver(into, second);
        ExpectReadOver(into, first);  // and back
    }
    // A stream of generated documents, whole and damaged, each read over the one before.
    std::mt19937 rng(99);
    json into;
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        const std::string text = Generate(rng, 0).dump(i % 3 == 0 ? 2 : -1, ' ', i % 2 == 0);
        ExpectReadOver(into, text);
        if (i % 5 == 0 && !text.empty()) ExpectReadOver(into, text.substr(0, rng() % text.size()));
    }
}

}  // namespace
