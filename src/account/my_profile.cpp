/*
 * Runs the profile screen: it loads the user's data and play statistics, saves user name and name,
 * and confirms an e-mail address with a code. Button names arrive in OnClickOnButton, which opens
 * another screen or starts a request through kit. The loaded e-mail is remembered together with
 * the state of its button, and later edits are compared with it. Confirming goes from
 * RequestEmailCode to CheckEmailCode, and a changed address is stored by SaveEmail only after its
 * code was accepted. The RestCall members keep a second request from starting while one is out,
 * and the two saves share one of them.
 */
#include "account/my_profile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "account/my_profile_picture.h"
#include "core/game_constant.h"
#include "core/main_menu_controller.h"
#include "engine/log.h"
#include "kit/avatar.h"
#include "kit/message.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "kit/validation.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace json = net::json;

namespace {

// Used for the texts of failed requests and also for most of the checks made before sending.
constexpr double kServerSeconds = 2.0;

// Loading the profile and the statistics fails silently: the fields stay as they are.
constexpr kit::FailureTexts kSilent{};
// The wording is the same for each kind of failure, and only the ending (nothing, a full stop, an
// exclamation mark) shows which kind it was. Keep the endings distinct.
constexpr kit::FailureTexts kUpdateUserTexts{{"Error in Update User", kServerSeconds},
                                             {"Error in Update User.", kServerSeconds},
                                             {"Error in Update User!", kServerSeconds}};
constexpr kit::FailureTexts kSendCodeTexts{{"Error in Send OTP to Email", kServerSeconds},
                                           {"Error in Send OTP to Email.", kServerSeconds},
                                           {"Error in Send OTP to Email!", kServerSeconds}};
// The first kind of failure has no text of its own here, unlike in the other tables.
constexpr kit::FailureTexts kCheckCodeTexts{{nullptr, 0},
                                            {"Error in Verify OTP to Email.", kServerSeconds},
                                            {"Error in Verify OTP to Email!", kServerSeconds}};
constexpr kit::FailureTexts kResendCodeTexts{{"Error in Resend OTP to Email", kServerSeconds},
                                             {"Error in Resend OTP to Email.", kServerSeconds},
                                             {"Error in Resend OTP to Email!", kServerSeconds}};

// More than a caption: RequestEmailCode compares the button's text with it to learn whether the
// address was edited, so both places must use this constant.
constexpr const char* kSendOtpCaption = "Send OTP";

std::string ProfileUrl(L_RequestType type) {
    return GameConstant::GAME_URLS[type];
}

// Without a player record the segment is empty and the address ends where the id would stand.
std::string UserIdSegment() {
    PlayerGameDetails* r = kit::Record();
    return net::EncodePathSegment(r ? TextOf(r->userId) : std::string());
}

// Gives null when the data, its userData member or the object type is missing. GetProfile uses it
// as the acceptance check, and OnProfile relies on that.
const json::json* UserData(const kit::Envelope& e) {
    const json::json* d = e.Data();
    const json::json* u = d ? json::Member(*d, "userData") : nullptr;
    return u && u->is_object() ? u : nullptr;
}

}  // namespace

// Parses the text, formats its absolute value with two decimals, groups the whole part and puts
// sign and currency in front. For "-100000" the digits are "100000.00", and the result is the
// rupee sign followed by "-1,00,000.00".
std::optional<std::string> EarnedAmountText(const std::string& amount) {
    if (amount.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(amount.c_str(), &end);
    // The whole text must be a finite number: "12abc" stops the parser early and "inf" isn't
    // finite, so both give nullopt.
    if (end != amount.c_str() + amount.size() || !std::isfinite(value)) return std::nullopt;
    char fixed[64];
    // The sign is left out here because the grouping below counts characters and would take a
    // minus for a digit.
    std::snprintf(fixed, sizeof fixed, "%.2f", std::fabs(value));
    std::string digits(fixed);
    const std::size_t dot = digits.find('.');
    // Indian grouping: the last three digits, then pairs (1,00,000 is a lakh).
    std::string whole = digits.substr(0, dot), grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Counts the digits still to be written, this one included. For "1234567" a comma comes
        // before the digit with 5 left and the one with 3 left, giving "12,34,567"; the test on i
        // keeps a comma from leading the number, as in "100".
        const std::size_t left = whole.size() - i;
        if (i > 0 && left >= 3 && (left - 3) % 2 == 0) grouped += ',';
        grouped += whole[i];
    }
    // An amount such as -0.001 rounds to "0.00" and is shown without a minus.
    const bool negative = value < 0 && digits != "0.00";
    return std::string(kit::kRupee) + (negative ? "-" : "") + grouped + digits.substr(dot);
}

