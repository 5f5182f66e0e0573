#pragma once
// A decoded picture (RGBA, 8 bits a channel, rows top to bottom). Renderers
// turn it into their own textures and cache them by the picture's address.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Whether the bytes start like a PNG, JPEG, GIF, BMP or WebP file; cheap, reads the first bytes.
bool LooksLikePicture(std::string_view bytes);

// A picture's size as its header states it, read before anything is decoded.
struct PictureSize {
    int width = 0, height = 0;
};
// The size a PNG, JPEG, BMP or WebP header states; nothing for any other bytes (or a
// header cut short). The decoder reads the same header, so this is what decoding allocates.
std::optional<PictureSize> PictureSizeOf(std::string_view bytes);

// How large a picture may be decoded: a header stating more is refused unread, so a small file
// that claims a huge picture cannot take the phone's memory.
struct PictureLimits {
    int maxSide = 4096;
    std::int64_t maxPixels = std::int64_t{4096} * 4096;
};
// What a server sends (avatars, KYC previews).
inline constexpr PictureLimits kServerPictureLimits{};
// The player's own photos from the gallery: a phone camera's full size (50 megapixels).
inline constexpr PictureLimits kPhotoLimits{12000, std::int64_t{50'000'000}};

// Decodes PNG, JPEG, BMP and WebP within `limits`; null when the bytes are no such picture,
// the header states more than the limits, or memory runs out (`why` then says which).
std::shared_ptr<const Picture> DecodePicture(const std::string& bytes,
                                             const PictureLimits& limits = kServerPictureLimits,
                                             std::string* why = nullptr);
// Encodes as PNG (screenshots, tests); empty on failure.
std::string EncodePng(const Picture& picture);
// Opens the picture library ahead of the first picture; may run on any thread.
void PreloadPictureLibrary();

}  // namespace eng
