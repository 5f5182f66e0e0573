#pragma once
// The engine: one per process, one main thread, one frame loop.
//
//   SDL events -> input -> network poll -> routines and timers -> tweens
//              -> per-frame updates -> render -> free destroyed nodes -> frame cap
//
// Every callback the app sees runs on this thread, between frames.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/hooks.h"
#include "engine/kv_store.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/routine.h"
#include "engine/tween.h"

struct pollfd;

namespace eng {

// What the frame loop may sleep on while the screen is still, filled before each sleep by
// the Engine::OnWait handlers: descriptors to watch and times to wake at.
class WakeSet {
  public:
    // `events` as for poll(): POLLIN, POLLOUT.
    void Watch(int fd, short events);
    // Wake no later than `seconds` of real time from now.
    void Within(double seconds);

  private:
    friend class Engine;
    struct Fd {
        int fd;
        short events;
        std::size_t owner;
    };
    std::vector<Fd> fds_;
    std::vector<double> within_;  // per owner; infinity when it named no time
    std::vector<std::function<void()>> services_;
};

// Another copy of the app runs on the same data directory: two writers would break its store.
struct DataDirInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the platform says of the app's life: sent to the background (another app, the home
// screen, a browser tab over it) and back, short of memory, or about to be ended.
enum class LifeCycle { Background, Foreground, LowMemory, Terminating };

struct EngineOptions {
    bool headless = false;
    bool virtualTime = false;
    bool audio = true;
    // Where the store lives; empty keeps the store in memory (tests).
    std::filesystem::path dataDir;
    // Scripted services for tests; null gives the desktop ones.
    std::unique_ptr<DeviceServices> device;
    int windowWidth = 405, windowHeight = 720;
    int offscreenWidth = 720, offscreenHeight = 1280;  // the frame's size headless
    // Output pixels at the top and bottom that a notch or rounded corners cut off.
    int safeAreaTop = 0, safeAreaBottom = 0;
    std::string title = "Ludo";
    WindowDrawing drawing = WindowDrawing::Auto;
};

class Engine {
  public:
    static constexpr float kRefWidth = 720, kRefHeight = 1280;

