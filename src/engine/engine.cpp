#include "engine/engine.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/display_fd.h"
#include "engine/log.h"
#include "engine/text.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime has it; GCC installs no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("no engine");
    return *g_engine;
}

Engine* Engine::TryGet() {
    return g_engine;
}

Engine::Engine(EngineOptions o)
    : headless_(o.headless),
      dataDir_(o.dataDir),
      clock_(o.virtualTime),
      offscreenW_(o.offscreenWidth),
      offscreenH_(o.offscreenHeight),
      drawing_(o.drawing) {
    SetSafeArea(o.safeAreaTop, o.safeAreaBottom);
    if (g_engine) throw std::logic_error("only one engine per process");
    g_engine = this;

    if (!dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        std::filesystem::path probe = dataDir_ / ".write-test";
        FILE* f = ec ? nullptr : std::fopen(probe.c_str(), "w");
        if (!f) {
            g_engine = nullptr;
            throw std::runtime_error("data directory " + dataDir_.string() + " cannot be written");
        }
        std::fclose(f);
        std::filesystem::remove(probe, ec);
        std::filesystem::permissions(dataDir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        LockDataDir();
        store_.Open(dataDir_ / "prefs.json");
    } else {
        store_.OpenInMemory();
    }
    device_ = o.device ? std::move(o.device) : std::make_unique<DesktopDevice>(store_);

    if (headless_) {
        // Unlike the dummy driver, the offscreen one starts without scanning input devices.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warn("engine: no display (", SDL_GetError(), "); running headless");
        headless_ = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            Log::Error("engine: SDL cannot start even headless: ", SDL_GetError());
    }
    sdlVideo_ = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!headless_ && sdlVideo_) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.windowWidth, o.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Log::Warn("engine: cannot open a window (", SDL_GetError(), "); running headless");
            headless_ = true;
        }
        displayFd_ = DisplayConnectionFd(window_);
    }
    if (o.audio) audio_.Init();

    root_ = std::make_unique<Node>("Root");
    root_->rect.anchorMin = root_->rect.anchorMax = {0, 0};
    root_->rect.pivot = {0, 0};
    root_->rect.sizeDelta = {kRefWidth, kRefHeight};
}

void Engine::LockDataDir() {
    // Held until the process ends, however it ends: the kernel drops the lock with the file.
    const std::filesystem::path lock = dataDir_ / ".lock";
    dataDirLock_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (dataDirLock_ < 0) {
        g_engine = nullptr;
        throw std::runtime_error("data directory " + dataDir_.string() +
                                 " cannot be locked: " + std::strerror(errno));
    }
    if (::flock(dataDirLock_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(dataDirLock_);
        dataDirLock_ = -1;
        g_engine = nullptr;
        if (why == EWOULDBLOCK)
            throw DataDirInUse("the app is already running with the data directory " +
                               dataDir_.string() + "; close it first");
        throw std::runtime_error("data directory " + dataDir_.string() +
                                 " cannot be locked: " + std::strerror(why));
    }
}

Engine::~Engine() {
    if (root_) {
        root_->Destroy();
        FreeGraveyard();
    }
    root_.reset();
    // Quitting, the renderer's textures and surfaces are left to the process exit, which frees
    // them at once; tearing them down one by one only delays it.
    static Renderer* leftToExit = nullptr;
    if (quitting_)
        leftToExit = renderer_.release();
    else
        renderer_.reset();
    (void)leftToExit;
    // The app is quitting: the process ends next, and the audio device with it.
    bool audioLeftOpen = quitting_ ? audio_.Abandon() : (audio_.Shutdown(), false);
    const bool hadWindow = window_ != nullptr;
    if (window_) SDL_DestroyWindow(window_);
    if (quitting_ && !hadWindow) {
        // Headless there is no screen mode or window to give back: the exit frees the rest.
    } else if (audioLeftOpen)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    else if (sdlVideo_)
        SDL_Quit();
    g_engine = nullptr;
    if (dataDirLock_ >= 0) ::close(dataDirLock_);
}

void Engine::SetRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = std::move(r);
    root_->rect.sizeDelta = renderer_ ? renderer_->CanvasSize() : Vec2{kRefWidth, kRefHeight};
}

void Engine::SetSafeArea(int topPixels, int bottomPixels) {
    safeTop_ = std::max(0, topPixels);
    safeBottom_ = std::max(0, bottomPixels);
}

float Engine::SafeAreaTop() const {
    return static_cast<float>(safeTop_) / (renderer_ ? renderer_->CanvasScale() : 1.f);
}

