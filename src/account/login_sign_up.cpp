#include "account/login_sign_up.h"

#include <optional>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/web_services.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace json = net::json;

// A parsed answer; kept out of the header so the screen's users need no JSON.
struct LoginAnswer {
    json::json body;
};

namespace {

constexpr double kValidation = 1.5;
constexpr const char* kCountdownFull = "Enter the OTP in 60 sec";

// A fixed message and how long it stays.
struct Message {
    const char* text;
    double seconds;
};

// The fixed messages of one call for its three kinds of failure.
struct CallTexts {
    Message noResponse, refused, noCode;
};

constexpr CallTexts kSignUpTexts{{"Error in Registration", 1.5},
                                 {"Error in Registration!", 2.0},
                                 {"Error in Registration!!", 2.0}};
// Both verifications, sign-up and forgot password.
constexpr CallTexts kVerifyTexts{
    {"Error in OTP verify", 1.5}, {"Error in OTP verify!", 2.0}, {"Error in OTP verify!!", 2.0}};
// Resend in both modes.
constexpr CallTexts kResendTexts{
    {"Error in Send OTP", 1.5}, {"Error in sending OTP!", 2.0}, {"Error in Send OTP!!", 1.5}};
constexpr CallTexts kLoginTexts{
    {"Error in Login", 1.5}, {"Error in Login!", 1.5}, {"Error in Login!!", 1.5}};
constexpr CallTexts kForgotOtpTexts{
    {"Error in sending OTP", 1.5}, {"Error in sending OTP!", 2.0}, {"Error in sending OTP!!", 2.0}};
constexpr CallTexts kNewPasswordTexts{{"Error in Forget Password Process", 1.5},
                                      {"Error in Forget Password Process!", 2.0},
                                      {"Error in Forget Password Process!!", 2.0}};

enum class Method { Get, Post, Put };

// The server's envelope: "code" (read from an object only) and "errorMessage".
struct Envelope {
    std::optional<json::json> parsed;
    std::optional<std::string> code, message;
    bool Ok() const { return code == "200"; }
};

Envelope Read(const std::string& serverResponse) {
    Envelope e;
    e.parsed = json::Parse(serverResponse);
    if (e.parsed && e.parsed->is_object()) {
        e.code = json::MemberText(*e.parsed, "code");
        e.message = json::MemberText(*e.parsed, "errorMessage");
    }
    return e;
}

std::size_t Length(const std::string& text) {
    return eng::Utf8Length(text);
}

// The first failing check of a typed mobile number, or nullptr.
const char* MobileProblem(const std::string& mobile) {
    if (mobile.empty()) return "Please enter mobile no.";
    if (Length(mobile) != 10) return "Please enter 10 digit mobile no.";
    return nullptr;
}

// The first failing check of a typed mobile number and password, or nullptr.
const char* CredentialProblem(const std::string& mobile, const std::string& password) {
    if (const char* problem = MobileProblem(mobile)) return problem;
    if (password.empty()) return "Please enter password";
    if (Length(password) < 8) return "Please enter at least 8 digit password";
    return nullptr;
}

const char* OtpProblem(const std::string& otp) {
    if (otp.empty()) return "Enter otp";
    if (Length(otp) != 6) return "Enter 6 digit otp";
    return nullptr;
}

std::string Url(L_RequestType type) {
    return GameConstant::GAME_URLS[type];
}

std::string Body(std::initializer_list<std::pair<const char*, std::string>> members) {
    json::ordered_json body = json::ordered_json::object();
    for (const auto& [name, value] : members) body[name] = value;
    return json::Dump(body);
}

std::string DeviceId() {
    return eng::Engine::Get().device().DeviceId();
}

void PlayClick() {
    if (MainMenuController::instance) MainMenuController::instance->PlayButtonSound();
}

// Closes this screen for the next one.
void LeaveFor(MainMenuScreens next) {
    if (auto* menu = MainMenuController::instance) {
        menu->DestroyScreen(MainMenuScreens::Login_SignUp_Otp);
        menu->ShowScreen(next);
    }
}

}  // namespace

// One call of the screen: one request at a time (`busy`), its button held off while it is out,
// and its answer read with the call's own texts.
struct Login_SignUp::Request {
    Method method;
    std::string url;
    std::string body;  // POST and PUT
    bool* busy;
    ui::Button* button = nullptr;
    ui::Label* label;
    CallTexts texts;
    // The answer must also carry the user and the token; the user is signed in with it.
    bool signsIn = false;
};