MyProfile::MyProfile() : Screen("MyProfile") {}

void MyProfile::Init() {
    // The picture from the player record is requested first; OnProfile may replace it with the one
    // the server names.
    if (PlayerGameDetails* r = kit::Record())
        kit::LoadPicture(myProfilePicture->profileImage, TextOf(r->avatarURL));
    ShowMyProfile();
    GetProfile();
    // Doesn't depend on the profile request: the two answers fill different fields and may come in
    // either order.
    GetGameInfo();
}

// ---------------------------------------------------------------- buttons

void MyProfile::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        kit::ShowScreen(MainMenuScreens::Dashboard);
    } else if (buttonName == "update") {
        UpdateUser();
    } else if (buttonName == "name_update" || buttonName == "username_update") {
        kit::ShowScreen(MainMenuScreens::NameUpdate);
        // The screen is shown before its instance is looked up and told which name it edits.
        // Without an instance this step is skipped.
        if (NameUpdate::instance)
            NameUpdate::instance->SetOptions(buttonName == "name_update"
                                                 ? NameUpdate::Options::NameUpdate
                                                 : NameUpdate::Options::UsernameUpdate);
    } else if (buttonName == "kyc") {
        kit::ShowScreen(MainMenuScreens::KYC);
    } else if (buttonName == "bank_details") {
        kit::ShowScreen(MainMenuScreens::BankDetails);
    } else if (buttonName == "referral_history") {
        kit::ShowScreen(MainMenuScreens::ReferralHistory);
    } else if (buttonName == "game_history") {
        kit::ShowScreen(MainMenuScreens::GameHistory);
    } else if (buttonName == "verify_email") {
        RequestEmailCode();
    } else if (buttonName == "verify_email_otp_btn") {
        CheckEmailCode();
    } else if (buttonName == "resend_otp_btn") {
        ResendEmailCode();
    } else if (buttonName == "close_verify_email_otp") {
        CloseCodeArea();
    }
}

// ---------------------------------------------------------------- panels

void MyProfile::ShowMaskForWaitingMyProfile() {
    myProfileParent->SetActive(false);
    otpParent->SetActive(false);
    otpPopUp->SetActive(false);
    maskForWaiting->SetActive(false);
    // Clears the percentage left by an earlier upload, which would otherwise show until the next
    // progress report.
    if (uploadProgressText) uploadProgressText->SetText("");
    maskForWaitingMyProfile->SetActive(true);
}

// The common way back from the waiting overlays and the code area: it hides them all and shows the
// profile again, so it can be called from any of those states.
void MyProfile::ShowMyProfile() {
    otpParent->SetActive(false);
    otpPopUp->SetActive(false);
    maskForWaiting->SetActive(false);
    maskForWaitingMyProfile->SetActive(false);
    myProfileParent->SetActive(true);
}

// With false the waiting overlay shows while a code is being requested; with true the pop-up for
// typing it. The two are never active together after this call.
void MyProfile::ShowCodeArea(bool popUp) {
    myProfileParent->SetActive(false);
    otpParent->SetActive(true);
    maskForWaiting->SetActive(!popUp);
    otpPopUp->SetActive(popUp);
}

// A call with true needs a matching false on each way out. Unmasking enables the update button
// outright; it doesn't bring back the state the button had before.
void MyProfile::MaskInputs(bool masked) {
    inputMaskImage->SetActive(masked);
    updateButton->SetInteractable(!masked);
}

// Keeps hint, caption, button and flag in step. A verified address has a disabled button, so no
// further code can be requested for it until the text is edited.
void MyProfile::SetVerifyButton(bool verified) {
    verificationText->SetActive(!verified);
    verifyEmailButtonText->SetText(verified ? "Verified" : "Verify");
    verifyEmailButton->SetInteractable(!verified);
    isEmailVerified = verified;
}

void MyProfile::SetPopUpButtons(bool interactable) {
    verifyEmailOTPButton->SetInteractable(interactable);
    resendEmailOTPButton->SetInteractable(interactable);
}

// ---------------------------------------------------------------- loading

