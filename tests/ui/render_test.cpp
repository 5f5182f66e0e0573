#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sdl_renderer.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "support/test_app.h"
#include "ui/animator.h"
#include "ui/canvas_group.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"
#include "ui/toggle.h"

using testing_support::TestApp;

namespace {

struct Px {
    int r, g, b, a;
};

Px At(const eng::Picture& p, int x, int y) {
    const std::uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {q[0], q[1], q[2], q[3]};
}

bool Near(Px p, int r, int g, int b, int tol = 3) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

// A node's box in layout units, from its world matrix.
eng::Rect LayoutBox(const eng::Node& n) {
    const eng::Rect r = n.LocalRect();
    const eng::Vec2 p = n.WorldMatrix().Apply({r.x, r.y});
    return {p.x, p.y, r.w, r.h};
}

struct Offscreen : ::testing::Test {
    TestApp app;
    eng::SdlRenderer* renderer = nullptr;
    void SetUp() override {
        auto r = std::make_unique<eng::SdlRenderer>(nullptr);
        ASSERT_TRUE(r->Ok());
        renderer = r.get();
        app.E().SetRenderer(std::move(r));
    }
    std::shared_ptr<eng::Picture> Frame() {
        app.Frame();
        return renderer->ReadFrame();
    }
};

}  // namespace

TEST_F(Offscreen, ScreenshotIsAPngOfTheFrame) {
    ui::MakeBackground(&app.Root())->ClearGradient();
    app.Root().Child("Background")->SetName("bg");
    static_cast<ui::Image*>(app.Root().Child("bg"))->SetColor(eng::Color::Rgb(10, 20, 30));
    ui::MakePanel(&app.Root(), "card", {100, 200, 300, 100}, eng::Color::Rgb(200, 40, 60), 0);
    app.Frame();

    auto path =
        std::filesystem::temp_directory_path() / ("ui_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    std::ifstream f(path, std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    std::filesystem::remove(path);
    auto pic = eng::DecodePicture(bytes.str());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width, 720);
    EXPECT_EQ(pic->height, 1280);
    EXPECT_TRUE(Near(At(*pic, 250, 250), 200, 40, 60));
    EXPECT_TRUE(Near(At(*pic, 50, 50), 10, 20, 30));
    EXPECT_TRUE(Near(At(*pic, 399, 299), 200, 40, 60));
    EXPECT_TRUE(Near(At(*pic, 400, 300), 10, 20, 30));
}

TEST_F(Offscreen, GradientRoundedCornersRotationAlphaAndClipping) {
    auto* bg = ui::MakeBackground(&app.Root());
    bg->SetGradient({0, 0, 0, 1}, {1, 1, 1, 1});
    auto* pill = ui::MakePanel(&app.Root(), "pill", {100, 100, 200, 100}, {1, 0, 0, 1}, 50);
    // A tall bar turned a quarter: it lies flat.
    auto* bar = ui::MakePanel(&app.Root(), "bar", {460, 100, 40, 200}, {0, 1, 0, 1}, 0);
    bar->rect.rotation = 90;
    // A faded group: white at half opacity over black.
    auto* black = ui::MakePanel(&app.Root(), "black", {0, 400, 720, 100}, {0, 0, 0, 1}, 0);
    auto* group = black->Add<ui::CanvasGroup>("fade");
    ui::Stretch(group);
    group->SetAlpha(0.5f);
    ui::Stretch(group->Add<ui::Image>("white"));
    // A list viewport: its content is cut at the viewport's edge.
    auto* sv = app.Root().Add<ui::ScrollView>("list");
    ui::Place(sv, {0, 600, 720, 100});
    auto* tall = sv->Content()->Add<ui::Image>("tall");
    ui::Place(tall, {0, 0, 720, 400});
    tall->SetColor({0, 0, 1, 1});
    // A disc with a white rim of 6, like a token pin.
    ui::MakePanel(&app.Root(), "pin", {560, 100, 100, 100}, {1, 0, 0, 1}, 50)
        ->SetBorder({1, 1, 1, 1}, 6);
    (void)pill;

    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    Px top = At(*pic, 10, 2), bottom = At(*pic, 10, 1277);
    EXPECT_LT(top.r, 10);
    EXPECT_GT(bottom.r, 245);
    EXPECT_TRUE(Near(At(*pic, 200, 150), 255, 0, 0));   // inside the pill
    EXPECT_FALSE(Near(At(*pic, 102, 102), 255, 0, 0));  // its rounded corner is cut away
    EXPECT_TRUE(Near(At(*pic, 400, 200), 0, 255, 0));   // the turned bar spans 380..580 across
    EXPECT_FALSE(Near(At(*pic, 480, 120), 0, 255, 0));  // and no longer stands tall
    EXPECT_TRUE(Near(At(*pic, 360, 450), 128, 128, 128, 3));
    EXPECT_TRUE(Near(At(*pic, 360, 650), 0, 0, 255));
    EXPECT_FALSE(Near(At(*pic, 360, 750), 0, 0, 255));     // below the viewport
    EXPECT_TRUE(Near(At(*pic, 610, 102), 255, 255, 255));  // the rim, top and left
    EXPECT_TRUE(Near(At(*pic, 562, 150), 255, 255, 255));
    EXPECT_TRUE(Near(At(*pic, 577, 117), 255, 255, 255));  // on the rim's round
    EXPECT_TRUE(Near(At(*pic, 610, 110), 255, 0, 0));      // inside it
    EXPECT_TRUE(Near(At(*pic, 585, 125), 255, 0, 0));
    EXPECT_FALSE(Near(At(*pic, 563, 103), 255, 255, 255));  // outside the round
}

