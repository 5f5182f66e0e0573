/*
 * Keeps a small set of row nodes over a long list and hands them from item to item as the view
 * moves. SetCount and Refresh rebuild the table of tops and refill the rows; scrolling and Update
 * only check whether the range in view has changed. Both ways end in Sync, which sizes the
 * content, finds the range and reuses, makes or puts away rows. With heightOf, positions come from
 * tops_, which SetCount alone fills, so set heightOf before calling it.
 */
#include "ui/list_view.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// How far beyond the view rows are made, in views: a fling never shows a row still empty.
constexpr double kMargin = 0.5;
}  // namespace

// The content's height is set in Sync from the item count, as the few rows present can't tell it.
ListView::ListView(std::string name) : ScrollView(std::move(name)) {
    fitContent = false;
    spares_ = Add<eng::Node>("Spares");
    spares_->SetActive(false);
}

double ListView::ItemTop(std::size_t index) const {
    if (heightOf) return tops_[std::min(index, count_)];
    return padding.top + static_cast<double>(index) * (rowHeight + spacing);
}

double ListView::ItemHeight(std::size_t index) const {
    // Neighbouring tops lie a height and a spacing apart, so the spacing comes off; an index past
    // the end gives 0.
    if (heightOf) return index < count_ ? tops_[index + 1] - tops_[index] - spacing : 0;
    return rowHeight;
}

double ListView::ContentHeight() const {
    if (count_ == 0) return padding.top + padding.bottom;
    return ItemTop(count_ - 1) + ItemHeight(count_ - 1) + padding.bottom;
}

std::size_t ListView::ItemAt(double y) const {
    if (count_ == 0) return 0;
    std::size_t i = 0;
    if (heightOf) {
        // The item before the first top beyond `y` holds it: with tops 0, 60 and 120, y 70 gives
        // item 1. The gap below an item counts as that item's.
        auto it = std::upper_bound(tops_.begin(), tops_.begin() + static_cast<long>(count_), y);
        i = it == tops_.begin() ? 0 : static_cast<std::size_t>(it - tops_.begin()) - 1;
    } else {
        // The lower bound keeps rows of no height from dividing by zero; a `y` above the first
        // item gives 0.
        const double stride = std::max(1e-3, static_cast<double>(rowHeight + spacing));
        i = static_cast<std::size_t>(std::max(0.0, std::floor((y - padding.top) / stride)));
    }
    return std::min(i, count_ - 1);
}

void ListView::SetCount(std::size_t count, bool fromTop) {
    count_ = count;
    tops_.clear();
    if (heightOf) {
        tops_.reserve(count + 1);
        double y = padding.top;
        for (std::size_t i = 0; i < count; ++i) {
            tops_.push_back(y);
            // A negative height counts as 0. Heights 50 and 70 with spacing 10 and no padding give
            // tops 0 and 60 and the end 140.
            y += std::max(0.f, heightOf(i)) + spacing;
        }
        tops_.push_back(y);
    }
    if (fromTop) Content()->rect.anchoredPosition = {0, 0};
    Sync(true);
}

void ListView::Refresh() {
    SetCount(count_, false);
}

eng::Node* ListView::RowOf(std::size_t index) const {
    for (const Shown& s : shown_)
        if (s.index == index) return s.row;
    return nullptr;
}

std::size_t ListView::IndexOf(const eng::Node* row) const {
    // A node inside a row, such as a button that was tapped, finds the row's item too.
    for (const Shown& s : shown_)
        if (s.row == row || (row && s.row->IsAncestorOf(row))) return s.index;
    return npos;
}

void ListView::ScrollToItem(std::size_t index) {
    if (index >= count_) return;
    const double top = ItemTop(index), bottom = top + ItemHeight(index);
    const double view = Size().y;
    if (top < Offset())
        SetOffset(static_cast<float>(top));
    else if (bottom > Offset() + view)
        SetOffset(static_cast<float>(bottom - view));
}

void ListView::OnScrolled() {
    Sync(false);
}

void ListView::Update() {
    ScrollView::Update();
    Sync(false);
}

void ListView::Sync(bool refill) {
    // Should SetOffset or a callback lead back here, the inner call does nothing, so the rows are
    // not rearranged halfway.
    if (syncing_) return;
    syncing_ = true;
    eng::Node* content = Content();
    // The length must be set before the offset is held to it.
    content->rect.sizeDelta.y = static_cast<float>(ContentHeight());
    SetOffset(Offset());  // within the new length
    const double view = Size().y;
    const double lo = Offset() - kMargin * view, hi = Offset() + (1 + kMargin) * view;
    const std::size_t first = count_ ? ItemAt(lo) : 0;
    // `last` is one past the end: view 600 at offset 1000 covers 700 to 1900, which for bare rows
    // of 100 is items 7 to 19, `last` 20.
    const std::size_t last = count_ ? ItemAt(hi) + 1 : 0;
    const bool same = !shown_.empty() && shown_.front().index == first &&
                      shown_.back().index + 1 == last && shown_.size() == last - first;
    // lastViewH_ starts at -1, so the first call goes through. A range cut short by a missing row
    // never counts as the same and is tried again.
    if (!refill && (same || (shown_.empty() && first == last)) && view == lastViewH_) {
        syncing_ = false;
        return;
    }
    lastViewH_ = static_cast<float>(view);

    // Rows that keep their item stay as they are; the others are free for the items that
    // came into view, in order, so a refill gives each row the item at its place again.
    std::vector<Shown> kept, next;
    std::vector<eng::Node*> freed;
    for (const Shown& s : shown_)
        if (!refill && s.index >= first && s.index < last)
            kept.push_back(s);
        else
            freed.push_back(s.row);
    std::size_t k = 0, f = 0;
    next.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        if (k < kept.size() && kept[k].index == i) {
            next.push_back(kept[k++]);
            continue;
        }
        eng::Node* row = nullptr;
        // Rows just freed go first, as they already hang under the content; a new one is made only
        // when no spare waits.
        if (f < freed.size()) {
            row = freed[f++];
        } else if (!spare_.empty()) {
            row = spare_.back();
            spare_.pop_back();
            row->SetParent(content);
        } else if (makeRow) {
            row = makeRow(content);
        }
        if (!row) break;
        // What a row ran for its last item (a countdown) ends with it.
        row->StopAllRoutines();
        // shown_ still holds the old pairs while this runs, so RowOf and IndexOf answer for the
        // rows as they were.
        if (bindRow) bindRow(row, i);
        next.push_back({row, i});
    }
    // A waiting row answers to no item's name.
    for (; f < freed.size(); ++f) {
        freed[f]->SetParent(spares_);
        freed[f]->SetName("spareRow");
        spare_.push_back(freed[f]);
    }
    shown_ = std::move(next);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        eng::Node* row = shown_[i].row;
        // A reused row may come from the other end of the list, so the sibling order is set again
        // to match the items.
        row->SetSiblingIndex(static_cast<int>(i));
        const float top = static_cast<float>(ItemTop(shown_[i].index));
        const float h = static_cast<float>(ItemHeight(shown_[i].index));
        row->rect.anchorMin = {0, 0};
        row->rect.anchorMax = {1, 0};
        // Written after bindRow, so the list's place and size win over what it sets on the row's
        // own rect.
        row->rect.sizeDelta = {-(padding.left + padding.right), h};
        row->rect.anchoredPosition = {
            padding.left - row->rect.pivot.x * (padding.left + padding.right),
            top + row->rect.pivot.y * h};
    }
    syncing_ = false;
}

}  // namespace ui
