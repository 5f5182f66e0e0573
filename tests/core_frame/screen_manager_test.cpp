#include <gtest/gtest.h>

#include <array>

#include "core/aspect_ratio.h"
#include "core/global_game_manager.h"
#include "engine/sdl_renderer.h"
#include "frame_fixture.h"
#include "ui/label.h"
#include "ui/theme.h"

using S = MainMenuScreens;
using Names = std::vector<std::string>;

TEST(ScreenManager, LayersTableAndOutOfRange) {
    EXPECT_EQ(MainMenuController::GetScreenLayer(S::Loading), ScreenLayer::LAYER4);
    EXPECT_EQ(MainMenuController::GetScreenLayer(S::TransactionHistory), ScreenLayer::LAYER2);
    EXPECT_EQ(MainMenuController::GetScreenLayer(S::GameCompleted), ScreenLayer::LAYER5);
    // Numbers on either side of the table, here 42 and -1, fall back to LAYER2 instead of failing.
    EXPECT_EQ(MainMenuController::GetScreenLayer(42), ScreenLayer::LAYER2);
    EXPECT_EQ(MainMenuController::GetScreenLayer(-1), ScreenLayer::LAYER2);
    EXPECT_EQ(MainMenuScreensFromName("ClassicLudoGamePlay"), 25);
}

TEST(ScreenManager, OpeningAScreenClosesItsLayerAndEverythingAbove) {
    Frame f(R"({"mobileNo":"9999999999","token":"t"})", true);
    EXPECT_EQ(f.Open(), Names{"Dashboard"});
    // Each screen opened from here up to KYC sits one layer higher than the last, so nothing
    // closes yet: Dashboard, TransactionHistory, Profile and KYC are all open when Wallet arrives.
    f.menu->ShowScreen(S::TransactionHistory);  // layer 2
    f.menu->ShowScreen(S::Profile);             // layer 3
    f.menu->ShowScreen(S::KYC);                 // layer 4
    f.menu->ShowScreen(S::Wallet);              // layer 3: Profile and KYC go
    EXPECT_EQ(f.Open(), (Names{"Dashboard", "TransactionHistory", "Wallet"}));
    EXPECT_FALSE(f.menu->IsScreenActive(S::Profile));
    EXPECT_FALSE(f.menu->IsScreenActive(S::KYC));

    f.menu->ShowScreen(S::ClassicLudoGamePlay);  // layer 1 closes all
    EXPECT_EQ(f.Open(), Names{"ClassicLudoGamePlay"});
    f.menu->ShowScreen(S::QuitConfirm);  // layer 5 over the table
    EXPECT_EQ(f.Open(), (Names{"ClassicLudoGamePlay", "QuitConfirm"}));
    // Dashboard is on the same layer as the table, so it replaces the table and also closes the
    // dialog above it.
    f.menu->ShowScreen(S::Dashboard);
    EXPECT_EQ(f.Open(), Names{"Dashboard"});
}

TEST(ScreenManager, ReopeningGivesANewInstanceAndClosingTwiceIsHarmless) {
    // A mobile number with no token is enough to start on Dashboard.
    Frame f(R"({"mobileNo":"9999999999"})", true);
    f.menu->ShowScreen(S::Wallet);
    eng::Node* first = f.menu->ActiveScreenObject(S::Wallet);
    f.menu->ShowScreen(S::Wallet);
    eng::Node* second = f.menu->ActiveScreenObject(S::Wallet);
    EXPECT_NE(first, second);
    // No frame runs between the two openings, so the old node is marked destroyed but can still be
    // asked. With a Frame call in between, this pointer could dangle.
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(f.Open(), (Names{"Dashboard", "Wallet"}));
    f.menu->DestroyScreen(S::Wallet);
    f.menu->DestroyScreen(S::Wallet);
    f.menu->DestroyScreen(ScreenLayer::LAYER4);
    EXPECT_EQ(f.Open(), Names{"Dashboard"});
}

TEST(ScreenManager, SignedInStartOpensDashboardWithStoredToken) {
    // Cleared so that a token left by an earlier test cannot pass for the one read from the
    // record.
    GlobalGameManager::playerToken.clear();
    Frame f(R"({"userId":"7","mobileNo":"9876543210","token":"tok-1"})", true);
    EXPECT_EQ(f.Open(), Names{"Dashboard"});
    EXPECT_EQ(GlobalGameManager::playerToken, "tok-1");
}