// A rounded button with a gradient: every row has one colour from its left corner to its right
// one, and the rows still run from the top colour to the bottom one.
TEST_F(Offscreen, ARoundedGradientHasNoColumnsOfItsOwnAtTheCorners) {
    ui::MakeBackground(&app.Root())->ClearGradient();
    auto* button = ui::MakePanel(&app.Root(), "button", {100, 100, 200, 60}, {1, 1, 1, 1}, 20);
    button->SetGradient(eng::Color::Rgb(0x5C, 0xD6, 0x6A), eng::Color::Rgb(0x2E, 0x9D, 0x3E));
    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    auto sameAsMiddle = [&](int x, int y) {
        const Px mid = At(*pic, 200, y);
        EXPECT_TRUE(Near(At(*pic, x, y), mid.r, mid.g, mid.b, 2)) << x << "," << y;
    };
    // Inside the corners' discs, and in the straight part beside them.
    for (int y = 104; y <= 156; y += 2)
        for (int x : {118, 282}) sameAsMiddle(x, y);
    for (int y = 120; y <= 140; y += 2)
        for (int x : {103, 297}) sameAsMiddle(x, y);
    EXPECT_GT(At(*pic, 200, 102).g, At(*pic, 200, 157).g + 40);
}

// A rounded gradient turned by a quarter (a yard of the turned board) runs across: every column
// has one colour, from the top colour on the side the top edge went to the bottom colour on the
// other, and the corners stay cut away.
TEST_F(Offscreen, ATurnedRoundedGradientRunsAcrossWithRoundCorners) {
    const eng::Color red = eng::Color::Rgb(220, 40, 40), blue = eng::Color::Rgb(40, 40, 220);
    ui::MakeBackground(&app.Root())->ClearGradient();
    for (float rotation : {90.f, -90.f, 180.f}) {
        if (auto* old = app.Root().Child("yard")) old->Destroy();
        auto* yard = ui::MakePanel(&app.Root(), "yard", {100, 300, 200, 200}, {1, 1, 1, 1}, 20);
        yard->SetGradient(red, blue);
        yard->rect.rotation = rotation;
        auto pic = Frame();
        ASSERT_NE(pic, nullptr);
        SCOPED_TRACE(rotation);
        const Px bg = At(*pic, 50, 250);
        // The side the panel's top edge went to shows the top colour.
        const eng::Rect local = yard->LocalRect();
        const eng::Vec2 topEdge = yard->WorldMatrix().Apply({local.x + local.w / 2, local.y + 1});
        const bool across = rotation != 180.f;
        const Px first = across ? At(*pic, topEdge.x < 200 ? 104 : 295, 400)
                                : At(*pic, 200, topEdge.y < 400 ? 304 : 495);
        const Px last = across ? At(*pic, topEdge.x < 200 ? 295 : 104, 400)
                               : At(*pic, 200, topEdge.y < 400 ? 495 : 304);
        EXPECT_TRUE(Near(first, 220, 40, 40, 12)) << topEdge.x << "," << topEdge.y;
        EXPECT_TRUE(Near(last, 40, 40, 220, 12));
        for (int t = 104; t <= 296; t += 8)  // one colour along each band, corner rows included
            for (int u : {304, 330, 400, 470, 496}) {
                const Px p = across ? At(*pic, t, u) : At(*pic, u, t);
                const Px mid = across ? At(*pic, t, 400) : At(*pic, 200, t);
                const bool inCorner = (t < 110 || t > 290) && (u < 310 || u > 490);
                if (!inCorner) {
                    EXPECT_TRUE(Near(p, mid.r, mid.g, mid.b, 2)) << t << "," << u;
                }
            }
        for (auto [x, y] : {std::pair{101, 301}, {298, 301}, {101, 498}, {298, 498}})
            EXPECT_TRUE(Near(At(*pic, x, y), bg.r, bg.g, bg.b, 8)) << x << "," << y;
    }
}

