#pragma once
// Lists of rows: a scrolling list that draws only the rows in view, the rows of a list, and
// emptying one.
#include <string>

#include "engine/math.h"

namespace eng {
class Node;
}
namespace ui {
class Image;
class ScrollView;
class VerticalLayout;
}  // namespace ui

namespace kit {

// A scrolling list whose rows outside the viewport are not drawn, so long lists cost
// only what is on screen.
ui::VerticalLayout* MakeCulledList(eng::Node* parent, const std::string& name, const eng::Rect& box,
                                   float spacing, ui::ScrollView** scrollOut = nullptr);

// A solid card row for lists, its height fixed, width from the list.
ui::Image* MakeRow(eng::Node* list, const std::string& name, float height, eng::Color color);

// Destroys every child of `n` (rows of a list).
void ClearChildren(eng::Node* n);

}  // namespace kit