Login_SignUp::Login_SignUp() : eng::Node("Login_SignUp") {
    instance = this;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    EnableUpdate(true);  // the back key is read once per frame
}

void Login_SignUp::OnDestroy() {
    tempPasswordReg.clear();
    if (instance == this) instance = nullptr;
}

void Login_SignUp::Init() {
    WireConfirm(false);
    ResetResendControl();
    ShowSignUpScreen();
}

void Login_SignUp::Update() {
    if (eng::Engine::Get().BackKeyPressed() && otpParent && otpParent->IsVisible())
        OnClickOnButton("close_otp");
}

// ---------------------------------------------------------------- entry points

void Login_SignUp::OnClickOnButton(const std::string& buttonName) {
    PlayClick();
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
        if (MainMenuController::instance)
            MainMenuController::instance->ShowScreen(MainMenuScreens::TermsNCondition);
    } else if (buttonName == "show_sign_up") {
        ShowSignUpScreen();
    } else if (buttonName == "show_login_with_mobile") {
        ShowLoginScreen();
    }
}

void Login_SignUp::OnMobileNoInputEndEdit() {
    const std::string mobile = mobileNoInput->Text();
    if (Length(mobile) == 10) CheckUserExist(mobile);
}

void Login_SignUp::OnOTPValueChanged(int otpNum) {
    if (otpNum < 0 || otpNum > 5) return;
    RefreshConfirmButton();
    ui::InputField* box = otpInputsArr[otpNum];
    if (!box->Text().empty()) {
        otpFields[otpNum] = true;
        if (otpNum < 5) otpInputsArr[otpNum + 1]->Focus();
    } else if (otpFields.count(otpNum)) {
        if (otpNum > 0) otpInputsArr[otpNum - 1]->Focus();
        otpFields.erase(otpNum);
    }
    // The boxes feed the one field that verification reads.
    std::string all;
    for (auto* b : otpInputsArr) all += b->Text();
    otpFullInput->SetText(all);
}

void Login_SignUp::ShowPassword(ui::InputField* inputField) {
    if (inputField)
        SetPasswordShown(inputField, inputField->ContentType() == ui::ContentType::Password);
}

void Login_SignUp::HidePassword(ui::InputField* inputField) {
    if (inputField) SetPasswordShown(inputField, false);
}

void Login_SignUp::SetPasswordShown(ui::InputField* inputField, bool shown) {
    inputField->SetContentType(shown ? ui::ContentType::Standard : ui::ContentType::Password);
    if (auto* eye = inputField->FindAs<ui::Image>("ShowHidePasswordBtn/ShowHidePasswordImage"))
        eye->SetPicture(shown ? showPasswordSprite : hidePasswordSprite);
    inputField->ForceLabelUpdate();
}

// ---------------------------------------------------------------- panels

void Login_SignUp::ShowOnly(eng::Node* panel) {
    eng::Node* panels[] = {signUpParent, otpParent, loginParent, mobileNoFPWParent,
                           mobileNoFPWFinalParent};
    // A field on a panel that goes away must not keep taking the keyboard.
    if (auto* f = ui::InputField::Focused();
        f && panel && !panel->IsAncestorOf(f) && IsAncestorOf(f))
        f->EndEdit();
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
    otpFullInput->SetText("");
    ClearOtpBoxes();
    ShowOnly(otpParent);
    otpInputsArr[0]->Focus();
}

void Login_SignUp::EnterOtpPanel(bool forgotPassword) {
    isForgotPassword = forgotPassword;
    if (auto* caption = confirmOTPBtn->Caption())
        caption->SetText(forgotPassword ? "CONFIRM" : "VERIFY");
    titleOTPText->SetText(forgotPassword ? "Forget Password" : "Welcome!!");
    title2OTP->SetActive(!forgotPassword);
    StartOtpCountdown();
    WireConfirm(forgotPassword);
    ShowOtpScreen();
}

void Login_SignUp::ShowMobileNoForgotPWFinalScreen() {
    newPWForgotPWFinalInput->SetText("");
    HidePassword(newPWForgotPWFinalInput);
    ShowOnly(mobileNoFPWFinalParent);
}

void Login_SignUp::ClearOtpBoxes() {
    for (auto* b : otpInputsArr) b->SetTextWithoutNotify("");
    otpFields.clear();
    RefreshConfirmButton();
}

