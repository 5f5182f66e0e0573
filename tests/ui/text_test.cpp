/*
 * Checks the path a text takes from UTF-8 to pixels: escapes become code points, tags become spans
 * with size, weight and colour, and a text block measures and draws the result. Texts from outside
 * take another way in, which drops control characters and shows tags as typed. Most parsing checks
 * call the engine functions directly, while the label checks show which of the two ways each
 * setter takes. Checks of measured or drawn sizes skip themselves where no text font is installed.
 */
#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_app.h"
#include "ui/label.h"

using eng::TextSpan;

// The doubled backslash in the inputs keeps the C++ compiler from decoding the escape, so the
// label receives the ten typed characters. In the expected strings a single backslash is the
// finished code point.
TEST(Text, CodepointEscapes) {
    struct Case {
        std::string in;
        std::u32string shown;
    } cases[] = {
        {"\\U0001F600", U"\U0001F600"},
        {"hi \\U0001F44D!", U"hi \U0001F44D!"},
        {"\\U0001f600\\U0001F601", U"\U0001F600\U0001F601"},  // lower-case hex, back to back
        {"\\U0001F60", U"\\U0001F60"},                        // seven digits: left as typed
        {"\\u0001F600", U"\\u0001F600"},                      // only a capital U
        {"\\U0001G600", U"\\U0001G600"},
        {"\\U0011FFFF", U"\uFFFD"},  // beyond Unicode
        {"\xE2\x82\xB9 250", U"\u20B9 250"},
    };
    testing_support::TestApp app;
    for (auto& c : cases) {
        ui::Label label("l", c.in);
        EXPECT_EQ(label.DisplayedText(), c.shown) << c.in;
    }
    EXPECT_EQ(eng::DecodeCodepointEscapes("\\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Text, RichTextSpansParseAndNest) {
    // The second argument is the size for text outside any size tag, so the rupee sign gets 18 and
    // " 250" gets 32.
    auto spans = eng::ParseRichText("<size=18>\xE2\x82\xB9</size> 250", 32);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0], (TextSpan{U"\u20B9", 18, false, std::nullopt}));
    EXPECT_EQ(spans[1], (TextSpan{U" 250", 32, false, std::nullopt}));

    // Each closing tag brings back what held before its opening tag: 40, then 20, 20 in bold, 40
    // again, and the base 30. Five spans also means that the two closing tags side by side leave
    // no empty span between them.
    spans = eng::ParseRichText("<size=40>a<size=20>b<b>c</b></size>d</size>e", 30);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0], (TextSpan{U"a", 40, false, std::nullopt}));
    EXPECT_EQ(spans[1], (TextSpan{U"b", 20, false, std::nullopt}));
    EXPECT_EQ(spans[2], (TextSpan{U"c", 20, true, std::nullopt}));
    EXPECT_EQ(spans[3], (TextSpan{U"d", 40, false, std::nullopt}));
    EXPECT_EQ(spans[4], (TextSpan{U"e", 30, false, std::nullopt}));

    spans = eng::ParseRichText("<color=#FF0000>red</color>", 30);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].color, (eng::Color{1, 0, 0, 1}));

    // What is not markup stays text; an unclosed span runs to the end.
    struct Case {
        const char* in;
        std::u32string text;
        float lastSize;
    } literal[] = {
        {"a<i>b</i>", U"a<i>b</i>", 30},     {"x</size>y", U"x</size>y", 30},
        {"<size=abc>z", U"<size=abc>z", 30}, {"1 < 2 > 0", U"1 < 2 > 0", 30},
        {"<size=20>open", U"open", 20},      {"<size=50%>half", U"half", 15},
    };
    // The span texts are joined before comparing, so a rejected tag may be split over several
    // spans. A percentage is taken of the base size: 50% of 30 is 15.
    for (auto& c : literal) {
        auto s = eng::ParseRichText(c.in, 30);
        std::u32string all;
        for (auto& sp : s) all += sp.text;
        EXPECT_EQ(all, c.text) << c.in;
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back().size, c.lastSize) << c.in;
    }
}

TEST(Text, MeasureWrapsAndUsesTheEmojiFont) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    eng::TextBlock b;
    eng::TextStyle st;
    st.size = 30;
    b.SetStyle(st);
    b.SetText("one two three four five six");
    // A width of 0 sets no limit, so this is the height of one line that the wrapped text is
    // compared with.
    eng::Vec2 wide = b.Measure(0);
    eng::Vec2 narrow = b.Measure(120);
    EXPECT_GT(wide.x, 120);
    EXPECT_LE(narrow.x, 120);
    EXPECT_GT(narrow.y, wide.y * 2.5f);  // at least three lines
    // A bigger span makes the line taller.
    eng::TextBlock big;
    big.SetStyle(st);
    big.SetText("<size=60>one</size> two three four five six");
    EXPECT_GT(big.Measure(0).y, wide.y * 1.5f);
    // An emoji takes room even though the text font lacks it.
    eng::TextBlock e;
    e.SetStyle(st);
    e.SetText("\\U0001F600");
    EXPECT_GT(e.Measure(0).x, 20);
}

