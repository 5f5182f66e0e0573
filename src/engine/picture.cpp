/*
 * Converts between encoded image bytes and tightly packed RGBA pixels, with SDL surfaces as the
 * middle step. Both directions get the SDL_image functions from one lazily opened table and give
 * an empty result when it is unavailable.
 */
#include "engine/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/lazy_library.h"

namespace eng {

namespace {

// SDL_image and its codecs are loaded with the first picture, not for the first frame.
struct ImgApi {
    decltype(&IMG_Load_RW) loadRw;
    decltype(&IMG_SavePNG_RW) savePngRw;
};

const ImgApi* ImgLibrary() {
    // One static for the process, so preloading, decoding and encoding share a single opening of
    // the library.
    static LazyApi<ImgApi> api("pictures", {"libSDL2_image-2.0.so.0"},
                               [](LazyLibrary& l, ImgApi& a) {
                                   l.Bind(a.loadRw, "IMG_Load_RW");
                                   l.Bind(a.savePngRw, "IMG_SavePNG_RW");
                               });
    return api.Get();
}

}  // namespace

void PreloadPictureLibrary() {
    ImgLibrary();
}

std::shared_ptr<const Picture> DecodePicture(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    const ImgApi* img = ImgLibrary();
    if (!img) return nullptr;
    // The stream reads `bytes` in place without copying, which works because decoding ends before
    // this function returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 makes the loader close `rw`, on failure too, so it must not be closed here.
    SDL_Surface* s = img->loadRw(rw, 1);
    if (!s) return nullptr;
    SDL_Surface* c =
        SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A in memory
    SDL_FreeSurface(s);
    if (!c) return nullptr;
    auto p = std::make_shared<Picture>();
    p->width = c->w;
    p->height = c->h;
    p->rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
    SDL_LockSurface(c);
    // Copied row by row because a surface's pitch may include padding, while `rgba` has none: a
    // row 3 pixels wide is 12 bytes here whatever the pitch.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(
            p->rgba.data() + static_cast<std::size_t>(y) * c->w * 4,
            static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch,
            static_cast<std::size_t>(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return p;
}

std::string EncodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const ImgApi* img = ImgLibrary();
    if (!img) return {};
    // The surface borrows the picture's pixels, so `rgba` must hold width * height * 4 bytes.
    // Saving only reads them, which is what makes the const_cast acceptable.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return {};
    std::string out;
    // SDL_image writes to an RWops; a memory stream collects the bytes.
    char* buf = nullptr;
    std::size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    if (mem) {
        // SDL_FALSE leaves `mem` open when the RWops is closed, since it still has to be flushed
        // and read.
        SDL_RWops* out_rw = SDL_RWFromFP(mem, SDL_FALSE);
        if (out_rw && img->savePngRw(s, out_rw, 0) == 0) {
            SDL_RWclose(out_rw);
            // `buf` and `len` are up to date only after a flush or close of the memory stream.
            std::fflush(mem);
            out.assign(buf, len);
        } else if (out_rw) {
            SDL_RWclose(out_rw);
        }
        // The stream has to be closed before its buffer is freed; the buffer then belongs to the
        // caller.
        std::fclose(mem);
        std::free(buf);
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace eng
