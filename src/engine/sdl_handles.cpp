/*
 * Releases SDL objects out of line, so the header needs no SDL.h.
 */
#include "engine/sdl_handles.h"

#include <SDL.h>

namespace eng {

void SurfaceDeleter::operator()(SDL_Surface* s) const noexcept {
    SDL_FreeSurface(s);
}

void TextureDeleter::operator()(SDL_Texture* t) const noexcept {
    SDL_DestroyTexture(t);
}

void SdlRendererDeleter::operator()(SDL_Renderer* r) const noexcept {
    // Also frees the renderer's textures, so their handles must go first.
    SDL_DestroyRenderer(r);
}

}  // namespace eng
