// Pictures are sized by their header before anything is decoded: a small file that states a
// huge picture is refused unread, so a server's avatar cannot take the phone's memory, and
// whatever goes wrong on the decoding thread comes back as a failed load.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <thread>

#include "engine/file_load.h"
#include "engine/picture.h"
#include "support/test_app.h"

namespace picture_limits_test {

std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string Le16(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string Le32(std::uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return Be32(static_cast<std::uint32_t>(data.size())) + body +
           Be32(static_cast<std::uint32_t>(crc));
}

// A whole, valid grey PNG of w x h black pixels: tiny on the wire, w x h x 4 bytes decoded.
std::string BlackPng(std::uint32_t w, std::uint32_t h) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_RLE);
    const std::string row(w + 1, '\0');  // filter byte and the row
    std::string out;
    char buf[1 << 16];
    for (std::uint32_t y = 0; y <= h; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = y < h ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           Chunk("IHDR", Be32(w) + Be32(h) + std::string("\x08\x00\x00\x00\x00", 5)) +
           Chunk("IDAT", out) + Chunk("IEND", "");
}

// A BMP of w x h, 24 bits, rows bottom up (`h` negative: top down).
std::string Bmp(std::int32_t w, std::int32_t h) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t pixels = rowBytes * static_cast<std::uint32_t>(h < 0 ? -h : h);
    return "BM" + Le32(54 + pixels) + Le32(0) + Le32(54) + Le32(40) +
           Le32(static_cast<std::uint32_t>(w)) + Le32(static_cast<std::uint32_t>(h)) + Le16(1) +
           Le16(24) + Le32(0) + Le32(pixels) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0) +
           std::string(pixels, '\x7F');
}

// A one-pixel GIF whose screen and image state w x h.
std::string Gif(std::uint32_t screenW, std::uint32_t screenH, std::uint32_t w, std::uint32_t h) {
    return "GIF89a" + Le16(screenW) + Le16(screenH) + std::string("\x80\x00\x00", 3) +
           std::string("\x00\x00\x00\xFF\xFF\xFF", 6) +
           std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8) + "\x2C" + Le16(0) + Le16(0) +
           Le16(w) + Le16(h) + std::string("\x00\x02\x02\x44\x01\x00\x3B", 7);
}

std::string JpegHeader(std::uint32_t w, std::uint32_t h) {
    // The start, an APP0 segment, then a baseline frame header.
    return std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
           std::string("\xFF\xFF\xC0\x00\x11\x08", 6) + Be32(h << 16 | w).substr(0, 2) +
           Be32(w << 16).substr(0, 2) + std::string("\x03\x01\x22\x00", 4);
}

std::string WebpLossless(std::uint32_t w, std::uint32_t h) {
    return "RIFF" + Le32(100) + "WEBPVP8L" + Le32(80) + "\x2F" + Le32((w - 1) | ((h - 1) << 14)) +
           std::string(8, '\0');
}

TEST(PictureLimits, TheHeaderGivesTheSizeOfEachFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        int w, h;  // 0: no size
    };
    const Case cases[] = {
        {"png", BlackPng(37, 5), 37, 5},
        {"png cut in its header", BlackPng(37, 5).substr(0, 20), 0, 0},
        {"bmp", Bmp(7, 3), 7, 3},
        {"bmp top down", Bmp(7, -3), 7, 3},
        // A GIF's decoder reads on past a broken image to any later one: no size is certain.
        {"gif", Gif(1, 1, 1, 1), 0, 0},
        {"jpeg", JpegHeader(640, 480), 640, 480},
        {"jpeg of no height", JpegHeader(640, 0), 0, 0},
        {"webp lossless", WebpLossless(16384, 3), 16384, 3},
        {"no picture", "%PDF-1.7 and so on", 0, 0},
        {"svg", "<svg width='99999' height='99999'/>", 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = eng::PictureSizeOf(c.bytes);
        ASSERT_EQ(size.has_value(), c.w > 0) << c.name;
        if (!size) continue;
        EXPECT_EQ(size->width, c.w) << c.name;
        EXPECT_EQ(size->height, c.h) << c.name;
    }
}

