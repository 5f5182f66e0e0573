#pragma once
// Owning handles for SDL objects: a surface or texture is freed when its
// handle goes, so no early return leaks one.
#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const noexcept;
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const noexcept;
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const noexcept;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;

}  // namespace eng
