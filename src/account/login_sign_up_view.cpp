// The login screen's view: the app's emblem and name on top, one card per panel below, each
// card a column that grows with what it shows.
#include "account/login_sign_up.h"
#include "kit/form.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;
using kit::kInnerW;

namespace {

// The header covers 16 to 284 on the sheet, which keeps it clear of the 296 handed to each
// PanelColumn call below. Inside it the tagline ends at 230 + 36 = 266, within the height of 268.
void BuildEmblem(eng::Node* screen) {
    auto* header = screen->Add<eng::Node>("Header");
    ui::PlaceOnSheet(header, {0, 16, 720, 268});
    th::MakeEmblem(header, {360, 85});
    auto* name = th::MakeLabel(header, "AppName", "LUDO", {0, 146, 720, 90}, 72, th::kGold);
    name->SetBold(true);
    th::MakeLabel(header, "Tagline", "Play  \xE2\x80\xA2  Win  \xE2\x80\xA2  Repeat",
                  {0, 230, 720, 36}, th::kSmallSize, th::kMuted);
}

// The line below a card: a question and the link that answers it, side by side.
void AskAndLink(kit::Form& f, eng::Node* column, const std::string& question,
                const std::string& name, const std::string& link) {
    auto* row = f.Row(column, "Ask", kit::kLinkH, 12);
    // The question and its link keep the widths given below, 330 and 170; equal shares would give
    // the short link as much room as the question.
    row->equalWidths = false;
    // Aligned right, so the question ends beside its link however short it is.
    th::MakeLabel(row, "Question", question, {0, 0, 330, kit::kLinkH}, th::kSmallSize, th::kMuted,
                  ui::TextAlign::Right);
    f.Link(row, name, link, {0, 0, 170, kit::kLinkH}, th::kBodySize);
}

}  // namespace

