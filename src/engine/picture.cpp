/*
 * Turns PNG, JPEG, BMP and WebP bytes into packed RGBA pixels, and pixels back into PNG. The
 * leading bytes settle the format, the size is read from the header by the code here, and only a
 * size within the caller's limits goes on to a decoder, so a huge picture is refused before memory
 * is spent on its pixels. The SDL_image functions come from one table opened at first use; the
 * format and size checks work without it.
 */
#include "engine/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/lazy_library.h"

namespace eng {

namespace {

// SDL_image and its codecs are loaded with the first picture, not for the first frame.
struct ImgApi {
    // One loader a format, so that bytes are only ever decoded as the format whose header
    // was read (SDL_image's own guessing would also try SVG, TIFF and others). GIF is not
    // among them (see PictureSizeOf).
    decltype(&IMG_LoadPNG_RW) loadPng;
    decltype(&IMG_LoadJPG_RW) loadJpg;
    decltype(&IMG_LoadBMP_RW) loadBmp;
    decltype(&IMG_LoadWEBP_RW) loadWebp;
    decltype(&IMG_SavePNG_RW) savePngRw;
};

// One table for the process, made on the first call. A single name that does not resolve makes the
// whole result null, so callers have to test it.
const ImgApi* ImgLibrary() {
    static LazyApi<ImgApi> api("pictures", {"libSDL2_image-2.0.so.0"},
                               [](LazyLibrary& l, ImgApi& a) {
                                   l.Bind(a.loadPng, "IMG_LoadPNG_RW");
                                   l.Bind(a.loadJpg, "IMG_LoadJPG_RW");
                                   l.Bind(a.loadBmp, "IMG_LoadBMP_RW");
                                   l.Bind(a.loadWebp, "IMG_LoadWEBP_RW");
                                   l.Bind(a.savePngRw, "IMG_SavePNG_RW");
                               });
    return api.Get();
}

// Gif is listed so that it can be recognised, though it gets no size and so is not decoded.
enum class Format { None, Png, Jpeg, Gif, Bmp, Webp };

// The cast matters because char may be signed: 0xFF would otherwise widen to 0xFFFFFFFF. None of
// these readers checks bounds, so the caller has to. Bytes 01 02 give 258 here and 513 in Le16.
std::uint32_t Be16(std::string_view b, std::size_t at) {
    return (std::uint32_t{static_cast<std::uint8_t>(b[at])} << 8) |
           static_cast<std::uint8_t>(b[at + 1]);
}
std::uint32_t Be32(std::string_view b, std::size_t at) {
    return (Be16(b, at) << 16) | Be16(b, at + 2);
}
std::uint32_t Le16(std::string_view b, std::size_t at) {
    return (std::uint32_t{static_cast<std::uint8_t>(b[at + 1])} << 8) |
           static_cast<std::uint8_t>(b[at]);
}
std::uint32_t Le24(std::string_view b, std::size_t at) {
    return Le16(b, at) | (std::uint32_t{static_cast<std::uint8_t>(b[at + 2])} << 16);
}
std::uint32_t Le32(std::string_view b, std::size_t at) {
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}
bool StartsWith(std::string_view b, std::string_view magic, std::size_t at = 0) {
    // The length is tested first, as compare throws when `at` lies past the end.
    return b.size() >= at + magic.size() && b.compare(at, magic.size(), magic) == 0;
}

// Sides beyond an int are no picture; the limits refuse far less.
std::optional<PictureSize> Size(std::uint64_t w, std::uint64_t h) {
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> JpegSize(std::string_view b) {
    // Markers up to the first frame header; libjpeg takes its size from that one.
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (static_cast<std::uint8_t>(b[i]) != 0xFF) return std::nullopt;
        const auto m = static_cast<std::uint8_t>(b[i + 1]);
        if (m == 0xFF) {  // fill byte
            // One step only, so that in FF FF C0 the second FF is read as the start of the marker.
            ++i;
            continue;
        }
        i += 2;
        // TEM and the restart markers stand alone, so the next marker follows directly.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        // The end of the image or the start of scan data before any frame header means there is no
        // size to find.
        if (m == 0xD9 || m == 0xDA || i + 2 > b.size()) return std::nullopt;
        const std::uint32_t length = Be16(b, i);
        // C4, C8 and CC lie in the frame range but are Huffman tables, a reserved code and
        // arithmetic coding settings.
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            // Seven bytes hold the length (2), the precision (1), the height (2) and the width
            // (2). Height comes first, hence the swapped offsets below.
            if (length < 7 || i + 7 > b.size()) return std::nullopt;
            return Size(Be16(b, i + 5), Be16(b, i + 3));
        }
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker. For a segment at 2, `i` is 4
        // here, and a length of 16 leads to the next marker at 20.
        i += length;
    }
    return std::nullopt;
}

std::optional<PictureSize> BmpSize(std::string_view b) {
    // Covers the furthest read, four bytes at 22.
    if (b.size() < 26) return std::nullopt;
    const std::uint32_t header = Le32(b, 14);
    // The old core header has unsigned 16-bit sides; the longer ones have signed 32-bit sides.
    if (header == 12) return Size(Le16(b, 18), Le16(b, 20));
    if (header < 16) return std::nullopt;
    const auto w = static_cast<std::int32_t>(Le32(b, 18));
    // Widened before the sign is turned, since -2147483648 has no positive counterpart in 32 bits.
    // Size then refuses the 2147483648 it becomes.
    auto h = static_cast<std::int64_t>(static_cast<std::int32_t>(Le32(b, 22)));
    if (w <= 0) return std::nullopt;
    if (h < 0) h = -h;  // rows top to bottom
    return Size(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h));
}