void Login_SignUp::RefreshConfirmButton() {
    bool allFilled = true;
    for (auto* b : otpInputsArr) allFilled = allFilled && !b->Text().empty();
    confirmOTPBtn->SetInteractable(allFilled);
    const auto& sprite = allFilled ? confirmOnSprite : confirmOffSprite;
    confirmOTPBtn->SetSprite(sprite, sprite);
    if (auto* caption = dynamic_cast<ui::Label*>(confirmOTPBtn->ChildAt(0)))
        caption->SetColor(allFilled ? confirmOnTextColor : confirmOffTextColor);
}

void Login_SignUp::WireConfirm(bool forgotPassword) {
    confirmOTPBtn->SetOnClick([this, forgotPassword] {
        PlayClick();
        if (forgotPassword)
            VerifyForgotPasswordOtp();
        else
            VerifySignUpOtp();
    });
}

// ---------------------------------------------------------------- countdown

void Login_SignUp::ResetResendControl() {
    otpSecondsText->SetText(kCountdownFull);
    otpSecondsText->SetActive(true);
    resendOnTextParent->SetActive(false);
}

void Login_SignUp::StartOtpCountdown() {
    StopOtpCountdown();
    otpExpireRoutine = StartRoutine(OtpExipreCo());
}

void Login_SignUp::StopOtpCountdown() {
    if (otpExpireRoutine) StopRoutine(otpExpireRoutine);
    otpExpireRoutine = {};
}

eng::Routine Login_SignUp::OtpExipreCo() {
    int counter = 60;
    if (resendOnTextParent->IsActiveSelf()) ResetResendControl();
    for (int step = 0; step < 60; ++step) {
        co_await eng::Wait(1.0);
        --counter;
        if (counter == 0) {
            otpSecondsText->SetText(kCountdownFull);
            otpSecondsText->SetActive(false);
            resendOnTextParent->SetActive(true);
        } else {
            otpSecondsText->SetText("Enter the OTP in " + std::to_string(counter) + " sec");
        }
    }
}

// ---------------------------------------------------------------- requests

void Login_SignUp::Popup(ui::Label* label, const std::string& msg, const char* color,
                         double seconds) {
    if (!label) return;
    if (auto* gm = GlobalGameManager::instance) {
        StartRoutine(gm->ShowPopUpTMP(label, msg, color, seconds));
        return;
    }
    label->SetActive(true);
    label->SetText(msg);
}

bool Login_SignUp::ShowProblem(ui::Label* label, const char* problem) {
    if (!problem) return false;
    Popup(label, problem, "red", kValidation);
    return true;
}

void Login_SignUp::Send(Request request, std::function<void()> onAccepted) {
    auto* web = WebServices::instance;
    if (!web) return;
    *request.busy = true;
    if (request.button) request.button->SetInteractable(false);
    WebServices::Callback done = [this, request, onAccepted = std::move(onAccepted)](
                                     std::string serverResponse, bool isError, std::string error) {
        *request.busy = false;
        // The confirm button follows the digit boxes; any other simply comes back.
        if (request.button == confirmOTPBtn)
            RefreshConfirmButton();
        else if (request.button)
            request.button->SetInteractable(true);
        if (Accepted(request, serverResponse, isError, error)) onAccepted();
    };
    switch (request.method) {
        case Method::Get:
            StartRoutine(web->GETRequestData(request.url, std::move(done)));
            break;
        case Method::Post:
            StartRoutine(web->POSTRequestData(request.url, request.body, std::move(done)));
            break;
        case Method::Put:
            StartRoutine(web->PUTRequestData(request.url, request.body, std::move(done)));
            break;
    }
}

bool Login_SignUp::Accepted(const Request& request, const std::string& serverResponse, bool isError,
                            const std::string& error) {
    const CallTexts& t = request.texts;
    if (isError) {
        eng::Log::Warn("login: ", t.noResponse.text, ": ", error);
        Popup(request.label, t.noResponse.text, "red", t.noResponse.seconds);
        return false;
    }
    Envelope e = Read(serverResponse);
    if (e.Ok()) {
        // Checked before anything changes, so a short answer leaves the panel as it was.
        if (!request.signsIn || SignIn(LoginAnswer{std::move(*e.parsed)})) return true;
        Popup(request.label, t.noCode.text, "red", t.noCode.seconds);
        return false;
    }
    if (e.message && !e.message->empty()) {
        Popup(request.label, *e.message, "red", 2.0);
    } else if (!e.code) {
        eng::Log::Warn("login: answer without code");
        Popup(request.label, t.noCode.text, "red", t.noCode.seconds);
    } else {
        Popup(request.label, t.refused.text, "red", t.refused.seconds);
    }
    return false;
}

