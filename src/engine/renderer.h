#pragma once
// The drawing interface the nodes see. The SDL implementation draws into a
// window or, headless, into an offscreen software surface; both give the same
// pixels for the same tree.
#include <string>

#include "engine/math.h"

namespace eng {

class Node;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the whole tree under `root` (reference space 720 x 1280) and presents it.
    virtual void RenderFrame(Node& root) = 0;
    // Writes the last drawn frame as a PNG; false with a logged reason on failure.
    virtual bool Screenshot(const std::string& pngPath) = 0;
    // Maps a window pixel to reference space (letterboxing undone).
    virtual Vec2 WindowToReference(Vec2 windowPixel) const = 0;
    // Output size in pixels and its height / width ratio.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    double ScreenRatio() const { return static_cast<double>(OutputHeight()) / OutputWidth(); }
};

}  // namespace eng
