#pragma once
// A shared library opened the first time one of its functions is needed. Every library
// the binary links is mapped and relocated before main() runs, and the sound, picture and
// HTTP libraries (with the dozens they pull in) are not needed for the first frame.
//
//   struct MixApi { decltype(&Mix_OpenAudio) openAudio; ... };
//   eng::LazyApi<MixApi> mix("sound", {"libSDL2_mixer-2.0.so.0"}, [](auto& lib, MixApi& a) {
//       lib.Bind(a.openAudio, "Mix_OpenAudio"); ...
//   });
//   if (const MixApi* m = mix.Get()) m->openAudio(...);
//
// A library that cannot be opened, or lacks a function, is logged once and its Get()
// answers null from then on: the feature fails as it would without the device.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class LazyLibrary {
  public:
    // `purpose` says in the log what goes missing; `files` are tried in order (sonames).
    LazyLibrary(std::string purpose, std::vector<std::string> files);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the first file that loads; false (logged) when none does.
    bool Open();
    // Resolves `name` into `slot`; a missing one fails the whole library.
    template <class F>
    void Bind(F& slot, const char* name) {
        slot = reinterpret_cast<F>(Find(name));
    }
    // Whether every Bind since Open found its function (logged once otherwise).
    bool Complete();
    const std::string& Purpose() const { return purpose_; }

    // Tests: every library is opened again at its next use, loading `replacement` instead of
    // `file` (a name that does not exist fails as a missing library does). An empty
    // replacement undoes it.
    static void ReplaceFileForTesting(const std::string& file, const std::string& replacement);
    // Changes with every replacement, so that LazyApi opens its library again.
    static int Generation();

  private:
    void* Find(const char* name);
    std::string purpose_;
    std::vector<std::string> files_;
    std::string opened_;
    void* handle_ = nullptr;
    std::vector<std::string> missing_;
};

// The functions of one library, resolved together on first use; thread safe.
template <class Api>
class LazyApi {
  public:
    using Binder = std::function<void(LazyLibrary&, Api&)>;
    // `start`, when given, runs once the functions are bound (a library's global init);
    // false leaves the library unused.
    using Starter = std::function<bool(const Api&)>;
    LazyApi(std::string purpose, std::vector<std::string> files, Binder bind, Starter start = {})
        : lib_(std::move(purpose), std::move(files)),
          bind_(std::move(bind)),
          start_(std::move(start)) {}

    // Null when the library cannot be used; the first call opens it.
    const Api* Get() {
        std::lock_guard lock(mutex_);
        if (!tried_ || generation_ != LazyLibrary::Generation()) {
            tried_ = true;
            generation_ = LazyLibrary::Generation();
            // Functions resolved before stay callable (a library is never closed), so
            // whoever holds them keeps working while a test opens the library again.
            Api fresh{};
            ok_ = false;
            if (lib_.Open()) {
                bind_(lib_, fresh);
                ok_ = lib_.Complete() && (!start_ || start_(fresh));
            }
            if (ok_) api_ = fresh;
        }
        return ok_ ? &api_ : nullptr;
    }

  private:
    std::mutex mutex_;
    LazyLibrary lib_;
    Binder bind_;
    Starter start_;
    Api api_{};
    bool tried_ = false, ok_ = false;
    int generation_ = 0;
};

}  // namespace eng
