#pragma once
// Taps and typing. Real mouse and touch events and the automation console go
// through the same functions: a tap hit-tests from the top of the drawing
// order down and lands on the first visible node that handles taps or blocks
// input; only an interactable control acts on it.
#include <SDL.h>

#include <optional>
#include <string>

#include "engine/hooks.h"
#include "engine/math.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng

namespace ui {

class ScrollView;

// The node a tap at `ref` (reference space) would land on, or null.
eng::Node* HitTest(eng::Node& root, eng::Vec2 ref);
// The innermost visible scroll view under `ref`, or null.
ScrollView* ScrollViewAt(eng::Node& root, eng::Vec2 ref);

// A tap at a reference point on the engine's tree: ends the focused field's
// edit when the tap lands elsewhere, then taps the node it lands on. Returns
// that node (null when nothing was there).
eng::Node* TapAt(eng::Vec2 referencePoint);

struct TapResult {
    bool ok = false;
    std::string reason;  // why not, when !ok
    explicit operator bool() const { return ok; }
};
// Taps a control the way a finger would: at its centre, through the hit test.
// A hidden, covered, clipped away or non-interactable control is not tapped.
TapResult Tap(eng::Node* node);

// The node a finger is pressing right now (for pressed looks), or null.
const eng::Node* PressedNode();

// Turns SDL mouse, touch, wheel, text and key events into taps, drags,
// scrolling and typing. Installs itself as the engine's input handler.
//
// One finger drives the pointer: from its landing to its lifting every other finger is
// ignored, so a second touch neither taps nor moves the first one's drag. A press that the
// app loses (sent to the background, or the focus gone) is cancelled: nothing is tapped.
class InputSystem {
  public:
    explicit InputSystem(eng::Engine& engine);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void Handle(const SDL_Event& ev);
    // Pointer in reference space (tests and the console can drive it directly).
    void PointerDown(eng::Vec2 ref);
    void PointerMove(eng::Vec2 ref);
    void PointerUp(eng::Vec2 ref);
    void Wheel(eng::Vec2 ref, float notches);
    // Ends a press without a tap; a drag stops where it is, without coasting.
    void Cancel();

    // Movement (reference units) after which a press becomes a drag.
    float dragThreshold = 12;

  private:
    eng::Vec2 ToRef(float x, float y) const;
    // A finger's place (SDL gives it as a share of the window) in reference space.
    eng::Vec2 FingerToRef(float x, float y) const;
    ScrollView* LiveScroll();
    eng::Engine& engine_;
    bool down_ = false;
    bool dragging_ = false;
    eng::Vec2 downAt_, last_, mouse_;
    eng::Node* downNode_ = nullptr;
    ScrollView* scroll_ = nullptr;
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID id;
    };
    std::optional<Finger> finger_;  // the finger that drives the pointer
    eng::Subscription focus_, lifeCycle_;
};

}  // namespace ui
