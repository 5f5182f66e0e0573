/*
 * Drives the screen where a user supplies three document photos and two numbers for identity
 * checks. On Init it asks the server for details already held and fills the fields and tiles from
 * them; that answer also sets the flag which makes a later submit refuse. Picking a photo runs as
 * a routine that decodes a preview and remembers only the file's path. Submitting checks
 * everything, reads the files again from those paths and sends them as one form. The photo steps
 * are driven by one table of documents, and submitting_ keeps a second submit from starting while
 * one is in progress.
 */
#include "account/kyc.h"

#include <memory>
#include <optional>

#include "core/game_constant.h"
#include "engine/engine.h"
#include "engine/file_load.h"
#include "engine/log.h"
#include "kit/avatar.h"
#include "kit/message.h"
#include "kit/picture_pick.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "net/json_util.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace json = net::json;

namespace {

constexpr double kKycSeconds = 2.0;
// Limits the decoded preview only; Submit loads the file again without this limit.
constexpr int kKycPreviewSide = 1024;

constexpr kit::FailureTexts kGetTexts{{nullptr, 0},
                                      {"Error in get kyc details.", kKycSeconds},
                                      {"Error in get kyc details!", kKycSeconds}};
constexpr kit::FailureTexts kKycUploadTexts{{"Error in upload Kyc", kKycSeconds},
                                            {"Error in upload Kyc.", kKycSeconds},
                                            {"Error in upload Kyc!", kKycSeconds}};

// One row per document, tying its button, form field, sent file name and server member together so
// that the loops below need no case per document.
struct DocumentInfo {
    const char* button;
    const char* formField;
    const char* fileStem;
    const char* serverMember;  // in the KYC data
    const char* unreadable;    // when its picked file cannot be sent any more
};
// Rows are indexed by KYC::Document, so their order must follow that enum, and also the order of
// the paths array in Submit.
constexpr DocumentInfo kDocs[KYC::kDocuments] = {
    {"uploadpan", "pan_doc", "pan", "panDoc",
     "Could not read the PAN photo, please select it again"},
    {"uploadaadharfront", "adhar_front_doc", "aadharFront", "adharFrontDoc",
     "Could not read the Aadhar Front photo, please select it again"},
    {"uploadaadharback", "adhar_back_doc", "aadharBack", "adharBackDoc",
     "Could not read the Aadhar Back photo, please select it again"},
};

// Puts a photo in a document's tile; the tile's hint goes once there is one.
void ShowPreview(ui::Image* preview, std::shared_ptr<const eng::Picture> picture) {
    // A null picture means the image already has its content, as after a download in GetKyc; only
    // the colour and the hints then change.
    if (picture) preview->SetPicture(std::move(picture));
    preview->SetColor({1, 1, 1, 1});
    if (eng::Node* well = preview->Parent())
        for (const char* hint : {"Plus", "Hint"})
            if (eng::Node* n = well->Child(hint)) n->SetActive(false);
}

}  // namespace

// The user's own file name is never sent, only the stem from the table. The match is exact and
// case-sensitive: for Pan, "a/scan.jpeg" becomes "pan.jpeg", while a path with any other ending,
// or without a dot, becomes "pan.png".
std::string KYC::SentFileName(Document d, const std::string& path) {
    const auto dot = path.rfind('.');
    const bool jpeg =
        dot != std::string::npos && path.compare(dot, std::string::npos, ".jpeg") == 0;
    return std::string(kDocs[d].fileStem) + (jpeg ? ".jpeg" : ".png");
}

ui::Image* KYC::Preview(Document d) const {
    return d == Pan ? panImage : d == AadharFront ? aadharImageF : aadharImageB;
}

// Returns a reference so that Pick can store through it. An empty path means nothing is picked,
// which is what Submit tests for.
std::string& KYC::PathOf(Document d) {
    return d == Pan           ? panImagePathStr
           : d == AadharFront ? aadharImageFPathStr
                              : aadharImageBPathStr;
}