std::optional<PictureSize> WebpSize(std::string_view b) {
    // Covers the furthest reads of the three kinds, which end at byte 29.
    if (b.size() < 30) return std::nullopt;
    if (StartsWith(b, "VP8 ", 12)) {
        if (!StartsWith(b, "\x9D\x01\x2A", 23)) return std::nullopt;
        // The low 14 bits are the side; the two above them are a scaling hint.
        return Size(Le16(b, 26) & 0x3FFF, Le16(b, 28) & 0x3FFF);
    }
    if (StartsWith(b, "VP8L", 12)) {
        if (static_cast<std::uint8_t>(b[20]) != 0x2F) return std::nullopt;
        const std::uint32_t bits = Le32(b, 21);
        // Both sides are packed as 14 bits, less one: 100 x 50 is stored as 99 in the low bits and
        // 49 above them.
        return Size((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    // The extended header gives the canvas as 24-bit sides, also less one.
    if (StartsWith(b, "VP8X", 12)) return Size(Le24(b, 24) + 1, Le24(b, 27) + 1);
    return std::nullopt;
}

// Looks at the signature alone, so a cut-off file still gets a format. RIFF is a container for
// other kinds too, which is why WEBP at 8 is needed.
Format FormatOf(std::string_view b) {
    if (StartsWith(b, "\x89PNG\r\n\x1A\n")) return Format::Png;
    if (StartsWith(b, "\xFF\xD8\xFF")) return Format::Jpeg;
    if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return Format::Gif;
    if (StartsWith(b, "BM")) return Format::Bmp;
    if (StartsWith(b, "RIFF") && StartsWith(b, "WEBP", 8)) return Format::Webp;
    return Format::None;
}

// Lets callers pass null when they do not want the reason.
void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

// True for a GIF as well, so a true answer does not promise that DecodePicture takes the bytes.
bool LooksLikePicture(std::string_view bytes) {
    return FormatOf(bytes) != Format::None;
}

std::optional<PictureSize> PictureSizeOf(std::string_view b) {
    switch (FormatOf(b)) {
        case Format::Png:
            // The first chunk is the header: width and height, big-endian.
            if (b.size() < 24 || !StartsWith(b, "IHDR", 12)) return std::nullopt;
            // The signature (8), chunk length (4) and chunk type (4) put the width at 16.
            return Size(Be32(b, 16), Be32(b, 20));
        case Format::Jpeg:
            return JpegSize(b);
        case Format::Gif:
            // Not decoded: the decoder reads on past a broken first image to any later one,
            // so no header states what a GIF takes.
            return std::nullopt;
        case Format::Bmp:
            return BmpSize(b);
        case Format::Webp:
            return WebpSize(b);
        case Format::None:
            break;
    }
    return std::nullopt;
}

void PreloadPictureLibrary() {
    // The result can be dropped, because a later call gets the same table, or null again.
    ImgLibrary();
}

std::shared_ptr<const Picture> DecodePicture(const std::string& bytes, const PictureLimits& limits,
                                             std::string* why) {
    const Format format = FormatOf(bytes);
    const auto size = PictureSizeOf(bytes);
    // The last test keeps the cast to int for the SDL stream in range.
    if (format == Format::None || !size || bytes.size() > 0x7FFFFFFF) {
        Say(why, "no picture this app reads");
        return nullptr;
    }
    // The product is taken in 64 bits: 50000 x 50000 is 2500000000, more than an int holds.
    if (size->width > limits.maxSide || size->height > limits.maxSide ||
        std::int64_t{size->width} * size->height > limits.maxPixels) {
        Say(why, "a picture of " + std::to_string(size->width) + " x " +
                     std::to_string(size->height) + ", larger than this app shows");
        return nullptr;
    }
    // Asked for after the checks, so refused bytes do not open the library.
    const ImgApi* img = ImgLibrary();
    if (!img) {
        Say(why, "no picture library");
        return nullptr;
    }
    // The stream reads the caller's memory in place, so `bytes` has to stay unchanged until it is
    // closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    switch (format) {
        case Format::Png:
            s = img->loadPng(rw);
            break;
        case Format::Jpeg:
            s = img->loadJpg(rw);
            break;
        case Format::Bmp:
            s = img->loadBmp(rw);
            break;
        case Format::Webp:
            s = img->loadWebp(rw);
            break;
        case Format::Gif:
        case Format::None:
            break;
    }
    // The loaders leave the stream open, so it is closed here whether or not they succeeded.
    SDL_RWclose(rw);
    if (!s) {
        Say(why, "a picture that does not decode");
        return nullptr;
    }
    // Brings whatever layout the loader chose to four bytes a pixel, which the row copy counts on.
    SDL_Surface* c =
        SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A in memory
    SDL_FreeSurface(s);
    if (!c) {
        Say(why, "no memory for the picture");
        return nullptr;
    }
    std::shared_ptr<Picture> p;
    // Caught here because an exception leaving the function would leak `c`.
    try {
        p = std::make_shared<Picture>();
        p->rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
    } catch (const std::bad_alloc&) {
        SDL_FreeSurface(c);
        Say(why, "no memory for the picture");
        return nullptr;
    }
    // Taken from the surface that sized the buffer, not from the header, so sides and pixels
    // agree.
    p->width = c->w;
    p->height = c->h;
    // SDL asks for the lock before `pixels` is read, as some surfaces are kept encoded until then.
    SDL_LockSurface(c);
    // Row by row, because the surface's pitch may be more than width * 4 while the result has no
    // padding.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(
            p->rgba.data() + static_cast<std::size_t>(y) * c->w * 4,
            static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch,
            static_cast<std::size_t>(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return p;
}

// Gives an empty string on failure. `rgba` has to hold width * height * 4 bytes, as its size is
// not checked.
std::string EncodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const ImgApi* img = ImgLibrary();
    if (!img) return {};
    // The surface borrows the pixels, so freeing it leaves the picture intact. SDL asks for a
    // non-const pointer, hence the cast.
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
        // SDL_FALSE keeps `mem` open when the SDL stream closes, so it can still be flushed and
        // closed below.
        SDL_RWops* out_rw = SDL_RWFromFP(mem, SDL_FALSE);
        if (out_rw && img->savePngRw(s, out_rw, 0) == 0) {
            SDL_RWclose(out_rw);
            // `buf` and `len` are only up to date after a flush or a close.
            std::fflush(mem);
            out.assign(buf, len);
        } else if (out_rw) {
            SDL_RWclose(out_rw);
        }
        std::fclose(mem);
        // Freed after fclose, since the stream uses the buffer until then, and the buffer is the
        // caller's to free.
        std::free(buf);
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace eng
