#pragma once
// The profile picture (MyProfilePicture), a part of the profile screen: a new picture from the
// gallery goes through three requests in a row (upload the file for a storage key, save the
// key as the user's "profilePic", ask for the picture's address), while the profile screen's
// whole-screen overlay covers it.
#include <string>

#include "engine/node.h"
#include "kit/rest_call.h"

namespace ui {
class Button;
class Image;
}  // namespace ui

class MyProfile;

class MyProfilePicture : public eng::Node {
  public:
    explicit MyProfilePicture(MyProfile* profile);
    const char* TypeName() const override { return "MyProfilePicture"; }

    ui::Image* profileImage = nullptr;
    ui::Button* profileImageButton = nullptr;
    std::string profileImagePath;
    bool isChangingProfile = false;

    // The picture button: pick a picture from the gallery and upload it.
    void ChangePicture();
    // The file name the upload carries: the picked file's own name, without its folders.
    static std::string UploadFileName(const std::string& path);

  private:
    eng::Routine PickAndUpload();
    void Upload(std::string bytes);
    void SaveKey(const std::string& key);
    void FetchAddress(const std::string& key);
    void ShowUploadProgress(std::uint64_t sent, std::uint64_t total);

    MyProfile* profile_;
    kit::RestCall upload_, save_, address_;
};