// Builds the whole tree and hands its ownership to the caller. The controller's view fields are
// plain pointers into that tree, and the callbacks capture the same raw pointer, which stays valid
// because the screen object itself doesn't move when the unique_ptr is returned.
std::unique_ptr<eng::Node> BuildLoginSignUpScreen() {
    auto screen = kit::MakeScreen<Login_SignUp>();
    Login_SignUp* c = screen.get();
    c->showPasswordSprite = kit::EyePicture(false);
    c->hidePasswordSprite = kit::EyePicture(true);
    c->confirmOnSprite = kit::BarPicture(th::kGoldLight, th::kGold);
    c->confirmOffSprite = kit::BarPicture(th::kDisabledLight, th::kDisabled);
    c->confirmOnTextColor = th::kTextOnGold;
    c->confirmOffTextColor = th::kTextDisabled;
    // The name strings given to this form's buttons and links are what OnClickOnButton receives,
    // so a name changed here must be changed there too. Names may repeat: show_login_with_mobile
    // is used by the links of three panels.
    kit::Form b{[c](const std::string& name) { c->OnClickOnButton(name); }};

    th::MakeBackground(c);
    BuildEmblem(c);
    // Refilled by the PanelColumn calls that take it. The OTP panel doesn't, so during that block
    // this still points at the sign-up column and must not be used there.
    eng::Node* column = nullptr;

    // Sign-up
    {
        auto* card = b.PanelColumn(c, "signUpParent", &c->signUpParent, 296, &column);
        b.Titles(card, "Create Account", "Sign up with your mobile number");
        b.Caption(card, "Mobile Number");
        c->mobileNoInput = b.MobileField(card, "mobileNoInput");
        // The handler ignores the text it is given; the controller can read the field through
        // mobileNoInput.
        c->mobileNoInput->onEndEdit = [c](const std::string&) { c->OnMobileNoInputEndEdit(); };
        b.Caption(card, "Email (optional)");
        c->emailInput = b.Field(card, "emailInput", "you@example.com", ui::ContentType::Email);
        b.Caption(card, "Password");
        c->passwordInput = b.PasswordField(card, "passwordInput", "At least 8 characters");
        c->errorSignUpText = b.ErrorLabel(card, "errorSignUpText");
        b.PrimaryButton(card, "onclick_signUp", "SIGN UP");
        b.Link(card, "terms_n_condition", "By signing up you agree to our Terms & Conditions", 22);
        // Added to the column and not to the card, which puts the line beneath the card's frame.
        AskAndLink(b, column, "Already have an account?", "show_login_with_mobile", "LOGIN");
    }

    // OTP
    {
        auto* card = b.PanelColumn(c, "otpParent", &c->otpParent, 296);
        auto* top = b.Slot(card, "Top", kit::kLinkH);
        b.Link(top, "close_otp", "\xE2\x80\xB9  BACK", {0, 0, 150, kit::kLinkH}, th::kSmallSize);
        c->titleOTPText = th::MakeLabel(card, "titleOTPText", "Welcome!!", {0, 0, kInnerW, 60},
                                        th::kTitleSize, th::kGold);
        c->titleOTPText->SetBold(true);
        c->title2OTP =
            b.Text(card, "title2OTP", "Enter the 6 digit OTP sent to your mobile number");
        // The slot and the boxes share the height of 96; change both together.
        c->otp.Build(b.Slot(card, "Code", 96), {0, 0, kInnerW, 96});
        c->otp.BuildCountdown(b.Slot(card, "Countdown", kit::kLinkH), b, "onclick_resend_otp",
                              {0, 0, kInnerW, kit::kLinkH});
        c->errorOtpText = b.ErrorLabel(card, "errorOtpText");
        // Kept in the controller, unlike the other panels' main buttons, whose pointers are
        // dropped here.
        c->confirmOTPBtn =
            th::MakeButton(card, "confirmOTPBtn", "VERIFY", {0, 0, kInnerW, kit::kButtonH});
        c->confirmOTPBtn->SetCornerRadius(0);  // its picture carries the rounded corners
        b.Text(card, "Hint", "We sent the code by SMS to the number you entered", 20);
    }

    // Login
    {
        auto* card = b.PanelColumn(c, "loginParent", &c->loginParent, 296, &column);
        b.Titles(card, "Welcome Back", "Login with your mobile number and password");
        b.Caption(card, "Mobile Number");
        c->mobileNoLoginInput = b.MobileField(card, "mobileNoLoginInput");
        b.Caption(card, "Password");
        c->passwordLoginInput = b.PasswordField(card, "passwordLoginInput", "Your password");
        auto* forgot = b.Slot(card, "Forgot", kit::kLinkH);
        // Starting at kInnerW - 260 with a width of 260, the link ends exactly at the card's inner
        // right edge.
        b.Link(forgot, "forget_password", "Forgot Password?", {kInnerW - 260, 0, 260, kit::kLinkH});
        c->errorLoginText = b.ErrorLabel(card, "errorLoginText");
        b.PrimaryButton(card, "onclick_login", "LOGIN");
        b.Link(card, "terms_n_condition", "Terms & Conditions", 22);
        AskAndLink(b, column, "New here?", "show_sign_up", "SIGN UP");
    }

    // Forgot password: the number
    {
        auto* card = b.PanelColumn(c, "mobileNoFPWParent", &c->mobileNoFPWParent, 296, &column);
        b.Titles(card, "Forgot Password", "Get an OTP on your registered number");
        b.Caption(card, "Mobile Number");
        c->mobileNoForgotPWInput = b.MobileField(card, "mobileNoForgotPWInput");
        c->errorMobileNoForgotPWText = b.ErrorLabel(card, "errorMobileNoForgotPWText");
        b.PrimaryButton(card, "onclick_send_otp", "SEND OTP");
        // A lone link needs no question beside it, so it goes straight into the column, below the
        // card.
        b.Link(column, "show_login_with_mobile", "\xE2\x80\xB9  Back to Login", th::kBodySize);
    }

    // Forgot password: the new password
    {
        auto* card =
            b.PanelColumn(c, "mobileNoFPWFinalParent", &c->mobileNoFPWFinalParent, 296, &column);
        b.Titles(card, "Set New Password", "Choose a new password for your account");
        b.Caption(card, "Mobile Number");
        c->mobileNoForgotPWFinalInput = b.MobileField(card, "mobileNoForgotPWFinalInput");
        // Locked because the number was settled in the step before; only the new password is typed
        // here.
        c->mobileNoForgotPWFinalInput->SetInteractable(false);  // shows the verified number
        b.Caption(card, "New Password");
        c->newPWForgotPWFinalInput =
            b.PasswordField(card, "newPWForgotPWFinalInput", "At least 8 characters");
        c->errorForgotPWFinalText = b.ErrorLabel(card, "errorForgotPWFinalText");
        b.PrimaryButton(card, "forget_password_final", "SUBMIT");
        b.Link(column, "show_login_with_mobile", "\xE2\x80\xB9  Back to Login", th::kBodySize);
    }

    // Must stay last: Init runs on a controller whose view pointers are all set, and a field
    // assigned after it would still be unset while it runs.
    c->Init();
    return screen;
}