void KYC::Init() {
    GetKyc();
}

void KYC::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        kit::DestroyScreen(MainMenuScreens::KYC);
        return;
    }
    if (buttonName == "submit") {
        // The flag stays set through the file reads, the upload and the delay after a problem
        // message, so presses in that time do nothing.
        if (!submitting_) StartRoutine(Submit());
        return;
    }
    for (int d = 0; d < kDocuments; ++d)
        if (buttonName == kDocs[d].button) {
            // A new pick replaces one still running for the same document, so the older one cannot
            // finish late and overwrite it. Picks for the other documents carry on.
            if (picks_[d]) StopRoutine(picks_[d]);
            picks_[d] = StartRoutine(Pick(static_cast<Document>(d)));
        }
}

void KYC::GetKyc() {
    kit::Send(this,
              {.method = kit::Method::Get,
               .url = GameConstant::GAME_URLS[L_RequestType::GetKyc],
               .label = errorText,
               .texts = kGetTexts,
               .logTag = "kyc"},
              [this](const kit::Envelope& e) {
                  const json::json* d = e.Data();
                  // Without an object there is nothing to fill in; returning here leaves
                  // isAlreadyUploadedFromGetAPI untouched, so this answer does not block a submit.
                  if (!d || !d->is_object()) {
                      kit::ShowMessage(this, errorText, "Get kyc no data", kit::Tone::Success,
                                       kKycSeconds);
                      return;
                  }
                  // A missing number empties the field rather than leaving earlier text in it.
                  panInputField->SetText(json::MemberText(*d, "panNumber").value_or(""));
                  aadharInputField->SetText(json::MemberText(*d, "adharNumber").value_or(""));
                  for (int i = 0; i < kDocuments; ++i) {
                      auto url = json::MemberText(*d, kDocs[i].serverMember);
                      ui::Image* preview = Preview(static_cast<Document>(i));
                      if (url)
                          kit::LoadPicture(preview, *url, [preview](bool loaded) {
                              if (loaded) ShowPreview(preview, nullptr);
                          });
                  }
                  // Set for any object answer, whichever members it has; from then on Submit stops
                  // at its first check.
                  isAlreadyUploadedFromGetAPI = true;
                  if (statusText) statusText->SetText("Your KYC documents are on file");
              });
}

eng::Routine KYC::Pick(Document d) {
    const std::optional<std::string> picked =
        co_await eng::PickImageFile(std::string(ui::Tr("Select a PNG image")));
    // A cancel keeps the old pick quietly; every other failure says why.
    const auto failed = [this](const char* problem) {
        if (problem)
            kit::ShowMessage(this, errorText, problem, kit::Tone::Failure, kit::kProblemSeconds);
    };
    if (!picked || picked->empty()) co_return failed(kit::NoPickProblem());
    if (const char* problem = kit::PickedFileProblem(*picked)) co_return failed(problem);
    // Decoded beside the frame loop: a large photo must not stall the screen.
    eng::FileLoad file =
        co_await eng::LoadFile(*picked, {.decode = true, .maxSide = kKycPreviewSide});
    if (!file.picture) {
        eng::Log::Warn("kyc: ", *picked, " is no picture",
                       file.error.empty() ? "" : " (" + file.error + ")");
        co_return failed(kit::NoPictureProblem(file));
    }
    // Preview and path change together, and only after a successful decode, so a failed pick
    // leaves the earlier photo both shown and ready to send.
    ShowPreview(Preview(d), file.picture);
    PathOf(d) = *picked;
}

// Keeps the button off and submitting_ set while the message is up, then releases both together.
// Submit's early exits rely on this to undo the lock taken at its start.
void KYC::ShowProblemThenEnable(const char* problem) {
    kit::ShowMessage(this, errorText, problem, kit::Tone::Failure, kit::kProblemSeconds);
    RunAfter(kit::kProblemSeconds, [this] {
        submitBtn->SetInteractable(true);
        submitting_ = false;
    });
}

