// Devanagari is shaped: the vowel sign i is drawn before its consonant and conjuncts become one
// glyph, as HarfBuzz shapes them for the Devanagari face; Latin and Devanagari in one text each
// take their own face; a line breaks only between clusters.
#include <gtest/gtest.h>
#include <hb.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/text.h"

namespace {

constexpr const char* kDevaFont = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
constexpr float kPx = 40;

struct Glyph {
    unsigned id;
    float x, advance;
};

// The reference: HarfBuzz itself on the font file, at kPx pixels.
std::vector<Glyph> HarfBuzzShape(const char* utf8) {
    hb_blob_t* blob = hb_blob_create_from_file(kDevaFont);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, static_cast<int>(kPx * 64), static_cast<int>(kPx * 64));
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, utf8, -1, 0, -1);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    std::vector<Glyph> out;
    float x = 0;
    for (unsigned i = 0; i < n; ++i) {
        out.push_back({info[i].codepoint, x, pos[i].x_advance / 64.f});
        x += pos[i].x_advance / 64.f;
    }
    hb_buffer_destroy(buf);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

eng::SurfacePtr Draw(const std::string& text) {
    eng::TextBlock b;
    eng::TextStyle st;
    st.size = kPx;
    st.align = eng::TextAlign::TopLeft;
    b.SetStyle(st);
    b.SetText(text);
    return eng::RasterizeText(b, 0, 1);
}

int Alpha(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return static_cast<int>(reinterpret_cast<const Uint32*>(row)[x] >> 24);
}

// Where `part` sits best inside `whole` along x (the least difference over part's pixels).
int BestOffset(const SDL_Surface* whole, const SDL_Surface* part) {
    int best = -1;
    long bestDiff = 0;
    for (int dx = 0; dx + part->w <= whole->w + 2; ++dx) {
        long diff = 0;
        for (int y = 0; y < part->h; ++y)
            for (int x = 0; x < part->w; ++x)
                diff += std::abs(Alpha(whole, x + dx, y) - Alpha(part, x, y));
        if (best < 0 || diff < bestDiff) best = dx, bestDiff = diff;
    }
    return best;
}

bool InkInColumns(const SDL_Surface* s, int x0, int x1) {
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < s->h; ++y)
            if (Alpha(s, x, y) > 128) return true;
    return false;
}

class Shaping : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eng::TextFontAvailable() || !std::filesystem::exists(kDevaFont))
            GTEST_SKIP() << "no Devanagari font on this machine";
    }
};

TEST_F(Shaping, VowelSignIIsDrawnBeforeItsConsonant) {
    // "कि": ka then the sign i in memory; HarfBuzz puts the sign (the variant that reaches over
    // ka) first.
    const auto ref = HarfBuzzShape("\u0915\u093F");
    ASSERT_EQ(ref.size(), 2u);
    EXPECT_EQ(ref[0].id, 607u) << "the sign i sized for ka";
    EXPECT_EQ(ref[1].id, 25u) << "ka";
    ASSERT_EQ(HarfBuzzShape("\u0915").at(0).id, 25u);

    auto ki = Draw("\u0915\u093F");
    auto ka = Draw("\u0915");
    ASSERT_TRUE(ki && ka);
    // Ka is drawn where HarfBuzz places it, after the sign's advance, not at the start...
    const int at = BestOffset(ki.get(), ka.get());
    EXPECT_NEAR(at, ref[1].x, 1.5) << "ka drawn at x " << at;
    // ...and the sign's stem stands in the columns before it.
    EXPECT_TRUE(InkInColumns(ki.get(), 0, static_cast<int>(ref[1].x) - 1));
    EXPECT_NEAR(ki->w, ref[0].advance + ref[1].advance, 2);
}

TEST_F(Shaping, AConjunctIsOneGlyph) {
    // "क्ष": ka, virama, ssa become the one conjunct glyph.
    const auto ref = HarfBuzzShape("\u0915\u094D\u0937");
    ASSERT_EQ(ref.size(), 1u);
    EXPECT_EQ(ref[0].id, 179u);
    auto ksha = Draw("\u0915\u094D\u0937");
    auto ka = Draw("\u0915");
    ASSERT_TRUE(ksha && ka);
    EXPECT_NEAR(ksha->w, ref[0].advance, 2) << "as wide as the conjunct alone";
    EXPECT_LT(ksha->w, ka->w * 1.2) << "not ka with a virama and ssa beside it";
}

TEST_F(Shaping, LatinAndDevanagariInOneTextTakeTheirOwnFaces) {
    // The Devanagari face has no Latin letters: drawn there they would be empty boxes of one
    // width. Drawn from the text face, "KYC" is as wide alone as inside the mixed line.
    auto latin = Draw("KYC");
    auto deva = Draw("\u0915\u093F");
    auto mixed = Draw("KYC\u0915\u093F");
    ASSERT_TRUE(latin && deva && mixed);
    EXPECT_NEAR(mixed->w, latin->w + deva->w, 2);
    EXPECT_EQ(BestOffset(mixed.get(), latin.get()), 0);
    EXPECT_NEAR(BestOffset(mixed.get(), deva.get()), latin->w, 2);
}

TEST_F(Shaping, ALongWordBreaksOnlyBetweenClusters) {
    eng::TextBlock b;
    eng::TextStyle st;
    st.size = kPx;
    b.SetStyle(st);
    const std::string ksha = "\u0915\u094D\u0937";
    b.SetText(ksha + ksha + ksha + ksha + ksha);
    const float one = HarfBuzzShape(ksha.c_str()).at(0).advance;
    eng::TextBlock line;
    line.SetStyle(st);
    line.SetText(ksha);
    const eng::Vec2 box = b.Measure(one * 2.5f);
    // Two conjuncts a line, three lines: a break inside one would leave a ka with a virama.
    EXPECT_NEAR(box.x, one * 2, 2);
    EXPECT_NEAR(box.y, line.Measure(0).y * 3, 1);
}

}  // namespace
