// Every input a fuzz target once failed on, and its seeds, run through the
// target as the fuzzer ran them. A target stops the process on a broken
// invariant, so a failure here names its input in the trace before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void ReplayFolder(const fs::path& dir) {
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::fprintf(stderr, "replaying %s\n", f.c_str());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0)
            << f;
    }
}

TEST(FuzzReplay, FindingsStayFixed) {
    ReplayFolder(fs::path("fuzz/regressions") / LUDO_FUZZ_TARGET);
}

TEST(FuzzReplay, SeedsPass) {
    ReplayFolder(fs::path("fuzz/seeds") / LUDO_FUZZ_TARGET);
}

}  // namespace
