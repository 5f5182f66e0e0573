#pragma once
// What a screen says when a photo pick comes to nothing it can use, so that no pick fails
// without a word: no chooser could open, the file is too large to read, or it is no picture.
#include <cstdint>
#include <string>

namespace eng {
struct FileLoad;
}

namespace kit {

// The most a picked photo may weigh; a larger one is refused before it is read.
inline constexpr std::uintmax_t kMaxPickedPhotoBytes = 25u * 1024 * 1024;

// After a pick that brought no path: the text when no chooser could open; null for a cancel.
const char* NoPickProblem();
// Before a picked file is read: the text when it is too large or cannot be looked at; else null.
const char* PickedFileProblem(const std::string& path);
// After a read that gave no picture.
const char* NoPictureProblem(const eng::FileLoad& file);

}  // namespace kit
