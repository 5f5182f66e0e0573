#include "account/login_sign_up.h"

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text.h"
#include "kit/form.h"
#include "kit/message.h"
#include "kit/rest_call.h"
#include "kit/validation.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace json = net::json;
using kit::Method;

namespace {

constexpr kit::FailureTexts kSignUpTexts{{"Error in Registration", 1.5},
                                         {"Error in Registration!", 2.0},
                                         {"Error in Registration!!", 2.0}};
// Both verifications, sign-up and forgot password.
constexpr kit::FailureTexts kVerifyTexts{
    {"Error in OTP verify", 1.5}, {"Error in OTP verify!", 2.0}, {"Error in OTP verify!!", 2.0}};
// Resend in both modes.
constexpr kit::FailureTexts kResendTexts{
    {"Error in Send OTP", 1.5}, {"Error in sending OTP!", 2.0}, {"Error in Send OTP!!", 1.5}};
constexpr kit::FailureTexts kLoginTexts{
    {"Error in Login", 1.5}, {"Error in Login!", 1.5}, {"Error in Login!!", 1.5}};
constexpr kit::FailureTexts kForgotOtpTexts{
    {"Error in sending OTP", 1.5}, {"Error in sending OTP!", 2.0}, {"Error in sending OTP!!", 2.0}};
constexpr kit::FailureTexts kNewPasswordTexts{{"Error in Forget Password Process", 1.5},
                                              {"Error in Forget Password Process!", 2.0},
                                              {"Error in Forget Password Process!!", 2.0}};

constexpr const char* kNoMobile = "Can't find your entered Mobile no.";

std::string Url(L_RequestType type) {
    return GameConstant::GAME_URLS[type];
}

std::string DeviceId() {
    return eng::Engine::Get().device().DeviceId();
}

// Closes this screen for the next one.
void LeaveFor(MainMenuScreens next) {
    kit::SwitchScreen(MainMenuScreens::Login_SignUp_Otp, next);
}

// Builds and stores the signed-in record from a verification or login answer; false when it
// lacks what the record cannot do without (the user, the number, the token).
bool SignIn(const kit::Envelope& answer) {
    // Precondition: the answer has been parsed, since it is dereferenced without a test.
    const json::json& j = *answer.parsed;
    auto userId = json::PathText(j, {"data", "user", "id"});
    auto mobile = json::PathText(j, {"data", "user", "mobile"});
    auto token = json::PathText(j, {"data", "token"});
    // An empty text counts as missing, just like an absent member.
    if (!userId || userId->empty() || !mobile || mobile->empty() || !token || token->empty()) {
        eng::Log::Warn("login: accepted answer lacks the user or the token");
        // Nothing has been stored at this point, so a refused answer leaves the current token and
        // player data as they were.
        return false;
    }
    PlayerGameDetails record;
    record.userId = *userId;
    record.mobileNo = *mobile;
    if (auto email = json::PathText(j, {"data", "user", "email"})) record.emailId = *email;
    // A user who never gave a name has none yet.
    record.name = json::PathText(j, {"data", "user", "name"}).value_or("");
    // Email and user name stay unset when the answer lacks them, whereas a missing name becomes an
    // empty text.
    if (auto userName = json::PathText(j, {"data", "user", "username"}))
        record.userName = *userName;
    record.token = *token;
    // The global token is set even when there is no PlayerManager to take the record.
    GlobalGameManager::playerToken = *token;
    if (PlayerManager::instance) PlayerManager::instance->SetPlayerGameData(record);
    return true;
}

}  // namespace

Login_SignUp::Login_SignUp() : Screen("Login_SignUp") {
    EnableUpdate(true);  // the back key is read once per frame
}

void Login_SignUp::OnDestroy() {
    // Drops the sign-up password when the screen closes before a verification has cleared it.
    tempPasswordReg.clear();
    Screen::OnDestroy();
}

void Login_SignUp::Init() {
    otp.onChange = [this] { RefreshConfirmButton(); };
    // Confirm starts out wired for sign-up; EnterOtpPanel wires it again for whichever flow opens
    // the panel.
    WireConfirm(false);
    otp.ResetResend();
    ShowSignUpScreen();
}

