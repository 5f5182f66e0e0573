#pragma once
// Reads a file, and optionally decodes it as a picture, beside the frame loop:
// a phone photo of 20 MB takes far longer to read and decode than one frame
// lasts. The work runs on a short-lived worker thread; the routine that awaits
// it resumes on the main thread once the result is in.
//
//   eng::FileLoad f = co_await eng::LoadFile(path, {.decode = true, .maxSide = 1024});
//   if (f.picture) preview->SetPicture(f.picture);
//
// A routine stopped while it waits (its node destroyed) never sees the result;
// the worker finishes on its own and drops it.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/picture.h"
#include "engine/routine.h"

namespace eng {

struct FileLoadOptions {
    // Also decode the bytes as a picture.
    bool decode = false;
    // When decoding, scale the picture down so neither side exceeds this (0: full size). The
    // bytes stay as read.
    int maxSide = 0;
    // The largest picture decoded; a file whose header states more is left undecoded.
    PictureLimits limits = kPhotoLimits;
};

struct FileLoad {
    bool readOk = false;                     // the whole file was read
    std::string bytes;                       // its content, as stored
    std::shared_ptr<const Picture> picture;  // set when asked for and the bytes are a picture
    std::string error;                       // why the read or the decoding failed
};

// Whether the bytes start like a picture file (PNG, JPEG, GIF, BMP, WebP); cheap, no decoding.
bool IsPictureData(const std::string& bytes);

// Reads the whole file synchronously (small files, tests).
FileLoad ReadFileNow(const std::string& path, const FileLoadOptions& options = {});

// Scales a picture down by averaging so that neither side exceeds `maxSide`; the same picture
// when it fits already.
std::shared_ptr<const Picture> FitPicture(std::shared_ptr<const Picture> picture, int maxSide);

// Loads and picks whose routine has not had its result yet (tests wait for none to be left).
int PendingFileLoads();

// Awaits work done on a worker thread: reading a file, decoding a picture.
class FileLoadAwaiter {
  public:
    explicit FileLoadAwaiter(std::function<FileLoad()> job);
    ~FileLoadAwaiter();
    FileLoadAwaiter(const FileLoadAwaiter&) = delete;
    FileLoadAwaiter& operator=(const FileLoadAwaiter&) = delete;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    FileLoad await_resume();

  private:
    struct State {
        std::atomic<bool> done{false};
        FileLoad result;
    };
    std::function<FileLoad()> job_;
    std::shared_ptr<State> state_;
    bool counted_ = false;
};

// The gallery picker as an awaitable: the picked path, or nothing when cancelled.
//
//   std::optional<std::string> path = co_await eng::PickImageFile("Select a PNG image");
class PickImageAwaiter {
  public:
    explicit PickImageAwaiter(std::string title);
    ~PickImageAwaiter();
    PickImageAwaiter(const PickImageAwaiter&) = delete;
    PickImageAwaiter& operator=(const PickImageAwaiter&) = delete;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    std::optional<std::string> await_resume();

  private:
    struct State {
        bool done = false;
        std::optional<std::string> path;
    };
    std::string title_;
    std::shared_ptr<State> state_;
    bool counted_ = false;
};

inline PickImageAwaiter PickImageFile(std::string title) {
    return PickImageAwaiter(std::move(title));
}

inline FileLoadAwaiter LoadFile(std::string path, FileLoadOptions options = {}) {
    return FileLoadAwaiter(
        [path = std::move(path), options] { return ReadFileNow(path, options); });
}

// Decodes downloaded bytes as a picture within the server's limits, scaled to fit `maxSide`
// (0: full size); the result's `picture` is null when they are no picture (`error` says why).
//
//   eng::FileLoad f = co_await eng::DecodeInBackground(std::move(body), 1024);
inline FileLoadAwaiter DecodeInBackground(std::string bytes, int maxSide = 0) {
    return FileLoadAwaiter([bytes = std::move(bytes), maxSide] {
        FileLoad r;
        r.readOk = true;
        r.picture = FitPicture(DecodePicture(bytes, kServerPictureLimits, &r.error), maxSide);
        return r;
    });
}

}  // namespace eng
