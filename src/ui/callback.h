#pragma once
// Callback: a replaceable listener. Set it with `cb = fn` or `cb(fn)`; call it
// with `cb(args...)` (nothing happens while it is empty).
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

template <class... A>
class Callback {
  public:
    Callback() = default;
    template <class F>
    requires(std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, Callback>)
        Callback(F&& f)
        : fn_(std::forward<F>(f)) {}  // NOLINT: implicit on purpose
    template <class F>
    requires(std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, Callback>) Callback&
    operator=(F&& f) {
        fn_ = std::forward<F>(f);
        return *this;
    }
    Callback& operator=(std::nullptr_t) {
        fn_ = nullptr;
        return *this;
    }
    // Registering form: toggle->onValueChanged([](const std::string& name, bool on) {...});
    template <class F>
    requires(std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, Callback> &&
             !(sizeof...(A) == 1 && (std::is_convertible_v<F, A> && ...))) void
    operator()(F&& f) {
        fn_ = std::forward<F>(f);
    }
    void operator()(A... a) const {
        if (fn_) {
            auto copy = fn_;  // the listener may replace itself
            copy(std::forward<A>(a)...);
        }
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }

  private:
    std::function<void(A...)> fn_;
};

}  // namespace ui