    // Throws std::runtime_error when the data directory cannot be created or written, and
    // DataDirInUse when another copy of the app holds it. The directory stays locked (an
    // exclusive lock on its ".lock" file) while the engine lives.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenRunner& tweens() { return tweens_; }
    KeyValueStore& store() { return store_; }
    DeviceServices& device() { return *device_; }
    Audio& audio() { return audio_; }
    Node& root() { return *root_; }
    bool IsHeadless() const { return headless_; }
    SDL_Window* window() const { return window_; }
    WindowDrawing Drawing() const { return drawing_; }
    int OffscreenWidth() const { return offscreenW_; }
    int OffscreenHeight() const { return offscreenH_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void SetRenderer(std::unique_ptr<Renderer> r);
    Renderer* renderer() const { return renderer_.get(); }

    // The parts of the output that a notch, a camera hole or rounded corners cut off, in output
    // pixels at its top and bottom: from the platform (SDL 2 reports none; a phone's port sets
    // the display cutout here) or --safe-area. SafeAreaTop/Bottom give them in layout units at
    // the current output scale; ui::SafeArea keeps the screens' layers clear of them.
    void SetSafeArea(int topPixels, int bottomPixels);
    float SafeAreaTop() const;
    float SafeAreaBottom() const;

    // Work done once per frame in the network phase (HTTP multi, Socket.IO io_context),
    // for as long as the subscription is kept.
    [[nodiscard]] Subscription OnPoll(std::function<void()> poll);
    // Input on a descriptor ends the wait for the next frame at once, so a command is answered
    // without a frame's delay. The handler names the descriptor, or -1 while it would not read
    // it (unread input must not spin the loop).
    [[nodiscard]] Subscription WakeOnInput(std::function<int()> fd);
    // Before each sleep `wake` names what it waits on (WakeSet). When one of those is ready
    // or its time has come, `service` runs at once, between frames, and the next frame
    // follows at the frame rate (a network client reads its socket as soon as data arrives);
    // with no service the next frame runs at once.
    [[nodiscard]] Subscription OnWait(std::function<void(WakeSet&)> wake,
                                      std::function<void()> service = nullptr);

    // One frame. With virtual time it advances the clock by exactly 1/30 s, or by `steps`
    // such steps at once.
    void RunFrame(std::uint64_t steps = 1);
    // Frames until quit; returns the exit code.
    int Run();
    // Runs frames for `seconds` of game time (virtual time: exact frame count).
    void Advance(double seconds);
    // Virtual time only: covers `seconds` in frames `frameSeconds` long (rounded to whole
    // 1/30 s steps), for long stretches where only slow timers matter; a per-second
    // countdown still sees every second. Real time: as Advance.
    void AdvanceInFramesOf(double seconds, double frameSeconds);

    // --- input and app events; the UI layer installs the input handler.
    std::function<void(const SDL_Event&)> inputHandler;
    // Back key (Escape on desktop): true during the frame it was pressed.
    bool BackKeyPressed() const { return backPressedFrame_ == clock_.Frame(); }
    void PressBackKey();
    [[nodiscard]] Subscription OnBackKey(std::function<void()> handler);
    [[nodiscard]] Subscription OnFocusChanged(std::function<void(bool focused)> handler);
    void SetFocus(bool focused);
    bool Focused() const { return focused_; }

    // --- life cycle, from SDL's application events (or LifeCycleEvent). To the background:
    // the handlers run, the focus is lost, the store writes what it holds unwritten and every
    // sound is held; nothing is drawn and the loop runs slowly (a match keeps its connection).
    // Back: the sounds go on, the focus returns (what regaining it does happens), and the
    // next frame is drawn whole. Low memory: the renderer lets go of what it can make again.
    // Terminating: the store is written and the app ends at once; no veto holds it.
    [[nodiscard]] Subscription OnLifeCycle(std::function<void(LifeCycle)> handler);
    void LifeCycleEvent(LifeCycle what);
    bool InBackground() const { return background_; }
    // The frame rate in the background, where nothing is drawn.
    static constexpr int kBackgroundFps = 10;

    // --- quitting: a quit request first tells the OnQuitRequested handlers, then asks every
    // veto; the app quits only when none refuses.
    [[nodiscard]] Subscription OnQuitRequested(std::function<void()> handler);
    // `allow` answers true to let the app quit.
    [[nodiscard]] Subscription AddQuitVeto(std::function<bool()> allow);
    bool QuitAllowed();
    bool HasQuitVeto() const { return !quitVetoes_.Empty(); }
    void RequestQuit();       // the platform's quit request (window close, console quit)
    void Quit(int code = 0);  // quits now, no veto
    bool Quitting() const { return quitting_; }

    // --- frame pacing
    void SetTargetFrameRate(int fps) { targetFps_ = fps; }
    int TargetFrameRate() const { return targetFps_; }
    // A screen on which nothing has changed for a few frames (nothing drawn, no input) is
    // looked at less often, at this rate (at most the target rate; 0: never slower), until a
    // frame draws or input arrives. A phone then sleeps most of the time a player reads.
    // A screen closed: once the next frame has drawn what stays, the caches let go of what it
    // did not use and the allocator gives its free memory back.
    void TrimMemorySoon();
    // Bytes the allocator has handed out and not had back, in every thread: what a leak
    // grows. Resident memory also holds the allocator's free pages and moves with each trim.
    static std::size_t HeapBytesInUse();
    void SetIdleFrameRate(int fps) { idleFps_ = fps; }
    // The rate the frame loop runs at now.
    int CurrentFrameRate() const;
    static constexpr int kIdleAfterFrames = 3;
    // Once a frame has drawn nothing, the loop sleeps until the next thing that is due
    // (below), an OnWait wake or input, but never longer than this, so a change that nothing
    // announced is still seen.
    static constexpr double kMaxSleep = 1.0;
    // Game seconds from this frame until something is due to move without input: 0 when a
    // tween, an animation, a routine waiting for the next frame or on a condition needs
    // every frame; infinity when nothing is due at all. Routine waits, the nodes' UpdateDueIn
    // and RequestFrame give the times.
    double NextFrameDue() const;
    // Called while drawing or updating: what this frame shows will change by itself in
    // `seconds` of game time (a caret's blink), so the loop wakes by then.
    void RequestFrame(double seconds = 0);
    void SetVSync(bool on);
    bool VSync() const { return vsync_; }

    // --- received work: what arrives from outside (a game server's events, a replay's lines)
    // is taken on piece by piece within a bound per frame, so a burst neither stalls the
    // screen nor piles up what its handlers build; the rest waits for the next frame, in
    // order. The bound counts from the start of one frame to the start of the next, so work
    // done while the loop waits between frames counts too.
    struct ReceiveBound {
        int pieces = 500;
        double seconds = 0.008;  // of work; only on the real clock, so tests count pieces
    };
    void SetReceiveBound(ReceiveBound bound) { receiveBound_ = bound; }
    const ReceiveBound& GetReceiveBound() const { return receiveBound_; }
    // Whether one more piece fits now: always for the first piece of a frame, and outside
    // the frame loop (a test that drives a connection by hand).
    bool CanReceive() const;
    // Counts one piece of received work that took `seconds`.
    void CountReceived(double seconds);
    // Runs `one` (one piece of received work; false when there was none) while it finds work
    // and the work fits; returns how many pieces ran.
    int Receive(const std::function<bool()>& one);

    // --- per-frame updates
    void RegisterUpdate(Node* n);
    void UnregisterUpdate(Node* n);
    // Destroyed nodes wait here until the end of the frame.
    void Bury(std::unique_ptr<Node> n) { graveyard_.push_back(std::move(n)); }

  private:
    void PumpEvents();
    // When the next frame is due on the steady clock.
    std::chrono::steady_clock::time_point NextFrameTime() const;
    // Sleeps until `deadline`, input, or an OnWait wake that has no service.
    void WaitForNextFrame(std::chrono::steady_clock::time_point deadline);
    // One wait of at most `timeout` on the descriptors (and on the window's events); false
    // when the wait was cut short by a signal or an event of the window.
    bool WaitOnce(std::vector<::pollfd>& fds, double timeout);
    void FreeGraveyard();
    void TrimAfterFrame();
    void LockDataDir();

    bool headless_;
    std::filesystem::path dataDir_;
    int dataDirLock_ = -1;
    Clock clock_;
    Scheduler scheduler_;
    TweenRunner tweens_;
    KeyValueStore store_;
    std::unique_ptr<DeviceServices> device_;
    Audio audio_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    Hook<void()> pollers_;
    Hook<void(WakeSet&)> waiters_;
    Hook<void()> backKey_;
    Hook<void(bool)> focus_;
    Hook<void(LifeCycle)> lifeCycle_;
    Hook<void()> quitRequested_;
    Hook<bool()> quitVetoes_;
    std::vector<Node*> updates_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::uint64_t backPressedFrame_ = ~0ull;
    bool inFrame_ = false;
    bool waiting_ = false;  // in WaitForNextFrame
    ReceiveBound receiveBound_;
    int receivedPieces_ = 0;
    double receivedSeconds_ = 0;
    bool focused_ = true;
    bool background_ = false;
    bool firstFrameDrawn_ = false;
    std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    bool quitting_ = false;
    int exitCode_ = 0;
    int targetFps_ = 60;
    int idleFps_ = 30;
    bool trimAsked_ = false, trimDue_ = false;
    int stillFrames_ = 0;  // frames in a row that drew nothing and had no input
    bool input_ = false;   // input arrived since the frame began
    double slept_ = 0;     // how long the loop slept before this frame
    double requested_ = std::numeric_limits<double>::infinity();  // RequestFrame, game time
    std::optional<SDL_Event> pendingEvent_;  // read by a wait, handled in the next frame
    bool vsync_ = true;
    bool sdlVideo_ = false;
    int offscreenW_ = 720, offscreenH_ = 1280;
    WindowDrawing drawing_ = WindowDrawing::Auto;
    int displayFd_ = -1;  // the window's X11 connection, slept on with the descriptors
    int safeTop_ = 0, safeBottom_ = 0;
};

// Engine::Receive on the running engine; without one, `one` until it finds nothing.
int ReceiveBounded(const std::function<bool()>& one);

}  // namespace eng
