#pragma once
// The rows of a list.
#include <string>

#include "engine/math.h"

namespace eng {
class Node;
}
namespace ui {
class Image;
}  // namespace ui

namespace kit {

// A solid card row for lists, its height fixed, width from the list.
ui::Image* MakeRow(eng::Node* list, const std::string& name, float height, eng::Color color);

}  // namespace kit
