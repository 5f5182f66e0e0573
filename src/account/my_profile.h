#pragma once
// The profile screen (MyProfile, screen Profile): user name, name, mobile number and e-mail,
// the KYC state and three play statistics; saves user name and name, verifies the e-mail with
// a six-digit code sent by e-mail (also after the address was changed), and leads to the KYC,
// bank, referral-history, game-history and name-editing screens. The picture at the top is
// MyProfilePicture's, a part of this screen.
#include <memory>
#include <optional>
#include <string>

#include "kit/code_entry.h"
#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Button;
class Image;
class InputField;
class Label;
}  // namespace ui

class MyProfilePicture;

// "₹" and the amount in Indian grouping with two decimals ("1250" -> "₹1,250.00", "100000" ->
// "₹1,00,000.00"); nullopt when the text is no number.
std::optional<std::string> EarnedAmountText(const std::string& amount);

class MyProfile : public kit::Screen<MyProfile> {
  public:
    MyProfile();
    const char* TypeName() const override { return "MyProfile"; }

    // --- view (set by the builder)
    eng::Node* myProfileParent = nullptr;
    ui::InputField* usernameInput = nullptr;
    ui::InputField* nameInput = nullptr;
    ui::InputField* mobileInput = nullptr;
    ui::InputField* emailInput = nullptr;
    ui::Button* updateButton = nullptr;
    ui::Label* errorText = nullptr;
    ui::Label* totalMatchesText = nullptr;
    ui::Label* winMatchesText = nullptr;
    ui::Label* moneyEarnedText = nullptr;
    ui::Button* verifyEmailButton = nullptr;
    ui::Label* verifyEmailButtonText = nullptr;
    ui::Label* verificationText = nullptr;
    ui::Label* kycPendingText = nullptr;

    eng::Node* otpParent = nullptr;
    eng::Node* maskForWaiting = nullptr;
    ui::Label* maskForWaitingText = nullptr;
    eng::Node* otpPopUp = nullptr;
    kit::CodeEntry otp;  // otpInputsArr, otpSecondsText, resendOnTextParent
    ui::Button* verifyEmailOTPButton = nullptr;
    ui::Button* resendEmailOTPButton = nullptr;
    ui::Button* otpBackButton = nullptr;
    ui::Label* verifyEmailErrorText = nullptr;

    eng::Node* maskForWaitingMyProfile = nullptr;
    ui::Label* uploadProgressText = nullptr;  // on the whole-screen overlay
    eng::Node* inputMaskImage = nullptr;
    MyProfilePicture* myProfilePicture = nullptr;

    // --- working state
    std::string apiUsername, apiName, apiMobile, apiEmail;
    bool isEmailVerified = false;
    std::string oldIsEmailVerifiedBtnText;
    bool oldIsEmailVerified = false;
    bool oldInteractableEmail = false;
    bool oldVerificationTextActive = false;
    bool isFromEmailChange = false;

    // --- entry points
    void OnClickOnButton(const std::string& buttonName);
    void EmailOnValueChanged();
    void VerifyOTP(int otpNum);
    void ShowMaskForWaitingMyProfile();
    void ShowMyProfile();
    // Holds the input fields and the update button while a save is out.
    void MaskInputs(bool masked);

    // Loads the picture, the profile and the statistics (the builder calls it).
    void Init();

  private:
    void GetProfile();
    void GetGameInfo();
    void OnProfile(const kit::Envelope& answer);
    void UpdateUser();
    void RequestEmailCode();
    void CheckEmailCode();
    void ResendEmailCode();
    void CloseCodeArea();
    void SaveEmail();
    void ShowCodeArea(bool popUp);
    void SetVerifyButton(bool verified);
    void SetPopUpButtons(bool interactable);

    kit::RestCall update_, sendCode_, checkCode_;
};

// The name-editing screen (NameUpdate). Its "update" has no effect: names are changed on the
// profile screen itself.
class NameUpdate : public kit::Screen<NameUpdate> {
  public:
    enum class Options { UsernameUpdate = 0, NameUpdate = 1, EmailUpdate = 2 };

    NameUpdate() : Screen("NameUpdate") {}
    const char* TypeName() const override { return "NameUpdate"; }

    Options options = Options::NameUpdate;
    ui::InputField* nameInput = nullptr;
    ui::Label* errorText = nullptr;
    ui::Label* titleText = nullptr;

    void OnClickOnButton(const std::string& buttonName);
    void OnPutUser() {}
    // Shows which name the screen edits.
    void SetOptions(Options o);
};

std::unique_ptr<eng::Node> BuildMyProfileScreen();
std::unique_ptr<eng::Node> BuildNameUpdateScreen();