bool Login_SignUp::SignIn(const LoginAnswer& answer) {
    const json::json& j = answer.body;
    auto userId = json::PathText(j, {"data", "user", "id"});
    auto mobile = json::PathText(j, {"data", "user", "mobile"});
    auto name = json::PathText(j, {"data", "user", "name"});
    auto token = json::PathText(j, {"data", "token"});
    // A record without these would not be signed in (or could not call the server).
    if (!userId || userId->empty() || !mobile || mobile->empty() || !name || !token ||
        token->empty()) {
        eng::Log::Warn("login: accepted answer lacks the user or the token");
        return false;
    }
    PlayerGameDetails record;
    record.userId = *userId;
    record.mobileNo = *mobile;
    if (auto email = json::PathText(j, {"data", "user", "email"})) record.emailId = *email;
    record.name = *name;
    if (auto userName = json::PathText(j, {"data", "user", "username"}))
        record.userName = *userName;
    record.token = *token;
    GlobalGameManager::playerToken = *token;
    if (PlayerManager::instance) PlayerManager::instance->SetPlayerGameData(record);
    return true;
}

// ---------------------------------------------------------------- flows

void Login_SignUp::SignUp() {
    SendCredentials({.method = Method::Post,
                     .url = Url(L_RequestType::RegisterGame),
                     .busy = &signUpBusy_,
                     .button = FindAs<ui::Button>("**/onclick_signUp"),
                     .label = errorSignUpText,
                     .texts = kSignUpTexts},
                    mobileNoInput, passwordInput,
                    [this](const std::string& mobile, const std::string& password) {
                        tempMobileReg = mobile;
                        tempPasswordReg = password;
                        ClearSignUpPanel();
                        EnterOtpPanel(false);
                    });
}

void Login_SignUp::VerifySignUpOtp() {
    if (verifyBusy_) return;
    const std::string otp = otpFullInput->Text();
    const char* problem = tempMobileReg.empty()     ? "Can't find your entered Mobile no."
                          : tempPasswordReg.empty() ? "Can't find your entered Password"
                                                    : OtpProblem(otp);
    if (ShowProblem(errorOtpText, problem)) return;
    Send({.method = Method::Post,
          .url = Url(L_RequestType::VerifyRegOtp),
          .body = Body({{"mobile", tempMobileReg},
                        {"macAddress", DeviceId()},
                        {"password", tempPasswordReg},
                        {"otp", otp}}),
          .busy = &verifyBusy_,
          .button = confirmOTPBtn,
          .label = errorOtpText,
          .texts = kVerifyTexts,
          .signsIn = true},
         [this] {
             mobileNoInput->SetText(tempMobileReg);
             StopOtpCountdown();
             ResetResendControl();
             tempPasswordReg.clear();
             LeaveFor(MainMenuScreens::ReferralConfirm);
         });
}

void Login_SignUp::ResendOtp() {
    if (!resendOnTextParent->IsVisible() || resendBusy_) return;
    if (ShowProblem(errorOtpText, tempMobileReg.empty() ? "Can't find your Mobile no." : nullptr))
        return;
    StartOtpCountdown();
    const std::string segment = net::EncodePathSegment(tempMobileReg);
    Send({.method = Method::Get,
          .url = isForgotPassword ? Url(L_RequestType::SendRegOtp) + "/" + segment
                                  : Url(L_RequestType::ResendOtp) + segment,
          .busy = &resendBusy_,
          .label = errorOtpText,
          .texts = kResendTexts},
         [this] {
             Popup(errorOtpText, "OTP send successfully", "green", 1.5);
             StartOtpCountdown();
         });
}

void Login_SignUp::CloseOtp() {
    StopOtpCountdown();
    ResetResendControl();
    if (isForgotPassword) {
        isForgotPassword = false;
        ShowMobileNoForgotPWScreen();
    } else {
        ShowSignUpScreen();
    }
}

