#include "engine/file_load.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace {
std::atomic<int> g_pending{0};

// Nothing may leave a worker thread: an exception there would end the app. A picture that
// takes more memory than the phone has is a failed load like any other.
FileLoad RunJob(const std::function<FileLoad()>& job) {
    try {
        return job();
    } catch (const std::bad_alloc&) {
        FileLoad r;
        r.error = "out of memory";
        return r;
    } catch (const std::exception& e) {
        FileLoad r;
        r.error = e.what();
        return r;
    } catch (...) {
        FileLoad r;
        r.error = "failed";
        return r;
    }
}
}  // namespace

bool IsPictureData(const std::string& b) {
    return LooksLikePicture(b);
}

FileLoad ReadFileNow(const std::string& path, const FileLoadOptions& options) {
    FileLoad r;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        r.error = ec ? ec.message() : "not a file";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = std::strerror(errno);
        return r;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        r.error = "cannot tell the file's size";
        return r;
    }
    r.bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(r.bytes.data(), size)) {
        r.error = "read failed";
        r.bytes.clear();
        return r;
    }
    r.readOk = true;
    if (options.decode)
        r.picture = FitPicture(DecodePicture(r.bytes, options.limits, &r.error), options.maxSide);
    return r;
}

std::shared_ptr<const Picture> FitPicture(std::shared_ptr<const Picture> picture, int maxSide) {
    if (!picture || maxSide <= 0) return picture;
    const int w = picture->width, h = picture->height;
    if (w <= maxSide && h <= maxSide) return picture;
    // The longer side becomes maxSide and the other follows, rounded: 4000x3000 with maxSide 1024
    // gives scale 0.256 and 1024x768. The floor of 1 keeps a thin picture alive: 5000x1 at 1000
    // would otherwise round to height 0.
    const double scale = static_cast<double>(maxSide) / (w > h ? w : h);
    const int nw = w > h ? maxSide : std::max(1, static_cast<int>(w * scale + 0.5));
    const int nh = w > h ? std::max(1, static_cast<int>(h * scale + 0.5)) : maxSide;
    auto out = std::make_shared<Picture>();
    out->width = nw;
    out->height = nh;
    out->rgba.resize(static_cast<std::size_t>(nw) * nh * 4);
    // Each target pixel averages the source block it covers.
    for (int y = 0; y < nh; ++y) {
        // Each block ends where the next begins, so no source row is skipped or counted twice:
        // 3000 rows into 768 gives rows 0-2, then 3-6. The product is taken in 64 bits because y *
        // h can exceed an int.
        const int y0 = static_cast<int>(static_cast<long long>(y) * h / nh);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * h / nh));
        for (int x = 0; x < nw; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * w / nw);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * w / nw));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* row =
                    picture->rgba.data() + (static_cast<std::size_t>(sy) * w + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, row += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += row[c];
            }
            // Blocks are at least one pixel each way, so n is never zero. In the 4000x3000 example
            // the first block is 3x3, so n is 9.
            const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            std::uint8_t* px = &out->rgba[(static_cast<std::size_t>(y) * nw + x) * 4];
            for (int c = 0; c < 4; ++c) px[c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    return out;
}

int PendingFileLoads() {
    // A load whose routine was destroyed is no longer counted, even if its worker is still
    // running.
    return g_pending.load(std::memory_order_acquire);
}

FileLoadAwaiter::FileLoadAwaiter(std::function<FileLoad()> job)
    : job_(std::move(job)), state_(std::make_shared<State>()) {}

FileLoadAwaiter::~FileLoadAwaiter() {
    if (counted_) g_pending.fetch_sub(1, std::memory_order_acq_rel);
}

void FileLoadAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // Counted until the routine has the result (or is gone), not only until the worker ends.
    g_pending.fetch_add(1, std::memory_order_acq_rel);
    counted_ = true;
    // Shared, so the job is still at hand if no thread can be had.
    auto job = std::make_shared<std::function<FileLoad()>>(std::move(job_));
    try {
        std::thread([st = state_, job] {
            st->result = RunJob(*job);
            // SDL keeps an error text per thread (a failed decode sets one); free it here.
            SDL_TLSCleanup();
            st->done.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::exception& e) {
        // No thread to be had: do it here rather than not at all.
        Log::Warn("file load: no worker thread (", e.what(), "); reading on the main thread");
        state_->result = RunJob(*job);
        state_->done.store(true, std::memory_order_release);
    }
    PredicateAwaiter{[st = state_] {
        return st->done.load(std::memory_order_acquire);
    }}.await_suspend(h);
}

PickImageAwaiter::PickImageAwaiter(std::string title)
    : title_(std::move(title)), state_(std::make_shared<State>()) {}

PickImageAwaiter::~PickImageAwaiter() {
    if (counted_) g_pending.fetch_sub(1, std::memory_order_acq_rel);
}

void PickImageAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    g_pending.fetch_add(1, std::memory_order_acq_rel);
    counted_ = true;
    // The picker may answer at once or frames later; the routine resumes on a frame either way.
    Engine::Get().device().PickImage(title_, [st = state_](std::optional<std::string> path) {
        st->path = std::move(path);
        // Set after the path, as the predicate below takes this flag to mean the answer is in.
        st->done = true;
    });
    PredicateAwaiter{[st = state_] { return st->done; }}.await_suspend(h);
}

std::optional<std::string> PickImageAwaiter::await_resume() {
    if (counted_) g_pending.fetch_sub(1, std::memory_order_acq_rel);
    // Cleared so the destructor does not lower the count a second time.
    counted_ = false;
    return std::move(state_->path);
}

FileLoad FileLoadAwaiter::await_resume() {
    if (counted_) g_pending.fetch_sub(1, std::memory_order_acq_rel);
    counted_ = false;
    return std::move(state_->result);
}

}  // namespace eng
