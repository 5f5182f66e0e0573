#pragma once
// Layouts place their active children: VerticalLayout in a column, HorizontalLayout in a row,
// GridLayout in rows of cells. Relayout() places them at once; they are also placed again
// every frame, so added rows appear where they belong.
//
// A column stacks by content: each child takes the height it needs at the column's width: a
// label that grows with its text (Label::SetGrowWithText) its wrapped text, a layout that fits
// its height its content, a card whose layout grows it (fitParent) that layout's content, any
// other node the height it was given. An inactive child takes no room, so an error line that
// shows pushes what follows down. A child stretched over the whole layout (ui::Stretch: a mask)
// is not stacked; it lies over the others.
#include <optional>
#include <string>

#include "engine/node.h"

namespace ui {

struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class LayoutGroup : public eng::Node {
  public:
    explicit LayoutGroup(std::string name);
    Padding padding;
    // Grows or shrinks the node's own height to its content (list contents in scroll views).
    bool fitHeight = false;
    // Grows or shrinks the parent's height to this layout's content instead, keeping the
    // parent's top edge: a card whose column fills it. The layout itself fills the parent.
    bool fitParent = false;
    virtual void Relayout() = 0;
    // Height the children need, padding included (valid after Relayout).
    float ContentHeight() const { return contentHeight_; }
    void Update() override { Relayout(); }
    double UpdateDueIn() const override { return kOnChange; }

  protected:
    void FitHeight(float h);
    float contentHeight_ = 0;
};

class VerticalLayout : public LayoutGroup {
  public:
    explicit VerticalLayout(std::string name = "VerticalLayout") : LayoutGroup(std::move(name)) {}
    const char* TypeName() const override { return "VerticalLayout"; }
    float spacing = 0;
    // Children take the layout's width (less padding); otherwise they keep theirs, centred.
    bool controlChildWidth = true;
    // A child (a list) that takes the height the others leave, down to `fillMin`.
    eng::Node* fill = nullptr;
    float fillMin = 0;
    // Content shorter than the layout stands in its middle instead of at its top (a dialog).
    bool middle = false;
    void Relayout() override;
};

// A column drawn as a card: a rounded fill (shading from `color` at the top to `bottomColor`
// when one is given) and an outline behind what it stacks. With fitHeight it grows to its
// content.
class CardColumn : public VerticalLayout {
  public:
    explicit CardColumn(std::string name = "Card") : VerticalLayout(std::move(name)) {}
    const char* TypeName() const override { return "CardColumn"; }
    eng::Color color{1, 1, 1, 1};
    std::optional<eng::Color> bottomColor;
    eng::Color borderColor{0, 0, 0, 0};
    float borderWidth = 0;
    float radius = 0;
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;
};

class HorizontalLayout : public LayoutGroup {
  public:
    explicit HorizontalLayout(std::string name = "HorizontalLayout")
        : LayoutGroup(std::move(name)) {}
    const char* TypeName() const override { return "HorizontalLayout"; }
    float spacing = 0;
    // Children share the row's width equally; otherwise they keep their widths, the row
    // centred in the layout.
    bool equalWidths = false;
    // Children take the row's height (less padding); otherwise they keep theirs, centred.
    bool controlChildHeight = true;
    void Relayout() override;
};

class GridLayout : public LayoutGroup {
  public:
    explicit GridLayout(std::string name = "GridLayout") : LayoutGroup(std::move(name)) {}
    const char* TypeName() const override { return "GridLayout"; }
    eng::Vec2 cellSize{100, 100};
    eng::Vec2 spacing{0, 0};
    // Fixed column count; 0 fits as many as the width allows.
    int columns = 0;
    // Centres each row's cells horizontally instead of starting at the left.
    bool centerRows = false;
    int ColumnCount() const;
    void Relayout() override;
};

// The height a column gives `child` at the width the column has set for it.
float ContentHeightOf(eng::Node* child);

// Lays out every layout group under `root`, children first (so nested lists know their sizes).
void RelayoutAll(eng::Node& root);

}  // namespace ui