float Engine::SafeAreaBottom() const {
    return static_cast<float>(safeBottom_) / (renderer_ ? renderer_->CanvasScale() : 1.f);
}

Subscription Engine::OnPoll(std::function<void()> poll) {
    return pollers_.Add(std::move(poll));
}

void WakeSet::Watch(int fd, short events) {
    if (fd >= 0 && !services_.empty()) fds_.push_back({fd, events, services_.size() - 1});
}

void WakeSet::Within(double seconds) {
    if (!within_.empty()) within_.back() = std::min(within_.back(), std::max(0.0, seconds));
}

Subscription Engine::WakeOnInput(std::function<int()> fd) {
    return OnWait([fd = std::move(fd)](WakeSet& w) { w.Watch(fd(), POLLIN); });
}

Subscription Engine::OnWait(std::function<void(WakeSet&)> wake, std::function<void()> service) {
    return waiters_.Add([wake = std::move(wake), service = std::move(service)](WakeSet& w) {
        w.services_.push_back(service);
        w.within_.push_back(std::numeric_limits<double>::infinity());
        wake(w);
    });
}

void Engine::RequestFrame(double seconds) {
    requested_ = std::min(requested_, clock_.Time() + std::max(0.0, seconds));
}

double Engine::NextFrameDue() const {
    if (tweens_.Count() > 0) return 0;
    double due = scheduler_.NextWakeIn();
    for (Node* n : updates_)
        if (n && !n->IsDestroyed() && n->IsVisible()) due = std::min(due, n->UpdateDueIn());
    return std::min(due, std::max(0.0, requested_ - clock_.Time()));
}

Subscription Engine::OnBackKey(std::function<void()> handler) {
    return backKey_.Add(std::move(handler));
}

Subscription Engine::OnFocusChanged(std::function<void(bool)> handler) {
    return focus_.Add(std::move(handler));
}

Subscription Engine::OnQuitRequested(std::function<void()> handler) {
    return quitRequested_.Add(std::move(handler));
}

Subscription Engine::AddQuitVeto(std::function<bool()> allow) {
    return quitVetoes_.Add(std::move(allow));
}

void Engine::PressBackKey() {
    // A press between frames (the automation console) counts for the next frame.
    backPressedFrame_ = inFrame_ ? clock_.Frame() : clock_.Frame() + 1;
    backKey_.Notify();
}

void Engine::SetFocus(bool focused) {
    focused_ = focused;
    focus_.Notify(focused);
}

Subscription Engine::OnLifeCycle(std::function<void(LifeCycle)> handler) {
    return lifeCycle_.Add(std::move(handler));
}

void Engine::LifeCycleEvent(LifeCycle what) {
    switch (what) {
        case LifeCycle::Background:
            // SDL tells "will" and "did"; the first of them counts.
            if (background_) return;
            background_ = true;
            Log::Info("engine: to the background");
            lifeCycle_.Notify(what);
            if (focused_) SetFocus(false);
            store_.Flush();
            audio_.SetPaused(true);
            return;
        case LifeCycle::Foreground:
            if (!background_) return;
            background_ = false;
            Log::Info("engine: back in the foreground");
            audio_.SetPaused(false);
            if (renderer_) renderer_->Invalidate();
            lifeCycle_.Notify(what);
            if (!focused_) SetFocus(true);
            return;
        case LifeCycle::LowMemory:
            Log::Warn("engine: the system is short of memory; dropping what can be made again");
            if (renderer_) renderer_->ReleaseCaches();
            lifeCycle_.Notify(what);
            return;
        case LifeCycle::Terminating:
            Log::Info("engine: the system ends the app");
            lifeCycle_.Notify(what);
            store_.Flush();
            Quit(0);
            return;
    }
}

bool Engine::QuitAllowed() {
    return quitVetoes_.All();
}

void Engine::RequestQuit() {
    quitRequested_.Notify();
    if (QuitAllowed())
        Quit(0);
    else
        Log::Info("engine: quit request vetoed");
}

void Engine::Quit(int code) {
    quitting_ = true;
    exitCode_ = code;
}

void Engine::SetVSync(bool on) {
    vsync_ = on;
}

bool Engine::CanReceive() const {
    if ((!inFrame_ && !waiting_) || receivedPieces_ == 0) return true;
    if (receiveBound_.pieces > 0 && receivedPieces_ >= receiveBound_.pieces) return false;
    return clock_.IsVirtual() || !(receiveBound_.seconds > 0) ||
           receivedSeconds_ < receiveBound_.seconds;
}

