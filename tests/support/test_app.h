#pragma once
// A headless engine for tests: virtual clock (1/30 s frames), scripted device
// services, in-memory store, no audio device. One per test.
#include <filesystem>
#include <memory>

#include "engine/engine.h"

namespace testing_support {

struct TestAppOptions {
    std::filesystem::path dataDir;  // empty: in-memory store
    bool audio = false;
    // Plays through a ScriptedMixer (TestApp::mixer) that records starts and stops.
    bool scriptedMixer = false;
};

class TestApp {
  public:
    explicit TestApp(TestAppOptions o = {}) {
        auto dev = std::make_unique<eng::ScriptedDevice>();
        device = dev.get();
        eng::EngineOptions opts;
        opts.headless = true;
        opts.virtualTime = true;
        opts.audio = o.audio;
        opts.dataDir = o.dataDir;
        opts.device = std::move(dev);
        engine = std::make_unique<eng::Engine>(std::move(opts));
        if (o.scriptedMixer) {
            auto m = std::make_unique<eng::ScriptedMixer>();
            mixer = m.get();
            engine->audio().UseMixer(std::move(m));
        }
    }
    eng::Engine& E() { return *engine; }
    eng::Node& Root() { return engine->root(); }
    // Runs frames for exactly that much game time.
    void Advance(double seconds) { engine->Advance(seconds); }
    // The same stretch in fewer, longer frames (see Engine::AdvanceInFramesOf).
    void AdvanceInFramesOf(double seconds, double frameSeconds) {
        engine->AdvanceInFramesOf(seconds, frameSeconds);
    }
    void Frame() { engine->RunFrame(); }
    double Now() const { return engine->clock().Time(); }

    std::unique_ptr<eng::Engine> engine;
    eng::ScriptedDevice* device = nullptr;
    eng::ScriptedMixer* mixer = nullptr;
};

}  // namespace testing_support
