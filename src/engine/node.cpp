/*
 * Keeps a tree of nodes in which each parent owns its children, and works out size, position and
 * opacity by walking the parent links at every query, so a changed rect shows at once. Destruction
 * runs in two phases: DestroyTree stops the work of the whole subtree and calls OnDestroy while
 * the objects still exist, then Destroy detaches the top node and hands it to the engine. The
 * destroyed flag set in the first phase makes later calls that would start routines, own
 * subscriptions or register updates do nothing.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/check.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace {
// Not atomic, so nodes have to be made and freed on one thread.
std::size_t g_liveNodes = 0;
}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {
    ++g_liveNodes;
}

std::size_t Node::LiveCount() {
    return g_liveNodes;
}

// The derived part is already gone here, so for this node DestroyTree reaches Node's own
// OnDestroy, not an override. Call Destroy() first where an override has to run.
Node::~Node() {
    --g_liveNodes;
    // Reached through the parent's destruction or the graveyard. A node that
    // was never Destroy()ed still stops what it owns.
    if (!destroyed_) DestroyTree();
    while (!children_.empty()) children_.pop_back();
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    ENG_CHECK(child, nullptr);
    // Taken before the move empties `child`. It stays valid when the vector grows, because the
    // vector holds pointers and not the nodes.
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    return raw;
}

void Node::SetParent(Node* newParent) {
    ENG_CHECK(newParent);
    // A root belongs to whoever made it, not to a parent that could hand it on.
    ENG_CHECK(parent_);
    // Under itself or a descendant the node would end up owning its own owner, and walks up the
    // parent links would not end.
    ENG_CHECK(newParent != this && !IsAncestorOf(newParent));
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& c) { return c.get() == this; });
    ENG_CHECK(it != sibs.end());
    std::unique_ptr<Node> self = std::move(*it);
    // Erased before AddChild, since `newParent` may be the present parent, where push_back could
    // invalidate `it`. The node then simply becomes the last child.
    sibs.erase(it);
    newParent->AddChild(std::move(self));
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sibs = parent_->children_;
    for (std::size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    ENG_CHECK(parent_);
    auto& sibs = parent_->children_;
    int cur = SiblingIndex();
    ENG_CHECK(cur >= 0);
    // The index counts after the removal. With A B C D, moving A to 2 leaves B C D and inserts to
    // give B C A D; the top value, 3, is then the end.
    index = std::clamp(index, 0, static_cast<int>(sibs.size()) - 1);
    std::unique_ptr<Node> self = std::move(sibs[cur]);
    sibs.erase(sibs.begin() + cur);
    sibs.insert(sibs.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

Node* Node::Child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Searches a child's whole subtree before its next sibling, and does not test this node itself.
Node* Node::Find(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->Find(name)) return n;
    }
    return nullptr;
}

Node* Node::FindPath(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        if (step == "**") {
            // The next step may be at any depth.
            auto slash2 = path.find('/');
            std::string_view name = path.substr(0, slash2);
            path = slash2 == std::string_view::npos ? std::string_view{} : path.substr(slash2 + 1);
            cur = cur->Find(name);
        } else {
            cur = cur->Child(step);
        }
        if (!cur) return nullptr;
    }
    return const_cast<Node*>(cur);
}

// The root's name is left out, except when the node is itself the root.
std::string Node::Path() const {
    if (!parent_ || !parent_->parent_) return name_;
    return parent_->Path() + "/" + name_;
}

bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::DestroyTree() {
    if (destroyed_) return;
    // Children first, last child first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->DestroyTree();
    // Set before OnDestroy, so a Destroy() called from there returns at once.
    destroyed_ = true;
    if (auto* e = Engine::TryGet()) {
        e->scheduler().StopOwnedBy(this);
        e->tweens().StopOwnedBy(this);
        if (wantsUpdate_) e->UnregisterUpdate(this);
    }
    wantsUpdate_ = false;
    // Dropped before OnDestroy, so the hooks are disconnected by the time it runs.
    subscriptions_.clear();
    // An exception let through would skip the teardown of the remaining nodes, and end the process
    // when this runs from the destructor.
    try {
        OnDestroy();
    } catch (const std::exception& ex) {
        Log::Error("node ", name_, ": OnDestroy failed: ", ex.what());
    }
}

void Node::Destroy() {
    if (destroyed_) return;
    DestroyTree();
    // A root is stopped but not freed, since its maker holds it.
    if (!parent_) return;
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& c) { return c.get() == this; });
    ENG_CHECK(it != sibs.end());
    // Keeps the object alive while its own method is still running, after its slot in the parent
    // is gone.
    std::unique_ptr<Node> self = std::move(*it);
    sibs.erase(it);
    parent_ = nullptr;
    if (auto* e = Engine::TryGet()) e->Bury(std::move(self));
    // Without an engine the node is freed here (unique_ptr goes out of scope).
}

void Node::SetActive(bool active) {
    active_ = active;
}

bool Node::IsVisible() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyed_) return false;
    return true;
}

// A parent 800 wide with anchors at 0.25 and 0.75 and a sizeDelta of 20 gives 800 * 0.5 + 20 =
// 420.
Vec2 Node::Size() const {
    if (!parent_) return rect.sizeDelta;
    Vec2 ps = parent_->Size();
    return ps * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
}

Rect Node::LocalRect() const {
    Vec2 s = Size();
    return {-rect.pivot.x * s.x, -rect.pivot.y * s.y, s.x, s.y};
}

Affine Node::LocalMatrix() const {
    Vec2 pos = rect.anchoredPosition + localOffset;
    if (parent_) {
        Rect pr = parent_->LocalRect();
        Vec2 aMin = pr.Min() + pr.Size() * rect.anchorMin;
        Vec2 aMax = pr.Min() + pr.Size() * rect.anchorMax;
        // The pivot also picks the point between the anchors. In a centred parent 800 wide,
        // anchors 0.25 and 0.75 lie at -200 and 200, so a pivot of 0.5 starts from 0 and a pivot
        // of 0 from -200.
        pos = pos + aMin + (aMax - aMin) * rect.pivot;
    }
    // A point is scaled first, then turned, then moved, so scale and rotation act about the pivot.
    return Affine::Translate(pos) * Affine::Rotate(rect.rotation) * Affine::Scale(rect.scale);
}

Affine Node::WorldMatrix() const {
    if (!parent_) return LocalMatrix();
    return parent_->WorldMatrix() * LocalMatrix();
}

// Only the difference is applied, so anchors, pivot and localOffset need not be solved for. Under
// a parent scaled by 2, a move of 10 adds 5. The parent's matrix has to be invertible.
void Node::SetWorldPosition(Vec2 world) {
    Vec2 current = WorldPosition();
    if (!parent_) {
        rect.anchoredPosition = rect.anchoredPosition + (world - current);
        return;
    }
    // Move in the parent's space by the difference seen there.
    Affine inv = parent_->WorldMatrix().Inverse();
    Vec2 a = inv.Apply(world), b = inv.Apply(current);
    rect.anchoredPosition = rect.anchoredPosition + (a - b);
}

float Node::EffectiveAlpha() const {
    float a = 1;
    for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
    return a;
}

RoutineHandle Node::StartRoutine(Routine routine) {
    // A routine started now would miss the StopOwnedBy of DestroyTree and outlive its owner.
    if (destroyed_) return {};
    return Engine::Get().scheduler().Start(this, std::move(routine));
}

void Node::StopRoutine(RoutineHandle& handle) {
    if (handle) {
        if (auto* e = Engine::TryGet()) e->scheduler().Stop(handle);
    }
    handle = {};
}

void Node::StopAllRoutines() {
    if (auto* e = Engine::TryGet()) e->scheduler().StopOwnedBy(this);
}

namespace {
// `fn` is taken by value so that it lives in the coroutine's frame across the waits; a reference
// would dangle.
Routine Repeat(std::function<void()> fn, double delay, double period) {
    double next = Engine::Get().clock().Time() + delay;
    for (;;) {
        co_await WaitUntilTime(next);
        fn();
        // Counted from the planned time, not the actual one: calls due at 11, 13 and 15 stay so
        // even if the first runs at 11.1.
        next += period;
    }
}
Routine After(std::function<void()> fn, double delay) {
    co_await Wait(delay);
    fn();
}
}  // namespace

RoutineHandle Node::InvokeRepeating(std::function<void()> fn, double delay, double period) {
    return StartRoutine(Repeat(std::move(fn), delay, period));
}

RoutineHandle Node::RunAfter(double delay, std::function<void()> fn) {
    return StartRoutine(After(std::move(fn), delay));
}

void Node::Own(Subscription subscription) {
    if (destroyed_) return;  // dropped, so disconnected, at once
    if (subscription) subscriptions_.push_back(std::move(subscription));
}

void Node::EnableUpdate(bool on) {
    // Keeps the flag in step with the engine's registration, which DestroyTree relies on to
    // unregister.
    if (on == wantsUpdate_ || destroyed_) return;
    wantsUpdate_ = on;
    auto& e = Engine::Get();
    if (on)
        e.RegisterUpdate(this);
    else
        e.UnregisterUpdate(this);
}

}  // namespace eng