eng::Routine KYC::Submit() {
    submitting_ = true;
    submitBtn->SetInteractable(false);
    // The first failing check wins, so the user sees one problem at a time: with no photos and no
    // numbers, only "Please select PAN photo" appears.
    const char* problem = isAlreadyUploadedFromGetAPI        ? "KYC Already uploaded"
                          : panImagePathStr.empty()          ? "Please select PAN photo"
                          : aadharImageFPathStr.empty()      ? "Please select Aadhar Front photo"
                          : aadharImageBPathStr.empty()      ? "Please select Aadhar Back photo"
                          : panInputField->Text().empty()    ? "Please enter pan number"
                          : aadharInputField->Text().empty() ? "Please enter aadhaar number"
                                                             : nullptr;
    if (problem) {
        ShowProblemThenEnable(problem);
        co_return;
    }
    // What the user typed and picked at the press.
    const std::string pan = panInputField->Text(), aadhaar = aadharInputField->Text();
    // Copies, because the routine suspends at each file load below, and a pick finishing meanwhile
    // may change the member paths.
    const std::string paths[kDocuments] = {panImagePathStr, aadharImageFPathStr,
                                           aadharImageBPathStr};
    std::vector<kit::FilePart> files;
    for (int i = 0; i < kDocuments; ++i) {
        // A photo moved, changed or grown since it was picked: the form never goes without it.
        eng::FileLoad file;
        if (!kit::PickedFileProblem(paths[i])) file = co_await eng::LoadFile(paths[i]);
        // One unreadable document ends the whole submit before anything is sent, with that
        // document's own message.
        if (!file.readOk || !eng::IsPictureData(file.bytes)) {
            eng::Log::Warn("kyc: ", paths[i], " can no longer be sent");
            ShowProblemThenEnable(kDocs[i].unreadable);
            co_return;
        }
        files.push_back({kDocs[i].formField, SentFileName(static_cast<Document>(i), paths[i]),
                         "application/octet-stream", std::move(file.bytes)});
    }
    upload_.Send(this,
                 {.method = kit::Method::Form,
                  .url = GameConstant::GAME_URLS[L_RequestType::UserKyc],
                  .fields = {{"pan_number", pan}, {"adhar_number", aadhaar}},
                  .files = std::move(files),
                  .onProgress =
                      [this](std::uint64_t sent, std::uint64_t total) {
                          // Guards the division when the total is zero. The result is rounded
                          // down: 512 of 2048 bytes shows 25%, and 2047 of 2048 shows 99%.
                          if (total > 0)
                              uploadProgressText->SetText(
                                  ui::Fmt("Uploading {0}%", {std::to_string(sent * 100 / total)}));
                      },
                  .label = errorText,
                  .texts = kKycUploadTexts,
                  .button = submitBtn,
                  .onAnswered =
                      [this] {
                          submitting_ = false;
                          uploadProgressText->SetText("");
                      },
                  .logTag = "kyc"},
                 [this](const kit::Envelope& e) {
                     const json::json* d = e.Data();
                     // The server's own text is shown when the data can be read as non-empty text;
                     // otherwise a fixed message stands in.
                     std::optional<std::string> text = d ? json::AsText(d) : std::nullopt;
                     if (text && !text->empty())
                         kit::ShowMessage(this, errorText, *text, kit::Tone::Success, kKycSeconds);
                     else
                         kit::ShowMessage(this, errorText, "Kyc Updated", kit::Tone::Success,
                                          kKycSeconds);
                     // With the paths empty, another submit needs all three photos picked again,
                     // although the tiles keep showing the old previews.
                     panImagePathStr.clear();
                     aadharImageFPathStr.clear();
                     aadharImageBPathStr.clear();
                     panInputField->SetText("");
                     aadharInputField->SetText("");
                 });
    // Not being busy right after Send means no request is under way to release the lock, so it is
    // undone here.
    if (!upload_.Busy()) {
        // No REST client to send with.
        submitting_ = false;
        submitBtn->SetInteractable(true);
    }
}
