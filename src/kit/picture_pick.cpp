/*
 * Turns the ways a photo pick can fail into texts for the player. The three checks fit successive
 * moments: no path came back, a path is about to be read, a read gave no picture. The first two
 * return null when there is nothing to say.
 */
#include "kit/picture_pick.h"

#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "engine/file_load.h"
#include "engine/log.h"

namespace kit {

const char* NoPickProblem() {
    auto* engine = eng::Engine::TryGet();
    if (!engine || !engine->device().PickerMissing()) return nullptr;
    return "Could not open the photo picker on this device";
}

const char* PickedFileProblem(const std::string& path) {
    // With an error_code a missing file is reported through `error` instead of an exception.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        eng::Log::Warn("photo: cannot look at ", path, " (", error.message(), ")");
        return "Could not read the selected photo";
    }
    // A file of exactly 26,214,400 bytes still passes.
    if (size > kMaxPickedPhotoBytes) {
        eng::Log::Warn("photo: ", path, " is ", size, " bytes, over the limit");
        return "Please select a photo of at most 25 MB";
    }
    return nullptr;
}

const char* NoPictureProblem(const eng::FileLoad& file) {
    return file.readOk ? "Please select a PNG or JPEG photo" : "Could not read the selected photo";
}

}  // namespace kit
