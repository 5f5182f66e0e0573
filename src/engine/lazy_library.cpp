/*
 * Tries a list of shared-library names until one loads, then looks functions up in it and collects
 * the names it cannot find. Open has to come first, as it resets the handle and the list of misses
 * that Find and Complete rely on. A mutex-guarded table of replacement names decides what is
 * really opened, and each change raises a counter that callers compare.
 */
#include "engine/lazy_library.h"

#include <dlfcn.h>

#include <atomic>
#include <map>

#include "engine/log.h"

namespace eng {

namespace {

std::mutex& ReplacementsMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::string>& Replacements() {
    static std::map<std::string, std::string> r;
    return r;
}

std::atomic<int> g_generation{0};

std::string FileToOpen(const std::string& file) {
    std::lock_guard lock(ReplacementsMutex());
    auto it = Replacements().find(file);
    return it == Replacements().end() ? file : it->second;
}

}  // namespace

LazyLibrary::LazyLibrary(std::string purpose, std::vector<std::string> files)
    : purpose_(std::move(purpose)), files_(std::move(files)) {}

void LazyLibrary::ReplaceFileForTesting(const std::string& file, const std::string& replacement) {
    std::lock_guard lock(ReplacementsMutex());
    if (replacement.empty())
        Replacements().erase(file);
    else
        Replacements()[file] = replacement;
    // Raised after the table has changed, so whoever sees the new number and then opens a library
    // finds the new entry.
    ++g_generation;
}

int LazyLibrary::Generation() {
    return g_generation.load(std::memory_order_relaxed);
}

bool LazyLibrary::Open() {
    handle_ = nullptr;
    opened_.clear();
    missing_.clear();
    std::string why;
    for (const std::string& f : files_) {
        const std::string file = FileToOpen(f);
        // Local: the app reaches it only through the resolved pointers. Now: a missing
        // function shows here, not as a crash at its first call.
        if (void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            handle_ = h;
            opened_ = file;
            return true;
        }
        // Read right after the failure: the next dlopen may overwrite the message.
        const char* e = dlerror();
        if (!why.empty()) why += "; ";
        why += e ? e : file + ": cannot be opened";
    }
    Log::Error(purpose_, " unavailable: its library cannot be loaded (", why, ")");
    return false;
}

void* LazyLibrary::Find(const char* name) {
    // Without a handle each lookup counts as missing, but Complete returns before logging those,
    // since Open has already reported the failure.
    void* p = handle_ ? dlsym(handle_, name) : nullptr;
    if (!p) missing_.emplace_back(name);
    return p;
}

bool LazyLibrary::Complete() {
    if (!handle_) return false;
    if (missing_.empty()) return true;
    std::string names;
    for (const std::string& m : missing_) names += (names.empty() ? "" : ", ") + m;
    Log::Error(purpose_, " unavailable: ", opened_, " lacks ", names);
    return false;
}

}  // namespace eng
