#pragma once
// Layouts place their active children: VerticalLayout in a column, GridLayout
// in rows of cells. Relayout() places them at once; they are also placed
// again every frame, so added rows appear where they belong.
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

// Lays out every layout group under `root`, children first (so nested lists know their sizes).
void RelayoutAll(eng::Node& root);

}  // namespace ui
