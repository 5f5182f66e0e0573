#pragma once
// Small pieces the fuzz targets share: a quiet log and a scratch folder of the process's own.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log.h"

namespace fuzz {

// Nothing is logged (a run makes millions of lines).
inline void SilenceLog() {
    static const bool once = [] {
        eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
        return true;
    }();
    (void)once;
}

// A fresh, empty folder for this process's files, in memory where the machine has /dev/shm.
inline std::filesystem::path ScratchDir(const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path d = base / ("ludo-fuzz-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

}  // namespace fuzz
