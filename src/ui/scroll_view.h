#pragma once
// ScrollView: a clipped viewport (the node itself) over a Content() child that
// is dragged or wheeled. Vertical by default: the content hangs from the top
// with the viewport's width; its height is set by hand or by a layout with
// fitHeight.
#include <cmath>
#include <string>

#include "engine/node.h"

namespace ui {

class GridLayout;
class VerticalLayout;

class ScrollView : public eng::Node {
  public:
    explicit ScrollView(std::string name = "ScrollView");
    const char* TypeName() const override { return "ScrollView"; }

    eng::Node* Content() const { return content_; }
    // Replaces the (empty) plain content with a list or a grid named "Content" that sizes itself.
    VerticalLayout* MakeListContent(float spacing = 0);
    GridLayout* MakeGridContent(eng::Vec2 cellSize, eng::Vec2 spacing = {0, 0});
    // Plain content grows to hold its children (on by default).
    bool fitContent = true;
    void FitContent();
    // Switches to sideways scrolling (the content then spans the height and hangs from the left).
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return horizontal_; }

    // Scroll distance from the start, in reference units, and its largest value.
    float Offset() const;
    float MaxOffset() const;
    void SetOffset(float offset);
    void ScrollBy(float delta) { SetOffset(Offset() + delta); }
    // 0 at the start (top), 1 at the end.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float t);
    // Makes a descendant of the content fully visible.
    void ScrollIntoView(const eng::Node* n);

    // Dragging: the input system moves the content by the finger's motion (reference units).
    void BeginDrag();
    void Drag(eng::Vec2 delta);
    void EndDrag();
    bool Dragging() const { return dragging_; }
    // Units per wheel notch.
    float wheelStep = 80;

    bool ClipsChildren() const override { return true; }
    void Update() override;
    // Coasting after a fling moves every frame; otherwise it follows the input.
    double UpdateDueIn() const override {
        return !dragging_ && std::fabs(velocity_) > 5 ? 0 : kOnChange;
    }

  private:
    template <class T>
    T* ReplaceContent();
    eng::Node* content_;
    bool horizontal_ = false;
    bool dragging_ = false;
    float velocity_ = 0;
    double lastDragTime_ = 0;
};

}  // namespace ui
