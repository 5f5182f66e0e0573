#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sdl_renderer.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "support/test_app.h"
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
    EXPECT_FALSE(Near(At(*pic, 360, 750), 0, 0, 255));  // below the viewport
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
