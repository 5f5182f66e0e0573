#pragma once
// ListView: a scrolling list of any number of items that makes rows only for the items in view
// (and half a view more on each side) and reuses them as the list scrolls. A row is made once
// by `makeRow` and filled by `bindRow` for whichever item it shows, so a list of 100 000 items
// costs a screenful of rows. The items' data stays with the screen; the list knows only how
// many there are and how tall each is.
//
// Under Content() hang exactly the rows in view, in item order, each at its item's place in the
// whole list; rows not needed wait out of the tree's view until the list needs them again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/layout.h"
#include "ui/scroll_view.h"

namespace ui {

class ListView : public ScrollView {
  public:
    explicit ListView(std::string name = "ListView");
    const char* TypeName() const override { return "ListView"; }

    // Makes one empty row under `content`; the list sets its place and size.
    std::function<eng::Node*(eng::Node* content)> makeRow;
    // Fills a row for item `index` and names it. A row is reused for other items, so it sets
    // everything that differs between items (texts, colours, what a tap does, what is shown).
    std::function<void(eng::Node* row, std::size_t index)> bindRow;
    // Item heights: `heightOf(index)` when set, otherwise `rowHeight` for every item.
    float rowHeight = 100;
    std::function<float(std::size_t index)> heightOf;
    float spacing = 0;
    Padding padding;

    // The list now holds `count` items: every row in view is filled again. The list keeps its
    // place (within the new length); `fromTop` scrolls it back to the first item.
    void SetCount(std::size_t count, bool fromTop = true);
    std::size_t Count() const { return count_; }
    // The items in view changed in place: their rows are filled again.
    void Refresh();

    // The row that shows item `index`, null while the item is out of view.
    eng::Node* RowOf(std::size_t index) const;
    // The item a row shows; npos for a node that shows none.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t IndexOf(const eng::Node* row) const;
    // Scrolls as little as needed to show item `index` whole.
    void ScrollToItem(std::size_t index);
    // Rows made so far, in view or waiting: what the list costs.
    std::size_t RowsMade() const { return shown_.size() + spare_.size(); }
    // Where item `index` starts, from the top of the content.
    double ItemTop(std::size_t index) const;
    double ItemHeight(std::size_t index) const;

    void Update() override;

  protected:
    void OnScrolled() override;

  private:
    // Makes, reuses and places the rows for the items in view; `refill` fills every one again.
    void Sync(bool refill);
    double ContentHeight() const;
    // The first item whose bottom reaches below `y`.
    std::size_t ItemAt(double y) const;

    struct Shown {
        eng::Node* row;
        std::size_t index;
    };
    std::size_t count_ = 0;
    std::vector<double> tops_;  // with heightOf: each item's top, and the end
    std::vector<Shown> shown_;  // in item order
    std::vector<eng::Node*> spare_;
    eng::Node* spares_ = nullptr;  // where spare rows wait, hidden
    bool syncing_ = false;
    float lastViewH_ = -1;
};

// The texts of a long list's items in one buffer, `width` texts an item: 100 000 items cost their
// characters and an offset a text, not a string object each, and no small allocations that would
// keep the memory of a freed answer from going back.
class ListTexts {
  public:
    explicit ListTexts(std::size_t width = 1) : width_(width ? width : 1) {}
    void Add(std::string_view text) {
        text_.append(text);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    // Items whose texts are all in.
    std::size_t Count() const { return ends_.size() / width_; }
    std::size_t Width() const { return width_; }
    std::string_view At(std::size_t item, std::size_t field) const {
        const std::size_t i = item * width_ + field;
        if (i >= ends_.size()) return {};
        const std::size_t begin = i ? ends_[i - 1] : 0;
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    void Reserve(std::size_t items, std::size_t bytes) {
        ends_.reserve(items * width_);
        text_.reserve(bytes);
    }

  private:
    std::size_t width_;
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace ui