void MyProfile::GetProfile() {
    // The check lets only answers with a userData object reach OnProfile; without it the
    // dereference there could hit null.
    kit::Send(this,
              {.method = kit::Method::Get,
               .url = ProfileUrl(L_RequestType::Profile),
               .texts = kSilent,
               .check = [](const kit::Envelope& e) { return UserData(e) != nullptr; },
               .logTag = "profile"},
              [this](const kit::Envelope& e) { OnProfile(e); });
}

void MyProfile::OnProfile(const kit::Envelope& answer) {
    const json::json& u = *UserData(answer);
    // Missing members are treated differently: no user name leaves the field as it is, while no
    // name or mobile number empties it. The e-mail is emptied only when its member is present but
    // gives no text.
    if (auto v = json::MemberText(u, "username")) usernameInput->SetText(*v);
    nameInput->SetText(json::MemberText(u, "name").value_or(""));
    mobileInput->SetText(json::MemberText(u, "mobile").value_or(""));
    if (json::Member(u, "email")) emailInput->SetText(json::MemberText(u, "email").value_or(""));
    // Read back from the fields and not from the answer, so that EmailOnValueChanged compares like
    // with like, even for a field the answer left alone.
    apiUsername = usernameInput->Text();
    apiName = nameInput->Text();
    apiMobile = mobileInput->Text();
    apiEmail = emailInput->Text();
    // Attached after the field was filled and apiEmail stored, so this first filling doesn't count
    // as an edit by the user.
    emailInput->onValueChanged = [this](const std::string&) { EmailOnValueChanged(); };

    const json::json* verified = json::Member(u, "isEmailVerified");
    // Only a JSON true counts as verified; a missing member or the text "true" does not.
    SetVerifyButton(verified && verified->is_boolean() && verified->get<bool>());
    // Snapshot of what SetVerifyButton has just set, hence the order. EmailOnValueChanged puts it
    // back when the user returns to the loaded address.
    oldIsEmailVerified = isEmailVerified;
    oldInteractableEmail = verifyEmailButton->IsInteractable();
    oldVerificationTextActive = verificationText->IsActiveSelf();
    oldIsEmailVerifiedBtnText = verifyEmailButtonText->Text();

    // Exactly "Yes" counts as complete; a missing member or another spelling shows as pending.
    kycPendingText->SetText(json::MemberText(u, "kyc") == "Yes" ? "KYC complete"
                                                                : "Your KYC is pending");

    const std::string pic = json::MemberText(u, "profilePic").value_or("");
    if (!pic.empty() && MainMenuController::instance)
        MainMenuController::instance->SetImageFromURL(pic, myProfilePicture->profileImage);
}

void MyProfile::GetGameInfo() {
    kit::Send(this,
              {.method = kit::Method::Get,
               .url = ProfileUrl(L_RequestType::GameInfo) + UserIdSegment(),
               .texts = kSilent,
               .logTag = "profile"},
              [this](const kit::Envelope& e) {
                  const json::json* d = e.Data();
                  // Without data nothing is touched, while an empty info list below is a real
                  // answer and sets matches and earnings to zero.
                  if (!d) return;
                  if (auto wins = json::MemberText(*d, "wins"))
                      winMatchesText->SetOutsideText(*wins);
                  const json::json* info = json::Member(*d, "info");
                  if (!info || !info->is_array() || info->empty()) {
                      totalMatchesText->SetText("0");
                      moneyEarnedText->SetText(kit::Rupees("0"));
                      return;
                  }
                  // Only the first entry of the list is shown.
                  const json::json& first = (*info)[0];
                  if (auto played = json::MemberText(first, "gamePlayed"))
                      totalMatchesText->SetOutsideText(*played);
                  // An amount that EarnedAmountText can't read leaves the label as it was.
                  if (auto amount = json::MemberText(first, "WinningAmount"))
                      if (auto text = EarnedAmountText(*amount))
                          moneyEarnedText->SetOutsideText(*text);
              });
}

// ---------------------------------------------------------------- editing

void MyProfile::EmailOnValueChanged() {
    // Typing one letter after a verified address turns the button to "Send OTP"; deleting that
    // letter lands here and brings "Verified" back without asking the server.
    if (emailInput->Text() == apiEmail) {
        verifyEmailButtonText->SetText(oldIsEmailVerifiedBtnText);
        isEmailVerified = oldIsEmailVerified;
        verificationText->SetActive(oldVerificationTextActive);
        verifyEmailButton->SetInteractable(oldInteractableEmail);
        updateButton->SetInteractable(true);
    } else {
        verificationText->SetActive(true);
        isEmailVerified = false;
        verifyEmailButtonText->SetText(kSendOtpCaption);
        verifyEmailButton->SetInteractable(true);
        // The names wait until the e-mail matches the server's again.
        updateButton->SetInteractable(false);
    }
}