TEST(ScreenManager, SignedOutStartShowsLoadingForExactlyTwoSeconds) {
    // Three ways to be signed out: nothing stored, a record whose mobile number is empty, and text
    // that is not JSON.
    for (const char* record : {"", R"({"mobileNo":"","token":"x"})", "{not json"}) {
        GlobalGameManager::playerToken.clear();
        // For the empty string the second argument is false, so the store gets no entry at all
        // rather than an empty one.
        Frame f(record, *record != 0);
        EXPECT_EQ(f.Open(), Names{"Loading"}) << record;
        f.app.Advance(2.0 - 1.0 / 30);
        EXPECT_EQ(f.Open(), Names{"Loading"}) << record;
        f.app.Frame();
        EXPECT_EQ(f.Open(), Names{"Login_SignUp_Otp"}) << record;
        // The second record does hold a token, x, but without a mobile number it must not be taken
        // over.
        EXPECT_EQ(GlobalGameManager::playerToken, "") << record;
    }
}

TEST(ScreenManager, BackKeyOpensQuitConfirmOverTheTable) {
    Frame f(R"({"mobileNo":"9999999999"})", true);
    f.menu->ShowScreen(S::ClassicLudoGamePlay);
    f.app.E().PressBackKey();
    EXPECT_EQ(f.Open(), (Names{"ClassicLudoGamePlay", "QuitConfirm"}));
}

// A closed screen's textures and masks go once the next frame has drawn what stays: the
// renderer then keeps what the open screen draws, no more.
TEST(ScreenManager, AClosedScreensTexturesGoAfterTheNextFrame) {
    Frame f(R"({"mobileNo":"9999999999","token":"t"})", true);
    f.app.E().SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr));
    auto* renderer = static_cast<eng::SdlRenderer*>(f.app.E().renderer());
    const auto texts = [](const std::string& what) {
        return [what](MainMenuScreens) {
            auto n = std::make_unique<eng::Node>();
            for (int i = 0; i < 6; ++i)
                ui::MakeLabel(n.get(), what + std::to_string(i),
                              what + " line " + std::to_string(i), {40, 100 + 90.f * i, 600, 60},
                              30 + i);
            return n;
        };
    };
    f.menu->screens[static_cast<int>(S::Wallet)] = texts("wallet");
    f.menu->screens[static_cast<int>(S::Profile)] = texts("profile");
    f.menu->ShowScreen(S::Wallet);
    f.app.Advance(0.2);
    const std::size_t withWallet = renderer->CachedCount();
    ASSERT_GE(withWallet, 6u);
    f.menu->ShowScreen(S::Profile);  // the same layer: the wallet closes
    f.app.Advance(0.2);
    const std::size_t afterClose = renderer->CachedCount();
    renderer->ReleaseCaches();
    f.app.Frame();
    EXPECT_EQ(afterClose, renderer->CachedCount()) << "the wallet's texts are still kept";
}

TEST(GlobalGameManager, ShowPopUpTMPColoursWaitsAndHides) {
    Frame f;
    auto* holder = f.app.Root().Add<eng::Node>("screen");
    auto* label = holder->Add<ui::Label>("errorLoginText");
    label->SetActive(false);
    label->SetColor({0.2f, 0.3f, 0.4f, 1});
    bool done = false;
    // The routine runs up to its first wait inside StartRoutine, so the label is shown with its
    // text before any frame has passed.
    holder->StartRoutine(
        f.gm->ShowPopUpTMP(label, "Error in Login", "purple", 1.5, [&] { done = true; }));
    EXPECT_TRUE(label->IsActiveSelf());
    EXPECT_EQ(label->Text(), "Error in Login");
    EXPECT_EQ(label->Color(), (eng::Color{0.2f, 0.3f, 0.4f, 1}));  // unknown name keeps the colour
    f.app.Advance(1.5 - 1.0 / 30);
    EXPECT_TRUE(label->IsActiveSelf());
    EXPECT_FALSE(done);
    f.app.Frame();
    EXPECT_FALSE(label->IsActiveSelf());
    EXPECT_TRUE(done);

    // Two messages on one label overlap: the first one's end hides the second.
    holder->StartRoutine(f.gm->ShowPopUpTMP(label, "one", "red", 2.0));
    f.app.Advance(1.0);
    holder->StartRoutine(f.gm->ShowPopUpTMP(label, "two", "theme_yellow", 2.0));
    EXPECT_EQ(label->Color(), (eng::Color{0.9568f, 0.7254f, 0.04313f, 1}));
    // The first message ends at 2.0 and hides the label, although the second began at 1.0 and
    // asked for time until 3.0. Hiding leaves the text alone, so it still reads "two".
    f.app.Advance(1.0);
    EXPECT_FALSE(label->IsActiveSelf());
    EXPECT_EQ(label->Text(), "two");

    // A server's message is shown as words only, and no longer than a label holds.
    holder->StartRoutine(f.gm->ShowPopUpTMP(label, "\xE2\x80\xAEnigol\x1B", "red", 2.0));
    // The character before the letters and the control byte after them are dropped; the letters
    // keep their stored order.
    EXPECT_EQ(label->Text(), "nigol");
    holder->StartRoutine(f.gm->ShowPopUpTMP(label, std::string(1'500'000, 'e'), "red", 2.0));
    // The length is counted in characters, not bytes, and a cut message comes out one longer than
    // the limit.
    EXPECT_EQ(eng::Utf8Length(label->Text()), eng::kOutsideTextLimit + 1);
}

