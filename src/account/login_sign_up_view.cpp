// The login screen's view, built in code on the 720 x 1280 sheet: the app's
// emblem and name on top, one card per panel below.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "account/login_sign_up.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace {

// --- pictures drawn by code (the app ships no image files)

using Shape = std::function<bool(float x, float y)>;  // inside test in picture pixels

// Sets the colour of pixel (x, y), leaving its alpha; returns the pixel.
std::uint8_t* Paint(eng::Picture& pic, int x, int y, eng::Color c) {
    auto* px = &pic.rgba[(static_cast<std::size_t>(y) * pic.width + x) * 4];
    px[0] = static_cast<std::uint8_t>(c.r * 255);
    px[1] = static_cast<std::uint8_t>(c.g * 255);
    px[2] = static_cast<std::uint8_t>(c.b * 255);
    return px;
}

// A white shape on transparent ground, 4 x 4 samples a pixel for smooth edges.
std::shared_ptr<eng::Picture> Rasterise(int w, int h, const Shape& inside,
                                        eng::Color c = {1, 1, 1, 1}) {
    auto pic = std::make_shared<eng::Picture>();
    pic->width = w;
    pic->height = h;
    pic->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
            std::uint8_t* px = Paint(*pic, x, y, c);
            px[3] = static_cast<std::uint8_t>(c.a * 255 * hits / 16);
        }
    return pic;
}

// An open eye (text shown), or the same eye struck through (text hidden).
std::shared_ptr<const eng::Picture> EyePicture(bool struck) {
    return Rasterise(64, 64, [struck](float px, float py) {
        float x = px - 32, y = py - 32;
        auto lens = [&](float hw, float hh) {
            return std::fabs(x) <= hw && std::fabs(y) <= hh * (1 - (x / hw) * (x / hw));
        };
        bool ring = lens(29, 19) && !lens(24, 14);
        bool pupil = x * x + y * y <= 8.5f * 8.5f;
        if (!struck) return ring || pupil;
        // The slash, with a gap on each side so it reads over the eye.
        float d = std::fabs(x - y) / std::sqrt(2.f);
        bool onSegment = std::fabs(x + y) / std::sqrt(2.f) <= 27;
        if (onSegment && d <= 3.f) return true;
        if (onSegment && d <= 6.5f) return false;
        return ring || pupil;
    });
}

// A rounded bar in the button's proportions (600 x 96 on the sheet).
std::shared_ptr<const eng::Picture> BarPicture(eng::Color top, eng::Color bottom) {
    static constexpr int w = 300, h = 48;
    static constexpr float r = 12;
    auto inside = [](float x, float y) {
        float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    auto pic = Rasterise(w, h, inside);
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / (h - 1);
        const eng::Color c{eng::Lerp(top.r, bottom.r, t), eng::Lerp(top.g, bottom.g, t),
                           eng::Lerp(top.b, bottom.b, t), 1};
        for (int x = 0; x < w; ++x) Paint(*pic, x, y, c);
    }
    return pic;
}

// --- builders

constexpr float kCardX = 40, kCardW = 640, kCardTop = 330;
constexpr float kInnerX = 40, kInnerW = 560;
constexpr float kFieldH = 88;

std::optional<char32_t> DigitsOnly(const std::string&, char32_t c) {
    if (c >= U'0' && c <= U'9') return c;
    return std::nullopt;
}

struct Builder {
    Login_SignUp* c;