void Login_SignUp::Login() {
    SendCredentials({.method = Method::Post,
                     .url = Url(L_RequestType::Login),
                     .busy = &loginBusy_,
                     .button = FindAs<ui::Button>("**/onclick_login"),
                     .label = errorLoginText,
                     .texts = kLoginTexts,
                     .signsIn = true},
                    mobileNoLoginInput, passwordLoginInput,
                    [this](const std::string&, const std::string&) {
                        mobileNoLoginInput->SetText("");
                        passwordLoginInput->SetText("");
                        LeaveFor(MainMenuScreens::Dashboard);
                    });
}

void Login_SignUp::SendCredentials(
    Request request, ui::InputField* mobileField, ui::InputField* passwordField,
    std::function<void(const std::string& mobile, const std::string& password)> onAccepted) {
    if (*request.busy) return;
    const std::string mobile = mobileField->Text();
    const std::string password = passwordField->Text();
    if (ShowProblem(request.label, CredentialProblem(mobile, password))) return;
    request.body = Body({{"mobile", mobile}, {"macAddress", DeviceId()}, {"password", password}});
    Send(std::move(request),
         [onAccepted = std::move(onAccepted), mobile, password] { onAccepted(mobile, password); });
}

void Login_SignUp::SendForgotPasswordOtp() {
    if (sendOtpBusy_) return;
    const std::string mobile = mobileNoForgotPWInput->Text();
    if (ShowProblem(errorMobileNoForgotPWText, MobileProblem(mobile))) return;
    Send({.method = Method::Get,
          .url = Url(L_RequestType::SendRegOtp) + "/" + net::EncodePathSegment(mobile),
          .busy = &sendOtpBusy_,
          .button = FindAs<ui::Button>("**/onclick_send_otp"),
          .label = errorMobileNoForgotPWText,
          .texts = kForgotOtpTexts},
         [this, mobile] {
             tempMobileReg = mobile;
             mobileNoForgotPWInput->SetText("");
             EnterOtpPanel(true);
         });
}

void Login_SignUp::VerifyForgotPasswordOtp() {
    if (verifyBusy_) return;
    const std::string otp = otpFullInput->Text();
    const char* problem =
        tempMobileReg.empty() ? "Can't find your entered Mobile no." : OtpProblem(otp);
    if (ShowProblem(errorOtpText, problem)) return;
    Send({.method = Method::Post,
          .url = Url(L_RequestType::VerifyFPWOtp),
          .body = Body({{"mobile", tempMobileReg}, {"macAddress", DeviceId()}, {"otp", otp}}),
          .busy = &verifyBusy_,
          .button = confirmOTPBtn,
          .label = errorOtpText,
          .texts = kVerifyTexts},
         [this] {
             mobileNoForgotPWFinalInput->SetText(tempMobileReg);
             ShowMobileNoForgotPWFinalScreen();
         });
}

void Login_SignUp::SubmitNewPassword() {
    if (newPasswordBusy_) return;
    if (ShowProblem(errorForgotPWFinalText,
                    tempMobileReg.empty() ? "Can't find your entered Mobile no." : nullptr))
        return;
    Send({.method = Method::Put,
          .url = Url(L_RequestType::ForgotPassword),
          .body =
              Body({{"mobile", tempMobileReg}, {"newPassword", newPWForgotPWFinalInput->Text()}}),
          .busy = &newPasswordBusy_,
          .button = FindAs<ui::Button>("**/forget_password_final"),
          .label = errorForgotPWFinalText,
          .texts = kNewPasswordTexts},
         [this] {
             ShowLoginScreen();
             mobileNoForgotPWFinalInput->SetText("");
             newPWForgotPWFinalInput->SetText("");
             mobileNoLoginInput->SetText(tempMobileReg);
             tempMobileReg.clear();
             Popup(errorLoginText, "Password changed successfully, Please Login", "green", 2.5);
         });
}

void Login_SignUp::CheckUserExist(const std::string& mobile) {
    if (!WebServices::instance) return;
    StartRoutine(WebServices::instance->GETRequestData(
        Url(L_RequestType::CheckUserExist) + "/" + net::EncodePathSegment(mobile),
        [this](std::string serverResponse, bool isError, std::string error) {
            if (isError) {
                eng::Log::Warn("login: Error in Check User Exist: ", error);
                Popup(errorSignUpText, "Error in Check User Exist", "red", 1.5);
                return;
            }
            // A free number, an answer without a code, or a refusal without a text: nothing to say.
            Envelope e = Read(serverResponse);
            if (!e.code || e.Ok()) return;
            if (e.message && !e.message->empty()) Popup(errorSignUpText, *e.message, "red", 2.0);
        }));
}
