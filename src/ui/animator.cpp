/*
 * Turns named switches into a breathing scale and a halo drawn on the same node. SetBool stores a
 * switch and calls Refresh, which requests updates only while a pulse or glow is on; Update then
 * writes the pulse into rect.scale over a saved base, and Draw paints the halo. UpdateDueIn and
 * PulseAt repeat the same beat arithmetic and must change together, or frames would fall due at
 * the wrong moments.
 */
#include "ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "ui/image.h"

namespace ui {

Animator::Animator(std::string name) : eng::Node(std::move(name)) {
    effects_["tokenAnim"] = {true, false};
    effects_["highlightOn"] = {false, true};
}

Animator::Effect Animator::EffectOf(const std::string& name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? Effect{} : it->second;
}

void Animator::SetBool(const std::string& name, bool on) {
    bool was = GetBool(name);
    switches_[name] = on;
    if (was == on) return;
    if (auto* e = eng::Engine::TryGet()) {
        // The switches share start_, so turning on a second one also restarts the phase of a pulse
        // already running.
        if (on) start_ = e->clock().Time();
    }
    Refresh();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = switches_.find(name);
    return it != switches_.end() && it->second;
}

bool Animator::Pulsing() const {
    for (auto& [n, on] : switches_)
        if (on && EffectOf(n).pulse) return true;
    return false;
}

bool Animator::Glowing() const {
    for (auto& [n, on] : switches_)
        if (on && EffectOf(n).glow) return true;
    return false;
}

void Animator::Refresh() {
    bool active = Pulsing() || Glowing();
    if (auto* e = eng::Engine::TryGet(); e && !IsDestroyed()) EnableUpdate(active);
    // Update returns early without a pulse, so the base scale has to be restored here, even if a
    // glow goes on.
    if (!Pulsing() && applied_) {
        rect.scale = baseScale_;
        applied_ = false;
        current_ = 1;
    }
}

void Animator::Update() {
    if (!Pulsing()) return;
    if (!applied_) {
        // Taken once per pulse run; a scale set from outside while pulsing is overwritten by the
        // next Update.
        baseScale_ = rect.scale;
        applied_ = true;
    }
    current_ = PulseAt(eng::Engine::Get().clock().Time());
    rect.scale = baseScale_ * current_;
}

double Animator::UpdateDueIn() const {
    if (Glowing()) return 0;
    if (!Pulsing() || period <= 0) return kOnChange;
    if (rest <= 0 && stepRate <= 0) return 0;
    const double now = eng::Engine::Get().clock().Time();
    const double cycle = period + std::max(rest, 0.f);
    // First cycle boundary at or after start_: with period 0.8 and rest 1.2, a start at 3.1 waits
    // until 4. The 1e-9 keeps rounding error from pushing a start on the boundary a whole cycle
    // later.
    const double firstBeat = std::ceil(start_ / cycle - 1e-9) * cycle;
    if (now < firstBeat) return firstBeat - now;
    const double t = std::fmod(now - firstBeat, cycle);
    if (t >= period) return cycle - t;  // resting until the next beat
    if (stepRate <= 0) return 0;
    // The next step edge: at stepRate 10 and t 0.25 it is 0.3, so the update is due in 0.05
    // seconds.
    const double step = (std::floor(t * stepRate + 1e-9) + 1) / stepRate;
    return std::min<double>(step, period) - t;
}

float Animator::PulseAt(double now) const {
    if (period <= 0) return 1;
    double t = now - start_;
    if (rest > 0 || stepRate > 0) {
        // Beats start at whole multiples of the cycle on the game clock.
        const double cycle = period + std::max(rest, 0.f);
        const double firstBeat = std::ceil(start_ / cycle - 1e-9) * cycle;
        if (now < firstBeat) return 1;
        t = std::fmod(now - firstBeat, cycle);
        if (stepRate > 0) t = std::floor(t * stepRate + 1e-9) / stepRate;
        if (t >= period) return 1;
    }
    float phase = static_cast<float>(std::fmod(t, period) / period);
    return 1 + pulseAmount * 0.5f * (1 - std::cos(phase * 2 * 3.14159265f));
}

void Animator::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    if (!Glowing()) return;
    double t = eng::Engine::TryGet() ? eng::Engine::Get().clock().Time() - start_ : 0;
    float beat = 0.75f + 0.25f * static_cast<float>(std::sin(t * 2 * 3.14159265 / period));
    eng::Rect lr = LocalRect();
    // A 100 by 40 node gets a margin of 35 on each side, so a halo of 170 by 110.
    float grow = std::max(lr.w, lr.h) * 0.35f;
    r.FillGlow(world, {lr.x - grow, lr.y - grow, lr.w + 2 * grow, lr.h + 2 * grow},
               Faded(glowColor, opacity * beat));
}

void Animator::OnDestroy() {
    if (applied_) rect.scale = baseScale_;
}

Animator* FindAnimator(eng::Node* n) {
    if (!n) return nullptr;
    if (auto* a = dynamic_cast<Animator*>(n)) return a;
    for (auto& c : n->Children())
        if (auto* a = dynamic_cast<Animator*>(c.get())) return a;
    return nullptr;
}

}  // namespace ui
