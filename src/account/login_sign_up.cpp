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

// The fixed texts of one call for its three kinds of failure.
struct Login_SignUp::CallTexts {
    ui::Label* label;
    const char* noResponse;
    double noResponseSeconds;
    const char* refused;
    double refusedSeconds;
    const char* noCode;
    double noCodeSeconds;
};

namespace {

constexpr double kValidation = 1.5;
constexpr const char* kCountdownFull = "Enter the OTP in 60 sec";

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

std::size_t Length(const std::string& text) {
    return eng::Utf8Length(text);
}

void PlayClick() {
    if (MainMenuController::instance) MainMenuController::instance->PlayButtonSound();
}

}  // namespace

Login_SignUp::Login_SignUp() : eng::Node("Login_SignUp") {
    instance = this;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    EnableUpdate(true);
    // The back key is also read between frames (automation), so remember it until the next Update.
    auto& e = eng::Engine::Get();
    backKeyHook_ = static_cast<int>(e.onBackKey.size());
    e.onBackKey.push_back([this] { backKeyPending_ = true; });
}

void Login_SignUp::OnDestroy() {
    if (auto* e = eng::Engine::TryGet();
        e && backKeyHook_ >= 0 && backKeyHook_ < (int)e->onBackKey.size())
        e->onBackKey[backKeyHook_] = nullptr;
    tempPasswordReg.clear();
    if (instance == this) instance = nullptr;
}

void Login_SignUp::Init() {
    WireConfirm(false);
    ResetResendControl();
    ShowSignUpScreen();
}

void Login_SignUp::Update() {
    bool pressed = backKeyPending_ || eng::Engine::Get().BackKeyPressed();
    backKeyPending_ = false;
    if (pressed && otpParent && otpParent->IsVisible()) OnClickOnButton("close_otp");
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
    if (!inputField) return;
    auto* eye = inputField->FindAs<ui::Image>("ShowHidePasswordBtn/ShowHidePasswordImage");
    if (inputField->ContentType() == ui::ContentType::Password) {
        inputField->SetContentType(ui::ContentType::Standard);
        if (eye) eye->SetPicture(showPasswordSprite);
    } else {
        inputField->SetContentType(ui::ContentType::Password);
        if (eye) eye->SetPicture(hidePasswordSprite);
    }
    inputField->ForceLabelUpdate();
}

