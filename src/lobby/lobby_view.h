#pragma once
// Pieces the lobby's screens share: the screen frame, a header with a back
// button, round avatars with a drawn default picture, list rows.
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/picture.h"

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

namespace lobby {

// The last balance known: the app-wide one, else the record's, else "0".
std::string KnownBalance();

// The text without its first character (a whole UTF-8 sequence).
std::string DropFirstCharacter(const std::string& text);

// A head-and-shoulders silhouette on a violet disc.
std::shared_ptr<const eng::Picture> DefaultAvatar();
// A round picture showing the default avatar, with a gold rim.
ui::Image* MakeAvatar(eng::Node* parent, const std::string& name, const eng::Rect& box);
// Loads an address into the avatar; a failed load leaves the picture it has.
void LoadAvatar(ui::Image* image, const std::string& url);

// A tick drawn in two strokes, filling `box` of the parent.
eng::Node* MakeCheckMark(eng::Node* parent, const eng::Rect& box, eng::Color color);

// A solid card row for lists, its height fixed, width from the list.
ui::Image* MakeRow(eng::Node* list, const std::string& name, float height, eng::Color color);

}  // namespace lobby
