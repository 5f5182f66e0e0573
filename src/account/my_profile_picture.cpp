/*
 * Changes the profile picture in a chain of steps: pick and decode a file, upload it, store the
 * returned key in the user's record, then fetch the picture's address and load it. Each step
 * starts the next from its success handler, so a failure ends the chain there. The waiting overlay
 * belongs to the MyProfile passed in; each answer takes it off, and a step that continues puts it
 * back. ChangePicture refuses to start while one of the requests is out.
 */
#include "account/my_profile_picture.h"

#include <memory>
#include <optional>

#include "account/my_profile.h"
#include "core/game_constant.h"
#include "core/main_menu_controller.h"
#include "engine/engine.h"
#include "engine/file_load.h"
#include "engine/log.h"
#include "kit/message.h"
#include "kit/picture_pick.h"
#include "kit/screen.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/image.h"
#include "ui/label.h"

namespace json = net::json;

namespace {

constexpr double kSeconds = 2.0;
// The preview is drawn at most this large; the upload sends the file as stored.
constexpr int kPreviewSide = 1024;

// Here and for kAddressTexts the fixed text is shown and not the server's own message, unlike for
// kSaveKeyTexts, which leaves that setting at its default.
constexpr kit::FailureTexts kUploadTexts{.failedTransfer = {"Error in Upload", kSeconds},
                                         .refused = {"Error in UpdateProfilePic!", kSeconds},
                                         .noCode = {"Error in UpdateProfilePic!", kSeconds},
                                         .showServerMessage = false};
constexpr kit::FailureTexts kSaveKeyTexts{{"Error in Profile Picture!", kSeconds},
                                          {"Error in Profile Picture!!", kSeconds},
                                          {"Error in Profile Picture!!!", kSeconds}};
constexpr const char* kLinkError = "Error in Profile Picture Link";
constexpr kit::FailureTexts kAddressTexts{.failedTransfer = {kLinkError, kSeconds},
                                          .refused = {kLinkError, kSeconds},
                                          .noCode = {kLinkError, kSeconds},
                                          .showServerMessage = false};

// Gives nullopt both for an answer without data and for a missing member, so one test covers both
// cases.
std::optional<std::string> DataText(const kit::Envelope& e, const char* member) {
    const json::json* d = e.Data();
    return d ? json::MemberText(*d, member) : std::nullopt;
}

}  // namespace

// The profile is only pointed to, not owned, and is used without a null check throughout, so it
// must outlive this node.
MyProfilePicture::MyProfilePicture(MyProfile* profile)
    : eng::Node("MyProfilePicture"), profile_(profile) {}

std::string MyProfilePicture::UploadFileName(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // text. "a/b/cat.png" gives "cat.png", while "a/b/" leaves nothing and falls back to
    // "image.png".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return name.empty() ? "image.png" : name;
}

void MyProfilePicture::ChangePicture() {
    // One change at a time: the overlay covers the button until the chain has ended.
    if (upload_.Busy() || save_.Busy() || address_.Busy()) return;
    isChangingProfile = true;
    StartRoutine(PickAndUpload());
    kit::PlayButtonSound();
}

eng::Routine MyProfilePicture::PickAndUpload() {
    // The overlay goes up before the picker opens and must come off on each early exit below,
    // which is why those all end through failed.
    profile_->ShowMaskForWaitingMyProfile();
    const std::optional<std::string> picked =
        co_await eng::PickImageFile(std::string(ui::Tr("Select a PNG image")));
    if (isChangingProfile && picked) profileImagePath = *picked;
    // A null problem means there is nothing to report: the profile just comes back without a
    // message.
    const auto failed = [this](const char* problem) {
        if (problem)
            kit::ShowMessage(this, profile_->errorText, problem, kit::Tone::Failure, kSeconds);
        profile_->ShowMyProfile();
    };
    if (!picked || picked->empty()) co_return failed(kit::NoPickProblem());
    if (const char* problem = kit::PickedFileProblem(*picked)) co_return failed(problem);
    // Read and decoded beside the frame loop: a large photo must not stall the screen.
    eng::FileLoad file = co_await eng::LoadFile(*picked, {.decode = true, .maxSide = kPreviewSide});
    // Checked before the preview is replaced or anything is sent, so a file that can't be decoded
    // leaves the old picture in place.
    if (!file.picture) {
        eng::Log::Warn("profile picture: ", *picked, " is no picture",
                       file.error.empty() ? "" : " (" + file.error + ")");
        co_return failed(kit::NoPictureProblem(file));
    }
    profileImage->SetPicture(file.picture);
    // Opaque white as the colour, so no earlier tint is left on the new picture.
    profileImage->SetColor({1, 1, 1, 1});
    isChangingProfile = false;
    // The bytes are moved into the upload to avoid copying a large file; file.bytes must not be
    // read after this.
    Upload(std::move(file.bytes));
}

