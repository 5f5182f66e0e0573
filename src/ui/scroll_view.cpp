/*
 * Scrolls by moving a content child inside the viewport. The offset is not stored: it is read back
 * as the negated anchoredPosition of the content along the scroll axis. Drags, flings and jumps
 * all end in SetOffset, which clamps the value and writes it. A drag collects timed samples, from
 * which EndDrag takes a velocity. Update then lays the content out, coasts at that velocity,
 * refits the height and clamps once more.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "ui/layout.h"

namespace ui {

ScrollView::ScrollView(std::string name) : eng::Node(std::move(name)) {
    blocksInput = true;  // a tap between rows stops at the list
    content_ = Add<eng::Node>("Content");
    SetHorizontal(false);
    if (eng::Engine::TryGet()) EnableUpdate(true);
}

template <class T>
T* ScrollView::ReplaceContent() {
    auto fresh = std::make_unique<T>("Content");
    T* raw = fresh.get();
    content_->Destroy();
    AddChild(std::move(fresh));
    content_ = raw;
    // Has to come after content_ is repointed, since SetHorizontal writes the anchors of whatever
    // content_ points to. It also puts the new content back at offset 0.
    SetHorizontal(horizontal_);
    return raw;
}

VerticalLayout* ScrollView::MakeListContent(float spacing) {
    auto* l = ReplaceContent<VerticalLayout>();
    l->spacing = spacing;
    l->fitHeight = true;
    return l;
}

GridLayout* ScrollView::MakeGridContent(eng::Vec2 cellSize, eng::Vec2 spacing) {
    auto* g = ReplaceContent<GridLayout>();
    g->cellSize = cellSize;
    g->spacing = spacing;
    g->fitHeight = true;
    return g;
}

void ScrollView::FitContent() {
    // A LayoutGroup sizes itself through fitHeight, so a height measured here would compete with
    // its own.
    if (!fitContent || horizontal_ || dynamic_cast<LayoutGroup*>(content_)) return;
    // Bottom-most edge of the children in the content's space (its origin is the top edge).
    float bottom = 0;
    for (auto& c : content_->Children()) {
        if (!c->IsActiveSelf()) continue;
        eng::Affine m = c->LocalMatrix();
        eng::Rect r = c->LocalRect();
        // All four corners are tried, because under a rotated child any of them may be the lowest.
        for (eng::Vec2 p : {eng::Vec2{r.x, r.y}, eng::Vec2{r.x + r.w, r.y + r.h},
                            eng::Vec2{r.x, r.y + r.h}, eng::Vec2{r.x + r.w, r.y}})
            bottom = std::max(bottom, m.Apply(p).y);
    }
    content_->rect.sizeDelta.y = bottom;
}

void ScrollView::SetHorizontal(bool horizontal) {
    horizontal_ = horizontal;
    auto& r = content_->rect;
    if (!horizontal_) {
        // sizeDelta is the height itself only while both anchors coincide. With spread anchors it
        // is a difference from the parent's height, so the viewport's height is taken instead.
        float h = r.anchorMin.y == r.anchorMax.y ? r.sizeDelta.y : Size().y;
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 0};
        r.pivot = {0.5f, 0};
        r.sizeDelta = {0, h};
    } else {
        float w = r.anchorMin.x == r.anchorMax.x ? r.sizeDelta.x : Size().x;
        r.anchorMin = {0, 0};
        r.anchorMax = {0, 1};
        r.pivot = {0, 0.5f};
        r.sizeDelta = {w, 0};
    }
    r.anchoredPosition = {0, 0};
}

float ScrollView::MaxOffset() const {
    eng::Vec2 view = Size(), content = content_->Size();
    // Content 1000 long in a view of 600 can move 400. Content shorter than the view gives 0, so
    // it stays at the start.
    return std::max(0.f, horizontal_ ? content.x - view.x : content.y - view.y);
}

float ScrollView::Offset() const {
    return horizontal_ ? -content_->rect.anchoredPosition.x : -content_->rect.anchoredPosition.y;
}

void ScrollView::SetOffset(float offset) {
    offset = std::clamp(offset, 0.f, MaxOffset());
    // Pulling against an end, or clamping an offset already in range, ends here without a call to
    // OnScrolled.
    if (offset == Offset()) return;
    if (horizontal_)
        content_->rect.anchoredPosition.x = -offset;
    else
        content_->rect.anchoredPosition.y = -offset;
    OnScrolled();
}

float ScrollView::NormalizedPosition() const {
    float m = MaxOffset();
    return m > 0 ? Offset() / m : 0;
}

void ScrollView::SetNormalizedPosition(float t) {
    SetOffset(std::clamp(t, 0.f, 1.f) * MaxOffset());
}

void ScrollView::ScrollIntoView(const eng::Node* n) {
    if (!n || !content_->IsAncestorOf(n)) return;
    eng::Affine toView = WorldMatrix().Inverse() * n->WorldMatrix();
    eng::Rect lr = n->LocalRect();
    eng::Vec2 a = toView.Apply({lr.x, lr.y}), b = toView.Apply({lr.x + lr.w, lr.y + lr.h});
    eng::Rect vr = LocalRect();
    float lo = horizontal_ ? std::min(a.x, b.x) - vr.x : std::min(a.y, b.y) - vr.y;
    float hi = horizontal_ ? std::max(a.x, b.x) - vr.x : std::max(a.y, b.y) - vr.y;
    float len = horizontal_ ? vr.w : vr.h;
    // In a view 600 long, an item from -30 to 50 scrolls back by 30, and one from 570 to 650
    // scrolls on by 50.
    if (lo < 0)
        ScrollBy(lo);
    else if (hi > len)
        ScrollBy(hi - len);
}

namespace {
double Now() {
    auto* e = eng::Engine::TryGet();
    return e ? e->clock().RealTime() : 0;
}
}  // namespace

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = 0;
    samples_.clear();
    Sample();
}

void ScrollView::Drag(eng::Vec2 delta) {
    // The content follows the finger: a motion of -10 (upward) raises the offset by 10.
    ScrollBy(horizontal_ ? -delta.x : -delta.y);
    Sample();
}

void ScrollView::Sample() {
    const double now = Now();
    // Motions of one frame share its time: they make one sample, not a speed over no time.
    if (!samples_.empty() && samples_.back().time == now) {
        samples_.back().offset = Offset();
        return;
    }
    samples_.push_back({now, Offset()});
    // One sample older than the window stays, to measure the whole window from.
    while (samples_.size() > 2 && samples_[1].time <= now - kFlingWindow)
        samples_.erase(samples_.begin());
}

void ScrollView::EndDrag() {
    dragging_ = false;
    velocity_ = 0;
    const double now = Now();
    // Samples are taken only by BeginDrag and Drag, so an old last one means the finger held still
    // before it lifted.
    if (samples_.size() < 2 || now - samples_.back().time > kFlingWindow) return;
    const Sample_& last = samples_.back();
    const Sample_* from = &samples_.front();
    for (const auto& s : samples_)
        if (s.time >= last.time - kFlingWindow) {
            from = &s;
            break;
        }
    // When the last sample stands alone in the window, the one before it gives the second point to
    // measure from.
    if (from == &last) from = &samples_[samples_.size() - 2];
    const double dt = last.time - from->time;
    // From offset 100 to 160 in 0.08 s makes 750 units a second.
    if (dt > 0) velocity_ = static_cast<float>((last.offset - from->offset) / dt);
    samples_.clear();
}

void ScrollView::StopDrag() {
    dragging_ = false;
    velocity_ = 0;
    samples_.clear();
}

void ScrollView::Update() {
    // The content's own layout may not have run yet this frame; the range depends on it.
    if (content_->IsActiveSelf()) RelayoutAll(*content_);
    // Keep the content inside its range when it shrinks; coast after a fling.
    if (!dragging_ && std::fabs(velocity_) > 5) {
        auto* e = eng::Engine::TryGet();
        float dt = e ? static_cast<float>(e->clock().DeltaTime()) : 1 / 60.f;
        float before = Offset();
        ScrollBy(velocity_ * dt);
        // Raising to the power dt makes the slowdown independent of the frame rate: 1000 units a
        // second fall to 50 after one second.
        velocity_ *= std::pow(0.05f, dt);  // about a second of coasting
        // The clamp let nothing move, so the content is at an end and the coasting is over.
        if (Offset() == before) velocity_ = 0;
    } else if (!dragging_) {
        velocity_ = 0;
    }
    // The height is refitted first, because the clamp below measures its range from it.
    FitContent();
    SetOffset(Offset());
}

}  // namespace ui
