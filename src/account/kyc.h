#pragma once
// The KYC screen: the PAN number with a photo of the PAN card and the Aadhaar number with photos
// of both sides of the Aadhaar card. It shows what the server holds and, when nothing is held
// yet, uploads the five items in one multipart form.
#include <array>
#include <memory>
#include <string>

#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Button;
class Image;
class InputField;
class Label;
}  // namespace ui

class KYC : public kit::Screen<KYC> {
  public:
    // The three documents, in the form's order.
    enum Document { Pan = 0, AadharFront = 1, AadharBack = 2 };
    static constexpr int kDocuments = 3;

    KYC() : Screen("KYC") {}
    const char* TypeName() const override { return "KYC"; }

    // --- view (set by the builder)
    ui::Image* panImage = nullptr;
    ui::Image* aadharImageF = nullptr;
    ui::Image* aadharImageB = nullptr;
    ui::InputField* panInputField = nullptr;
    ui::InputField* aadharInputField = nullptr;
    ui::Button* submitBtn = nullptr;
    ui::Label* errorText = nullptr;
    ui::Label* uploadProgressText = nullptr;
    ui::Label* statusText = nullptr;  // under the title: what the screen is for, or what is held

    // --- state
    std::string panImagePathStr, aadharImageFPathStr, aadharImageBPathStr;
    bool isAlreadyUploadedFromGetAPI = false;

    void OnClickOnButton(const std::string& buttonName);
    // Asks the server what it holds (the builder calls it).
    void Init();

    // The file name a document is sent under: ".jpeg" when the path ends so, ".png" otherwise.
    static std::string SentFileName(Document d, const std::string& path);

  private:
    ui::Image* Preview(Document d) const;
    std::string& PathOf(Document d);
    void GetKyc();
    eng::Routine Pick(Document d);
    eng::Routine Submit();
    void ShowProblemThenEnable(const char* problem);

    // A pick in progress per document; a newer pick replaces it.
    std::array<eng::RoutineHandle, kDocuments> picks_{};
    bool submitting_ = false;
    kit::RestCall upload_;
};

std::unique_ptr<eng::Node> BuildKycScreen();