void Login_SignUp::Update() {
    // The back key acts only while the OTP panel is visible and takes the same path as its close
    // button, click sound included.
    if (eng::Engine::Get().BackKeyPressed() && otpParent && otpParent->IsVisible())
        OnClickOnButton("close_otp");
}

// ---------------------------------------------------------------- entry points

void Login_SignUp::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "onclick_signUp") {
        SignUp();
    } else if (buttonName == "onclick_verify_otp") {
        VerifySignUpOtp();
    } else if (buttonName == "onclick_resend_otp") {
        ResendOtp();
    } else if (buttonName == "close_otp") {
        CloseOtp();
    } else if (buttonName == "onclick_login") {
        auto* menu = MainMenuController::instance;
        // LeaveFor names only this screen as the one to leave, so an open terms screen has to be
        // closed before a login can move on to the dashboard.
        if (menu && menu->IsScreenActive(MainMenuScreens::TermsNCondition))
            menu->DestroyScreen(MainMenuScreens::TermsNCondition);
        Login();
    } else if (buttonName == "forget_password") {
        ShowMobileNoForgotPWScreen();
    } else if (buttonName == "onclick_send_otp") {
        SendForgotPasswordOtp();
    } else if (buttonName == "forget_password_final") {
        SubmitNewPassword();
    } else if (buttonName == "terms_n_condition") {
        kit::ShowScreen(MainMenuScreens::TermsNCondition);
    } else if (buttonName == "show_sign_up") {
        ShowSignUpScreen();
    } else if (buttonName == "show_login_with_mobile") {
        ShowLoginScreen();
    }
}

void Login_SignUp::OnMobileNoInputEndEdit() {
    const std::string mobile = mobileNoInput->Text();
    // Length is counted in characters, not bytes. Nine or eleven characters send no request.
    if (eng::Utf8Length(mobile) == 10) CheckUserExist(mobile);
}

void Login_SignUp::OnOTPValueChanged(int otpNum) {
    otp.OnBoxChanged(otpNum);
}

void Login_SignUp::ShowPassword(ui::InputField* inputField) {
    kit::TogglePasswordShown(inputField);
}

// Sets the hidden state instead of toggling it, so the panels that call this open with a masked
// field however the user left it.
void Login_SignUp::HidePassword(ui::InputField* inputField) {
    kit::SetPasswordShown(inputField, false);
}

// ---------------------------------------------------------------- panels

void Login_SignUp::ShowOnly(eng::Node* panel) {
    // A new panel must be added to this list, or it would stay visible beside the others. Editing
    // is ended just for a focused field that is on this screen but outside the panel to be shown;
    // a field on another screen keeps the keyboard.
    eng::Node* panels[] = {signUpParent, otpParent, loginParent, mobileNoFPWParent,
                           mobileNoFPWFinalParent};
    // A field on a panel that goes away must not keep taking the keyboard.
    if (auto* f = ui::InputField::Focused();
        f && panel && !panel->IsAncestorOf(f) && IsAncestorOf(f))
        f->EndEdit();
    // Activates the wanted panel and deactivates the rest in one pass. Panel pointers that are
    // null are skipped.
    for (auto* p : panels)
        if (p) p->SetActive(p == panel);
}

void Login_SignUp::ShowSignUpScreen() {
    ClearSignUpPanel();
    HidePassword(passwordInput);
    ShowOnly(signUpParent);
}

void Login_SignUp::ClearSignUpPanel() {
    mobileNoInput->SetText("");
    emailInput->SetText("");
    passwordInput->SetText("");
    errorSignUpText->SetText("");
}

void Login_SignUp::ShowLoginScreen() {
    errorLoginText->SetText("");
    // Callers that want a number filled in must set it after this method, as SubmitNewPassword
    // does.
    mobileNoLoginInput->SetText("");
    passwordLoginInput->SetText("");
    HidePassword(passwordLoginInput);
    ShowOnly(loginParent);
}

void Login_SignUp::ShowMobileNoForgotPWScreen() {
    mobileNoForgotPWInput->SetText("");
    errorMobileNoForgotPWText->SetText("");
    ShowOnly(mobileNoFPWParent);
}

void Login_SignUp::ShowOtpScreen() {
    otp.Clear();
    ShowOnly(otpParent);
    // Focus comes last, when the panel holding the box has been made active.
    otp.FocusFirst();
}

