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
class Label;
}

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

// A card 560 wide at (`x`, `top`): the name in gold, the table size and the prize beside it; the
// labels carry the given field names.
SummaryLabels BuildSummaryCard(eng::Node* parent, float x, float top, const char* nameField,
                               const char* typeField, const char* prizeField);

// A full-screen dimmed layer with a card `height` tall in the middle; returns the card.
eng::Node* BuildOverlayCard(eng::Node* screen, float height);

// A drawn trophy (cup, handles, stem and base) in gold, filling `box`; returns its node.
eng::Node* DrawTrophy(eng::Node* parent, const eng::Rect& box);

}  // namespace tournament
