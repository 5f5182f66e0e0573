// Frame time of a busy screen: about 300 widgets (cards with text, pictures,
// buttons, toggles and a scrolling list) at 720 x 1280. Headless draws with
// the software renderer into an offscreen surface; the windowed case needs a
// display (run under xvfb-run) and is skipped without one. The still frame is
// the cost of a frame in which nothing changed (it is not drawn).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/engine.h"
#include "engine/sdl_renderer.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"
#include "ui/toggle.h"

namespace {

std::shared_ptr<eng::Picture> Avatar() {
    auto p = std::make_shared<eng::Picture>();
    p->width = p->height = 96;
    p->rgba.resize(96 * 96 * 4);
    for (int i = 0; i < 96 * 96; ++i) {
        p->rgba[i * 4 + 0] = static_cast<std::uint8_t>(i * 7);
        p->rgba[i * 4 + 1] = static_cast<std::uint8_t>(i / 96 * 2);
        p->rgba[i * 4 + 2] = 180;
        p->rgba[i * 4 + 3] = 255;
    }
    return p;
}

// Returns the number of nodes that draw something.
int BuildScreen(eng::Node& root, ui::Label** ticking) {
    int widgets = 0;
    auto* screen = root.Add<eng::Node>("Bench");
    ui::Stretch(screen);
    ui::MakeBackground(screen);
    ++widgets;
    auto avatar = Avatar();
    // Header: balance, title, avatar.
    ui::MakeLabel(screen, "titleText", "CLASSIC LUDO", {0, 20, 720, 60}, 44, ui::theme::kGold)
        ->SetBold(true);
    *ticking = ui::MakeLabel(screen, "timerText", "00:00", {560, 20, 150, 60}, 30);
    widgets += 2;
    // A grid of twelve game cards: each a panel, picture, two labels, a button with a caption, a
    // toggle.
    auto* grid = screen->Add<ui::GridLayout>("cards");
    ui::Place(grid, {20, 100, 680, 560});
    grid->cellSize = {220, 180};
    grid->spacing = {10, 10};
    for (int i = 0; i < 12; ++i) {
        auto* card = ui::MakePanel(grid, "card[" + std::to_string(i) + "]", {0, 0, 220, 180});
        auto* pic = card->Add<ui::Image>("avatar");
        ui::Place(pic, {10, 10, 64, 64});
        pic->SetPicture(avatar);
        pic->SetCornerRadius(32);
        ui::MakeLabel(card, "name", "Player " + std::to_string(i + 1), {80, 10, 130, 30}, 22);
        ui::MakeLabel(card, "fee", "<size=18>\xE2\x82\xB9</size> " + std::to_string(10 * (i + 1)),
                      {80, 42, 130, 30}, 24, ui::theme::kGold);
        ui::MakeButton(card, "play", "PLAY", {10, 90, 200, 50});
        ui::MakeToggle(card, "pick", "pick", {10, 146, 200, 28});
        widgets += 8;  // card, avatar, 2 labels, button + caption, toggle + caption
    }
    // A scrolling list of rows: panel, label, amount, status chip with its label.
    auto* list = ui::MakeScrollList(screen, "history", {20, 680, 680, 580}, 8);
    for (int i = 0; widgets < 300; ++i) {
        auto* row = ui::MakePanel(list, "row", {0, 0, 680, 90}, ui::theme::kCardLight, 16);
        ui::MakeLabel(row, "what", "Deposit #" + std::to_string(1000 + i), {16, 10, 400, 36}, 26,
                      ui::theme::kWhite, ui::TextAlign::Left);
        ui::MakeLabel(row, "when", "23 Dec 2025, 10:4" + std::to_string(i % 10), {16, 48, 400, 30},
                      20, ui::theme::kMuted, ui::TextAlign::Left);
        auto* chip = ui::MakePanel(row, "chip", {520, 25, 140, 40}, ui::theme::kGreen, 20);
        ui::MakeLabel(chip, "status", "SUCCESS", {0, 0, 140, 40}, 20, ui::theme::kTextOnGold);
        widgets += 5;
    }
    auto* ring = screen->Add<ui::Image>("timerRing");
    ui::Place(ring, {600, 1180, 80, 80});
    ring->SetFillRadial(true);
    ring->SetRingInnerRatio(0.75f);
    ring->SetCornerRadius(40);
    ring->SetFillAmount(0.4f);
    ring->SetColor(ui::theme::kGold);
    return widgets + 1;
}

void RunFrames(benchmark::State& state, bool headless, bool still = false) {
    // A headless engine earlier in this process chose SDL's dummy drivers through the environment.
    if (!headless) {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
    eng::EngineOptions o;
    o.headless = headless;
    o.virtualTime = true;
    o.audio = false;
    o.device = std::make_unique<eng::ScriptedDevice>();
    o.windowWidth = 720;
    o.windowHeight = 1280;
    eng::Engine engine(std::move(o));
    if (!headless && !engine.window()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    auto renderer = std::make_unique<eng::SdlRenderer>(engine.window(), false);
    if (!renderer->Ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    ui::Label* ticking = nullptr;
    int widgets = BuildScreen(engine.root(), &ticking);
    ui::RelayoutAll(engine.root());
    renderer->RenderFrame(engine.root());  // first frame makes the text textures
    int frame = 0;
    for (auto _ : state) {
        // One label changes every frame, as a running clock does; a still screen changes
        // nothing, so the frame only decides that it is left as it is.
        if (!still) ticking->SetText("00:" + std::to_string(frame++ % 60));
        renderer->RenderFrame(engine.root());
    }
    state.counters["widgets"] = widgets;
    state.SetLabel(renderer->DriverName());
}

void BM_RenderFrameHeadless(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_RenderFrameWindow(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_StillFrameHeadless(benchmark::State& state) {
    RunFrames(state, true, true);
}

}  // namespace

BENCHMARK(BM_RenderFrameHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
