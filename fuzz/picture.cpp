// Picture decoding and fitting on any bytes: the header's size is read first and the
// decoder allocates no more than it said. Beyond "no crash":
//   - what decodes is exactly the size its header states, within the limits asked for, with
//     four bytes a pixel;
//   - a picture fitted to a side is no larger than that side either way, at least one pixel,
//     and keeps its aspect within a pixel; one that fits already is returned as it is.
// The first byte picks the limits and the side to fit to; the rest is the file.
#include "engine/picture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/file_load.h"
#include "fuzz_support.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "picture: %s\n", what.c_str());
    std::abort();
}

std::string Size(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    if (size == 0) return 0;
    constexpr eng::PictureLimits kLimits[] = {
        eng::kServerPictureLimits, eng::kPhotoLimits, {64, 64 * 64}, {1000, 2000}};
    constexpr int kSides[] = {0, 1, 3, 64, 1024};
    const eng::PictureLimits& limits = kLimits[data[0] % 4];
    const int side = kSides[(data[0] >> 2) % 5];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const auto stated = eng::PictureSizeOf(bytes);
    if (stated && (!eng::LooksLikePicture(bytes) || stated->width <= 0 || stated->height <= 0))
        Fail("a size for bytes that are no picture");
    std::string why;
    auto p = eng::DecodePicture(bytes, limits, &why);
    if (!p) {
        if (why.empty()) Fail("refused without a reason");
        return 0;
    }
    if (!stated) Fail("decoded a picture whose header states no size");
    if (p->width != stated->width || p->height != stated->height)
        Fail("decoded " + Size(p->width, p->height) + ", the header said " +
             Size(stated->width, stated->height));
    if (p->width > limits.maxSide || p->height > limits.maxSide ||
        std::int64_t{p->width} * p->height > limits.maxPixels)
        Fail("decoded " + Size(p->width, p->height) + " over the limits");
    if (p->rgba.size() != static_cast<std::size_t>(p->width) * p->height * 4)
        Fail("pixels of the wrong size");

    auto fit = eng::FitPicture(p, side);
    if (!fit) Fail("fitting lost the picture");
    const bool fits = side <= 0 || (p->width <= side && p->height <= side);
    if (fits != (fit == p))
        Fail("fitting " + Size(p->width, p->height) + " to " + std::to_string(side) +
             " changed what fits, or kept what not");
    if (!fits) {
        if (fit->width < 1 || fit->height < 1 || fit->width > side || fit->height > side)
            Fail("fitted to " + Size(fit->width, fit->height) + " for side " +
                 std::to_string(side));
        if (fit->rgba.size() != static_cast<std::size_t>(fit->width) * fit->height * 4)
            Fail("fitted pixels of the wrong size");
        // The longer side is the side; the shorter one is its share, rounded, at least 1.
        const bool wide = p->width > p->height;
        const double want =
            static_cast<double>(wide ? p->height : p->width) * side / (wide ? p->width : p->height);
        const int got = wide ? fit->height : fit->width;
        if (std::fabs(got - std::max(1.0, want)) > 1.0)
            Fail("fitting " + Size(p->width, p->height) + " to " + std::to_string(side) + " gave " +
                 Size(fit->width, fit->height));
    }
    return 0;
}
