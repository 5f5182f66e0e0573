#pragma once
// Pieces the tournament screens share: the tournament's summary card (name,
// table size, prize) and the trophy headline.
#include <string>

#include "engine/math.h"
#include "ui/texts.h"

namespace eng {
class Node;
}
namespace ui {
class CardColumn;
class Label;
}  // namespace ui

namespace tournament {

// "4 PLAYERS".
inline ui::AppText PlayersText(const std::string& playerType) {
    return ui::Fmt("{0} PLAYERS", {playerType});
}

struct SummaryLabels {
    ui::Label* name = nullptr;
    ui::Label* type = nullptr;
    ui::Label* prize = nullptr;
};

// A card 560 wide that grows with the name, standing at (`x`, `top`) or stacked in a column:
// the name in gold, the table size and the prize under it side by side; the labels carry the
// given field names.
SummaryLabels BuildSummaryCard(eng::Node* parent, float x, float top, const char* nameField,
                               const char* typeField, const char* prizeField);

// A full-screen dimmed layer with a card in the middle that grows with what it holds; returns
// the card.
ui::CardColumn* BuildOverlayCard(eng::Node* screen);

// A drawn trophy (cup, handles, stem and base) in gold, filling `box`; returns its node.
eng::Node* DrawTrophy(eng::Node* parent, const eng::Rect& box);

}  // namespace tournament
