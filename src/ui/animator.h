#pragma once
// Animator: named boolean switches ("tokenAnim", "highlightOn", ...) that
// animate the animator's own subtree: a pulse (its scale breathes) and a glow
// (a soft halo drawn behind its children). Which switch does what is set per
// name; by default "tokenAnim" pulses, "highlightOn" glows, and any other
// switch does both.
#include <map>
#include <string>

#include "engine/node.h"

namespace ui {

class Animator : public eng::Node {
  public:
    struct Effect {
        bool pulse = true;
        bool glow = true;
    };

    explicit Animator(std::string name = "Animator");
    const char* TypeName() const override { return "Animator"; }

    void SetBool(const std::string& name, bool on);
    bool GetBool(const std::string& name) const;
    void SetEffect(const std::string& name, Effect e) { effects_[name] = e; }

    eng::Color glowColor{1, 1, 1, 0.85f};
    float pulseAmount = 0.12f;  // the scale swings between 1 and 1 + this
    float period = 0.8f;        // seconds per beat

    // A decorative pulse can beat on the shared clock instead: each beat lasts `period`, then
    // the pulse rests at its own size for `rest` seconds, and it moves at most `stepRate`
    // times a second. Every animator with the same rhythm beats in the same frames, so a
    // screen that only breathes is drawn a few times a second and otherwise left as it is.
    // A pulse switched on mid-beat waits for the next one. 0 and 0: a smooth, endless pulse.
    float rest = 0;
    float stepRate = 0;

    bool Pulsing() const;
    bool Glowing() const;
    // The pulse factor now (1 when not pulsing).
    float PulseScale() const { return current_; }

    void Update() override;
    // A beating pulse changes only at its steps and beats; a glow or smooth pulse every frame.
    double UpdateDueIn() const override;
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;

  protected:
    void OnDestroy() override;

  private:
    Effect EffectOf(const std::string& name) const;
    void Refresh();
    float PulseAt(double now) const;
    std::map<std::string, bool> switches_;
    std::map<std::string, Effect> effects_;
    eng::Vec2 baseScale_{1, 1};
    bool applied_ = false;
    float current_ = 1;
    double start_ = 0;
};

// The node itself when it is an Animator, else its first Animator child.
Animator* FindAnimator(eng::Node* n);

}  // namespace ui
