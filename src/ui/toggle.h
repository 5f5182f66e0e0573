#pragma once
// Toggle and ToggleGroup. In a group exactly one toggle is on (or none, when
// the group allows switching off). A change reports every toggle whose value
// changed, the one turning off first and the one turning on last; each report
// carries the toggle's name.
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/selectable.h"

namespace ui {

class Label;
class ToggleGroup;

class Toggle : public Selectable {
  public:
    explicit Toggle(std::string name = "Toggle");
    const char* TypeName() const override { return "Toggle"; }

    bool IsOn() const { return isOn_; }
    // Sets the value and reports changes (to this toggle and to any others its group switched).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Callback<const std::string&, bool> onValueChanged;

    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_; }

    // Shown while on (a check mark, a tab highlight); without one the toggle draws a check itself.
    void SetGraphic(eng::Node* graphic);
    eng::Node* Graphic() const { return graphic_; }
    void SetColors(eng::Color off, eng::Color on) {
        offColor_ = off;
        onColor_ = on;
    }
    void SetCornerRadius(float r) { radius_ = r; }
    // Draw as a box with a check (true) or only the background colours (tabs).
    void SetDrawCheck(bool on) { drawCheck_ = on; }
    // A caption (a tab's) that takes `on` while the toggle is on and `off` while it is off, so
    // it reads on both backgrounds.
    void SetCaption(Label* caption, eng::Color off, eng::Color on);

    void OnTap() override;
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;

  protected:
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Apply(bool on, bool notify);
    bool isOn_ = false;
    Label* caption_ = nullptr;
    eng::Color captionOff_, captionOn_;
    ToggleGroup* group_ = nullptr;
    eng::Node* graphic_ = nullptr;
    eng::Color offColor_{1, 1, 1, 0.15f};
    eng::Color onColor_{0.9568f, 0.7254f, 0.04313f, 1};
    float radius_ = 6;
    bool drawCheck_ = true;
};

class ToggleGroup : public eng::Node {
  public:
    explicit ToggleGroup(std::string name = "ToggleGroup") : eng::Node(std::move(name)) {}
    const char* TypeName() const override { return "ToggleGroup"; }

    bool allowSwitchOff = false;
    // Every report of the group's toggles, in the same order as theirs.
    Callback<const std::string&, bool> onToggleChanged;

    void Add(Toggle* t) { t->SetGroup(this); }
    void Remove(Toggle* t);
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    // Turns every toggle off (even when switching off is not allowed), reporting each.
    void SetAllTogglesOff(bool notify = true);

  protected:
    void OnDestroy() override;

  private:
    friend class Toggle;
    // `t` turns on: the others turn off first.
    void TurnOn(Toggle* t, bool notify);
    std::vector<Toggle*> toggles_;
};

}  // namespace ui