    ui::Button* Button(eng::Node* parent, const std::string& name, const std::string& caption,
                       const eng::Rect& box, ui::ButtonStyle style = ui::ButtonStyle::Primary) {
        auto* b = th::MakeButton(parent, name, caption, box, style);
        b->SetOnClick([ctl = c, name] { ctl->OnClickOnButton(name); });
        return b;
    }
    // A text link: no background, gold caption.
    ui::Button* Link(eng::Node* parent, const std::string& name, const std::string& caption,
                     const eng::Rect& box, float size = th::kSmallSize) {
        auto* b = Button(parent, name, caption, box, ui::ButtonStyle::Ghost);
        b->SetBorder({0, 0, 0, 0}, 0);
        b->Caption()->SetFontSize(size);
        return b;
    }
    ui::Label* Caption(eng::Node* parent, const std::string& text, float y) {
        auto* l = th::MakeLabel(parent, "Caption", text, {kInnerX + 4, y, kInnerW, 30},
                                th::kSmallSize, th::kMuted, ui::TextAlign::Left);
        return l;
    }
    ui::InputField* Field(eng::Node* parent, const std::string& name,
                          const std::string& placeholder, float y, ui::ContentType type) {
        auto* f = th::MakeInput(parent, name, placeholder, {kInnerX, y, kInnerW, kFieldH}, type);
        f->SetCornerRadius(16);
        return f;
    }
    ui::InputField* MobileField(eng::Node* parent, const std::string& name, float y) {
        auto* f = Field(parent, name, "10 digit mobile number", y, ui::ContentType::IntegerNumber);
        f->SetCharFilter(&DigitsOnly);
        f->SetCharacterLimit(15);
        return f;
    }
    // A password field with its eye button at the right.
    ui::InputField* PasswordField(eng::Node* parent, const std::string& name,
                                  const std::string& placeholder, float y) {
        auto* f = Field(parent, name, placeholder, y, ui::ContentType::Password);
        f->SetCharacterLimit(64);
        for (ui::Label* l : {f->TextComponent(), f->Placeholder()}) {
            l->rect.sizeDelta = {-32 - 72, 0};
            l->rect.anchoredPosition = {-36, 0};
        }
        auto* eyeBtn = f->Add<ui::Button>("ShowHidePasswordBtn");
        ui::Place(eyeBtn, {kInnerW - 76, (kFieldH - 64) / 2, 64, 64});
        auto* eye = eyeBtn->Add<ui::Image>("ShowHidePasswordImage");
        ui::Stretch(eye, 10);
        eye->SetColor(th::kMuted);
        eye->SetPicture(c->hidePasswordSprite);
        eyeBtn->SetOnClick([ctl = c, f] { ctl->ShowPassword(f); });
        return f;
    }
    ui::Label* ErrorLabel(eng::Node* parent, const std::string& name, float y) {
        auto* l =
            th::MakeLabel(parent, name, "", {kInnerX, y, kInnerW, 40}, th::kSmallSize, th::kRed);
        l->SetWrap(true);
        l->SetActive(false);
        return l;
    }
    // A panel: a full-screen node holding its card (returned) and what sits below it.
    ui::Image* Panel(eng::Node* screen, const std::string& name, float cardHeight,
                     eng::Node** panelOut) {
        auto* panel = screen->Add<eng::Node>(name);
        ui::Stretch(panel);
        auto* card = th::MakePanel(panel, "Card", {kCardX, kCardTop, kCardW, cardHeight});
        card->SetBorder(th::kCardBorder, 2);
        *panelOut = panel;
        return card;
    }
    void Titles(eng::Node* card, const std::string& title, const std::string& subtitle) {
        th::MakeLabel(card, "Title", title, {0, 34, kCardW, 56}, 42, th::kGold)->SetBold(true);
        auto* sub = th::MakeLabel(card, "Subtitle", subtitle, {kInnerX, 94, kInnerW, 40},
                                  th::kSmallSize, th::kMuted);
        sub->SetWrap(true);
    }
};

void BuildEmblem(eng::Node* screen) {
    auto* header = screen->Add<eng::Node>("Header");
    ui::Place(header, {0, 40, 720, 280});
    // The board's four yards turned into a diamond, with a white centre.
    auto* emblem = header->Add<eng::Node>("Emblem");
    ui::Place(emblem, {360 - 60, 20, 120, 120});
    emblem->rect.rotation = 45;
    const eng::Rect yards[4] = {{0, 0, 56, 56}, {64, 0, 56, 56}, {64, 64, 56, 56}, {0, 64, 56, 56}};
    for (int i = 0; i < 4; ++i) {
        auto* y = th::MakePanel(emblem, "Yard", yards[i], th::kPlayer[i], 12);
        auto* pin = y->Add<ui::Image>("Pin");
        ui::Place(pin, {16, 16, 24, 24});
        pin->SetColor({1, 1, 1, 0.9f});
        pin->SetCornerRadius(12);
    }
    auto* centre = emblem->Add<ui::Image>("Centre");
    ui::Place(centre, {44, 44, 32, 32});
    centre->SetColor(th::kWhite);
    centre->SetCornerRadius(16);
    auto* name = th::MakeLabel(header, "AppName", "LUDO", {0, 168, 720, 80}, 72, th::kGold);
    name->SetBold(true);
    th::MakeLabel(header, "Tagline", "Play  \xE2\x80\xA2  Win  \xE2\x80\xA2  Repeat",
                  {0, 244, 720, 36}, th::kSmallSize, th::kMuted);
}

}  // namespace

