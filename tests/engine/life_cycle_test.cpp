// The app's life as the platform tells it, through SDL's application events in SDL's queue:
// sent to the background and back, short of memory, ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/sdl_renderer.h"
#include "support/full_disk.h"
#include "support/sdl_events.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace fs = std::filesystem;
using Event = eng::ScriptedMixer::Event;

namespace {

// Something to draw: a rounded box and a disc, in a colour a test can change.
struct Shapes : eng::Node {
    eng::Color color{0.9f, 0.3f, 0.2f, 1};
    Shapes() : eng::Node("Shapes") {
        rect.sizeDelta = {300, 300};
        rect.anchoredPosition = {0, 0};
    }
    void Draw(eng::Renderer& r, const eng::Affine& w, float) override {
        r.FillRect(w, {-150, -150, 300, 200}, color, 24);
        r.FillEllipse(w, {-60, 60, 120, 120}, {1, 1, 1, 1});
    }
};

struct LifeCycleApp {
    fs::path dir = testing_support::FreshTempDir("ludo life cycle ");
    testing_support::TestApp app{{.dataDir = dir, .scriptedMixer = true}};
    eng::SdlRenderer* renderer = nullptr;
    Shapes* shapes = app.Root().Add<Shapes>();
    std::vector<bool> focus;
    eng::Subscription focusWatch =
        app.E().OnFocusChanged([this](bool focused) { focus.push_back(focused); });

    LifeCycleApp() {
        auto r = std::make_unique<eng::SdlRenderer>(nullptr);
        renderer = r.get();
        app.E().SetRenderer(std::move(r));
        app.Frame();
    }
    ~LifeCycleApp() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A change the store could not write: the disk is full while it is made.
    void FailAWrite(const std::string& key, const std::string& value) {
        testing_support::FullDisk full(0);
        EXPECT_FALSE(app.E().store().Set(key, value));
    }
    std::string Stored(const std::string& key) {
        std::ifstream in(app.E().store().File());
        auto j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains(key) ? j[key].get<std::string>() : "";
    }
};

}  // namespace

TEST(LifeCycle, InTheBackgroundTheStoreIsWrittenTheSoundsHeldAndNothingDrawn) {
    LifeCycleApp a;
    auto& e = a.app.E();
    auto* mixer = a.app.mixer;
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "MainAppSound";
    eng::synth::AddTone(*clip, 0, 0.5, 440, 440, 0.3);
    a.app.Root().Add<eng::AudioPlayer>("MainAppSound", clip, true);
    a.FailAWrite("PlayerGameData", "signed in");
    EXPECT_EQ(a.Stored("PlayerGameData"), "");
    const auto drawn = a.renderer->DrawnFrames();

    // SDL says "will" and "did"; the two are one move.
    testing_support::PushSdlEvents({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    a.app.Frame();
    EXPECT_TRUE(e.InBackground());
    EXPECT_EQ(a.Stored("PlayerGameData"), "signed in");
    EXPECT_FALSE(e.store().Unsaved());
    EXPECT_TRUE(mixer->AllPaused());
    EXPECT_EQ(a.focus, std::vector<bool>{false});
    EXPECT_EQ(e.CurrentFrameRate(), eng::Engine::kBackgroundFps);
    // A sound that starts in the background starts held; nothing is drawn, changes or not.
    auto chime = std::make_shared<eng::AudioClip>();
    chime->name = "YourTurnSound";
    eng::synth::AddTone(*chime, 0, 0.2, 660, 660, 0.3);
    a.app.Root().Add<eng::AudioPlayer>("YourTurnSound", chime, false);
    a.shapes->color = {0.2f, 0.4f, 0.9f, 1};
    a.app.Advance(1);
    EXPECT_EQ(a.renderer->DrawnFrames(), drawn);
    EXPECT_EQ(mixer->events, (std::vector<Event>{{Event::Start, "MainAppSound", true},
                                                 {Event::Pause, "", false},
                                                 {Event::Start, "YourTurnSound", false},
                                                 {Event::Pause, "YourTurnSound", false}}));

    testing_support::PushSdlEvents({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
    mixer->events.clear();
    const auto partial = a.renderer->PartialFrames();
    a.app.Frame();
    EXPECT_FALSE(e.InBackground());
    EXPECT_FALSE(mixer->AllPaused());
    EXPECT_EQ(mixer->events, (std::vector<Event>{{Event::Resume, "", false}}));
    EXPECT_EQ(a.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(a.renderer->DrawnFrames(), drawn + 1);
    EXPECT_EQ(a.renderer->PartialFrames(), partial) << "the first frame back is drawn whole";
}

TEST(LifeCycle, LowMemoryDropsWhatTheRendererCanMakeAgain) {
    LifeCycleApp a;
    ASSERT_GT(a.renderer->CachedCount(), 0u);
    const auto before = a.renderer->ReadFrame(false);
    std::size_t cachedThen = 99;
    eng::Subscription watch = a.app.E().OnLifeCycle([&](eng::LifeCycle what) {
        if (what == eng::LifeCycle::LowMemory) cachedThen = a.renderer->CachedCount();
    });
    const auto drawn = a.renderer->DrawnFrames();
    testing_support::PushSdlEvents({SDL_APP_LOWMEMORY});
    a.app.Frame();
    EXPECT_EQ(cachedThen, 0u);
    EXPECT_EQ(a.renderer->DrawnFrames(), drawn + 1) << "drawn again at once";
    const auto after = a.renderer->ReadFrame(false);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->rgba, after->rgba);
}

TEST(LifeCycle, TerminatingWritesTheStoreAndEndsWhateverVetoes) {
    LifeCycleApp a;
    auto& e = a.app.E();
    eng::Subscription veto = e.AddQuitVeto([] { return false; });
    a.FailAWrite("Sound", "false");
    testing_support::PushSdlEvents({SDL_APP_TERMINATING});
    a.app.Frame();
    EXPECT_TRUE(e.Quitting());
    EXPECT_EQ(a.Stored("Sound"), "false");
}
