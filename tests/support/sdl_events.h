#pragma once
// Events as the platform sends them: put in SDL's queue, where the next frame's event pump
// finds them and hands them on as it does the platform's own.
#include <SDL.h>

#include <initializer_list>

namespace testing_support {

// Events of these types with no other fields (SDL's application events: background,
// foreground, low memory, terminating).
inline void PushSdlEvents(std::initializer_list<Uint32> types) {
    for (Uint32 t : types) {
        SDL_Event ev{};
        ev.type = t;
        SDL_PushEvent(&ev);
    }
}

}  // namespace testing_support