// Rounded outlines, straight and turned by a quarter (the board's frame), have soft corners:
// pixels the curve only partly covers take part of the colour.
TEST_F(Offscreen, RoundedOutlinesHaveSmoothCorners) {
    ui::MakeBackground(&app.Root())->ClearGradient();
    static_cast<ui::Image*>(app.Root().Child("Background"))->SetColor({0, 0, 0, 1});
    auto* straight = ui::MakePanel(&app.Root(), "straight", {100, 100, 200, 120}, {0, 0, 0, 0}, 30);
    straight->SetBorder({1, 1, 1, 1}, 4);
    auto* turned = ui::MakePanel(&app.Root(), "turned", {100, 400, 200, 120}, {0, 0, 0, 0}, 30);
    turned->SetBorder({1, 1, 1, 1}, 4);
    turned->rect.rotation = 90;
    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    // Both shapes' top-left corner region: a 30 x 30 square at the corner of their bounds.
    for (auto [x0, y0] : {std::pair{100, 100}, std::pair{140, 360}}) {
        int partial = 0, full = 0;
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = x0; x < x0 + 30; ++x) {
                const int v = At(*pic, x, y).r;
                partial += v > 20 && v < 235;
                full += v >= 235;
            }
        EXPECT_GT(full, 20) << x0 << "," << y0 << ": the outline is drawn";
        EXPECT_GT(partial, 15) << x0 << "," << y0 << ": and its curve is soft";
    }
}

TEST_F(Offscreen, LabelShowsRupeeAndEmoji) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    ui::MakePanel(&app.Root(), "bg", {0, 0, 720, 1280}, {0, 0, 0, 1}, 0);
    auto* rupee = ui::MakeLabel(&app.Root(), "rupee", "\xE2\x82\xB9", {0, 0, 200, 200}, 120);
    auto* emoji = ui::MakeLabel(&app.Root(), "emoji", "\\U0001F600", {300, 0, 200, 200}, 120);
    auto* empty = ui::MakeLabel(&app.Root(), "nothing", "", {0, 300, 200, 200}, 120);
    (void)rupee;
    (void)emoji;
    (void)empty;
    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    int white = 0, yellow = 0, lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) white += Near(At(*pic, x, y), 255, 255, 255, 10);
    for (int y = 0; y < 200; ++y)
        for (int x = 300; x < 500; ++x) {
            Px p = At(*pic, x, y);
            yellow += p.r > 200 && p.g > 150 &&
                      p.b < 100;  // the face is yellow: colour, not tinted white
        }
    for (int y = 300; y < 500; ++y)
        for (int x = 0; x < 200; ++x) lit += !Near(At(*pic, x, y), 0, 0, 0);
    EXPECT_GT(white, 500);
    EXPECT_GT(yellow, 1000);
    EXPECT_EQ(lit, 0);
}

// A name or an amount wider than its box draws smaller, on its own side and within the box; one
// that fits draws as it would anyway.
TEST_F(Offscreen, AFittingLabelShrinksALongTextIntoItsBoxAndLeavesAShortOneAlone) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    ui::MakePanel(&app.Root(), "bg", {0, 0, 720, 1280}, {0, 0, 0, 1}, 0);
    const std::string name = "Venkatanarasimha Rajuvaripeta Subramanyam";
    struct Case {
        const char* text;
        ui::TextAlign align;
        bool fit;
    };
    const Case cases[] = {{name.c_str(), ui::TextAlign::Left, true},
                          {name.c_str(), ui::TextAlign::Right, true},
                          {name.c_str(), ui::TextAlign::Left, false},
                          {"Aarav", ui::TextAlign::Center, true},
                          {"Aarav", ui::TextAlign::Center, false}};
    for (int i = 0; i < 5; ++i) {
        auto* l = ui::MakeLabel(&app.Root(), "l" + std::to_string(i), cases[i].text,
                                {200, 100.f + i * 100, 300, 60}, 32, {1, 1, 1, 1}, cases[i].align);
        if (cases[i].fit)
            l->SetFitWidth(true);
        else
            l->SetWrap(false);
    }
    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    struct Ink {
        int inside = 0, outside = 0, first = 720, last = 0;
    };
    auto ink = [&](int i) {
        Ink k;
        for (int y = 100 + i * 100; y < 160 + i * 100; ++y)
            for (int x = 0; x < 720; ++x) {
                if (Near(At(*pic, x, y), 0, 0, 0, 40)) continue;
                (x >= 200 && x < 500 ? k.inside : k.outside)++;
                k.first = std::min(k.first, x);
                k.last = std::max(k.last, x);
            }
        return k;
    };
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_GT(ink(i).inside, 200);
        EXPECT_EQ(ink(i).outside, 0);
    }
    EXPECT_LE(ink(0).first, 205) << "a left-aligned text keeps to the left";
    EXPECT_GE(ink(1).last, 494) << "a right-aligned one to the right";
    EXPECT_GT(ink(2).outside, 200) << "without fitting the name runs out of its box";
    EXPECT_EQ(ink(3).inside, ink(4).inside) << "a text that fits is not scaled";
    EXPECT_EQ(ink(3).outside, 0);
}