TEST(Text, OutsideTextLosesHiddenControlsAndDirectionOverrides) {
    struct Case {
        // The first case gives its length, since a plain literal would end at the zero byte. Of a
        // terminal sequence only the escape byte goes and "[31m" stays; a tab turns into a space
        // and a broken byte into U+FFFD.
        std::string in, out;
    } cases[] = {
        {std::string("a\0b", 3), "ab"},
        {"\x1B[31mred\x1B[0m", "[31mred[0m"},
        {"\xE2\x80\xAEgnp.exe", "gnp.exe"},                              // U+202E
        {"\xE2\x81\xA6x\xE2\x81\xA7y\xE2\x81\xA8z\xE2\x81\xA9", "xyz"},  // U+2066..2069
        {"\xE2\x80\xAAl\xE2\x80\xABr\xE2\x80\xAC", "lr"},                // U+202A..202C
        {"one\r\ntwo\rthree\nfour", "one\ntwo\nthree\nfour"},
        {"tab\there\x7F\xC2\x85", "tab here"},  // DEL and a C1 control go too
        {"\xE2\x82\xB9 250 \xF0\x9F\x98\x80", "\xE2\x82\xB9 250 \xF0\x9F\x98\x80"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (auto& c : cases) EXPECT_EQ(eng::CleanOutsideText(c.in), c.out) << c.in;

    // The ellipsis comes on top of the limit: three characters are kept and a fourth marks the
    // cut. A text exactly as long as the limit gets no mark.
    EXPECT_EQ(eng::CleanOutsideText("abcdef", 3), "abc\xE2\x80\xA6");
    EXPECT_EQ(eng::CleanOutsideText("abc", 3), "abc");
    std::string huge(1'500'000, 'x');
    std::string cut = eng::CleanOutsideText(huge);
    EXPECT_EQ(eng::Utf8Length(cut), eng::kOutsideTextLimit + 1);
    EXPECT_TRUE(cut.ends_with("\xE2\x80\xA6"));

    // The label's entry point for such texts, and an override that arrives as an escape.
    testing_support::TestApp app;
    ui::Label label("l");
    // The literal is in two pieces because a hex escape takes every hex digit that follows, and
    // the e of "eh" is one.
    label.SetOutsideText(
        "\xE2\x80\xAEoll\x07"
        "eh");
    EXPECT_EQ(label.Text(), "olleh");
    // Both controls exist only once the escapes are decoded, so cleaning the typed string alone
    // would let them through.
    label.SetText("a\\U0000202Eb\\U0000001Bc");
    EXPECT_EQ(label.DisplayedText(), U"abc");

    // Outside text is plain whatever the label's style: tags and escapes read as sent.
    const std::string marked = "<color=#00FF00>ok</color> <size=90>big</size> \\U0001F600";
    label.SetOutsideText(marked);
    EXPECT_EQ(label.DisplayedUtf8(), marked);
    // Read as markup, this would give several spans; a single span in the label's own size and
    // without a colour shows that no tag was applied.
    ASSERT_EQ(label.Spans().size(), 1u);
    EXPECT_FALSE(label.Spans()[0].color.has_value());
    EXPECT_EQ(label.Spans()[0].size, label.FontSize());
    // The app's own text through the same label is markup again.
    label.SetText(marked);
    EXPECT_EQ(label.DisplayedUtf8(), "ok big \xF0\x9F\x98\x80");
}

TEST(Text, LongTextsAreLaidOutOnlyAsFarAsTheSurfaceReaches) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    testing_support::TestApp app;
    std::string words;
    while (words.size() < 10'000'000) words += "Server error text ";
    struct Case {
        std::size_t bytes;
        bool wrap;
    } cases[] = {{1'500'000, true}, {10'000'000, true}, {1'500'000, false}};
    for (auto& c : cases) {
        eng::TextBlock b;
        eng::TextStyle st;
        st.size = 32;
        st.wrap = c.wrap;
        b.SetStyle(st);
        b.SetText(words.substr(0, c.bytes));
        EXPECT_LE(b.PlainText().size(), eng::TextBlock::kMaxLaidOut);
        eng::SurfacePtr s = eng::RasterizeText(b, 556, 1.0f, 1440, 2560);
        ASSERT_NE(s, nullptr);
        EXPECT_LE(s->w, 1440);
        EXPECT_LE(s->h, 2560);
        // A wrapped text must still fill most of the 2560 rows, so cutting it too early fails as
        // well. Without wrapping there is one line of size 32, hence the low bound of 30.
        EXPECT_GT(s->h, c.wrap ? 2000 : 30);
        eng::Vec2 m = b.Measure(c.wrap ? 556 : 0);
        EXPECT_LE(m.x, eng::kMaxTextPixels + 2000);
        EXPECT_LE(m.y, eng::kMaxTextPixels + 100);
    }
}
