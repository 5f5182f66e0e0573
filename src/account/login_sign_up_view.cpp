// The login screen's view, built in code on the 720 x 1280 sheet: the app's
// emblem and name on top, one card per panel below.
#include "account/login_sign_up.h"
#include "kit/form.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;
using kit::kCardW;
using kit::kInnerW;
using kit::kInnerX;

namespace {

void BuildEmblem(eng::Node* screen) {
    auto* header = screen->Add<eng::Node>("Header");
    ui::Place(header, {0, 40, 720, 280});
    th::MakeEmblem(header, {360, 80});
    auto* name = th::MakeLabel(header, "AppName", "LUDO", {0, 168, 720, 80}, 72, th::kGold);
    name->SetBold(true);
    th::MakeLabel(header, "Tagline", "Play  \xE2\x80\xA2  Win  \xE2\x80\xA2  Repeat",
                  {0, 244, 720, 36}, th::kSmallSize, th::kMuted);
}

}  // namespace

std::unique_ptr<eng::Node> BuildLoginSignUpScreen() {
    auto screen = std::make_unique<Login_SignUp>();
    Login_SignUp* c = screen.get();
    c->showPasswordSprite = kit::EyePicture(false);
    c->hidePasswordSprite = kit::EyePicture(true);
    c->confirmOnSprite = kit::BarPicture(th::kGoldLight, th::kGold);
    c->confirmOffSprite = kit::BarPicture(th::kDisabledLight, th::kDisabled);
    c->confirmOnTextColor = th::kTextOnGold;
    c->confirmOffTextColor = th::kTextDisabled;
    kit::Form b{[c](const std::string& name) { c->OnClickOnButton(name); }};

    th::MakeBackground(c);
    BuildEmblem(c);

    // Sign-up
    {
        auto* card = b.Panel(c, "signUpParent", 790, &c->signUpParent);
        b.Titles(card, "Create Account", "Sign up with your mobile number");
        b.Caption(card, "Mobile Number", 150);
        c->mobileNoInput = b.MobileField(card, "mobileNoInput", 184);
        c->mobileNoInput->onEndEdit = [c](const std::string&) { c->OnMobileNoInputEndEdit(); };
        b.Caption(card, "Email (optional)", 290);
        c->emailInput = b.Field(card, "emailInput", "you@example.com", 324, ui::ContentType::Email);
        b.Caption(card, "Password", 430);
        c->passwordInput = b.PasswordField(card, "passwordInput", "At least 8 characters", 464);
        c->errorSignUpText = b.ErrorLabel(card, "errorSignUpText", 562);
        b.PrimaryButton(card, "onclick_signUp", "SIGN UP", {kInnerX, 612, kInnerW, 96});
        b.Link(card, "terms_n_condition", "By signing up you agree to our Terms & Conditions",
               {0, 722, kCardW, 44}, 22);
        auto* below = c->signUpParent;
        th::MakeLabel(below, "HaveAccount", "Already have an account?", {60, 1140, 380, 60},
                      th::kSmallSize, th::kMuted, ui::TextAlign::Right);
        b.Link(below, "show_login_with_mobile", "LOGIN", {446, 1140, 150, 60}, th::kBodySize);
    }

    // OTP
    {
        auto* card = b.Panel(c, "otpParent", 640, &c->otpParent);
        b.Link(card, "close_otp", "\xE2\x80\xB9  BACK", {16, 16, 150, 56}, th::kSmallSize);
        c->titleOTPText = th::MakeLabel(card, "titleOTPText", "Welcome!!", {0, 84, kCardW, 60},
                                        th::kTitleSize, th::kGold);
        c->titleOTPText->SetBold(true);
        auto* title2 =
            th::MakeLabel(card, "title2OTP", "Enter the 6 digit OTP sent to your mobile number",
                          {kInnerX, 146, kInnerW, 40}, th::kSmallSize, th::kMuted);
        title2->SetWrap(true);
        c->title2OTP = title2;
        c->otp.Build(card, {0, 214, kCardW, 96});
        c->otp.BuildCountdown(card, b, "onclick_resend_otp", {kInnerX, 326, kInnerW, 52});
        c->errorOtpText = b.ErrorLabel(card, "errorOtpText", 392);
        c->confirmOTPBtn =
            th::MakeButton(card, "confirmOTPBtn", "VERIFY", {kInnerX, 448, kInnerW, 96});
        c->confirmOTPBtn->SetCornerRadius(0);  // its picture carries the rounded corners
        th::MakeLabel(card, "Hint", "We sent the code by SMS to the number you entered",
                      {kInnerX, 562, kInnerW, 56}, 20, th::kMuted)
            ->SetWrap(true);
    }

    // Login
    {
        auto* card = b.Panel(c, "loginParent", 720, &c->loginParent);
        b.Titles(card, "Welcome Back", "Login with your mobile number and password");
        b.Caption(card, "Mobile Number", 150);
        c->mobileNoLoginInput = b.MobileField(card, "mobileNoLoginInput", 184);
        b.Caption(card, "Password", 290);
        c->passwordLoginInput = b.PasswordField(card, "passwordLoginInput", "Your password", 324);
        b.Link(card, "forget_password", "Forgot Password?",
               {kInnerX + kInnerW - 260, 420, 260, 48});
        c->errorLoginText = b.ErrorLabel(card, "errorLoginText", 474);
        b.PrimaryButton(card, "onclick_login", "LOGIN", {kInnerX, 524, kInnerW, 96});
        b.Link(card, "terms_n_condition", "Terms & Conditions", {0, 640, kCardW, 44}, 22);
        auto* below = c->loginParent;
        th::MakeLabel(below, "NewHere", "New here?", {60, 1070, 380, 60}, th::kSmallSize,
                      th::kMuted, ui::TextAlign::Right);
        b.Link(below, "show_sign_up", "SIGN UP", {446, 1070, 170, 60}, th::kBodySize);
    }

    // Forgot password: the number
    {
        auto* card = b.Panel(c, "mobileNoFPWParent", 520, &c->mobileNoFPWParent);
        b.Titles(card, "Forgot Password", "Get an OTP on your registered number");
        b.Caption(card, "Mobile Number", 170);
        c->mobileNoForgotPWInput = b.MobileField(card, "mobileNoForgotPWInput", 204);
        c->errorMobileNoForgotPWText = b.ErrorLabel(card, "errorMobileNoForgotPWText", 304);
        b.PrimaryButton(card, "onclick_send_otp", "SEND OTP", {kInnerX, 360, kInnerW, 96});
        b.Link(c->mobileNoFPWParent, "show_login_with_mobile", "\xE2\x80\xB9  Back to Login",
               {210, 870, 300, 60}, th::kBodySize);
    }

    // Forgot password: the new password
    {
        auto* card = b.Panel(c, "mobileNoFPWFinalParent", 620, &c->mobileNoFPWFinalParent);
        b.Titles(card, "Set New Password", "Choose a new password for your account");
        b.Caption(card, "Mobile Number", 150);
        c->mobileNoForgotPWFinalInput = b.MobileField(card, "mobileNoForgotPWFinalInput", 184);
        c->mobileNoForgotPWFinalInput->SetInteractable(false);  // shows the verified number
        b.Caption(card, "New Password", 290);
        c->newPWForgotPWFinalInput =
            b.PasswordField(card, "newPWForgotPWFinalInput", "At least 8 characters", 324);
        c->errorForgotPWFinalText = b.ErrorLabel(card, "errorForgotPWFinalText", 420);
        b.PrimaryButton(card, "forget_password_final", "SUBMIT", {kInnerX, 476, kInnerW, 96});
        b.Link(c->mobileNoFPWFinalParent, "show_login_with_mobile", "\xE2\x80\xB9  Back to Login",
               {210, 970, 300, 60}, th::kBodySize);
    }

    c->Init();
    return screen;
}
