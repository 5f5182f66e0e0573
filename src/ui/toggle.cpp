/*
 * Keeps a two-state control's value, graphic and caption in step, and lets a group hold an
 * exclusive choice among several. Taps and setters hand turning on to the group's TurnOn and
 * refuse turning off inside a group unless allowSwitchOff is set; both routes end in Apply, the
 * one place that changes isOn_. The toggle's group_ and the group's toggles_ point at each other,
 * so joining, leaving and either side's OnDestroy must update both ends.
 */
#include "ui/toggle.h"

#include <algorithm>

#include "engine/renderer.h"
#include "ui/image.h"
#include "ui/label.h"

namespace ui {

Toggle::Toggle(std::string name) : Selectable(std::move(name)) {}

void Toggle::SetCaption(Label* caption, eng::Color off, eng::Color on) {
    caption_ = caption;
    captionOff_ = off;
    captionOn_ = on;
    if (caption_) caption_->SetColor(isOn_ ? on : off);
}

void Toggle::Apply(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (graphic_) graphic_->SetActive(on);
    if (caption_) caption_->SetColor(on ? captionOn_ : captionOff_);
    if (notify) {
        // The name is copied before a handler can run, so both reports carry the same text. group_
        // is read again after the first one: a handler that moves the toggle sends the second
        // report to the new group.
        std::string name = Name();
        onValueChanged(name, on);
        if (group_) group_->onToggleChanged(name, on);
    }
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    if (group_) {
        if (on) {
            group_->TurnOn(this, true);
            return;
        }
        // The last one on stays on unless the group lets it go.
        if (!group_->allowSwitchOff) return;
    }
    Apply(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    if (on == isOn_) return;
    if (group_) {
        if (on) {
            group_->TurnOn(this, false);
            return;
        }
        if (!group_->allowSwitchOff) return;
    }
    Apply(on, false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == group_) return;
    if (group_) group_->Remove(this);
    group_ = group;
    if (!group_) return;
    group_->toggles_.push_back(this);
    // Joining while on: the group keeps only one on (this one stays, as the newest choice).
    if (isOn_) {
        for (Toggle* o : std::vector<Toggle*>(group_->toggles_))
            if (o != this && o->isOn_) o->Apply(false, false);
    }
}

void Toggle::SetGraphic(eng::Node* graphic) {
    graphic_ = graphic;
    if (graphic_) graphic_->SetActive(isOn_);
}

void Toggle::OnTap() {
    // Holds back taps alone; code can still call SetIsOn on a disabled toggle.
    if (!IsInteractableInHierarchy()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (group_) group_->Remove(this);
    group_ = nullptr;
}

void Toggle::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    eng::Rect area = LocalRect();
    bool enabled = IsInteractableInHierarchy();
    float dim = enabled ? 1.f : 0.5f;
    if (!drawCheck_) {
        r.FillRect(world, area, Faded(isOn_ ? onColor_ : offColor_, opacity * dim), radius_);
        return;
    }
    // A square box at the left holding the check.
    float s = std::min(area.w, area.h);
    eng::Rect box{area.x, area.y + (area.h - s) / 2, s, s};
    r.FillRect(world, box, Faded(offColor_, opacity * dim), radius_);
    if (isOn_ && !graphic_) {
        // With s = 40 the inset is 8.8, the check 22.4 wide and its radius 6 - 4.4 = 1.6; bigger
        // boxes would go below zero, hence the clamp.
        float in = s * 0.22f;
        r.FillRect(world, {box.x + in, box.y + in, s - 2 * in, s - 2 * in},
                   Faded(onColor_, opacity * dim), std::max(0.f, radius_ - in / 2));
    }
}

void ToggleGroup::Remove(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
    if (t->group_ == this) t->group_ = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn_) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Walks a copy, since a handler may add or remove toggles. Those already off return early from
    // Apply and report nothing.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Apply(false, notify);
}

void ToggleGroup::TurnOn(Toggle* t, bool notify) {
    // Copy: a report may change the group.
    for (Toggle* o : std::vector<Toggle*>(toggles_))
        if (o != t && o->isOn_) o->Apply(false, notify);
    t->Apply(true, notify);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

}  // namespace ui
