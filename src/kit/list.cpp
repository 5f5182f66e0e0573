/*
 * Builds the rounded, coloured card that serves as one row, as a child of the given list.
 */
#include "kit/list.h"

#include "engine/node.h"
#include "ui/image.h"

namespace kit {

ui::Image* MakeRow(eng::Node* list, const std::string& name, float height, eng::Color color) {
    auto* row = list->Add<ui::Image>(name);
    row->rect.sizeDelta = {0, height};
    row->SetColor(color);
    row->SetCornerRadius(18);
    return row;
}

}  // namespace kit