TEST(PictureLimits, WhatDecodesIsWhatTheHeaderSaidAndWithinTheLimits) {
    for (const std::string& bytes : {BlackPng(37, 5), Bmp(7, -3)}) {
        std::string why;
        auto p = eng::DecodePicture(bytes, eng::kServerPictureLimits, &why);
        ASSERT_NE(p, nullptr) << why;
        EXPECT_EQ(p->width, eng::PictureSizeOf(bytes)->width);
        EXPECT_EQ(p->height, eng::PictureSizeOf(bytes)->height);
    }
    const std::pair<std::string, const char*> refused[] = {
        {BlackPng(4097, 1), "4097 x 1"},
        {Bmp(1, 4097), "1 x 4097"},
        {JpegHeader(8000, 6000), "8000 x 6000"},
        {WebpLossless(16384, 16384), "16384 x 16384"},
    };
    for (const auto& [bytes, size] : refused) {
        std::string why;
        EXPECT_EQ(eng::DecodePicture(bytes, eng::kServerPictureLimits, &why), nullptr) << size;
        EXPECT_NE(why.find(size), std::string::npos) << why;
    }
    // The player's own photo may be a camera's full size; the pixel count still has a cap.
    EXPECT_NE(eng::DecodePicture(BlackPng(8000, 6), eng::kPhotoLimits), nullptr);
    EXPECT_EQ(eng::DecodePicture(BlackPng(4097, 1)), nullptr);
    const eng::PictureLimits few{100, 1000};
    EXPECT_EQ(eng::DecodePicture(BlackPng(40, 30), few), nullptr);
    EXPECT_NE(eng::DecodePicture(BlackPng(40, 25), few), nullptr);
    EXPECT_EQ(eng::DecodePicture(Gif(1, 1, 1, 1)), nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
#define LUDO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUDO_ASAN 1
#endif
#endif

// Decodes `bytes` with a phone's address space (2.5 GB) and exits 0 when it was refused by its
// header.
void DecodeAsAPhone(const std::string& bytes) {
    const rlimit limit{2500ull << 20, 2500ull << 20};
    setrlimit(RLIMIT_AS, &limit);
    std::string why;
    const bool refused = eng::DecodePicture(bytes, eng::kServerPictureLimits, &why) == nullptr;
    std::exit(refused && why.find("20000 x 20000") != std::string::npos ? 0 : 1);
}

TEST(PictureLimits, AHugePictureFromAServerFailsWithinAPhonesAddressSpace) {
#ifdef LUDO_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than a phone has";
#else
    // 20000 x 20000 (about 400 KB on the wire) took 3 GB to decode: with the address space of
    // a phone the app ended. Now it is refused by its header and the app goes on.
    const std::string huge = BlackPng(20000, 20000);
    ASSERT_LT(huge.size(), 1u << 20);
    EXPECT_EXIT(DecodeAsAPhone(huge), ::testing::ExitedWithCode(0), "");
#endif
}

eng::Routine Await(std::function<eng::FileLoad()> job, eng::FileLoad* out, bool* done) {
    *out = co_await eng::FileLoadAwaiter(std::move(job));
    *done = true;
}

TEST(PictureLimits, AnythingThrownWhileDecodingIsAFailedLoad) {
    testing_support::TestApp app;
    eng::FileLoad got;
    bool done = false;
    app.Root().StartRoutine(Await([]() -> eng::FileLoad { throw std::bad_alloc(); }, &got, &done));
    for (int i = 0; i < 2000 && !done; ++i) {
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(got.picture, nullptr);
    EXPECT_FALSE(got.readOk);
    EXPECT_EQ(got.error, "out of memory");
}

}  // namespace picture_limits_test