TEST_F(Offscreen, AHugeServerMessageDrawsClippedInsteadOfCrashing) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    std::string message;
    while (message.size() < 10'000'000) message += "Something went wrong ";
    auto* top = ui::MakeLabel(&app.Root(), "errorText", "", {80, 100, 556, 200}, 32);
    top->SetAlignment(ui::TextAlign::TopLeft);
    top->SetText(message.substr(0, 1'500'000));
    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    int lit = 0;
    for (int x = 80; x < 636; ++x) lit += !Near(At(*pic, x, 120), 0, 0, 0, 40);
    EXPECT_GT(lit, 20) << "the start of the text is drawn";
    top->SetText(message);
    ASSERT_NE(Frame(), nullptr);
}

TEST(ScreenFit, TheCanvasFillsAnyOutputShape) {
    // Output size, match (0 width, 1 height), expected canvas.
    struct Case {
        int w, h;
        float match;
        float cw, ch;
    } cases[] = {
        {1080, 2400, 0, 720, 1600},  // a tall phone matches the width: more room below
        {1080, 1920, 1, 720, 1280},  // 16:9 is the reference itself
        {1000, 1280, 1, 1000, 1280},
        {1080, 2160, 1, 640, 1280},  // exactly 2.00 still matches the height
    };
    for (auto& c : cases) {
        TestApp app;
        auto r = std::make_unique<eng::SdlRenderer>(nullptr, false, c.w, c.h);
        ASSERT_TRUE(r->Ok());
        r->SetMatchWidthOrHeight(c.match);
        auto* renderer = r.get();
        app.E().SetRenderer(std::move(r));
        auto* bg = ui::MakeBackground(&app.Root());
        bg->ClearGradient();
        bg->SetColor({0, 0, 1, 1});
        // A bar across the top and one across the bottom, anchored to those edges.
        auto* top = ui::MakePanel(&app.Root(), "top", {0, 0, 10, 100}, {1, 0, 0, 1}, 0);
        top->rect.anchorMin = {0, 0};
        top->rect.anchorMax = {1, 0};
        top->rect.pivot = {0.5f, 0};
        top->rect.anchoredPosition = {0, 0};
        top->rect.sizeDelta = {0, 100};
        auto* bottom = ui::MakePanel(&app.Root(), "bottom", {0, 0, 10, 100}, {0, 1, 0, 1}, 0);
        bottom->rect.anchorMin = {0, 1};
        bottom->rect.anchorMax = {1, 1};
        bottom->rect.pivot = {0.5f, 1};
        bottom->rect.anchoredPosition = {0, 0};
        bottom->rect.sizeDelta = {0, 100};
        app.Frame();
        EXPECT_NEAR(app.Root().Size().x, c.cw, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(app.Root().Size().y, c.ch, 0.5f) << c.w << "x" << c.h;
        auto pic = renderer->ReadFrame();
        ASSERT_NE(pic, nullptr);
        ASSERT_EQ(pic->width, c.w);
        ASSERT_EQ(pic->height, c.h);
        int bars = 0;
        for (int x = 0; x < c.w; x += 7)
            for (int y = 0; y < c.h; y += 7) bars += Near(At(*pic, x, y), 0, 0, 0);
        EXPECT_EQ(bars, 0) << c.w << "x" << c.h;
        for (int x : {0, c.w / 2, c.w - 1}) {
            EXPECT_TRUE(Near(At(*pic, x, 0), 255, 0, 0)) << x;
            EXPECT_TRUE(Near(At(*pic, x, c.h - 1), 0, 255, 0)) << x;
            EXPECT_TRUE(Near(At(*pic, x, c.h / 2), 0, 0, 255)) << x;
        }
        eng::Vec2 corner = renderer->WindowToReference({float(c.w), float(c.h)});
        EXPECT_NEAR(corner.x, c.cw, 0.5f);
        EXPECT_NEAR(corner.y, c.ch, 0.5f);
    }
}

// A tall phone shows the reference layout, only sharper: a label has the same box in layout
// units, and its text is drawn 1.5 times as large in pixels, rasterised at that size.
TEST(ScreenFit, TextIsSizedInLayoutUnitsAndRasterisedAtTheOutputScale) {
    if (!eng::TextFontAvailable()) GTEST_SKIP() << "no text font on this machine";
    struct Ink {
        eng::Rect layout;
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    auto draw = [](int w, int h) {
        TestApp app;
        auto r = std::make_unique<eng::SdlRenderer>(nullptr, false, w, h);
        r->SetMatchWidthOrHeight(h > 2 * w ? 0 : 1);  // as the app's aspect rule chooses
        auto* renderer = r.get();
        app.E().SetRenderer(std::move(r));
        auto* bg = ui::MakeBackground(&app.Root());
        bg->ClearGradient();
        bg->SetColor({0, 0, 0, 1});
        auto* l = ui::MakeLabel(&app.Root(), "name", "Ludo", {100, 100, 400, 80}, 40, {1, 1, 1, 1},
                                ui::TextAlign::Left);
        app.Frame();
        Ink ink;
        ink.layout = LayoutBox(*l);
        auto pic = renderer->ReadFrame();
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x) {
                const int v = At(*pic, x, y).r;
                if (v < 40) continue;
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
            }
        return ink;
    };
    const Ink small = draw(720, 1280), tall = draw(1080, 2400);
    EXPECT_EQ(small.layout.x, tall.layout.x);
    EXPECT_EQ(small.layout.y, tall.layout.y);
    EXPECT_EQ(small.layout.w, tall.layout.w);
    EXPECT_EQ(small.layout.h, tall.layout.h);
    ASSERT_GT(small.x1, 0);
    ASSERT_GT(tall.x1, 0);
    const float wide = static_cast<float>(tall.x1 - tall.x0) / (small.x1 - small.x0);
    const float high = static_cast<float>(tall.y1 - tall.y0) / (small.y1 - small.y0);
    EXPECT_NEAR(wide, 1.5f, 0.1f);  // glyphs hinted at each size round by a pixel
    EXPECT_NEAR(high, 1.5f, 0.1f);
    EXPECT_NEAR(tall.x0, 1.5f * small.x0, 3);
}

// A pip more or less on a dice face, a token joining a stack: something drawn comes or goes,
// and still only that part of the screen is drawn again, with what a full drawing gives.
TEST_F(Offscreen, SomethingComingOrGoingDrawsOnlyItsPart) {
    ui::MakeBackground(&app.Root());
    auto* dice = ui::MakePanel(&app.Root(), "dice", {300, 600, 120, 120});
    ui::MakePanel(&app.Root(), "after", {100, 1000, 200, 100});  // drawn after the dice
    app.Frame();
    auto pip = [&](const std::string& name, float x) {
        return ui::MakePanel(dice, name, {x, 50, 20, 20}, eng::Color{0, 0, 0, 255});
    };
    auto expectPartAsWhole = [&](const char* step) {
        const auto partial = renderer->PartialFrames();
        app.Frame();
        EXPECT_EQ(renderer->PartialFrames(), partial + 1) << step;
        auto part = renderer->ReadFrame(false);
        auto whole = renderer->ReadFrame(true);
        ASSERT_TRUE(part && whole);
        EXPECT_EQ(part->rgba, whole->rgba) << step;
    };
    auto* first = pip("pip0", 10);
    expectPartAsWhole("a pip comes");
    pip("pip1", 50);
    pip("pip2", 90);
    expectPartAsWhole("two more come");
    first->Destroy();
    expectPartAsWhole("one goes");
}

// A screen's opaque background over the scene's backdrop: what lies under it is not drawn,
// and the frame is the one a drawing of everything gives, in full and in part.
TEST_F(Offscreen, WhatAScreensOpaqueBackgroundCoversIsNotDrawn) {
    struct Counted : eng::Node {
        int draws = 0;
        Counted() : eng::Node("under") {}
        void Draw(eng::Renderer& r, const eng::Affine& w, float) override {
            ++draws;
            r.FillRect(w, {0, 0, 100, 100}, {1, 0, 0, 1}, 0);
        }
    };
    ui::MakeBackground(&app.Root());
    auto* under = app.Root().Add<Counted>();
    ui::Place(under, {100, 100, 100, 100});
    auto* screen = app.Root().Add<eng::Node>("screen");
    ui::Stretch(screen);
    ui::MakeBackground(screen);
    auto* card = ui::MakePanel(screen, "card", {300, 600, 120, 120}, {0, 0, 1, 0.5f}, 10);
    app.Frame();
    EXPECT_EQ(under->draws, 1);  // summed up for the frame, never painted
    auto shown = renderer->ReadFrame(false);
    auto whole = renderer->ReadFrame(true);
    ASSERT_TRUE(shown && whole);
    EXPECT_EQ(shown->rgba, whole->rgba);
    EXPECT_FALSE(Near(At(*shown, 150, 150), 255, 0, 0));
    card->rect.anchoredPosition.x += 40;
    const auto partial = renderer->PartialFrames();
    app.Frame();
    EXPECT_EQ(renderer->PartialFrames(), partial + 1);
    shown = renderer->ReadFrame(false);
    whole = renderer->ReadFrame(true);
    EXPECT_EQ(shown->rgba, whole->rgba);
    // Without the cover, the node under it is painted again.
    screen->SetActive(false);
    const int before = under->draws;
    app.Frame();
    EXPECT_EQ(under->draws, before + 2);
    EXPECT_TRUE(Near(At(*renderer->ReadFrame(false), 150, 150), 255, 0, 0));
}

TEST_F(Offscreen, OnlyFramesWithAVisibleChangeAreDrawn) {
    ui::MakeBackground(&app.Root());
    auto* label = ui::MakeLabel(&app.Root(), "status", "waiting", {100, 100, 400, 60});
    auto* card = ui::MakePanel(&app.Root(), "card", {100, 300, 200, 100});
    auto* toggle = ui::MakeToggle(&app.Root(), "remember", "Remember me", {100, 600, 400, 60});
    auto drawn = [&] { return renderer->DrawnFrames(); };

    app.Frame();
    app.Advance(1);
    EXPECT_EQ(drawn(), 1u) << "a still screen draws its first frame only";
    EXPECT_EQ(renderer->SkippedFrames(), 30u);

    label->SetText("ready");
    app.Advance(1);
    EXPECT_EQ(drawn(), 2u);
    label->SetText("ready");  // the same text again changes nothing
    app.Frame();
    EXPECT_EQ(drawn(), 2u);

    // A tween draws each frame it moves, then nothing.
    // It changes a small part of the screen, so only that part is drawn again, and the result
    // is what a full drawing gives.
    eng::TweenAnchoredPosition(card, card->rect.anchoredPosition + eng::Vec2{0, 90}, 0.5);
    app.Advance(0.3);
    EXPECT_EQ(renderer->PartialFrames(), drawn() - 1) << "all but the first frame";
    auto part = renderer->ReadFrame(false);
    auto whole = renderer->ReadFrame(true);
    ASSERT_TRUE(part && whole);
    EXPECT_EQ(part->rgba, whole->rgba);
    app.Advance(0.7);
    EXPECT_EQ(drawn(), 2u + 15u);

    // A tap that changes the look draws once.
    ASSERT_TRUE(ui::Tap(toggle).ok);
    app.Advance(0.5);
    EXPECT_EQ(drawn(), 18u);

    // What is on screen after skipped frames is what a full drawing gives.
    auto shown = renderer->ReadFrame(false);
    auto full = renderer->ReadFrame(true);
    ASSERT_TRUE(shown && full);
    EXPECT_EQ(shown->rgba, full->rgba);
    app.Frame();
    EXPECT_EQ(drawn(), 18u) << "a screenshot leaves the frame as it was";

    // A new output shape draws once at the new size.
    ASSERT_TRUE(renderer->ResizeOffscreen(1080, 2400));
    app.Advance(0.5);
    EXPECT_EQ(drawn(), 19u);
    EXPECT_NEAR(app.Root().Size().x, 1080 / 1.875f, 0.5f);
}

TEST_F(Offscreen, ABeatingPulseDrawsAtMostItsStepRateAndRestsStill) {
    ui::MakeBackground(&app.Root());
    // Two decorations on one rhythm, like a logo and a tile's icon; the second is switched on
    // mid-beat and joins at the next one.
    auto beat = [&](const char* name, float y) {
        auto* a = app.Root().Add<ui::Animator>(name);
        ui::Place(a, {200, y, 300, 200});
        ui::MakePanel(a, "pin", {20, 20, 80, 80}, {1, 0, 0, 1}, 40)->SetBorder({1, 1, 1, 1}, 5);
        ui::MakeLabel(a, "name", "LUDO", {100, 20, 200, 120}, 70);
        a->period = 0.6f;
        a->rest = 1.0f;
        a->stepRate = 10;
        a->pulseAmount = 0.05f;
        return a;
    };
    auto* logo = beat("logo", 100);
    auto* icon = beat("icon", 600);
    logo->SetBool("tokenAnim", true);
    app.Frame();
    app.Advance(0.3);
    EXPECT_GT(logo->PulseScale(), 1.f) << "the first beat is under way";
    icon->SetBool("tokenAnim", true);
    app.Advance(0.3);
    EXPECT_EQ(icon->PulseScale(), 1.f) << "it waits for the next beat";

    // A whole cycle (1.6 s) from the next beat on: both move in the same frames, at most
    // 10 a second for 0.6 s and once more when they come to rest; then they rest unchanged.
    app.Advance(1.6 - app.Now());
    auto drawn0 = renderer->DrawnFrames();
    auto texts0 = renderer->RasterizedTexts();
    app.Advance(0.3);
    EXPECT_GT(icon->PulseScale(), 1.f);
    EXPECT_EQ(icon->PulseScale(), logo->PulseScale());
    app.Advance(0.3);
    const auto beating = renderer->DrawnFrames() - drawn0;
    EXPECT_GE(beating, 3u) << "it beats";
    EXPECT_LE(beating, 7u);
    app.Advance(0.1);
    EXPECT_EQ(logo->rect.scale, (eng::Vec2{1, 1}));
    EXPECT_EQ(icon->rect.scale, (eng::Vec2{1, 1}));
    auto resting = renderer->DrawnFrames();
    app.Advance(0.85);
    EXPECT_EQ(renderer->DrawnFrames(), resting) << "a rest draws nothing";

    // The next beat draws the same steps again, from the texts already made.
    auto texts1 = renderer->RasterizedTexts();
    EXPECT_GT(texts1, texts0);
    app.Advance(1.6);
    EXPECT_EQ(renderer->RasterizedTexts(), texts1);
    auto shown = renderer->ReadFrame(false);
    auto full = renderer->ReadFrame(true);
    ASSERT_TRUE(shown && full);
    EXPECT_EQ(shown->rgba, full->rgba);
}

TEST_F(Offscreen, AStillScreenIsLookedAtLessOftenUntilSomethingChanges) {
    auto& e = app.E();
    ui::MakeBackground(&app.Root());
    auto* label = ui::MakeLabel(&app.Root(), "status", "waiting", {100, 100, 400, 60});
    app.Frame();
    EXPECT_EQ(e.CurrentFrameRate(), 60) << "a frame that draws keeps the full rate";
    for (int i = 0; i < eng::Engine::kIdleAfterFrames - 1; ++i) app.Frame();
    EXPECT_EQ(e.CurrentFrameRate(), 60);
    app.Frame();
    EXPECT_EQ(e.CurrentFrameRate(), 30) << "a few still frames in a row";

    label->SetText("ready");
    app.Frame();
    EXPECT_EQ(e.CurrentFrameRate(), 60) << "at once after a change";
    app.Advance(0.5);
    EXPECT_EQ(e.CurrentFrameRate(), 30);

    // Never above the target (the table's 30 fps), and off when asked.
    e.SetTargetFrameRate(20);
    EXPECT_EQ(e.CurrentFrameRate(), 20);
    e.SetTargetFrameRate(60);
    e.SetIdleFrameRate(0);
    EXPECT_EQ(e.CurrentFrameRate(), 60);
}

namespace {

// A card's shadow, and over it the opaque card; the shadow drawn whole or only round the card.
class ShadowedCard : public eng::Node {
  public:
    explicit ShadowedCard(bool around) : eng::Node("card"), around_(around) {}
    void Draw(eng::Renderer& r, const eng::Affine& w, float opacity) override {
        const eng::Rect b = LocalRect(), shadow{b.x + 3, b.y + 7, b.w, b.h};
        auto drawShadow = [&] {
            r.FillRect(w, shadow, {0, 0, 0, 0.4f * opacity}, 24);
            r.FillGlow(w, {b.x - 20, b.y - 20, b.w + 40, b.h + 40},
                       {1, 0.8f, 0.2f, 0.6f * opacity});
        };
        if (around_)
            r.DrawAround(w, {b.x - 20, b.y - 20, b.w + 40, b.h + 40}, b, 24, drawShadow);
        else
            drawShadow();
        r.FillGradient(w, b, {0.3f, 0.2f, 0.6f, opacity}, {0.2f, 0.1f, 0.5f, opacity}, 24);
    }

  private:
    bool around_;
};

}  // namespace

// What a shadow or glow would paint under an opaque card is skipped, and the frame is the one the
// whole drawing gives, upright and turned by a quarter, in full and in part.
TEST_F(Offscreen, AShadowDrawnOnlyRoundItsCardGivesTheWholeDrawingsPixels) {
    ui::MakeBackground(&app.Root());
    std::shared_ptr<eng::Picture> frames[2];
    for (int around = 0; around < 2; ++around) {
        for (auto* old : {app.Root().Child("upright"), app.Root().Child("turned")})
            if (old) old->Destroy();
        auto* upright = app.Root().Add<ShadowedCard>(around == 1);
        upright->SetName("upright");
        ui::Place(upright, {101.3f, 120.6f, 300, 140});
        auto* turned = app.Root().Add<ShadowedCard>(around == 1);
        turned->SetName("turned");
        ui::Place(turned, {200.5f, 600, 300, 140});
        turned->rect.rotation = 90;
        renderer->Invalidate();
        frames[around] = Frame();
        ASSERT_NE(frames[around], nullptr);
    }
    EXPECT_EQ(frames[0]->rgba, frames[1]->rgba);
    // In part: the frame drawn again only where a label changed equals a whole drawing.
    ui::MakeLabel(&app.Root(), "note", "", {150, 180, 200, 40})->SetText("turn");
    app.Frame();
    auto shown = renderer->ReadFrame(false);
    auto whole = renderer->ReadFrame(true);
    ASSERT_TRUE(shown && whole);
    EXPECT_EQ(shown->rgba, whole->rgba);
}

// A timer ring lights only the part of the turn it has left, clockwise from the top, with soft
// edges: a quarter is the top right, three quarters all but the top left.
TEST_F(Offscreen, ATimerRingLightsTheSweptPartOnly) {
    ui::MakeBackground(&app.Root())->ClearGradient();
    static_cast<ui::Image*>(app.Root().Child("Background"))->SetColor({0, 0, 0, 1});
    const float amounts[2] = {0.25f, 0.75f};
    for (int i = 0; i < 2; ++i) {
        auto* ring = app.Root().Add<ui::Image>("ring" + std::to_string(i));
        ui::Place(ring, {100.f + 300 * i, 100, 200, 200});
        ring->SetFillRadial(true);
        ring->SetRingInnerRatio(0.7f);
        ring->SetCornerRadius(100);
        ring->SetColor({1, 1, 1, 1});
        ring->SetFillAmount(amounts[i]);
    }
    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    // Points on the ring's middle circle (radius 85) in each quadrant, and its middle.
    auto lit = [&](int ring, int qx, int qy) {
        return At(*pic, 200 + 300 * ring + qx * 60, 200 + qy * 60).r > 200;
    };
    EXPECT_TRUE(lit(0, 1, -1));
    EXPECT_FALSE(lit(0, 1, 1));
    EXPECT_FALSE(lit(0, -1, 1));
    EXPECT_FALSE(lit(0, -1, -1));
    EXPECT_TRUE(lit(1, 1, -1));
    EXPECT_TRUE(lit(1, 1, 1));
    EXPECT_TRUE(lit(1, -1, 1));
    EXPECT_FALSE(lit(1, -1, -1));
    EXPECT_LT(At(*pic, 200, 200).r, 10) << "the hole";
    int soft = 0;
    for (int y = 100; y < 300; ++y)
        for (int x = 100; x < 300; ++x) soft += At(*pic, x, y).r > 20 && At(*pic, x, y).r < 235;
    EXPECT_GT(soft, 100) << "the edges are smooth";
}

namespace {

class Shapes : public eng::Node {
  public:
    Shapes() : eng::Node("shapes") {}
    void Draw(eng::Renderer& r, const eng::Affine& world, float) override {
        // Screen coordinates from the top-left corner.
        const eng::Affine w = world * eng::Affine::Translate({LocalRect().x, LocalRect().y});
        r.FillPolygon(w, {{100, 100}, {300, 140}, {120, 300}}, {1, 1, 1, 1});
        // A star as one outline round its middle (500, 200).
        std::vector<eng::Vec2> star;
        for (int i = 0; i < 10; ++i) {
            const float a = -1.5708f + i * 0.6283f, rad = i % 2 ? 40.f : 100.f;
            star.push_back({500 + rad * std::cos(a), 200 + rad * std::sin(a)});
        }
        r.FillPolygon(w, star, {1, 1, 1, 1});
    }
};

}  // namespace

// Slanted edges take part of the colour where they cross a pixel, and a star filled from one
// outline has no seam inside it.
TEST_F(Offscreen, PolygonsHaveSoftEdgesAndStarsNoSeams) {
    ui::MakeBackground(&app.Root())->ClearGradient();
    static_cast<ui::Image*>(app.Root().Child("Background"))->SetColor({0, 0, 0, 1});
    ui::Stretch(app.Root().Add<Shapes>());
    auto pic = Frame();
    ASSERT_NE(pic, nullptr);
    int soft = 0;
    for (int y = 100; y < 300; ++y)
        for (int x = 100; x < 300; ++x) soft += At(*pic, x, y).r > 20 && At(*pic, x, y).r < 235;
    EXPECT_GT(soft, 150) << "the triangle's slanted edges are smooth";
    // Inside the star's inner ring every pixel is full white.
    for (int y = 170; y < 230; ++y)
        for (int x = 470; x < 530; ++x) {
            if (std::hypot(x + 0.5f - 500, y + 0.5f - 200) < 30) {
                ASSERT_EQ(At(*pic, x, y).r, 255) << x << "," << y;
            }
        }
    EXPECT_EQ(At(*pic, 500, 110).r, 255) << "a point";
    EXPECT_EQ(At(*pic, 430, 200).r, 0) << "between two points";
}
