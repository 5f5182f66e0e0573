#pragma once
// A decoded picture (RGBA, 8 bits a channel, rows top to bottom). Renderers
// turn it into their own textures and cache them by the picture's address.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Tells pictures apart even when a new one takes a freed one's address.
    std::uint64_t id = NewId();

    static std::uint64_t NewId() {
        static std::uint64_t next = 0;  // pictures are made on the main thread
        return ++next;
    }
};

// Decodes PNG, JPEG and the other formats SDL_image knows; null when the bytes are no picture.
std::shared_ptr<const Picture> DecodePicture(const std::string& bytes);
// Encodes as PNG (screenshots, tests); empty on failure.
std::string EncodePng(const Picture& picture);
// Opens the picture library ahead of the first picture; may run on any thread.
void PreloadPictureLibrary();

}  // namespace eng