TEST(GlobalGameManager, OldSceneIsDisposedAfterOneSecond) {
    Frame f;
    eng::Node* old = f.gm->previousScene;
    f.gm->LoadScene(Scenes::MainDashboard);
    // LoadScene moves previousScene on at once, so the old pointer has to be saved before the
    // call; the old node itself stays a child for another second.
    EXPECT_NE(f.gm->previousScene, old);
    auto isChild = [&](eng::Node* n) {
        for (auto& c : f.gm->Children())
            if (c.get() == n) return true;
        return false;
    };
    f.app.Advance(1.0 - 1.0 / 30);
    EXPECT_TRUE(isChild(old));
    f.app.Frame();
    EXPECT_FALSE(isChild(old));  // destroyed (and freed: only compare the address)
}

TEST(AspectRatio, TwoDecimalRule) {
    struct Case {
        double h, w;
        // The height-to-width ratio is rounded to two decimals before it is compared with 2:
        // 2004/1000 becomes 2.00 and gives 1, while 2006/1000 becomes 2.01 and gives 0.
        float match;
    } cases[] = {{2000, 1000, 1}, {2010, 1000, 0}, {2004, 1000, 1},
                 {2006, 1000, 0}, {1280, 720, 1},  {2400, 1080, 0}};
    for (auto& c : cases) EXPECT_EQ(AspectRatio::MatchFor(c.h, c.w), c.match) << c.h << "/" << c.w;

    // The renderer scales by the chosen side, so the screen is filled.
    for (auto [w, h, cw, ch] : {std::array<float, 4>{1080, 2400, 720, 1600},
                                std::array<float, 4>{1080, 1920, 720, 1280}}) {
        testing_support::TestApp app;
        app.E().SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr, false, int(w), int(h)));
        app.Root().Add<AspectRatio>();
        app.Frame();
        // For 1080x2400 the ratio is 2.22, so the width is held at 720 and the height becomes 2400
        // * 720 / 1080 = 1600. For 1080x1920 it is 1.78, so the height is held at 1280.
        EXPECT_NEAR(app.Root().Size().x, cw, 0.5f) << w << "x" << h;
        EXPECT_NEAR(app.Root().Size().y, ch, 0.5f) << w << "x" << h;
    }

    // Screens keep their 720 width, centred, on a wider screen and use all of its height.
    testing_support::TestApp app;
    app.E().SetRenderer(std::make_unique<eng::SdlRenderer>(nullptr, false, 900, 1200));
    auto* menu = app.Root().Add<MainMenuController>();
    app.Frame();
    eng::Node* layer = menu->screenLayers[0];
    EXPECT_NEAR(layer->Size().x, 720, 0.5f);
    EXPECT_NEAR(layer->Size().y, 1280, 0.5f);
    eng::Rect r = layer->LocalRect();
    // With the height at 1280 the root is 900 * 1280 / 1200 = 960 wide, so a centred layer of 720
    // starts at 120. The corner is taken through the world matrix because LocalRect is in the
    // layer's own space.
    EXPECT_NEAR(layer->WorldMatrix().Apply({r.x, r.y}).x, (960 - 720) / 2.f, 0.5f);
}
