/*
 * Runs coroutines from the frame loop. Start runs a routine at once up to its first wait; the
 * awaiters write into its task what it waits for, and Tick resumes the tasks whose wait is over.
 * Finished and stopped tasks are only marked, and Compact destroys them once no Tick or routine is
 * on the call stack. The awaiters read the clocks through g_scheduler, which Start and Tick set
 * before resuming anything.
 */
#include "engine/routine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/log.h"

namespace eng {

namespace {
Scheduler* g_scheduler = nullptr;
// Absorbs rounding in summed times, so a wait due at 0.30000000000000004 is met at 0.3 instead of
// a frame later.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// A nested routine hands control straight to the one awaiting it, and current follows so that
// later wake-ups reach the right frame. Without a continuation the root has ended: the task is
// marked done and the no-op handle returns control to Resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        p.task->current = p.continuation;
        return p.continuation;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the rest of the app goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine ended by exception: ", e.what());
    } catch (...) {
        Log::Error("routine ended by unknown exception");
    }
}

// h may be a nested routine, so current is the innermost suspended frame while root stays the
// outermost.
void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto* t = h.promise().task;
    t->current = h;
    t->wake = kind;
    // Relative waits count from the time of the latest Tick: 2 at game time 10 is due at 12.
    double base =
        kind == detail::WakeKind::RealTime ? g_scheduler->realTime : g_scheduler->gameTime;
    t->until = absolute ? value : base + value;
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto* t = h.promise().task;
    t->current = h;
    t->wake = detail::WakeKind::Frame;
    // Tick asks for a strictly later frame, so a wait begun in frame 7 ends in frame 8 at the
    // earliest.
    t->frame = g_scheduler->frame;
}

void PredicateAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto* t = h.promise().task;
    t->current = h;
    t->wake = detail::WakeKind::Predicate;
    t->predicate = std::move(predicate);
}

Scheduler::Scheduler() {
    g_scheduler = this;
}

Scheduler::~Scheduler() {
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
    tasks_.clear();
    if (g_scheduler == this) g_scheduler = nullptr;
}

RoutineHandle Scheduler::Start(Node* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    g_scheduler = this;
    auto task = std::make_unique<detail::TaskState>();
    task->id = nextId_++;
    task->owner = owner;
    task->root = h;
    task->current = h;
    h.promise().task = task.get();
    // The routine may call Start itself and regrow tasks_; the TaskState stays where it is on the
    // heap, so this pointer survives.
    detail::TaskState* raw = task.get();
    tasks_.push_back(std::move(task));
    Resume(*raw);
    if (raw->done) dirty_ = true;
    // Taken before Compact, which frees the task if it has already finished.
    RoutineHandle handle{raw->id};
    // Compacting inside a Tick would shift the tasks under its index, and inside a routine could
    // destroy the running frame.
    if (tickDepth_ == 0 && !running_) Compact();
    return handle;
}

// Saves the outer task because a running routine can start another. The old wait is cleared before
// resuming, since the routine records its next one during resume().
void Scheduler::Resume(detail::TaskState& t) {
    detail::TaskState* outer = running_;
    running_ = &t;
    t.wake = detail::WakeKind::Now;
    t.predicate = nullptr;
    t.current.resume();
    running_ = outer;
}

// Only marks the task, so a routine can stop itself: it runs on to its next suspension and is not
// resumed again.
void Scheduler::Stop(RoutineHandle handle) {
    for (auto& t : tasks_)
        if (t->id == handle.id && !t->done) t->cancelled = dirty_ = true;
    if (tickDepth_ == 0 && !running_) Compact();
}

void Scheduler::StopOwnedBy(const Node* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->done) t->cancelled = dirty_ = true;
    if (tickDepth_ == 0 && !running_) Compact();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (auto& t : tasks_)
        if (t->id == handle.id) return !t->done && !t->cancelled;
    return false;
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](auto& t) { return !t->done && !t->cancelled; }));
}

void Scheduler::Tick(double game, double real, std::uint64_t f) {
    g_scheduler = this;
    gameTime = game;
    realTime = real;
    frame = f;
    ++tickDepth_;
    // Routines started during this pass were already run up to their first wait.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Stays valid if the routine starts others, because tickDepth_ holds off Compact, the one
        // place that removes tasks during a pass.
        detail::TaskState& t = *tasks_[i];
        if (t.done || t.cancelled) continue;
        bool ready = false;
        switch (t.wake) {
            case detail::WakeKind::Now:
                ready = true;
                break;
            case detail::WakeKind::GameTime:
                ready = game + kTimeEpsilon >= t.until;
                break;
            case detail::WakeKind::RealTime:
                ready = real + kTimeEpsilon >= t.until;
                break;
            case detail::WakeKind::Frame:
                ready = f > t.frame;
                break;
            case detail::WakeKind::Predicate:
                ready = !t.predicate || t.predicate();
                break;
        }
        // Checked again because the predicate may have stopped its own task.
        if (ready && !t.cancelled) {
            Resume(t);
            if (t.done) dirty_ = true;
        }
    }
    --tickDepth_;
    if (tickDepth_ == 0) Compact();
}

// Time until the nearest timed wait, measured from the latest Tick: waits 2 and 0.5 away give 0.5.
// Other kinds of wait must be checked every Tick and give 0; with no live task the result is
// infinity.
double Scheduler::NextWakeIn() const {
    double due = std::numeric_limits<double>::infinity();
    for (auto& t : tasks_) {
        if (t->done || t->cancelled) continue;
        switch (t->wake) {
            case detail::WakeKind::GameTime:
                due = std::min(due, std::max(0.0, t->until - gameTime));
                break;
            case detail::WakeKind::RealTime:
                due = std::min(due, std::max(0.0, t->until - realTime));
                break;
            default:
                return 0;
        }
    }
    return due;
}

void Scheduler::Compact() {
    // Nothing ended since the last pass: the frame loop pays nothing.
    if (!dirty_) return;
    // Cleared before destroying, so marks made by destructors set it again.
    dirty_ = false;
    // Destroying a frame can destroy nodes whose routines we mark here; loop until stable.
    bool again = true;
    while (again) {
        again = false;
        std::vector<std::unique_ptr<detail::TaskState>> dead;
        // Stable, so the surviving tasks keep their start order, which is the order Tick resumes
        // them in.
        auto it = std::stable_partition(tasks_.begin(), tasks_.end(),
                                        [](auto& t) { return !t->done && !t->cancelled; });
        for (auto j = it; j != tasks_.end(); ++j) dead.push_back(std::move(*j));
        // The dead leave tasks_ before their frames are destroyed, as destructors may call
        // StopOwnedBy, which walks that list.
        tasks_.erase(it, tasks_.end());
        for (auto& t : dead) {
            if (t->root) {
                auto r = t->root;
                t->root = {};
                r.destroy();
                again = true;
            }
        }
        if (again) {
            again = std::any_of(tasks_.begin(), tasks_.end(),
                                [](auto& t) { return t->done || t->cancelled; });
        }
    }
}

}  // namespace eng