void MyProfile::UpdateUser() {
    // update_ also carries SaveEmail, so the two saves can't overlap.
    if (update_.Busy()) return;
    MaskInputs(true);
    // The user name is checked first, so with both fields empty only "Enter Username" appears.
    const char* problem = usernameInput->Text().empty() ? "Enter Username"
                          : nameInput->Text().empty()   ? "Enter Name"
                                                        : nullptr;
    if (kit::ShowProblem(this, errorText, problem, kServerSeconds)) {
        MaskInputs(false);
        return;
    }
    // The body holds the two names alone. The e-mail has its own way through the code check and
    // SaveEmail.
    update_.Send(
        this,
        {.method = kit::Method::Put,
         .url = ProfileUrl(L_RequestType::UpdateUser) + UserIdSegment(),
         .body = kit::JsonBody({{"username", usernameInput->Text()}, {"name", nameInput->Text()}}),
         .label = errorText,
         .texts = kUpdateUserTexts,
         .onAnswered = [this] { MaskInputs(false); },
         .logTag = "profile"},
        [this](const kit::Envelope& e) {
            const json::json* d = e.Data();
            kit::ShowMessage(this, errorText, d ? json::MemberText(*d, "message").value_or("") : "",
                             kit::Tone::Success, kServerSeconds);
        });
}

// ---------------------------------------------------------------- e-mail code

void MyProfile::RequestEmailCode() {
    if (sendCode_.Busy()) return;
    verifyEmailButton->SetInteractable(false);
    ShowCodeArea(false);
    // Taken from the caption before the request goes out, and used by CheckEmailCode after the
    // code was accepted: true means the new address must still be saved, false that the existing
    // one was only being verified.
    isFromEmailChange = verifyEmailButtonText->Text() == kSendOtpCaption;
    const std::string email = emailInput->Text();
    if (kit::ShowProblem(this, errorText, kit::EmailProblem(email), kServerSeconds)) {
        // Undoes the two steps above, since no request follows that could do it.
        ShowMyProfile();
        verifyEmailButton->SetInteractable(true);
        return;
    }
    // Locked while the request is out; onAnswered unlocks it whether or not the code was sent.
    otpBackButton->SetInteractable(false);
    sendCode_.Send(this,
                   {.method = kit::Method::Get,
                    .url = ProfileUrl(L_RequestType::EmailSendOtp) + net::EncodePathSegment(email),
                    .label = errorText,
                    .texts = kSendCodeTexts,
                    .button = verifyEmailButton,
                    .onAnswered =
                        [this] {
                            // Answering returns to the profile first; on success the handler below
                            // then opens the pop-up over it. After a refusal the user is left on
                            // the profile with the error.
                            otpBackButton->SetInteractable(true);
                            ShowMyProfile();
                        },
                    .logTag = "profile"},
                   [this](const kit::Envelope&) {
                       ShowCodeArea(true);
                       // The countdown starts only once the server has accepted the request, not
                       // when the button is pressed.
                       otp.StartCountdown(this);
                       otp.FocusFirst();
                   });
}

void MyProfile::CheckEmailCode() {
    if (checkCode_.Busy()) return;
    SetPopUpButtons(false);
    const std::string email = emailInput->Text();
    const char* problem = kit::EmailProblem(email);
    // Fixed before the code is looked at, so a bad address is shown for kServerSeconds and missing
    // digits for kit::kProblemSeconds. The address is checked first and hides a missing code.
    const double seconds = problem ? kServerSeconds : kit::kProblemSeconds;
    if (!problem && !otp.AllFilled()) problem = "Enter otp";
    if (kit::ShowProblem(this, verifyEmailErrorText, problem, seconds)) {
        SetPopUpButtons(true);
        return;
    }
    checkCode_.Send(this,
                    {.method = kit::Method::Post,
                     .url = ProfileUrl(L_RequestType::EmailVerifyOtp),
                     .body = kit::JsonBody({{"email", email}, {"otp", otp.Code()}}),
                     .label = verifyEmailErrorText,
                     .texts = kCheckCodeTexts,
                     .onAnswered = [this] { SetPopUpButtons(true); },
                     .logTag = "profile"},
                    [this](const kit::Envelope& e) {
                        // The code was accepted: the pop-up gives way to the waiting overlay with
                        // the server's message, which stays for three seconds before the next
                        // step.
                        otp.StopCountdown(this);
                        otpPopUp->SetActive(false);
                        maskForWaiting->SetActive(true);
                        const json::json* d = e.Data();
                        maskForWaitingText->SetOutsideText(
                            d ? json::MemberText(*d, "message").value_or("") : "");
                        RunAfter(3.0, [this] {
                            // A changed address is saved now, after its code was confirmed. An
                            // unchanged one needs no save, and the profile screen is just shown
                            // again.
                            if (isFromEmailChange)
                                SaveEmail();
                            else
                                kit::ShowScreen(MainMenuScreens::Profile);
                        });
                    });
}

