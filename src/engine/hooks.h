#pragma once
// Engine hooks: a list of handlers that callers join through an owned
// Subscription. The handler is removed when its Subscription goes (or is
// reset), so no index, pointer cell or chained callback is needed; a node
// that keeps its subscriptions with Node::Own drops them when it is destroyed.
//
//   Own(engine.OnBackKey([this] { ShowScreen(MainMenuScreens::QuitConfirm); }));
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
struct HookState {
    virtual ~HookState() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Move-only; disconnects on destruction. An empty one does nothing.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::HookState> hook, std::uint64_t id)
        : hook_(std::move(hook)), id_(id) {}
    Subscription(Subscription&& o) noexcept : hook_(std::move(o.hook_)), id_(o.id_) { o.id_ = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            hook_ = std::move(o.hook_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Disconnects now; later calls do nothing.
    void Reset() {
        if (id_ != 0)
            if (auto h = hook_.lock()) h->Remove(id_);
        hook_.reset();
        id_ = 0;
    }
    // True while connected to a hook that still exists.
    explicit operator bool() const { return id_ != 0 && !hook_.expired(); }

  private:
    std::weak_ptr<detail::HookState> hook_;
    std::uint64_t id_ = 0;
};

template <class Signature>
class Hook;

// Handlers of one event, called in the order they joined. A handler may join or
// leave (its own or another's subscription) while the hook is being notified: one
// that left is not called, one that joined is called from the next notification on.
template <class R, class... Args>
class Hook<R(Args...)> {
  public:
    using Handler = std::function<R(Args...)>;

    Hook() : state_(std::make_shared<State>()) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    [[nodiscard]] Subscription Add(Handler fn) {
        std::uint64_t id = ++state_->nextId;
        if (fn) state_->entries.push_back({id, std::make_shared<Handler>(std::move(fn))});
        return Subscription(state_, id);
    }

    // Calls every handler.
    void Notify(Args... args) requires std::is_void_v<R> {
        for (auto& e : Snapshot())
            if (Connected(e.id)) (*e.fn)(args...);
    }
    // Asks the handlers in turn; false at the first that answers false (true when none does).
    bool All(Args... args) requires std::is_same_v<R, bool> {
        for (auto& e : Snapshot())
            if (Connected(e.id) && !(*e.fn)(args...)) return false;
        return true;
    }
    // Asks the handlers from the newest to the oldest; true at the first that answers true
    // (false when none does).
    bool AnyFromNewest(Args... args) requires std::is_same_v<R, bool> {
        const auto entries = Snapshot();
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (Connected(e->id) && (*e->fn)(args...)) return true;
        return false;
    }
    // Calls every handler and hands each answer to `use`.
    template <class Use>
    void Each(Use use, Args... args) requires(!std::is_void_v<R>) {
        for (auto& e : Snapshot())
            if (Connected(e.id)) use((*e.fn)(args...));
    }
    bool Empty() const { return state_->entries.empty(); }
    std::size_t Size() const { return state_->entries.size(); }

  private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> fn;
    };
    struct State : detail::HookState {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        void Remove(std::uint64_t id) override {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
    };
    // Handlers may join or leave while they are called.
    std::vector<Entry> Snapshot() const { return state_->entries; }
    bool Connected(std::uint64_t id) const {
        for (auto& e : state_->entries)
            if (e.id == id) return true;
        return false;
    }
    std::shared_ptr<State> state_;
};

}  // namespace eng