void Engine::CountReceived(double seconds) {
    ++receivedPieces_;
    receivedSeconds_ += seconds;
}

int Engine::Receive(const std::function<bool()>& one) {
    int ran = 0;
    while (CanReceive()) {
        const auto begin = std::chrono::steady_clock::now();
        if (!one()) break;
        CountReceived(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        ++ran;
    }
    return ran;
}

int ReceiveBounded(const std::function<bool()>& one) {
    if (auto* e = Engine::TryGet()) return e->Receive(one);
    int ran = 0;
    while (one()) ++ran;
    return ran;
}

void Engine::RegisterUpdate(Node* n) {
    if (std::find(updates_.begin(), updates_.end(), n) == updates_.end()) updates_.push_back(n);
}

void Engine::UnregisterUpdate(Node* n) {
    std::replace(updates_.begin(), updates_.end(), n, (Node*)nullptr);
}

void Engine::PumpEvents() {
    if (!sdlVideo_) return;
    SDL_Event ev;
    for (;;) {
        if (pendingEvent_) {
            ev = *pendingEvent_;
            pendingEvent_.reset();
        } else if (!SDL_PollEvent(&ev)) {
            break;
        }
        input_ = true;
        switch (ev.type) {
            case SDL_QUIT:
                RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                LifeCycleEvent(LifeCycle::Background);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                LifeCycleEvent(LifeCycle::Foreground);
                break;
            case SDL_APP_LOWMEMORY:
                LifeCycleEvent(LifeCycle::LowMemory);
                break;
            case SDL_APP_TERMINATING:
                LifeCycleEvent(LifeCycle::Terminating);
                break;
            case SDL_WINDOWEVENT:
                if (renderer_ && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                  ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                  ev.window.event == SDL_WINDOWEVENT_RESTORED))
                    renderer_->Invalidate();
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    SetFocus(true);
                else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    SetFocus(false);
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
                    if (!ev.key.repeat) PressBackKey();
                    continue;
                }
                break;
            default:
                break;
        }
        if (inputHandler) inputHandler(ev);
    }
}

void Engine::RunFrame(std::uint64_t steps) {
    inFrame_ = true;
    receivedPieces_ = 0;
    receivedSeconds_ = 0;
    clock_.BeginFrame(steps, slept_);
    slept_ = 0;
    requested_ = std::numeric_limits<double>::infinity();
    scheduler_.gameTime = clock_.Time();
    scheduler_.realTime = clock_.RealTime();
    scheduler_.frame = clock_.Frame();
    tweens_.now = clock_.Time();

    PumpEvents();
    // The canvas follows the output's shape (a resized window, a rotated phone).
    if (renderer_) root_->rect.sizeDelta = renderer_->CanvasSize();
    pollers_.Notify();

    scheduler_.Tick(clock_.Time(), clock_.RealTime(), clock_.Frame());
    tweens_.Tick(clock_.Time());

    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Node* n = updates_[i];
        if (n && !n->IsDestroyed() && n->IsVisible()) n->Update();
    }
    updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());

    // The frame in which the app quits is never seen, nor any in the background (a phone has
    // no surface to draw on there).
    if (renderer_ && !quitting_ && !background_) {
        renderer_->RenderFrame(*root_);
        // Start-up time as a person sees it; the benchmarks read this line.
        if (!firstFrameDrawn_) {
            firstFrameDrawn_ = true;
            Log::Info("engine: first frame drawn ",
                      std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - created_)
                          .count(),
                      " ms after the engine started");
        }
    }
    const bool still = background_ || (renderer_ && renderer_->LastFrameSkipped());
    stillFrames_ = still && !input_ ? stillFrames_ + 1 : 0;
    input_ = false;
    FreeGraveyard();
    TrimAfterFrame();
    inFrame_ = false;
}

void Engine::TrimMemorySoon() {
    trimAsked_ = true;
}

std::size_t Engine::HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own allocator: freed blocks waiting in its quarantine count as freed.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // in the arenas, and mapped on their own
#endif
}

void Engine::TrimAfterFrame() {
    // The frame after the request draws in full what stays on screen; after it, what it did not
    // use goes: the renderer's textures and masks, the font sizes, and the allocator's free
    // pages (freed nodes, caches), which glibc would otherwise keep for the process.
    if (trimDue_) {
        trimDue_ = false;
        if (renderer_) renderer_->TrimCaches();
        TrimFonts();
        malloc_trim(0);
    }
    if (trimAsked_) {
        trimAsked_ = false;
        trimDue_ = true;
        if (renderer_) renderer_->Invalidate();
    }
}