void Login_SignUp::EnterOtpPanel(bool forgotPassword) {
    // The flag also chooses the address in ResendOtp and the panel CloseOtp returns to.
    isForgotPassword = forgotPassword;
    if (auto* caption = confirmOTPBtn->Caption())
        caption->SetText(forgotPassword ? "CONFIRM" : "VERIFY");
    titleOTPText->SetText(forgotPassword ? "Forget Password" : "Welcome!!");
    title2OTP->SetActive(!forgotPassword);
    otp.StartCountdown(this);
    // The old handler may belong to the other flow, and a press would then send the code to the
    // wrong verification.
    WireConfirm(forgotPassword);
    ShowOtpScreen();
}

void Login_SignUp::ShowMobileNoForgotPWFinalScreen() {
    newPWForgotPWFinalInput->SetText("");
    HidePassword(newPWForgotPWFinalInput);
    ShowOnly(mobileNoFPWFinalParent);
}

void Login_SignUp::RefreshConfirmButton() {
    // Runs on OTP changes and again after a verification is answered. The state follows the boxes,
    // so the button does not become usable after an answer while a box is empty.
    const bool allFilled = otp.AllFilled();
    confirmOTPBtn->SetInteractable(allFilled);
    const auto& sprite = allFilled ? confirmOnSprite : confirmOffSprite;
    confirmOTPBtn->SetSprite(sprite, sprite);
    // The cast lets a first child that is no label pass without a colour change.
    if (auto* caption = dynamic_cast<ui::Label*>(confirmOTPBtn->ChildAt(0)))
        caption->SetColor(allFilled ? confirmOnTextColor : confirmOffTextColor);
}

void Login_SignUp::WireConfirm(bool forgotPassword) {
    // The mode is captured by value, so the handler keeps the flow it was wired for. It plays the
    // click sound itself because this path does not go through OnClickOnButton.
    confirmOTPBtn->SetOnClick([this, forgotPassword] {
        kit::PlayButtonSound();
        if (forgotPassword)
            VerifyForgotPasswordOtp();
        else
            VerifySignUpOtp();
    });
}

// ---------------------------------------------------------------- flows

void Login_SignUp::SignUp() {
    // The label given here serves twice: SendCredentials shows input problems on it, and the
    // request uses it for its failure texts.
    SendCredentials(signUp_,
                    {.method = Method::Post,
                     .url = Url(L_RequestType::RegisterGame),
                     .label = errorSignUpText,
                     .texts = kSignUpTexts,
                     .button = FindAs<ui::Button>("**/onclick_signUp")},
                    mobileNoInput, passwordInput,
                    [this](const std::string& mobile, const std::string& password) {
                        // Both values are kept because the OTP verification sends them again,
                        // after the fields have been emptied by ClearSignUpPanel.
                        tempMobileReg = mobile;
                        tempPasswordReg = password;
                        ClearSignUpPanel();
                        EnterOtpPanel(false);
                    });
}

void Login_SignUp::VerifySignUpOtp() {
    // verify_ is shared with VerifyForgotPasswordOtp, so a pending verification of either flow
    // blocks both.
    if (verify_.Busy()) return;
    const std::string code = otpFullInput->Text();
    // The checks run in order, and a null result means there is no problem. A missing number is
    // reported before a missing password, and the code is looked at last.
    const char* problem = tempMobileReg.empty()     ? kNoMobile
                          : tempPasswordReg.empty() ? "Can't find your entered Password"
                                                    : kit::OtpProblem(code);
    if (kit::ShowProblem(this, errorOtpText, problem)) return;
    // SignIn, given as the check, takes the user and token from the answer and stores them; the
    // handler below only tidies up and leaves.
    verify_.Send(this,
                 {.method = Method::Post,
                  .url = Url(L_RequestType::VerifyRegOtp),
                  .body = kit::JsonBody({{"mobile", tempMobileReg},
                                         {"macAddress", DeviceId()},
                                         {"password", tempPasswordReg},
                                         {"otp", code}}),
                  .label = errorOtpText,
                  .texts = kVerifyTexts,
                  .button = confirmOTPBtn,
                  .check = &SignIn,
                  .onAnswered = [this] { RefreshConfirmButton(); },
                  .logTag = "login"},
                 [this](const kit::Envelope&) {
                     mobileNoInput->SetText(tempMobileReg);
                     otp.StopCountdown(this);
                     otp.ResetResend();
                     // The verification was the last step that needs the password.
                     tempPasswordReg.clear();
                     // Comes last because it closes this screen, whose members the lines above
                     // still use.
                     LeaveFor(MainMenuScreens::ReferralConfirm);
                 });
}

