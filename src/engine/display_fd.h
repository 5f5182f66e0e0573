#pragma once
// The descriptor of a window's connection to its display server, for a frame loop that sleeps
// on the display and its own descriptors at once (SDL's own wait watches the display only).
#include <SDL.h>

namespace eng {

// The X11 connection's descriptor; -1 on any other video driver or without a window.
int DisplayConnectionFd(SDL_Window* window);

}  // namespace eng
