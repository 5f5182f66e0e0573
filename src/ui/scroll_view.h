#pragma once
// ScrollView: a clipped viewport (the node itself) over a Content() child that
// is dragged or wheeled. Vertical by default: the content hangs from the top
// with the viewport's width; its height is set by hand or by a layout with
// fitHeight.
#include <cmath>
#include <string>
#include <vector>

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
    // Let go, the content coasts on at the speed the finger had over its last tenth of a
    // second (however many motions a frame brought), slowing to a stop within about a second
    // and at the content's ends; a finger that rested before it lifted throws nothing.
    void BeginDrag();
    void Drag(eng::Vec2 delta);
    void EndDrag();
    // Ends the drag where it is, without coasting (the press was cancelled).
    void StopDrag();
    bool Dragging() const { return dragging_; }
    // Units a second the content coasts at now (toward the end when positive).
    float Velocity() const { return velocity_; }
    // Units per wheel notch.
    float wheelStep = 80;

    bool ClipsChildren() const override { return true; }
    void Update() override;
    // Coasting after a fling moves every frame; otherwise it follows the input.
    double UpdateDueIn() const override {
        return !dragging_ && std::fabs(velocity_) > 5 ? 0 : kOnChange;
    }

  protected:
    // The offset changed (a drag, a fling, a wheel, a program).
    virtual void OnScrolled() {}

  private:
    static constexpr double kFlingWindow = 0.1;
    template <class T>
    T* ReplaceContent();
    // Notes where the content stands now, for the speed at the lift.
    void Sample();
    eng::Node* content_;
    bool horizontal_ = false;
    bool dragging_ = false;
    float velocity_ = 0;
    struct Sample_ {
        double time;
        float offset;
    };
    std::vector<Sample_> samples_;
};

}  // namespace ui