void Login_SignUp::ResendOtp() {
    // A press counts only while the resend text is visible and no earlier resend is pending.
    if (!resendOnTextParent->IsVisible() || resend_.Busy()) return;
    if (kit::ShowProblem(this, errorOtpText,
                         tempMobileReg.empty() ? "Can't find your Mobile no." : nullptr))
        return;
    // Started at the press, so the wait also applies when the request fails. A successful answer
    // starts it again, counting from the moment the server accepted.
    otp.StartCountdown(this);
    // The number is user input put into a path. Without encoding, a slash in it would begin
    // another path segment.
    const std::string segment = net::EncodePathSegment(tempMobileReg);
    // In forgotten-password mode this repeats the request made by SendForgotPasswordOtp; sign-up
    // has a resend address of its own.
    resend_.Send(this,
                 {.method = Method::Get,
                  .url = isForgotPassword ? Url(L_RequestType::SendRegOtp) + "/" + segment
                                          : Url(L_RequestType::ResendOtp) + segment,
                  .label = errorOtpText,
                  .texts = kResendTexts,
                  .logTag = "login"},
                 [this](const kit::Envelope&) {
                     kit::ShowMessage(this, errorOtpText, "OTP send successfully",
                                      kit::Tone::Success, 1.5);
                     otp.StartCountdown(this);
                 });
}

void Login_SignUp::CloseOtp() {
    otp.StopCountdown(this);
    otp.ResetResend();
    // Returns to the panel where the flow began. The flag goes back to false, the sign-up mode.
    if (isForgotPassword) {
        isForgotPassword = false;
        ShowMobileNoForgotPWScreen();
    } else {
        ShowSignUpScreen();
    }
}

void Login_SignUp::Login() {
    // The accepted number and password are ignored here, because SignIn has taken what is needed
    // from the answer. The fields are emptied before the screen is left.
    SendCredentials(login_,
                    {.method = Method::Post,
                     .url = Url(L_RequestType::Login),
                     .label = errorLoginText,
                     .texts = kLoginTexts,
                     .button = FindAs<ui::Button>("**/onclick_login"),
                     .check = &SignIn},
                    mobileNoLoginInput, passwordLoginInput,
                    [this](const std::string&, const std::string&) {
                        mobileNoLoginInput->SetText("");
                        passwordLoginInput->SetText("");
                        LeaveFor(MainMenuScreens::Dashboard);
                    });
}

void Login_SignUp::SendCredentials(
    kit::RestCall& call, kit::Request request, ui::InputField* mobileField,
    ui::InputField* passwordField,
    std::function<void(const std::string& mobile, const std::string& password)> onAccepted) {
    if (call.Busy()) return;
    const std::string mobile = mobileField->Text();
    const std::string password = passwordField->Text();
    // The problem is shown on the caller's label, which must be read before the request is moved
    // into Send below.
    if (kit::ShowProblem(this, request.label, kit::CredentialProblem(mobile, password))) return;
    // Completes the caller's request with the body common to sign-up and login; a body set by the
    // caller would be replaced.
    request.body =
        kit::JsonBody({{"mobile", mobile}, {"macAddress", DeviceId()}, {"password", password}});
    request.logTag = "login";
    // The number and password are captured by value, so onAccepted receives what was sent even if
    // the user edits the fields before the answer comes.
    call.Send(this, std::move(request),
              [onAccepted = std::move(onAccepted), mobile, password](const kit::Envelope&) {
                  onAccepted(mobile, password);
              });
}