int Engine::CurrentFrameRate() const {
    const int target = background_ ? kBackgroundFps : targetFps_ > 0 ? targetFps_ : 60;
    if (idleFps_ > 0 && stillFrames_ >= kIdleAfterFrames) return std::min(idleFps_, target);
    return target;
}

void Engine::FreeGraveyard() {
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

int Engine::Run() {
    using namespace std::chrono;
    while (!quitting_) {
        RunFrame();
        if (clock_.IsVirtual() || quitting_) continue;
        const auto begin = steady_clock::now(), due = NextFrameTime();
        WaitForNextFrame(due);
        // What was planned is game time; a stop during the sleep is a stall like any other.
        slept_ =
            duration<double>(std::min(steady_clock::now(), std::max(due, begin)) - begin).count();
    }
    return exitCode_;
}

std::chrono::steady_clock::time_point Engine::NextFrameTime() const {
    double wait = 1.0 / CurrentFrameRate();
    // A frame that drew or had input is followed by one at the full rate: what it started
    // (a layout that follows new text) shows at once. After a still frame the loop sleeps
    // until something is due; a hair past it, so the frame finds it due.
    if (idleFps_ > 0 && stillFrames_ > 0) {
        const double due = NextFrameDue();
        if (due > wait) wait = std::min(due + 0.0005, kMaxSleep);
    }
    return clock_.FrameStart() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(wait));
}

void Engine::WaitForNextFrame(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    waiting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{waiting_};
    // After a service ran (data on a socket), the frame that shows its effect comes at the
    // frame rate, not after a long sleep.
    const auto soon = clock_.FrameStart() + duration_cast<steady_clock::duration>(
                                                duration<double>(1.0 / std::max(1, targetFps_)));
    // A time that has no service asks for a frame at the current rate (30 a second still).
    const auto atRate = clock_.FrameStart() + duration_cast<steady_clock::duration>(
                                                  duration<double>(1.0 / CurrentFrameRate()));
    // A descriptor that stays ready although its service ran (nothing reads it) must not
    // spin the loop: after this many calls its descriptors wait for the next frame.
    constexpr int kServiceCallsPerWait = 32;
    // A service woken by its descriptors rests a moment before it reads again: what a server
    // sends in one go arrives in several segments, and a wake-up for each costs more than the
    // reading. Its effect shows in the next frame, tens of milliseconds away, either way.
    constexpr auto kServiceRest = microseconds(1000);
    std::vector<int> calls;
    std::vector<steady_clock::time_point> restUntil;  // none: time_point::min()
    bool frameAsked = false;  // a time without a service came: the frame follows at `soon`
    for (;;) {
        WakeSet set;
        waiters_.Notify(set);
        calls.resize(set.services_.size(), 0);
        restUntil.resize(set.services_.size(), steady_clock::time_point::min());
        auto now = steady_clock::now();
        // Nor does one whose work waits for the next frame (the frame's received work is
        // done).
        const bool receiving = CanReceive();
        std::erase_if(set.fds_, [&](const WakeSet::Fd& f) {
            return set.services_[f.owner] && (calls[f.owner] >= kServiceCallsPerWait ||
                                              !receiving || now < restUntil[f.owner]);
        });
        auto until = deadline;
        std::vector<steady_clock::time_point> at(set.within_.size(),
                                                 steady_clock::time_point::max());
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (std::isfinite(set.within_[i]) && !(frameAsked && !set.services_[i])) {
                at[i] = now + duration_cast<steady_clock::duration>(
                                  duration<double>(std::min(set.within_[i], kMaxSleep)));
            }
            if (receiving && restUntil[i] != steady_clock::time_point::min())
                at[i] = std::min(at[i], restUntil[i]);
            until = std::min(until, at[i]);
        }
        std::vector<pollfd> fds;
        fds.reserve(set.fds_.size());
        for (auto& f : set.fds_) fds.push_back({f.fd, f.events, 0});
        if (!WaitOnce(fds, std::max(0.0, duration<double>(until - now).count()))) return;
        now = steady_clock::now();
        // 1: its time came (or its rest ended), 2: one of its descriptors is ready.
        std::vector<char> due(set.services_.size(), 0);
        for (std::size_t i = 0; i < at.size(); ++i)
            if (now >= at[i]) due[i] = 1;
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents) due[set.fds_[i].owner] = 2;
        bool serviced = false;
        for (std::size_t i = 0; i < due.size(); ++i) {
            if (!due[i] || set.services_[i]) continue;
            // Input (a console command) is answered in a frame of its own, now; a time asks
            // for a frame at the frame rate.
            if (due[i] == 2) {
                input_ = true;
                return;
            }
            deadline = std::min(deadline, std::max(now, atRate));
            frameAsked = true;
        }
        for (std::size_t i = 0; i < due.size(); ++i)
            if (due[i] && set.services_[i]) {
                ++calls[i];
                set.services_[i]();
                serviced = true;
                // The call at the end of a rest reads what came meanwhile; only a wake-up by
                // the descriptors starts one.
                restUntil[i] = due[i] == 2 ? steady_clock::now() + kServiceRest
                                           : steady_clock::time_point::min();
            }
        if (quitting_) return;
        if (serviced) deadline = std::min(deadline, std::max(now, soon));
        if (steady_clock::now() >= deadline) return;
    }
}

