#pragma once
// Round avatars (a gold rim around the player's picture, with a drawn default until one loads),
// and pictures loaded from an address into any image.
#include <functional>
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
// Loads the picture at `url` into `image`, as a routine of the image; `done` (when given) hears
// whether it came. A failed load leaves the picture it has. Nothing happens without an address
// or a REST client.
void LoadPicture(ui::Image* image, const std::string& url,
                 std::function<void(bool loaded)> done = nullptr);
// The same for an avatar, whose failed load is logged.
void LoadAvatar(ui::Image* image, const std::string& url);

}  // namespace kit