void Login_SignUp::HidePassword(ui::InputField* inputField) {
    if (!inputField) return;
    inputField->SetContentType(ui::ContentType::Password);
    if (auto* eye = inputField->FindAs<ui::Image>("ShowHidePasswordBtn/ShowHidePasswordImage"))
        eye->SetPicture(hidePasswordSprite);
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
    mobileNoInput->SetText("");
    emailInput->SetText("");
    passwordInput->SetText("");
    errorSignUpText->SetText("");
    HidePassword(passwordInput);
    ShowOnly(signUpParent);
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
    if (forgotPassword) {
        confirmOTPBtn->SetOnClick([this] {
            PlayClick();
            VerifyForgotPasswordOtp();
        });
    } else {
        confirmOTPBtn->SetOnClick([this] {
            PlayClick();
            VerifySignUpOtp();
        });
    }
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

// ---------------------------------------------------------------- answers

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

bool Login_SignUp::Accepted(const CallTexts& texts, const std::string& serverResponse, bool isError,
                            const std::string& error, LoginAnswer* answer) {
    if (isError) {
        eng::Log::Warn("login: ", texts.noResponse, ": ", error);
        Popup(texts.label, texts.noResponse, "red", texts.noResponseSeconds);
        return false;
    }
    std::optional<json::json> parsed = json::Parse(serverResponse);
    std::optional<std::string> code;
    if (parsed && parsed->is_object()) code = json::MemberText(*parsed, "code");
    if (code == "200") {
        answer->body = std::move(*parsed);
        return true;
    }
    std::optional<std::string> message;
    if (parsed) message = json::MemberText(*parsed, "errorMessage");
    if (message && !message->empty()) {
        Popup(texts.label, *message, "red", 2.0);
    } else if (!code) {
        eng::Log::Warn("login: answer without code");
        Popup(texts.label, texts.noCode, "red", texts.noCodeSeconds);
    } else {
        Popup(texts.label, texts.refused, "red", texts.refusedSeconds);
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
    if (signUpBusy_) return;
    const std::string mobile = mobileNoInput->Text();
    const std::string password = passwordInput->Text();
    const char* problem = nullptr;
    if (mobile.empty())
        problem = "Please enter mobile no.";
    else if (Length(mobile) != 10)
        problem = "Please enter 10 digit mobile no.";
    else if (password.empty())
        problem = "Please enter password";
    else if (Length(password) < 8)
        problem = "Please enter at least 8 digit password";
    if (problem) {
        Popup(errorSignUpText, problem, "red", kValidation);
        return;
    }
    if (!WebServices::instance) return;
    auto* button = FindAs<ui::Button>("**/onclick_signUp");
    signUpBusy_ = true;
    if (button) button->SetInteractable(false);
    const std::string body =
        Body({{"mobile", mobile}, {"macAddress", DeviceId()}, {"password", password}});
    StartRoutine(WebServices::instance->POSTRequestData(
        Url(L_RequestType::RegisterGame), body,
        [this, button, mobile, password](std::string serverResponse, bool isError,
                                         std::string error) {
            signUpBusy_ = false;
            if (button) button->SetInteractable(true);
            const CallTexts t{errorSignUpText,
                              "Error in Registration",
                              1.5,
                              "Error in Registration!",
                              2.0,
                              "Error in Registration!!",
                              2.0};
            LoginAnswer answer;
            if (!Accepted(t, serverResponse, isError, error, &answer)) return;
            tempMobileReg = mobile;
            tempPasswordReg = password;
            mobileNoInput->SetText("");
            emailInput->SetText("");
            passwordInput->SetText("");
            errorSignUpText->SetText("");
            isForgotPassword = false;
            if (auto* caption = confirmOTPBtn->Caption()) caption->SetText("VERIFY");
            titleOTPText->SetText("Welcome!!");
            title2OTP->SetActive(true);
            StartOtpCountdown();
            WireConfirm(false);
            ShowOtpScreen();
        }));
}

void Login_SignUp::VerifySignUpOtp() {
    if (verifyBusy_) return;
    const std::string otp = otpFullInput->Text();
    const char* problem = nullptr;
    if (tempMobileReg.empty())
        problem = "Can't find your entered Mobile no.";
    else if (tempPasswordReg.empty())
        problem = "Can't find your entered Password";
    else if (otp.empty())
        problem = "Enter otp";
    else if (Length(otp) != 6)
        problem = "Enter 6 digit otp";
    if (problem) {
        Popup(errorOtpText, problem, "red", kValidation);
        return;
    }
    if (!WebServices::instance) return;
    verifyBusy_ = true;
    confirmOTPBtn->SetInteractable(false);
    const std::string body = Body({{"mobile", tempMobileReg},
                                   {"macAddress", DeviceId()},
                                   {"password", tempPasswordReg},
                                   {"otp", otp}});
    StartRoutine(WebServices::instance->POSTRequestData(
        Url(L_RequestType::VerifyRegOtp), body,
        [this](std::string serverResponse, bool isError, std::string error) {
            verifyBusy_ = false;
            RefreshConfirmButton();
            const CallTexts t{errorOtpText, "Error in OTP verify",   1.5, "Error in OTP verify!",
                              2.0,          "Error in OTP verify!!", 2.0};
            LoginAnswer answer;
            if (!Accepted(t, serverResponse, isError, error, &answer)) return;
            // Checked before anything changes, so a short answer leaves the panel as it was.
            if (!SignIn(answer)) {
                Popup(errorOtpText, t.noCode, "red", t.noCodeSeconds);
                return;
            }
            mobileNoInput->SetText(tempMobileReg);
            StopOtpCountdown();
            ResetResendControl();
            tempPasswordReg.clear();
            if (auto* menu = MainMenuController::instance) {
                menu->DestroyScreen(MainMenuScreens::Login_SignUp_Otp);
                menu->ShowScreen(MainMenuScreens::ReferralConfirm);
            }
        }));
}

void Login_SignUp::ResendOtp() {
    if (!resendOnTextParent->IsVisible() || resendBusy_) return;
    if (tempMobileReg.empty()) {
        Popup(errorOtpText, "Can't find your Mobile no.", "red", kValidation);
        return;
    }
    StartOtpCountdown();
    if (!WebServices::instance) return;
    const std::string segment = net::EncodePathSegment(tempMobileReg);
    const std::string url = isForgotPassword ? Url(L_RequestType::SendRegOtp) + "/" + segment
                                             : Url(L_RequestType::ResendOtp) + segment;
    resendBusy_ = true;
    StartRoutine(WebServices::instance->GETRequestData(
        url, [this](std::string serverResponse, bool isError, std::string error) {
            resendBusy_ = false;
            const CallTexts t{errorOtpText, "Error in Send OTP",   1.5, "Error in sending OTP!",
                              2.0,          "Error in Send OTP!!", 1.5};
            LoginAnswer answer;
            if (!Accepted(t, serverResponse, isError, error, &answer)) return;
            Popup(errorOtpText, "OTP send successfully", "green", 1.5);
            StartOtpCountdown();
        }));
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
    if (loginBusy_) return;
    const std::string mobile = mobileNoLoginInput->Text();
    const std::string password = passwordLoginInput->Text();
    const char* problem = nullptr;
    if (mobile.empty())
        problem = "Please enter mobile no.";
    else if (Length(mobile) != 10)
        problem = "Please enter 10 digit mobile no.";
    else if (password.empty())
        problem = "Please enter password";
    else if (Length(password) < 8)
        problem = "Please enter at least 8 digit password";
    if (problem) {
        Popup(errorLoginText, problem, "red", kValidation);
        return;
    }
    if (!WebServices::instance) return;
    auto* button = FindAs<ui::Button>("**/onclick_login");
    loginBusy_ = true;
    if (button) button->SetInteractable(false);
    const std::string body =
        Body({{"mobile", mobile}, {"macAddress", DeviceId()}, {"password", password}});
    StartRoutine(WebServices::instance->POSTRequestData(
        Url(L_RequestType::Login), body,
        [this, button](std::string serverResponse, bool isError, std::string error) {
            loginBusy_ = false;
            if (button) button->SetInteractable(true);
            const CallTexts t{errorLoginText,
                              "Error in Login",
                              1.5,
                              "Error in Login!",
                              1.5,
                              "Error in Login!!",
                              1.5};
            LoginAnswer answer;
            if (!Accepted(t, serverResponse, isError, error, &answer)) return;
            if (!SignIn(answer)) {
                Popup(errorLoginText, t.noCode, "red", t.noCodeSeconds);
                return;
            }
            mobileNoLoginInput->SetText("");
            passwordLoginInput->SetText("");
            if (auto* menu = MainMenuController::instance) {
                menu->DestroyScreen(MainMenuScreens::Login_SignUp_Otp);
                menu->ShowScreen(MainMenuScreens::Dashboard);
            }
        }));
}

void Login_SignUp::SendForgotPasswordOtp() {
    if (sendOtpBusy_) return;
    const std::string mobile = mobileNoForgotPWInput->Text();
    const char* problem = nullptr;
    if (mobile.empty())
        problem = "Please enter mobile no.";
    else if (Length(mobile) != 10)
        problem = "Please enter 10 digit mobile no.";
    if (problem) {
        Popup(errorMobileNoForgotPWText, problem, "red", kValidation);
        return;
    }
    if (!WebServices::instance) return;
    auto* button = FindAs<ui::Button>("**/onclick_send_otp");
    sendOtpBusy_ = true;
    if (button) button->SetInteractable(false);
    StartRoutine(WebServices::instance->GETRequestData(
        Url(L_RequestType::SendRegOtp) + "/" + net::EncodePathSegment(mobile),
        [this, button, mobile](std::string serverResponse, bool isError, std::string error) {
            sendOtpBusy_ = false;
            if (button) button->SetInteractable(true);
            const CallTexts t{errorMobileNoForgotPWText,
                              "Error in sending OTP",
                              1.5,
                              "Error in sending OTP!",
                              2.0,
                              "Error in sending OTP!!",
                              2.0};
            LoginAnswer answer;
            if (!Accepted(t, serverResponse, isError, error, &answer)) return;
            tempMobileReg = mobile;
            StartOtpCountdown();
            mobileNoForgotPWInput->SetText("");
            isForgotPassword = true;
            if (auto* caption = confirmOTPBtn->Caption()) caption->SetText("CONFIRM");
            titleOTPText->SetText("Forget Password");
            title2OTP->SetActive(false);
            WireConfirm(true);
            ShowOtpScreen();
        }));
}

void Login_SignUp::VerifyForgotPasswordOtp() {
    if (verifyBusy_) return;
    const std::string otp = otpFullInput->Text();
    const char* problem = nullptr;
    if (tempMobileReg.empty())
        problem = "Can't find your entered Mobile no.";
    else if (otp.empty())
        problem = "Enter otp";
    else if (Length(otp) != 6)
        problem = "Enter 6 digit otp";
    if (problem) {
        Popup(errorOtpText, problem, "red", kValidation);
        return;
    }
    if (!WebServices::instance) return;
    verifyBusy_ = true;
    confirmOTPBtn->SetInteractable(false);
    const std::string body =
        Body({{"mobile", tempMobileReg}, {"macAddress", DeviceId()}, {"otp", otp}});
    StartRoutine(WebServices::instance->POSTRequestData(
        Url(L_RequestType::VerifyFPWOtp), body,
        [this](std::string serverResponse, bool isError, std::string error) {
            verifyBusy_ = false;
            RefreshConfirmButton();
            const CallTexts t{errorOtpText, "Error in OTP verify",   1.5, "Error in OTP verify!",
                              2.0,          "Error in OTP verify!!", 2.0};
            LoginAnswer answer;
            if (!Accepted(t, serverResponse, isError, error, &answer)) return;
            mobileNoForgotPWFinalInput->SetText(tempMobileReg);
            ShowMobileNoForgotPWFinalScreen();
        }));
}

void Login_SignUp::SubmitNewPassword() {
    if (newPasswordBusy_) return;
    if (tempMobileReg.empty()) {
        Popup(errorForgotPWFinalText, "Can't find your entered Mobile no.", "red", kValidation);
        return;
    }
    if (!WebServices::instance) return;
    auto* button = FindAs<ui::Button>("**/forget_password_final");
    newPasswordBusy_ = true;
    if (button) button->SetInteractable(false);
    const std::string body =
        Body({{"mobile", tempMobileReg}, {"newPassword", newPWForgotPWFinalInput->Text()}});
    StartRoutine(WebServices::instance->PUTRequestData(
        Url(L_RequestType::ForgotPassword), body,
        [this, button](std::string serverResponse, bool isError, std::string error) {
            newPasswordBusy_ = false;
            if (button) button->SetInteractable(true);
            const CallTexts t{errorForgotPWFinalText,
                              "Error in Forget Password Process",
                              1.5,
                              "Error in Forget Password Process!",
                              2.0,
                              "Error in Forget Password Process!!",
                              2.0};
            LoginAnswer answer;
            if (!Accepted(t, serverResponse, isError, error, &answer)) return;
            ShowLoginScreen();
            mobileNoForgotPWFinalInput->SetText("");
            newPWForgotPWFinalInput->SetText("");
            mobileNoLoginInput->SetText(tempMobileReg);
            tempMobileReg.clear();
            Popup(errorLoginText, "Password changed successfully, Please Login", "green", 2.5);
        }));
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
            auto parsed = json::Parse(serverResponse);
            if (!parsed || !parsed->is_object()) return;
            auto code = json::MemberText(*parsed, "code");
            if (!code || *code == "200") return;
            auto message = json::MemberText(*parsed, "errorMessage");
            if (message && !message->empty()) Popup(errorSignUpText, *message, "red", 2.0);
        }));
}
