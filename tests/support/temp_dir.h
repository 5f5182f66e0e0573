#pragma once
// A new, empty folder under the system's temporary one. A name made from the process id alone
// is not enough on a shared machine: ids come round again soon (pid_max may be 32768), and a
// run that was killed leaves its folder, with a signed-in phone or a backend's users in it, to
// the next process that gets the same id.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

inline std::filesystem::path FreshTempDir(const std::string& prefix) {
    std::string path = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot make a folder like " + path);
    return path;
}

}  // namespace testing_support
