#pragma once
// Node: a named element of the scene tree. A node owns its children, has its
// own active flag and an effective visibility (itself and all its parents),
// a rect transform, and the routines and tweens started on it. Destroying a
// node destroys its children first and stops everything it owns.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hooks.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace eng {

class Renderer;

// Anchors and pivot are fractions of the parent's rect (0,0 top left, 1,1
// bottom right). With anchorMin == anchorMax the node has a fixed size
// (sizeDelta); otherwise it stretches with the parent and sizeDelta is added.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    float rotation = 0;  // degrees, clockwise on screen
    Vec2 scale{1, 1};
};

class Node {
  public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // What the automation console reports as the node's type.
    virtual const char* TypeName() const { return "Node"; }

    // Node objects alive in the process, in a tree or not (a leak check for long runs).
    static std::size_t LiveCount();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- tree
    Node* Parent() const { return parent_; }
    template <class T, class... A>
    T* Add(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = child.get();
        AddChild(std::move(child));
        return raw;
    }
    Node* AddChild(std::unique_ptr<Node> child);
    // Moves this node under another parent (kept last among its siblings).
    void SetParent(Node* newParent);
    std::size_t ChildCount() const { return children_.size(); }
    Node* ChildAt(std::size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Direct child by name.
    Node* Child(std::string_view name) const;
    // First descendant of that name, depth first in child order.
    Node* Find(std::string_view name) const;
    // Names separated by "/": each step a direct child; a "**" step matches any depth.
    Node* FindPath(std::string_view path) const;
    template <class T>
    T* FindAs(std::string_view path) const {
        return dynamic_cast<T*>(FindPath(path));
    }
    // Path from the root's child down to this node ("Screen/Panel/Button").
    std::string Path() const;
    bool IsAncestorOf(const Node* other) const;

    // Removes the node from the tree at once: children first, each gets
    // OnDestroy, their routines and tweens stop. Memory is freed at the end
    // of the frame, so a caller up the stack may still be inside it.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // --- visibility
    bool IsActiveSelf() const { return active_; }
    void SetActive(bool active);
    // Active, and every parent active.
    bool IsVisible() const;

    // --- layout
    RectTransform rect;
    Vec2 localOffset{0, 0};
    float alpha = 1;           // multiplies this subtree's opacity (the canvas-group alpha)
    bool blocksInput = false;  // a tap on it stops here even if nothing handles it

    Vec2 Size() const;           // the node's size in its own units
    Rect LocalRect() const;      // in its own space, origin at its pivot
    Affine LocalMatrix() const;  // own space to the parent's space
    Affine WorldMatrix() const;  // own space to reference (root) space
    Vec2 WorldPosition() const { return WorldMatrix().Apply({0, 0}); }
    // Places the node so its pivot lands on a point given in reference space.
    void SetWorldPosition(Vec2 world);
    float EffectiveAlpha() const;

    // --- routines and tweens owned by this node
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    // First call after `delay`, then every `period`, drift-free on the game clock.
    RoutineHandle InvokeRepeating(std::function<void()> fn, double delay, double period);
    RoutineHandle RunAfter(double delay, std::function<void()> fn);

    // Keeps an engine hook's subscription until the node is destroyed.
    void Own(Subscription subscription);

    // --- per-frame work: Update() runs every frame while the node is visible.
    void EnableUpdate(bool on);
    virtual void Update() {}
    // How long a still screen may go without this node's Update, in game seconds: 0 when it
    // moves something every frame; kOnChange when it only follows what changed in a frame
    // (input, answers, routines), which runs it anyway. The frame loop sleeps until the
    // nearest such time.
    static constexpr double kOnChange = std::numeric_limits<double>::infinity();
    virtual double UpdateDueIn() const { return 0; }

    // --- drawing: the renderer calls Draw for each visible node, parents first.
    virtual void Draw(Renderer&, const Affine& /*world*/, float /*alpha*/) {}
    // Whether taps can land on this node (widgets override).
    virtual bool HandlesTap() const { return false; }
    virtual void OnTap() {}
    // Children are drawn and hit only inside this node's rect (scroll views).
    virtual bool ClipsChildren() const { return false; }

  protected:
    // Called once when the node is destroyed, after its children's.
    virtual void OnDestroy() {}

  private:
    void DestroyTree();
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool active_ = true;
    bool destroyed_ = false;
    bool wantsUpdate_ = false;
    std::vector<Subscription> subscriptions_;
};

}  // namespace eng
