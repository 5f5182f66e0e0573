// The sound and picture libraries are opened on first use, and a missing one fails its
// feature cleanly.
#include "engine/lazy_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/picture.h"
#include "support/library_mapped.h"
#include "support/test_app.h"

namespace {

constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* kImage = "libSDL2_image-2.0.so.0";

std::shared_ptr<eng::AudioClip> Beep() {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->score.push_back({0, 0.2, 440, 440, 0.3});
    return clip;
}

// Four bytes for each of the 16 pixels, 64 in all, every one set to 200.
eng::Picture Square() {
    eng::Picture p;
    p.width = p.height = 4;
    p.rgba.assign(4 * 4 * 4, 200);
    return p;
}

// Error lines logged while alive.
struct ErrorLog {
    std::vector<std::string> lines;
    eng::Log::Sink old;
    ErrorLog() {
        // SetSink hands back the previous sink, which the destructor restores. The new sink
        // captures this, so the object must stay where it is while installed, and nested logs must
        // end in reverse order.
        old = eng::Log::SetSink([this](eng::LogLevel l, const std::string& line) {
            if (l == eng::LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLog() { eng::Log::SetSink(old); }
};

// Points a library at a file that does not exist, and back at the end.
struct MissingLibrary {
    std::string file;
    explicit MissingLibrary(std::string f) : file(std::move(f)) {
        eng::LazyLibrary::ReplaceFileForTesting(file, "libludo-not-installed.so.0");
    }
    ~MissingLibrary() { eng::LazyLibrary::ReplaceFileForTesting(file, ""); }
};

}  // namespace

TEST(LazyLibrary, TheMixerIsOpenedWithTheFirstSoundOnADevice) {
    {
        // No audio device: nothing is opened, whatever plays.
        testing_support::TestApp app({.audio = false});
        app.Root().Add<eng::AudioPlayer>("ButtonSound", Beep(), false);
        app.Advance(0.1);
    }
    // An earlier test in the same process may already have mapped the library, and then its
    // absence cannot be checked here.
    const bool before = testing_support::LibraryMapped(kMixer);
    testing_support::TestApp app({.audio = true});
    app.Advance(0.1);
    if (!before) {
        EXPECT_FALSE(testing_support::LibraryMapped(kMixer)) << "opened before any sound";
    }
    // Play comes before the question whether sound is available, because the first sound is what
    // opens the library and the device.
    int channel = app.E().audio().Play(Beep(), true);
    if (!app.E().audio().Available()) GTEST_SKIP() << "no audio driver here, not even dummy";
    EXPECT_TRUE(testing_support::LibraryMapped(kMixer));
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(app.E().audio().IsPlaying(channel));
}

TEST(LazyLibrary, PicturesDecodeThroughTheLibraryOpenedOnFirstUse) {
    const std::string png = eng::EncodePng(Square());
    ASSERT_FALSE(png.empty());
    // Encoding alone must have opened the library; nothing has been decoded yet in this test.
    EXPECT_TRUE(testing_support::LibraryMapped(kImage));
    auto back = eng::DecodePicture(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 4);
    // PNG is lossless, so the pixels must come back byte for byte.
    EXPECT_EQ(back->rgba, Square().rgba);
}

TEST(LazyLibrary, AMissingLibraryIsLoggedOnceAndItsFeatureFails) {
    const std::string png = eng::EncodePng(Square());  // while the library is there
    ASSERT_FALSE(png.empty());
    {
        MissingLibrary missing(kImage);
        ErrorLog log;
        EXPECT_EQ(eng::DecodePicture(png), nullptr);
        EXPECT_TRUE(eng::EncodePng(Square()).empty());
        // Two failed calls, decoding and encoding, share one error line: the failure is reported
        // once, not on every use.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("pictures unavailable"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("libludo-not-installed.so.0"), std::string::npos);
    }
    {
        MissingLibrary missing(kMixer);
        ErrorLog log;
        testing_support::TestApp app({.audio = true});
        // Play reports failure as -1, for either value of its second argument.
        EXPECT_EQ(app.E().audio().Play(Beep(), false), -1);
        EXPECT_EQ(app.E().audio().Play(Beep(), true), -1);
        // A player node must also get through a frame without its library; the line count below
        // includes anything it logs.
        app.Root().Add<eng::AudioPlayer>("MainAppSound", Beep(), true);
        app.Advance(0.1);
        EXPECT_FALSE(app.E().audio().Available());
        // On a machine with no audio driver at all the library is never asked for.
        ASSERT_LE(log.lines.size(), 1u);
        // The log may be empty here, so the text is looked at only when there is a line.
        if (!log.lines.empty()) {
            EXPECT_NE(log.lines[0].find("sound unavailable"), std::string::npos) << log.lines[0];
        }
    }
    // Back in place, the library opens again.
    EXPECT_NE(eng::DecodePicture(png), nullptr);
}

TEST(LazyLibrary, AFunctionTheLibraryLacksFailsItWhole) {
    struct Api {
        int (*present)(int) = nullptr;
        int (*absent)(int) = nullptr;
    };
    ErrorLog log;
    // One function is found and the other is not, and Get returns null for the whole table, so no
    // caller sees a half-filled Api. The second Get fails again without logging another line.
    eng::LazyApi<Api> api("test feature", {"libm.so.6"}, [](eng::LazyLibrary& l, Api& a) {
        l.Bind(a.present, "abs");
        l.Bind(a.absent, "ludo_no_such_function");
    });
    EXPECT_EQ(api.Get(), nullptr);
    EXPECT_EQ(api.Get(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("lacks ludo_no_such_function"), std::string::npos) << log.lines[0];

    bool started = false;
    // The names are tried in order and the first does not exist. The last callback runs once the
    // functions are bound; its assignment both records the call and returns true, which accepts
    // the library.
    eng::LazyApi<Api> whole(
        "test feature", {"libludo-not-installed.so.0", "libc.so.6"},
        [](eng::LazyLibrary& l, Api& a) { l.Bind(a.present, "abs"); },
        [&](const Api&) { return started = true; });
    const Api* got = whole.Get();
    ASSERT_NE(got, nullptr) << "the second file is tried when the first is missing";
    EXPECT_TRUE(started);
    // Calls abs through the bound pointer, so the address is known to be usable and not merely
    // non-null.
    EXPECT_EQ(got->present(-3), 3);
    // Still the one line from the first api: a fallback that succeeds is no error.
    EXPECT_EQ(log.lines.size(), 1u);
}
