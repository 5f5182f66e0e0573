/*
 * A tappable node that holds one replaceable action and paints itself from stored looks. OnTap
 * goes through Click, which runs the action only while the button is interactable; the look
 * setters only store values, and Draw chooses among them each time: a picture first, then the
 * gradient while interactable, else a flat colour.
 */
#include "ui/button.h"

#include "engine/renderer.h"
#include "ui/image.h"
#include "ui/label.h"

namespace ui {

Button::Button(std::string name) : Selectable(std::move(name)) {}

bool Button::Click() {
    if (!IsInteractableInHierarchy() || !onClick_) return false;
    auto action = onClick_;  // the action may replace itself or destroy the button
    action();
    return true;
}

Label* Button::Caption() const {
    // A child label named Text wins over an earlier label; without one, the first Label child
    // serves.
    if (auto* l = dynamic_cast<Label*>(Child("Text"))) return l;
    for (auto& c : Children())
        if (auto* l = dynamic_cast<Label*>(c.get())) return l;
    return nullptr;
}

Label* Button::SetCaption(const std::string& text) {
    Label* l = Caption();
    if (!l) {
        l = Add<Label>("Text");
        l->rect.anchorMin = {0, 0};
        l->rect.anchorMax = {1, 1};
        l->rect.sizeDelta = {0, 0};
        l->SetAlignment(TextAlign::Center);
        l->SetWrap(false);
    }
    l->SetText(text);
    return l;
}

void Button::SetColors(eng::Color normal, eng::Color disabled) {
    normal_ = normal;
    disabled_ = disabled;
    // Draw prefers a gradient to normal_, so a leftover one would hide the new colour.
    gradient_ = false;
}

void Button::SetColors(eng::Color normal) {
    SetColors(normal, {normal.r * 0.55f, normal.g * 0.55f, normal.b * 0.55f, normal.a * 0.8f});
}

void Button::SetGradient(eng::Color top, eng::Color bottom) {
    // disabled_ stays as it was, so without a picture a disabled gradient button is drawn flat in
    // that colour.
    gradient_ = true;
    gradTop_ = top;
    gradBottom_ = bottom;
    normal_ = top;
}

void Button::SetSprite(std::shared_ptr<const eng::Picture> normal,
                       std::shared_ptr<const eng::Picture> disabled) {
    sprite_ = std::move(normal);
    disabledSprite_ = std::move(disabled);
}

void Button::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    eng::Rect box = LocalRect();
    bool on = IsInteractableInHierarchy();
    float shade = Pressed() ? 0.82f : 1.f;
    auto tone = [&](eng::Color c) {
        return eng::Color{c.r * shade, c.g * shade, c.b * shade, c.a * opacity};
    };
    const auto& pic = on ? sprite_ : (disabledSprite_ ? disabledSprite_ : sprite_);
    if (pic) {
        // Only a normal picture standing in for a missing disabled one is tinted with disabled_.
        eng::Color tint =
            on ? eng::Color{1, 1, 1, 1} : (disabledSprite_ ? eng::Color{1, 1, 1, 1} : disabled_);
        // The last argument is true once the radius reaches half the shorter side, such as 30 on a
        // 60 by 60 box.
        r.DrawPicture(world, box, pic, tone(tint),
                      radius_ >= std::min(box.w, box.h) / 2 && radius_ > 0);
    } else if (on && gradient_) {
        r.FillGradient(world, box, tone(gradTop_), tone(gradBottom_), radius_);
    } else {
        r.FillRect(world, box, tone(on ? normal_ : disabled_), radius_);
    }
    if (borderWidth_ > 0) r.StrokeRect(world, box, Faded(border_, opacity), borderWidth_, radius_);
}

}  // namespace ui
