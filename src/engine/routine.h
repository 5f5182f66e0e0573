#pragma once
// Routines: C++20 coroutines that run on the main thread between frames.
//
//   Routine Blink(Label* l) {
//       for (;;) { l->SetActive(!l->IsActiveSelf()); co_await Wait(0.5); }
//   }
//   auto h = node->StartRoutine(Blink(label));
//
// A routine runs at once up to its first co_await; after that the scheduler
// resumes it in the routine phase of a frame, routines in the order they were
// started. Stopping a routine, or destroying the node that owns it, destroys
// its frame without resuming it. A routine may co_await another Routine, which
// then runs inside it (and stops with it).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Node;
class Scheduler;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WakeKind { Now, GameTime, RealTime, Frame, Predicate };

struct TaskState {
    std::uint64_t id = 0;
    Node* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost coroutine waiting to resume
    WakeKind wake = WakeKind::Now;
    double until = 0;
    std::uint64_t frame = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool cancelled = false;
};

}  // namespace detail

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        detail::TaskState* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().task = parent.promise().task;
        h_.promise().continuation = parent;
        h_.promise().task->current = h_;
        return h_;
    }
    void await_resume() {}

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables. Time is the engine clock's game time unless the name says real time.
struct WaitAwaiter {
    detail::WakeKind kind;
    double value;  // seconds to wait, or absolute time for WaitUntilTime
    bool absolute = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct PredicateAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) {
    return {detail::WakeKind::GameTime, seconds};
}
inline WaitAwaiter WaitRealtime(double seconds) {
    return {detail::WakeKind::RealTime, seconds};
}
// Resumes at the first frame whose game time is at least `time`.
inline WaitAwaiter WaitUntilTime(double time) {
    return {detail::WakeKind::GameTime, time, true};
}
inline NextFrameAwaiter NextFrame() {
    return {};
}
inline PredicateAwaiter WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

// Runs routines. One per engine; reachable through Engine.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();

    RoutineHandle Start(Node* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Node* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // The routine phase of a frame: resumes every routine whose wait is over.
    void Tick(double gameTime, double realTime, std::uint64_t frame);
    // Seconds from the last Tick until a routine is due to wake: 0 when one waits for the next
    // frame or on a condition (asked again every frame), infinity when none waits at all.
    double NextWakeIn() const;

    // What the awaitables read when they suspend.
    double gameTime = 0, realTime = 0;
    std::uint64_t frame = 0;

  private:
    void Resume(detail::TaskState& t);
    void Compact();
    std::vector<std::unique_ptr<detail::TaskState>> tasks_;
    std::uint64_t nextId_ = 1;
    detail::TaskState* running_ = nullptr;
    int tickDepth_ = 0;
    bool dirty_ = false;  // a routine ended or was stopped since the last Compact
};

}  // namespace eng
