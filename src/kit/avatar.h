#pragma once
// Round avatars: a gold rim around the player's picture, with a drawn default until one loads.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/picture.h"

namespace eng {
class Node;
}
namespace ui {
class Image;
}

namespace kit {

// A head-and-shoulders silhouette on a violet disc.
std::shared_ptr<const eng::Picture> DefaultAvatar();
// A round picture showing the default avatar, with a gold rim.
ui::Image* MakeAvatar(eng::Node* parent, const std::string& name, const eng::Rect& box);
// Loads an address into the avatar; a failed load leaves the picture it has.
void LoadAvatar(ui::Image* image, const std::string& url);

}  // namespace kit
