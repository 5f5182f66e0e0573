/*
 * Advances timed animations: each Tick turns a live item's elapsed time into eased progress and
 * passes it to its apply callback. The Tween helpers capture a node's current value and a target,
 * then start an item on the engine's runner. Stopping only marks items dead, and Tick sweeps them
 * out after its loop. Items started by a callback wait in added_ until then, so tweens_ never
 * grows while it is walked.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"

namespace eng {

float ApplyEase(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // Two parabolas meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        // Passes 1 before settling: t = 0.5 gives about 1.088, so apply must cope with values
        // above 1.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
    }
    return t;
}

TweenHandle TweenRunner::Start(Node* owner, double duration, Ease ease,
                               std::function<void(float)> apply, std::function<void()> done) {
    // Ids count up from 1, so a default handle, whose id is 0, matches no tween.
    Item it{nextId_++, owner, now, duration, ease, std::move(apply), std::move(done)};
    TweenHandle h{it.id};
    if (ticking_)
        added_.push_back(std::move(it));
    else
        tweens_.push_back(std::move(it));
    return h;
}

// A stopped tween neither jumps to its target nor runs done.
void TweenRunner::Stop(TweenHandle h) {
    for (auto& t : tweens_)
        if (t.id == h.id) t.dead = true;
    for (auto& t : added_)
        if (t.id == h.id) t.dead = true;
}

// The helpers' callbacks hold raw node pointers, so this must run before a node with live tweens
// is destroyed.
void TweenRunner::StopOwnedBy(const Node* owner) {
    for (auto& t : tweens_)
        if (t.owner == owner) t.dead = true;
    for (auto& t : added_)
        if (t.owner == owner) t.dead = true;
}

bool TweenRunner::IsRunning(TweenHandle h) const {
    for (auto& t : tweens_)
        if (t.id == h.id) return !t.dead;
    for (auto& t : added_)
        if (t.id == h.id) return !t.dead;
    return false;
}

void TweenRunner::Tick(double t) {
    now = t;
    ticking_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Item& it = tweens_[i];
        if (it.dead) continue;
        // A duration of zero or less ends on the first tick, without dividing. Start 10, duration
        // 2 and t = 10.5 give p = 0.25.
        double p = it.duration <= 0 ? 1.0 : (t - it.start) / it.duration;
        bool end = p + 1e-6 >= 1.0;
        float v = end ? 1.f : ApplyEase(it.ease, static_cast<float>(std::clamp(p, 0.0, 1.0)));
        try {
            if (it.apply) it.apply(v);
        } catch (const std::exception& e) {
            Log::Error("tween failed: ", e.what());
            // A failing apply is not retried each frame, but done still runs.
            end = true;
        }
        // Apply may have stopped its own tween, and then done must not run.
        if (end && !tweens_[i].dead) {
            tweens_[i].dead = true;
            auto done = std::move(tweens_[i].done);
            if (done) done();
        }
    }
    ticking_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& x) { return x.dead; }),
                  tweens_.end());
    for (auto& a : added_)
        if (!a.dead) tweens_.push_back(std::move(a));
    added_.clear();
}

namespace {
TweenRunner& Runner() {
    return Engine::Get().tweens();
}
}  // namespace

TweenHandle TweenAnchoredPosition(Node* n, Vec2 to, double duration, Ease ease,
                                  std::function<void()> done) {
    // Read once, at creation; position changes made while the tween runs are overwritten by the
    // next Tick.
    Vec2 from = n->rect.anchoredPosition;
    return Runner().Start(
        n, duration, ease, [n, from, to](float t) { n->rect.anchoredPosition = Lerp(from, to, t); },
        std::move(done));
}

TweenHandle TweenRotation(Node* n, float to, double duration, Ease ease,
                          std::function<void()> done) {
    float from = n->rect.rotation;
    return Runner().Start(
        n, duration, ease, [n, from, to](float t) { n->rect.rotation = Lerp(from, to, t); },
        std::move(done));
}

TweenHandle TweenScale(Node* n, Vec2 to, double duration, Ease ease, std::function<void()> done) {
    Vec2 from = n->rect.scale;
    return Runner().Start(
        n, duration, ease, [n, from, to](float t) { n->rect.scale = Lerp(from, to, t); },
        std::move(done));
}

TweenHandle TweenAlpha(Node* n, float to, double duration, Ease ease, std::function<void()> done) {
    float from = n->alpha;
    return Runner().Start(
        n, duration, ease, [n, from, to](float t) { n->alpha = Lerp(from, to, t); },
        std::move(done));
}

TweenHandle TweenLocalOffset(Node* n, Vec2 to, double duration, Ease ease,
                             std::function<void()> done) {
    Vec2 from = n->localOffset;
    return Runner().Start(
        n, duration, ease, [n, from, to](float t) { n->localOffset = Lerp(from, to, t); },
        std::move(done));
}

}  // namespace eng
