#pragma once
// Pieces the lobby's screens share; what other folders' screens share with them (avatars,
// lists of rows) is in the kit.
#include <string>

#include "engine/math.h"

namespace eng {
class Node;
}

namespace lobby {

// The last balance known: the app-wide one, else the record's, else "--" (unknown, not zero).
std::string KnownBalance();

// The text without its first character (a whole UTF-8 sequence).
std::string DropFirstCharacter(const std::string& text);

// A tick drawn in two strokes, filling `box` of the parent.
eng::Node* MakeCheckMark(eng::Node* parent, const eng::Rect& box, eng::Color color);

}  // namespace lobby