void Login_SignUp::SendForgotPasswordOtp() {
    if (sendOtp_.Busy()) return;
    const std::string mobile = mobileNoForgotPWInput->Text();
    if (kit::ShowProblem(this, errorMobileNoForgotPWText, kit::MobileProblem(mobile))) return;
    sendOtp_.Send(this,
                  {.method = Method::Get,
                   .url = Url(L_RequestType::SendRegOtp) + "/" + net::EncodePathSegment(mobile),
                   .label = errorMobileNoForgotPWText,
                   .texts = kForgotOtpTexts,
                   .button = FindAs<ui::Button>("**/onclick_send_otp"),
                   .logTag = "login"},
                  [this, mobile](const kit::Envelope&) {
                      // Stored only after the server accepted the number. Verification, resend and
                      // the new password all read it from here, not from the field, which is
                      // emptied next.
                      tempMobileReg = mobile;
                      mobileNoForgotPWInput->SetText("");
                      EnterOtpPanel(true);
                  });
}

void Login_SignUp::VerifyForgotPasswordOtp() {
    if (verify_.Busy()) return;
    const std::string code = otpFullInput->Text();
    // Unlike sign-up there is no password to check, because the new one is typed after the code
    // has been accepted.
    const char* problem = tempMobileReg.empty() ? kNoMobile : kit::OtpProblem(code);
    if (kit::ShowProblem(this, errorOtpText, problem)) return;
    // No SignIn check here: an accepted code just opens the new-password panel, and the user logs
    // in afterwards.
    verify_.Send(this,
                 {.method = Method::Post,
                  .url = Url(L_RequestType::VerifyFPWOtp),
                  .body = kit::JsonBody(
                      {{"mobile", tempMobileReg}, {"macAddress", DeviceId()}, {"otp", code}}),
                  .label = errorOtpText,
                  .texts = kVerifyTexts,
                  .button = confirmOTPBtn,
                  .onAnswered = [this] { RefreshConfirmButton(); },
                  .logTag = "login"},
                 [this](const kit::Envelope&) {
                     // For display; SubmitNewPassword sends tempMobileReg and does not read this
                     // field.
                     mobileNoForgotPWFinalInput->SetText(tempMobileReg);
                     ShowMobileNoForgotPWFinalScreen();
                 });
}

void Login_SignUp::SubmitNewPassword() {
    if (newPassword_.Busy()) return;
    // Without a remembered number the server could not tell whose password to change, so nothing
    // is sent.
    if (kit::ShowProblem(this, errorForgotPWFinalText, tempMobileReg.empty() ? kNoMobile : nullptr))
        return;
    newPassword_.Send(this,
                      {.method = Method::Put,
                       .url = Url(L_RequestType::ForgotPassword),
                       .body = kit::JsonBody({{"mobile", tempMobileReg},
                                              {"newPassword", newPWForgotPWFinalInput->Text()}}),
                       .label = errorForgotPWFinalText,
                       .texts = kNewPasswordTexts,
                       .button = FindAs<ui::Button>("**/forget_password_final"),
                       .logTag = "login"},
                      [this](const kit::Envelope&) {
                          // Must come before the lines below: it empties the login number and the
                          // error label, which are then filled with the remembered number and the
                          // success message.
                          ShowLoginScreen();
                          mobileNoForgotPWFinalInput->SetText("");
                          newPWForgotPWFinalInput->SetText("");
                          mobileNoLoginInput->SetText(tempMobileReg);
                          // Cleared once copied to the login field. A later verification or resend
                          // then stops at its missing-number check until a flow sets the number
                          // again.
                          tempMobileReg.clear();
                          kit::ShowMessage(this, errorLoginText,
                                           "Password changed successfully, Please Login",
                                           kit::Tone::Success, 2.5);
                      });
}

void Login_SignUp::CheckUserExist(const std::string& mobile) {
    kit::Fetch(
        this, Url(L_RequestType::CheckUserExist) + "/" + net::EncodePathSegment(mobile),
        [this](const kit::Envelope& e) {
            if (e.transferError) {
                kit::ShowMessage(this, errorSignUpText, "Error in Check User Exist",
                                 kit::Tone::Failure, 1.5);
                return;
            }
            // A free number, an answer without a code, or a refusal without a text: nothing to
            // say.
            if (!e.code || e.Ok()) return;
            if (e.message && !e.message->empty())
                kit::ShowMessage(this, errorSignUpText, *e.message, kit::Tone::Failure, 2.0);
        },
        "login");
}