void MyProfilePicture::ShowUploadProgress(std::uint64_t sent, std::uint64_t total) {
    // A total of 0 would divide by zero below, so such a report is skipped.
    if (!profile_->uploadProgressText || total == 0) return;
    // Multiplied before dividing, since sent / total in whole numbers would stay 0 until the end:
    // 512000 of 2048000 gives 25.
    const int percent = static_cast<int>(sent * 100 / total);
    profile_->uploadProgressText->SetText(ui::Fmt("Uploading {0}%", {std::to_string(percent)}));
}

void MyProfilePicture::Upload(std::string bytes) {
    // The file's own name only: the folders above it are the phone's business.
    const std::string fileName = UploadFileName(profileImagePath);
    upload_.Send(this,
                 {.method = kit::Method::Form,
                  .url = GameConstant::GAME_URLS[L_RequestType::UploadProfilePicture],
                  .files = {{"image", fileName, "image/png", std::move(bytes)}},
                  // An HTTP error status is a failed upload, whatever its body says.
                  .httpErrorIsError = true,
                  .onProgress = [this](std::uint64_t sent,
                                       std::uint64_t total) { ShowUploadProgress(sent, total); },
                  .label = profile_->errorText,
                  .texts = kUploadTexts,
                  .onAnswered = [this] { profile_->ShowMyProfile(); },
                  .logTag = "profile picture"},
                 [this](const kit::Envelope& e) {
                     // onAnswered has just uncovered the profile; the overlay returns because the
                     // key must still be saved.
                     profile_->ShowMaskForWaitingMyProfile();
                     // An answer without a key is passed on as an empty one, which SaveKey reports
                     // as an error.
                     SaveKey(DataText(e, "key").value_or(""));
                 });
}

void MyProfilePicture::SaveKey(const std::string& key) {
    profile_->MaskInputs(true);
    if (key.empty()) {
        kit::ShowMessage(this, profile_->errorText, "Error in Profile Picture", kit::Tone::Failure,
                         kSeconds);
        // No request follows an empty key, so the overlay and the input mask are taken off here
        // and not in onAnswered.
        profile_->ShowMyProfile();
        profile_->MaskInputs(false);
        return;
    }
    PlayerGameDetails* r = kit::Record();
    save_.Send(this,
               {.method = kit::Method::Put,
                .url = GameConstant::GAME_URLS[L_RequestType::UpdateUser] +
                       net::EncodePathSegment(r ? TextOf(r->userId) : std::string()),
                .body = kit::JsonBody({{"profilePic", key}}),
                .label = profile_->errorText,
                .texts = kSaveKeyTexts,
                .onAnswered =
                    [this] {
                        profile_->MaskInputs(false);
                        profile_->ShowMyProfile();
                    },
                .logTag = "profile picture"},
               [this, key](const kit::Envelope&) {
                   profile_->ShowMaskForWaitingMyProfile();
                   FetchAddress(key);
               });
}

void MyProfilePicture::FetchAddress(const std::string& key) {
    // Uses the same address as the upload, but with GET and the key as an encoded query value. The
    // check turns an answer without a url into a failure.
    address_.Send(this,
                  {.method = kit::Method::Get,
                   .url = GameConstant::GAME_URLS[L_RequestType::UploadProfilePicture] +
                          "?key=" + net::EncodeQueryValue(key),
                   .label = profile_->errorText,
                   .texts = kAddressTexts,
                   .check = [](const kit::Envelope& e) { return DataText(e, "url").has_value(); },
                   .onAnswered = [this] { profile_->ShowMyProfile(); },
                   .logTag = "profile picture"},
                  [this](const kit::Envelope& e) {
                      const std::string url = DataText(e, "url").value_or("");
                      PlayerGameDetails* r = kit::Record();
                      // When the address is empty or already the one in the player record there is
                      // nothing to load, and the picture shown from the chosen file stays.
                      if (url.empty() || (r && TextOf(r->avatarURL) == url)) return;
                      auto* menu = MainMenuController::instance;
                      if (!menu) return;
                      menu->SetImageFromURL(url, profileImage, [this](bool ok) {
                          if (!ok)
                              kit::ShowMessage(this, profile_->errorText, kLinkError,
                                               kit::Tone::Failure, kSeconds);
                      });
                  });
}
