/*
 * Turns pointer, touch, wheel and key events into taps, scrolling and typing on the node tree.
 * Handle sorts SDL events and converts positions to reference space; PointerDown remembers both
 * the node and the scroll view under the press, and later movement decides which of them gets it.
 * Taps from TapAt, Tap and PointerUp all end in Deliver, after a fresh layout and a hit test. The
 * pressed node is kept in a file-level pointer that PressedNode reads.
 */
#include "ui/input.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "ui/canvas_group.h"
#include "ui/input_field.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"

namespace ui {

namespace {

const eng::Node* g_pressed = nullptr;
InputSystem* g_input = nullptr;

// Maps the point back into the node's own space, so a rotated or scaled node is still tested
// against its plain rect.
bool Inside(const eng::Node& n, const eng::Affine& world, eng::Vec2 p) {
    eng::Vec2 local = world.Inverse().Apply(p);
    return n.LocalRect().Contains(local);
}

// Depth first, last child first, because later siblings are drawn on top; the node itself comes
// after its children. A child that sticks out of its parent can still be hit unless the parent
// clips. A node that neither handles taps nor blocks input lets the point fall through to what
// lies behind.
eng::Node* Hit(eng::Node& n, const eng::Affine& parentWorld, eng::Vec2 p) {
    if (!n.IsActiveSelf() || n.IsDestroyed()) return nullptr;
    if (auto* g = dynamic_cast<CanvasGroup*>(&n); g && !g->blocksRaycasts) return nullptr;
    eng::Affine world = parentWorld * n.LocalMatrix();
    bool inside = Inside(n, world, p);
    if (!n.ClipsChildren() || inside) {
        for (std::size_t i = n.ChildCount(); i-- > 0;)
            if (eng::Node* h = Hit(*n.ChildAt(i), world, p)) return h;
    }
    if (inside && (n.HandlesTap() || n.blocksInput)) return &n;
    return nullptr;
}

// The same walk as Hit, but tap handling plays no part, so a button inside a list doesn't end the
// search. Children are asked before the node, which makes the innermost of nested scroll views
// win.
ScrollView* FindScroll(eng::Node& n, const eng::Affine& parentWorld, eng::Vec2 p) {
    if (!n.IsActiveSelf() || n.IsDestroyed()) return nullptr;
    if (auto* g = dynamic_cast<CanvasGroup*>(&n); g && !g->blocksRaycasts) return nullptr;
    eng::Affine world = parentWorld * n.LocalMatrix();
    bool inside = Inside(n, world, p);
    if (n.ClipsChildren() && !inside) return nullptr;
    for (std::size_t i = n.ChildCount(); i-- > 0;)
        if (ScrollView* s = FindScroll(*n.ChildAt(i), world, p)) return s;
    if (inside)
        if (auto* s = dynamic_cast<ScrollView*>(&n)) return s;
    return nullptr;
}

// The walks multiply in the root's own LocalMatrix, so they must start from the matrix above it;
// starting from the root's WorldMatrix would apply it twice.
eng::Affine ParentWorld(eng::Node& root) {
    return root.Parent() ? root.Parent()->WorldMatrix() : eng::Affine{};
}

// The edit ends before the tap acts, so the control's handler runs after onEndEdit has reported
// the final text. A null hit still ends the edit.
void Deliver(eng::Node* hit) {
    if (InputField* f = InputField::Focused(); f && f != hit) f->EndEdit();
    if (hit && hit->HandlesTap()) hit->OnTap();
}

}  // namespace

eng::Node* HitTest(eng::Node& root, eng::Vec2 ref) {
    return Hit(root, ParentWorld(root), ref);
}

ScrollView* ScrollViewAt(eng::Node& root, eng::Vec2 ref) {
    return FindScroll(root, ParentWorld(root), ref);
}

eng::Node* TapAt(eng::Vec2 ref) {
    auto& root = eng::Engine::Get().root();
    RelayoutAll(root);
    eng::Node* hit = HitTest(root, ref);
    Deliver(hit);
    return hit;
}

// The checks run in order and the first that fails gives the reason. The layout is refreshed
// before the centre is computed, since a stale position could hit the wrong node.
TapResult Tap(eng::Node* node) {
    if (!node || node->IsDestroyed()) return {false, "no such node"};
    if (!node->IsVisible()) return {false, "hidden"};
    if (!node->HandlesTap()) return {false, "not interactable"};
    auto& root = eng::Engine::Get().root();
    if (!root.IsAncestorOf(node)) return {false, "not on screen"};
    RelayoutAll(root);
    eng::Rect lr = node->LocalRect();
    eng::Vec2 centre = node->WorldMatrix().Apply({lr.x + lr.w / 2, lr.y + lr.h / 2});
    eng::Vec2 screen = root.Size();
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        return {false, "off screen"};
    eng::Node* hit = HitTest(root, centre);
    // Children are hit before their parent, so a child at the centre that handles taps or blocks
    // input also counts as covering the control.
    if (hit != node) {
        if (!hit) return {false, "clipped out of view"};
        return {false, "covered by " + hit->Path()};
    }
    Deliver(hit);
    return {true, {}};
}

const eng::Node* PressedNode() {
    return g_pressed;
}

InputSystem::InputSystem(eng::Engine& engine) : engine_(engine) {
    g_input = this;
    // Touches arrive as finger events; SDL's mouse copies of them would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The handler captures this, which is why the class can't be copied and the destructor has to
    // clear the handler.
    engine_.inputHandler = [this](const SDL_Event& ev) { Handle(ev); };
    // Its lift would never come: the press ends here.
    focus_ = engine_.OnFocusChanged([this](bool focused) {
        if (!focused) Cancel();
    });
    lifeCycle_ = engine_.OnLifeCycle([this](eng::LifeCycle what) {
        if (what == eng::LifeCycle::Background) Cancel();
    });
}

InputSystem::~InputSystem() {
    if (g_input == this) g_input = nullptr;
    g_pressed = nullptr;
    engine_.inputHandler = nullptr;
}

// Without a renderer the coordinates are taken as reference units already.
eng::Vec2 InputSystem::ToRef(float x, float y) const {
    if (auto* r = engine_.renderer()) return r->WindowToReference({x, y});
    return {x, y};
}

eng::Vec2 InputSystem::FingerToRef(float x, float y) const {
    if (SDL_Window* w = engine_.window()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // In an 800 units wide window, a finger at x = 0.5 becomes 400 before the conversion to
        // reference space.
        return ToRef(x * static_cast<float>(ww), y * static_cast<float>(wh));
    }
    // Without a window the frame is the canvas, which fills it.
    const eng::Vec2 canvas = engine_.root().Size();
    return {x * canvas.x, y * canvas.y};
}

// Clearing down_ makes a later PointerUp return at once, so no tap follows. The drag has to be
// stopped before the flags and scroll_ are cleared, as the test depends on them.
void InputSystem::Cancel() {
    finger_.reset();
    g_pressed = nullptr;
    downNode_ = nullptr;
    if (down_ && dragging_)
        if (LiveScroll()) scroll_->StopDrag();
    down_ = dragging_ = false;
    scroll_ = nullptr;
}

void InputSystem::PointerDown(eng::Vec2 ref) {
    auto& root = engine_.root();
    RelayoutAll(root);
    down_ = true;
    dragging_ = false;
    downAt_ = last_ = ref;
    downNode_ = HitTest(root, ref);
    scroll_ = ScrollViewAt(root, ref);
    g_pressed = downNode_ && downNode_->HandlesTap() ? downNode_ : nullptr;
}

// The list under the press, if it still exists (a screen may have closed since).
ScrollView* InputSystem::LiveScroll() {
    if (!scroll_) return nullptr;
    // Compares addresses only; scroll_ isn't dereferenced until the search has found it in the
    // tree again. It searches at downAt_ rather than the current position, so a drag goes on when
    // the pointer leaves the list.
    if (ScrollViewAt(engine_.root(), downAt_) != scroll_) scroll_ = nullptr;
    return scroll_;
}

void InputSystem::PointerMove(eng::Vec2 ref) {
    // Stored even with no button down, because wheel events scroll whatever lies under this
    // position.
    mouse_ = ref;
    if (!down_) return;
    LiveScroll();
    eng::Vec2 d = ref - downAt_;
    // With the threshold at 12, a move of (6, 8) is 10 long and stays a press, while (9, 12) is 15
    // and starts a drag. The first Drag gets the whole distance from the press, so the content
    // catches up with the pointer; later ones get only the step since last_.
    if (!dragging_ && scroll_ && std::sqrt(d.x * d.x + d.y * d.y) > dragThreshold) {
        dragging_ = true;
        g_pressed = nullptr;
        scroll_->BeginDrag();
        scroll_->Drag(ref - downAt_);
    } else if (dragging_ && scroll_) {
        scroll_->Drag(ref - last_);
    }
    last_ = ref;
}

void InputSystem::PointerUp(eng::Vec2 ref) {
    if (!down_) return;
    down_ = false;
    g_pressed = nullptr;
    if (dragging_) {
        dragging_ = false;
        if (LiveScroll()) scroll_->EndDrag();
        scroll_ = nullptr;
        // A release that ends a drag returns here and taps nothing.
        return;
    }
    scroll_ = nullptr;
    // A tap: press and release on the same node.
    auto& root = engine_.root();
    RelayoutAll(root);
    eng::Node* hit = HitTest(root, ref);
    // A release on another node becomes a null hit: nothing is tapped, but Deliver still ends a
    // focused field's edit unless that field is the hit.
    if (hit != downNode_) hit = nullptr;
    downNode_ = nullptr;
    Deliver(hit);
}

void InputSystem::Wheel(eng::Vec2 ref, float notches) {
    if (ScrollView* s = ScrollViewAt(engine_.root(), ref)) s->ScrollBy(-notches * s->wheelStep);
}

void InputSystem::Handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID &&
                !finger_)
                PointerDown(
                    ToRef(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                PointerUp(ToRef(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                PointerMove(
                    ToRef(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            // The precise value keeps fractions of a notch; the whole-number one is used when it
            // is zero.
            float notches =
                ev.wheel.preciseY != 0 ? ev.wheel.preciseY : static_cast<float>(ev.wheel.y);
            // Undoes the flipped direction, so both settings reach Wheel with the same sign.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Wheel(mouse_, notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool ours = finger_ && finger_->touch == ev.tfinger.touchId &&
                              finger_->id == ev.tfinger.fingerId;
            const eng::Vec2 ref = FingerToRef(ev.tfinger.x, ev.tfinger.y);
            if (ev.type == SDL_FINGERDOWN) {
                if (finger_) break;  // a second finger while the first is down
                finger_ = Finger{ev.tfinger.touchId, ev.tfinger.fingerId};
                PointerDown(ref);
            } else if (!ours) {
                break;
            } else if (ev.type == SDL_FINGERUP) {
                // Released before the tap is delivered, so the next finger to land can start a
                // press.
                finger_.reset();
                PointerUp(ref);
            } else {
                PointerMove(ref);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (InputField* f = InputField::Focused()) f->TypeText(ev.text.text);
            break;
        case SDL_KEYDOWN:
            if (InputField* f = InputField::Focused()) {
                SDL_Keycode k = ev.key.keysym.sym;
                if (k == SDLK_BACKSPACE)
                    f->Backspace();
                else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                    f->EndEdit();
                else if (k == SDLK_v && (ev.key.keysym.mod & KMOD_CTRL)) {
                    // SDL allocates this string, so it has to be given back with SDL_free. Pasting
                    // through TypeText puts each character through the same limit, filter and
                    // content type as typing.
                    if (char* clip = SDL_GetClipboardText()) {
                        f->TypeText(clip);
                        SDL_free(clip);
                    }
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace ui