std::unique_ptr<eng::Node> BuildLoginSignUpScreen() {
    auto screen = std::make_unique<Login_SignUp>();
    Login_SignUp* c = screen.get();
    c->showPasswordSprite = EyePicture(false);
    c->hidePasswordSprite = EyePicture(true);
    c->confirmOnSprite = BarPicture(eng::Color{1.0f, 0.80f, 0.20f, 1}, th::kGold);
    c->confirmOffSprite = BarPicture(eng::Color::Rgb(0x7A, 0x75, 0x95), th::kDisabled);
    c->confirmOnTextColor = th::kTextOnGold;
    c->confirmOffTextColor = {1, 1, 1, 0.55f};
    Builder b{c};

    auto* bg = th::MakeBackground(c);
    bg->blocksInput = true;  // nothing below the screen takes a tap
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
        c->emailInput->SetCharacterLimit(254);
        b.Caption(card, "Password", 430);
        c->passwordInput = b.PasswordField(card, "passwordInput", "At least 8 characters", 464);
        c->errorSignUpText = b.ErrorLabel(card, "errorSignUpText", 562);
        b.Button(card, "onclick_signUp", "SIGN UP", {kInnerX, 612, kInnerW, 96});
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
        constexpr float boxW = 76, gap = 14, boxH = 96;
        const float startX = (kCardW - (6 * boxW + 5 * gap)) / 2;
        c->otpFullInput =
            th::MakeInput(card, "otpFullInput", "", {startX, 214, 6 * boxW + 5 * gap, boxH},
                          ui::ContentType::IntegerNumber);
        c->otpFullInput->SetCharFilter(&DigitsOnly);
        c->otpFullInput->SetActive(false);  // the six boxes below fill it
        for (int i = 0; i < 6; ++i) {
            auto* box = th::MakeInput(card, "otpInputsArr[" + std::to_string(i) + "]", "",
                                      {startX + i * (boxW + gap), 214, boxW, boxH},
                                      ui::ContentType::IntegerNumber);
            box->SetCharFilter(&DigitsOnly);
            box->SetCharacterLimit(1);
            box->SetCornerRadius(14);
            box->TextComponent()->SetAlignment(ui::TextAlign::Center);
            box->TextComponent()->SetFontSize(44);
            box->TextComponent()->SetBold(true);
            box->TextComponent()->rect.sizeDelta = {0, 0};
            box->onValueChanged = [c, i](const std::string&) { c->OnOTPValueChanged(i); };
            c->otpInputsArr[i] = box;
        }
        c->otpSecondsText = th::MakeLabel(card, "otpSecondsText", "Enter the OTP in 60 sec",
                                          {kInnerX, 330, kInnerW, 44}, th::kSmallSize, th::kWhite);
        auto* resend = card->Add<eng::Node>("resendOnTextParent");
        ui::Place(resend, {kInnerX, 326, kInnerW, 52});
        th::MakeLabel(resend, "DidNotGet", "Didn't get the OTP?", {0, 0, 300, 52}, th::kSmallSize,
                      th::kMuted, ui::TextAlign::Right);
        b.Link(resend, "onclick_resend_otp", "RESEND OTP", {310, 0, 200, 52}, th::kSmallSize);
        c->resendOnTextParent = resend;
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
        b.Button(card, "onclick_login", "LOGIN", {kInnerX, 524, kInnerW, 96});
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
        b.Button(card, "onclick_send_otp", "SEND OTP", {kInnerX, 360, kInnerW, 96});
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
        b.Button(card, "forget_password_final", "SUBMIT", {kInnerX, 476, kInnerW, 96});
        b.Link(c->mobileNoFPWFinalParent, "show_login_with_mobile", "\xE2\x80\xB9  Back to Login",
               {210, 970, 300, 60}, th::kBodySize);
    }

    c->Init();
    return screen;
}
