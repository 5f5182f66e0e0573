// Picture files read beside the frame loop: the result reaches the routine on the main thread,
// a routine stopped while it waits never sees it, and previews are scaled by averaging.
#include "engine/file_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/test_app.h"

namespace {

namespace fs = std::filesystem;

// Fills every byte with 255 first and then sets red and green, so each pixel ends as (r, g, 255,
// 255). The cast comes before the products so that they are computed in size_t.
eng::Picture Solid(int w, int h, std::uint8_t r, std::uint8_t g) {
    eng::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
    }
    return p;
}

// The process id in the name keeps test processes running side by side apart. The destructor
// clears the directory even when an ASSERT leaves the test early.
struct PictureDir {
    fs::path dir = fs::temp_directory_path() / ("ludo-file-load-" + std::to_string(getpid()));
    PictureDir() { fs::create_directories(dir); }
    ~PictureDir() { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

TEST(FileLoad, PicturesAreRecognisedByTheirFirstBytes) {
    // The RIFF samples contain zero bytes, so their length of 16 is given; without it the string
    // would end at the first zero and lose the format name that tells WEBP from WAVE.
    const std::pair<std::string, bool> cases[] = {
        {eng::EncodePng(Solid(2, 2, 1, 2)), true},
        {std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF", true},
        {"GIF89a...", true},
        {"BM......", true},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), false},
        {"%PDF-1.7", false},
        {"", false},
        {std::string("\x89PNG", 4), false},  // cut short
    };
    for (const auto& [bytes, picture] : cases)
        EXPECT_EQ(eng::IsPictureData(bytes), picture) << bytes;
}

TEST(FileLoad, PreviewsKeepTheAspectAndAverageThePixels) {
    // Left half red, right half green: the scaled picture keeps both halves.
    eng::Picture p = Solid(400, 100, 255, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 200; x < 400; ++x) {
            p.rgba[(y * 400 + x) * 4] = 0;
            p.rgba[(y * 400 + x) * 4 + 1] = 255;
        }
    auto shared = std::make_shared<const eng::Picture>(p);
    // The longer side goes from 400 to 100, a quarter, so the height goes from 100 to 25. Row 10,
    // column 99 of the result comes from the right edge of the source, which is green.
    auto fit = eng::FitPicture(shared, 100);
    ASSERT_EQ(fit->width, 100);
    ASSERT_EQ(fit->height, 25);
    EXPECT_EQ(fit->rgba[0], 255);                        // red at the left
    EXPECT_EQ(fit->rgba[(10 * 100 + 99) * 4 + 1], 255);  // green at the right
    EXPECT_EQ(eng::FitPicture(shared, 400), shared);     // fits already: the same picture
    EXPECT_EQ(eng::FitPicture(shared, 0), shared);
    // Here the height is the longer side: 3000 becomes 300, a tenth, and the width of 30 becomes
    // 3.
    auto tall = eng::FitPicture(std::make_shared<const eng::Picture>(Solid(30, 3000, 9, 9)), 300);
    EXPECT_EQ(tall->width, 3);
    EXPECT_EQ(tall->height, 300);
}

TEST(FileLoad, WhatCannotBeReadSaysWhy) {
    PictureDir t;
    for (const std::string& path : {t.dir.string(), (t.dir / "missing.png").string()}) {
        eng::FileLoad f = eng::ReadFileNow(path, {.decode = true});
        EXPECT_FALSE(f.readOk) << path;
        EXPECT_FALSE(f.error.empty()) << path;
        EXPECT_EQ(f.picture, nullptr);
    }
    // Reading and decoding are judged apart: the file is read in full, so readOk holds and the
    // bytes are kept, and the missing picture alone tells that they did not decode.
    eng::FileLoad text = eng::ReadFileNow(t.Write("a.png", "not a picture"), {.decode = true});
    EXPECT_TRUE(text.readOk);
    EXPECT_EQ(text.bytes, "not a picture");
    EXPECT_EQ(text.picture, nullptr);
}

// The path is taken by value because the routine outlives the call that starts it and keeps its
// own copy. The pointers must stay valid until it finishes or is stopped.
eng::Routine Load(std::string path, eng::FileLoad* out, std::thread::id* on, bool* done) {
    *out = co_await eng::LoadFile(path, {.decode = true, .maxSide = 8});
    *on = std::this_thread::get_id();
    *done = true;
}

TEST(FileLoad, TheResultComesBackOnTheFrameLoop) {
    PictureDir t;
    const std::string path = t.Write("p.png", eng::EncodePng(Solid(32, 16, 7, 8)));
    testing_support::TestApp app;
    eng::FileLoad got;
    std::thread::id on;
    bool done = false;
    app.Root().StartRoutine(Load(path, &got, &on, &done));
    // No frame has run yet, so the load is counted as soon as the routine is started.
    EXPECT_EQ(eng::PendingFileLoads(), 1);
    // Frames pass faster than a file is read, so each turn sleeps for a real millisecond, and the
    // limit of 2000 turns keeps a lost result from hanging the test.
    for (int i = 0; i < 2000 && !done; ++i) {
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(on, std::this_thread::get_id());
    EXPECT_EQ(eng::PendingFileLoads(), 0);
    ASSERT_NE(got.picture, nullptr);
    // A limit of 8 on a 32 by 16 picture divides both sides by 4, giving 8 by 4. The bytes remain
    // a recognisable picture file.
    EXPECT_EQ(got.picture->width, 8);
    EXPECT_EQ(got.picture->height, 4);
    EXPECT_TRUE(eng::IsPictureData(got.bytes));

    // Stopped while it waits: nothing runs and nothing is left counted.
    bool late = false;
    auto* owner = app.Root().Add<eng::Node>("Owner");
    owner->StartRoutine(Load(path, &got, &on, &late));
    owner->Destroy();
    // The 50 turns give the read at least 100 ms to finish, so a result delivered to the stopped
    // routine would show in late.
    for (int i = 0; i < 50; ++i) {
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(late);
    EXPECT_EQ(eng::PendingFileLoads(), 0);
}

TEST(FileLoad, ThePickerAnswersTheRoutine) {
    testing_support::TestApp app;
    app.device->SetPickerScripted(true);
    // The starting text differs from both a chosen path and an empty answer, so an untouched
    // result can be told from either.
    std::optional<std::string> picked = "unset";
    bool done = false;
    // The lambda captures nothing and takes pointers instead, since parameters are kept with the
    // suspended routine while captures would stay in the lambda object.
    auto pick = [](std::optional<std::string>* out, bool* d) -> eng::Routine {
        *out = co_await eng::PickImageFile("Select a PNG image");
        *d = true;
    };
    app.Root().StartRoutine(pick(&picked, &done));
    app.Frame();
    EXPECT_FALSE(done);
    ASSERT_TRUE(app.device->PickPending());
    EXPECT_EQ(app.device->pickTitles.back(), "Select a PNG image");
    EXPECT_TRUE(app.device->AnswerPick("/sdcard/DCIM/a b.png"));
    EXPECT_FALSE(app.device->AnswerPick(std::nullopt));  // nothing waits any more
    // The answer is handed over first; the routine is expected to have run on after this one
    // frame.
    app.Frame();
    ASSERT_TRUE(done);
    EXPECT_EQ(picked, "/sdcard/DCIM/a b.png");
}

}  // namespace
