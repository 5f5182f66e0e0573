#pragma once
// Button: one tap action (replaceable), an interactable flag, and a normal and
// a disabled look, each a colour or a picture. The caption is a Label child
// named "Text".
#include <functional>
#include <memory>
#include <string>

#include "engine/picture.h"
#include "ui/selectable.h"

namespace ui {

class Label;

class Button : public Selectable {
  public:
    explicit Button(std::string name = "Button");
    const char* TypeName() const override { return "Button"; }

    // Replaces the tap action.
    void SetOnClick(std::function<void()> action) { onClick_ = std::move(action); }
    // Runs the action as a tap would (only when interactable); true when it ran.
    bool Click();

    // The caption label, made on first use of SetCaption; null when there is none.
    Label* Caption() const;
    Label* SetCaption(const std::string& text);

    void SetColors(eng::Color normal, eng::Color disabled);
    void SetColors(eng::Color normal);
    eng::Color NormalColor() const { return normal_; }
    void SetGradient(eng::Color top, eng::Color bottom);
    void SetSprite(std::shared_ptr<const eng::Picture> normal,
                   std::shared_ptr<const eng::Picture> disabled = nullptr);
    void SetCornerRadius(float r) { radius_ = r; }
    void SetBorder(eng::Color c, float thickness) {
        border_ = c;
        borderWidth_ = thickness;
    }

    void OnTap() override { Click(); }
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;

  private:
    std::function<void()> onClick_;
    // A bare button is an invisible tap area until it gets a look.
    eng::Color normal_{1, 1, 1, 0};
    eng::Color disabled_{1, 1, 1, 0};
    bool gradient_ = false;
    eng::Color gradTop_, gradBottom_;
    std::shared_ptr<const eng::Picture> sprite_, disabledSprite_;
    float radius_ = 0;
    eng::Color border_{0, 0, 0, 0};
    float borderWidth_ = 0;
};

}  // namespace ui
