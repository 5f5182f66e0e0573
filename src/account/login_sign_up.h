#pragma once
// The login screen (Login_SignUp_Otp): sign-up with an OTP, login with mobile
// number and password, and a new password through an OTP. Five panels, one
// visible at a time; every button calls OnClickOnButton with its name.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/picture.h"
#include "kit/code_entry.h"
#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Button;
class InputField;
class Label;
}  // namespace ui

class Login_SignUp : public kit::Screen<Login_SignUp> {
  public:
    Login_SignUp();
    const char* TypeName() const override { return "Login_SignUp"; }

    // --- view (set by the builder)
    eng::Node* signUpParent = nullptr;
    ui::InputField* mobileNoInput = nullptr;
    ui::InputField* emailInput = nullptr;
    ui::InputField* passwordInput = nullptr;
    ui::Label* errorSignUpText = nullptr;

    eng::Node* otpParent = nullptr;
    // The six digit boxes and the resend countdown; the names below are its parts.
    kit::CodeEntry otp;
    ui::InputField*& otpFullInput = otp.otpFullInput;
    ui::InputField* (&otpInputsArr)[kit::CodeEntry::kBoxes] = otp.otpInputsArr;
    ui::Label*& otpSecondsText = otp.otpSecondsText;
    eng::Node*& resendOnTextParent = otp.resendOnTextParent;
    ui::Button* confirmOTPBtn = nullptr;
    ui::Label* titleOTPText = nullptr;
    eng::Node* title2OTP = nullptr;
    ui::Label* errorOtpText = nullptr;

    eng::Node* loginParent = nullptr;
    ui::InputField* mobileNoLoginInput = nullptr;
    ui::InputField* passwordLoginInput = nullptr;
    ui::Label* errorLoginText = nullptr;

    eng::Node* mobileNoFPWParent = nullptr;
    ui::InputField* mobileNoForgotPWInput = nullptr;
    ui::Label* errorMobileNoForgotPWText = nullptr;

    eng::Node* mobileNoFPWFinalParent = nullptr;
    ui::InputField* mobileNoForgotPWFinalInput = nullptr;
    ui::InputField* newPWForgotPWFinalInput = nullptr;
    ui::Label* errorForgotPWFinalText = nullptr;

    std::shared_ptr<const eng::Picture> showPasswordSprite, hidePasswordSprite;
    std::shared_ptr<const eng::Picture> confirmOnSprite, confirmOffSprite;
    eng::Color confirmOnTextColor{1, 1, 1, 1};
    eng::Color confirmOffTextColor{1, 1, 1, 1};

    // --- working state, in memory only
    std::string tempMobileReg;
    // The sign-up password, kept only until its OTP is verified.
    std::string tempPasswordReg;
    bool isForgotPassword = false;
    // Digit boxes recorded as filled.
    std::map<int, bool>& otpFields = otp.otpFields;
    eng::RoutineHandle& otpExpireRoutine = otp.otpExpireRoutine;

    // --- entry points
    void OnClickOnButton(const std::string& buttonName);
    void OnMobileNoInputEndEdit();
    void OnOTPValueChanged(int otpNum);
    void ShowPassword(ui::InputField* inputField);
    void HidePassword(ui::InputField* inputField);

    void ShowSignUpScreen();
    void ShowLoginScreen();
    void ShowMobileNoForgotPWScreen();
    void ShowOtpScreen();
    void ShowMobileNoForgotPWFinalScreen();

    // Wires the view's controls to the handlers and opens on the sign-up panel (the builder calls
    // it).
    void Init();

    void Update() override;
    double UpdateDueIn() const override { return kOnChange; }  // reads the back key

  protected:
    void OnDestroy() override;

  private:
    void SignUp();
    void VerifySignUpOtp();
    void ResendOtp();
    void CloseOtp();
    void Login();
    void SendForgotPasswordOtp();
    void VerifyForgotPasswordOtp();
    void SubmitNewPassword();
    void CheckUserExist(const std::string& mobile);

    void ShowOnly(eng::Node* panel);
    void ClearSignUpPanel();
    // The OTP panel in the mode of the OTP just sent: its texts, a new countdown, the confirm
    // button's handler.
    void EnterOtpPanel(bool forgotPassword);
    void WireConfirm(bool forgotPassword);
    void RefreshConfirmButton();
    // Sign-up and login: the same checks of the typed number and password, and the same body.
    void SendCredentials(
        kit::RestCall& call, kit::Request request, ui::InputField* mobileField,
        ui::InputField* passwordField,
        std::function<void(const std::string& mobile, const std::string& password)> onAccepted);

    // One request of each kind at a time; both verifications share one.
    kit::RestCall signUp_, verify_, resend_, login_, sendOtp_, newPassword_;
};

// Builds the whole screen in code (720 x 1280 portrait) with its controller at the root.
std::unique_ptr<eng::Node> BuildLoginSignUpScreen();