void MyProfile::ResendEmailCode() {
    // Ignored until the resend text is visible, and while an earlier send is still out, because
    // both kinds of send use sendCode_.
    if (!otp.resendOnTextParent->IsVisible() || sendCode_.Busy()) return;
    // The digits typed so far belong to the earlier code, so they go before a new one is
    // requested.
    otp.Clear();
    SetPopUpButtons(false);
    const std::string email = emailInput->Text();
    if (kit::ShowProblem(this, verifyEmailErrorText, kit::EmailProblem(email), kServerSeconds)) {
        SetPopUpButtons(true);
        return;
    }
    sendCode_.Send(this,
                   {.method = kit::Method::Get,
                    .url = ProfileUrl(L_RequestType::EmailSendOtp) + net::EncodePathSegment(email),
                    .label = verifyEmailErrorText,
                    .texts = kResendCodeTexts,
                    .onAnswered = [this] { SetPopUpButtons(true); },
                    .logTag = "profile"},
                   [this](const kit::Envelope&) {
                       // Only a successful resend starts a new countdown.
                       otp.StartCountdown(this);
                       otp.FocusFirst();
                   });
}

// Leaves the code area without confirming: the countdown is stopped so it doesn't run on behind
// the profile, the verify button works again, and the typed digits are cleared for the next
// opening.
void MyProfile::CloseCodeArea() {
    otp.StopCountdown(this);
    otpParent->SetActive(false);
    otpPopUp->SetActive(false);
    maskForWaiting->SetActive(true);
    myProfileParent->SetActive(true);
    verifyEmailButton->SetInteractable(true);
    otp.Clear();
}

// Last step for a changed address, started by CheckEmailCode after its delay. It sends the e-mail
// alone, so unsaved edits to the names aren't stored along with it.
void MyProfile::SaveEmail() {
    if (update_.Busy()) return;
    MaskInputs(true);
    const std::string email = emailInput->Text();
    if (kit::ShowProblem(this, errorText, kit::EmailProblem(email), kServerSeconds)) {
        // Input mask and waiting overlay must both go here, as no answer will come to remove them.
        MaskInputs(false);
        ShowMyProfile();
        return;
    }
    update_.Send(this,
                 {.method = kit::Method::Put,
                  .url = ProfileUrl(L_RequestType::UpdateUser) + UserIdSegment(),
                  .body = kit::JsonBody({{"email", email}}),
                  .label = errorText,
                  .texts = kUpdateUserTexts,
                  // A refusal must not leave the screen under the waiting overlay.
                  .onAnswered =
                      [this] {
                          MaskInputs(false);
                          ShowMyProfile();
                      },
                  .logTag = "profile"},
                 [this](const kit::Envelope& e) {
                     const json::json* d = e.Data();
                     kit::ShowMessage(this, errorText,
                                      d ? json::MemberText(*d, "message").value_or("") : "",
                                      kit::Tone::Success, kServerSeconds);
                     // Shows the profile screen again once the new address is stored.
                     kit::ShowScreen(MainMenuScreens::Profile);
                 });
}

void MyProfile::VerifyOTP(int otpNum) {
    otp.OnBoxChanged(otpNum);
}

// ---------------------------------------------------------------- NameUpdate

void NameUpdate::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") kit::ShowScreen(MainMenuScreens::Dashboard);
    // "update" has no effect.
}

void NameUpdate::SetOptions(Options o) {
    options = o;
    // The choice is kept even when there is no title label to show it.
    if (!titleText) return;
    titleText->SetText(o == Options::UsernameUpdate ? "User Name"
                       : o == Options::EmailUpdate  ? "E-mail"
                                                    : "Name");
}