bool Engine::WaitOnce(std::vector<pollfd>& fds, double timeout) {
    const auto ts = [](double s) {
        return timespec{static_cast<time_t>(s), static_cast<long>(std::fmod(s, 1.0) * 1e9)};
    };
    if (window_ && sdlVideo_ && displayFd_ >= 0 && !fds.empty()) {
        // The display's connection is watched with the descriptors: one sleep for the whole
        // wait, woken by either. What Xlib has read already is in SDL's queue first.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
        fds.push_back({displayFd_, POLLIN, 0});
        const timespec t = ts(timeout);
        const int rc = ::ppoll(fds.data(), fds.size(), &t, nullptr);
        const bool display = fds.back().revents != 0;
        fds.pop_back();
        if (rc < 0) return false;
        if (!display) return true;
        SDL_PumpEvents();
        return !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    if (window_ && sdlVideo_) {
        // A window's events come through SDL. Shown, it sleeps in SDL's own wait (which
        // wakes on the display's events) for at most a frame at a time when descriptors are
        // watched too, and looks at them in between. Minimised, or on a driver that cannot
        // wait (SDL's wait would look every millisecond), the descriptors are waited on in
        // slices (a frame; a tenth of a second minimised) and SDL's queue looked at after each.
        static const bool driverWaits = [] {
            const char* d = SDL_GetCurrentVideoDriver();
            const std::string name = d ? d : "";
            return name == "x11" || name == "wayland" || name == "windows" || name == "cocoa";
        }();
        const Uint32 flags = SDL_GetWindowFlags(window_);
        const bool hidden = flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED);
        const bool shown = driverWaits && !hidden;
        const double slice = std::min(timeout, shown    ? (fds.empty() ? timeout : 1.0 / 30)
                                               : hidden ? 0.1
                                                        : 1.0 / 30);
        if (shown) {
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(slice * 1000)))) {
                pendingEvent_ = ev;
                return false;
            }
            if (fds.empty()) return true;
            const timespec zero{0, 0};
            return ::ppoll(fds.data(), fds.size(), &zero, nullptr) >= 0;
        }
        const timespec t = ts(slice);
        const int rc = ::ppoll(fds.data(), fds.size(), &t, nullptr);
        SDL_PumpEvents();
        return rc >= 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    const timespec t = ts(timeout);
    // A signal (SIGINT becomes SDL's quit event) ends the wait: the frame sees it.
    return ::ppoll(fds.data(), fds.size(), &t, nullptr) >= 0;
}

void Engine::Advance(double seconds) {
    if (clock_.IsVirtual()) {
        int frames = static_cast<int>(seconds / Clock::kVirtualFrame + 0.5);
        for (int i = 0; i < frames && !quitting_; ++i) RunFrame();
        return;
    }
    double end = clock_.Time() + seconds;
    while (clock_.Time() < end && !quitting_) {
        RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Engine::AdvanceInFramesOf(double seconds, double frameSeconds) {
    if (!clock_.IsVirtual()) return Advance(seconds);
    const auto total = static_cast<std::int64_t>(seconds / Clock::kVirtualFrame + 0.5);
    const auto step = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(frameSeconds / Clock::kVirtualFrame + 0.5));
    for (std::int64_t done = 0; done < total && !quitting_;) {
        const std::int64_t n = std::min(step, total - done);
        RunFrame(static_cast<std::uint64_t>(n));
        done += n;
    }
}

}  // namespace eng
