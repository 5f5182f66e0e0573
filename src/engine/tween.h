#pragma once
// Tweens: a value moves from where it is to a target over an exact duration.
// Each tween belongs to a node and stops with it; at its end the value is set
// exactly to the target and the completion runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"

namespace eng {

class Node;

enum class Ease { Linear, OutQuad, InOutQuad, OutBack };
float ApplyEase(Ease e, float t);

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class TweenRunner {
  public:
    // Generic: `apply(t)` gets the eased progress 0..1 every frame; the last call gets 1.
    TweenHandle Start(Node* owner, double duration, Ease ease, std::function<void(float)> apply,
                      std::function<void()> done = nullptr);
    void Stop(TweenHandle h);
    void StopOwnedBy(const Node* owner);
    bool IsRunning(TweenHandle h) const;
    std::size_t Count() const { return tweens_.size(); }
    void Tick(double now);

    double now = 0;  // the game time new tweens start at

  private:
    struct Item {
        std::uint64_t id;
        Node* owner;
        double start, duration;
        Ease ease;
        std::function<void(float)> apply;
        std::function<void()> done;
        bool dead = false;
    };
    std::vector<Item> tweens_;
    std::vector<Item> added_;
    std::uint64_t nextId_ = 1;
    bool ticking_ = false;
};

// Helpers on a node's rect transform and alpha.
TweenHandle TweenAnchoredPosition(Node* n, Vec2 to, double duration, Ease ease = Ease::Linear,
                                  std::function<void()> done = nullptr);
TweenHandle TweenRotation(Node* n, float toDegrees, double duration, Ease ease = Ease::Linear,
                          std::function<void()> done = nullptr);
TweenHandle TweenScale(Node* n, Vec2 to, double duration, Ease ease = Ease::Linear,
                       std::function<void()> done = nullptr);
TweenHandle TweenAlpha(Node* n, float to, double duration, Ease ease = Ease::Linear,
                       std::function<void()> done = nullptr);
TweenHandle TweenLocalOffset(Node* n, Vec2 to, double duration, Ease ease = Ease::Linear,
                             std::function<void()> done = nullptr);

}  // namespace eng
