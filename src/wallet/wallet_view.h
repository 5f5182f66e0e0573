#pragma once
// Pieces of the wallet screens' look that several of them share.
#include <string>

#include "engine/math.h"

namespace eng {
class Node;
}
namespace ui {
class Label;
}

namespace wallet {

// A balance: its caption above, a gold rupee sign and the figure label (returned, named `name`)
// beside it, at (x, y) of `parent`, `width` wide with the sign (0: room for seven figures).
ui::Label* BalanceFigure(eng::Node* parent, const std::string& name, const std::string& caption,
                         float x, float y, float size = 56, float width = 0);

// One line of figures: the caption at the left, the value label (returned) at the right.
ui::Label* FigureLine(eng::Node* parent, const std::string& name, const std::string& caption,
                      const eng::Rect& box, bool strong = false);

// A round coin with the rupee sign, the wallet's emblem.
eng::Node* Coin(eng::Node* parent, const eng::Rect& box);

}  // namespace wallet
