#pragma once
// Small drawn pieces the referral and help screens share.
#include <string>

#include "engine/math.h"

namespace eng {
class Node;
}

namespace referral {

// A violet disc with a gold rim around one colour emoji (given as UTF-8).
eng::Node* EmojiBadge(eng::Node* parent, const std::string& emoji, const eng::Rect& box);

}  // namespace referral
