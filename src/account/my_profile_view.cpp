// The profile screen's and the name-editing screen's views on the 720 x 1280 sheet: the
// picture at the top, the fields on one card, the KYC state and the three statistics below,
// the e-mail code pop-up and the two waiting overlays above everything.
#include "account/my_profile.h"
#include "account/my_profile_picture.h"
#include "kit/form.h"
#include "lobby/lobby_view.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace th = ui::theme;

namespace {

constexpr float kFieldsTop = 352;
constexpr float kRowStep = 108;
constexpr float kRowField = 30;  // the field below its caption
constexpr float kFieldH = 72;
constexpr float kCardH = 492;

ui::InputField* Row(kit::Form& f, eng::Node* card, const std::string& name,
                    const std::string& caption, const std::string& placeholder, int row,
                    float width, ui::ContentType type = ui::ContentType::Standard) {
    const float y = 20 + row * kRowStep;
    f.Caption(card, caption, y);
    auto* field =
        th::MakeInput(card, name, placeholder, {kit::kInnerX, y + kRowField, width, kFieldH}, type);
    field->SetCornerRadius(16);
    return field;
}

// A statistic: its figure large and gold over a muted caption.
ui::Label* Stat(eng::Node* parent, const std::string& name, const std::string& caption, float x) {
    auto* tile = th::MakePanel(parent, name + "Tile", {x, 0, 200, 104}, th::kCard, 18);
    tile->SetBorder(th::kCardBorder, 2);
    auto* figure = th::MakeLabel(tile, name, "-", {8, 12, 184, 50}, 36, th::kGold);
    figure->SetBold(true);
    figure->SetFitWidth(true);
    th::MakeLabel(tile, "Caption", caption, {8, 64, 184, 30}, 22, th::kMuted);
    return figure;
}

void BuildPicture(MyProfile* c, eng::Node* panel) {
    auto* pic = panel->AddChild(std::make_unique<MyProfilePicture>(c));
    auto* p = static_cast<MyProfilePicture*>(pic);
    c->myProfilePicture = p;
    ui::Place(p, {360 - 92, 140, 184, 184});
    // The lobby's round avatar with its gold rim and drawn default picture.
    p->profileImage = lobby::MakeAvatar(p, "profileImage", {0, 0, 184, 184});
    p->profileImageButton = p->Add<ui::Button>("profileImageButton");
    ui::Place(p->profileImageButton, {0, 0, 184, 184});
    p->profileImageButton->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
    p->profileImageButton->SetOnClick([p] { p->ChangePicture(); });
    // A gold badge with a plus: the picture can be changed.
    auto* badge = th::MakePanel(p, "EditBadge", {132, 132, 48, 48}, th::kGold, 24);
    badge->SetBorder(th::kBackgroundTop, 3);
    th::MakeLabel(badge, "Plus", "+", {0, -2, 48, 48}, 38, th::kTextOnGold)->SetBold(true);
}

void BuildProfilePanel(MyProfile* c, kit::Form& f) {
    eng::Node* panel = c->Add<eng::Node>("myProfileParent");
    ui::Stretch(panel);
    c->myProfileParent = panel;
    BuildPicture(c, panel);

    auto* card = f.Card(panel, "FieldsCard", {kit::kCardX, kFieldsTop, kit::kCardW, kCardH});
    const float full = kit::kInnerW;
    // The names are edited in place and saved with UPDATE.
    c->usernameInput = Row(f, card, "usernameInput", "User Name", "Your user name", 0, full);
    c->nameInput = Row(f, card, "nameInput", "Name", "Your name", 1, full);
    c->mobileInput =
        Row(f, card, "mobileInput", "Mobile Number", "", 2, full, ui::ContentType::IntegerNumber);
    c->mobileInput->SetInteractable(false);  // the number is the account; it is not edited here
    c->emailInput = Row(f, card, "emailInput", "E-mail", "you@example.com", 3, full - 170,
                        ui::ContentType::Email);
    c->verifyEmailButton =
        f.PrimaryButton(card, "verify_email", "Verify",
                        {kit::kInnerX + full - 156, 20 + 3 * kRowStep + kRowField, 156, kFieldH});
    c->verifyEmailButtonText = c->verifyEmailButton->Caption();
    c->verifyEmailButtonText->SetFontSize(26);
    c->verificationText =
        th::MakeLabel(card, "verificationText", "Verify your e-mail to get updates and receipts",
                      {kit::kInnerX, 20 + 3 * kRowStep + kRowField + kFieldH + 8, full, 28}, 21,
                      th::kGold, ui::TextAlign::Left);
    // Over the fields while a save is out, so nothing changes under it.
    auto* mask = th::MakePanel(card, "inputMaskImage", {0, 0, kit::kCardW, kCardH},
                               {0, 0, 0, 0.35f}, th::kCardRadius);
    mask->blocksInput = true;
    mask->SetActive(false);
    c->inputMaskImage = mask;

    // KYC state with its button.
    auto* kyc = f.Card(panel, "KycCard", {kit::kCardX, 856, kit::kCardW, 84});
    th::MakeLabel(kyc, "KycTitle", "KYC", {28, 6, 200, 34}, 22, th::kMuted, ui::TextAlign::Left);
    c->kycPendingText = th::MakeLabel(kyc, "kycPendingText", "", {28, 36, 380, 40}, th::kBodySize,
                                      th::kWhite, ui::TextAlign::Left);
    f.SecondaryButton(kyc, "kyc", "KYC DETAILS", {kit::kCardW - 228, 14, 204, 56})
        ->Caption()
        ->SetFontSize(24);

    auto* stats = panel->Add<eng::Node>("Stats");
    ui::Place(stats, {kit::kCardX, 954, kit::kCardW, 104});
    c->totalMatchesText = Stat(stats, "totalMatchesText", "Matches", 0);
    c->winMatchesText = Stat(stats, "winMatchesText", "Wins", 220);
    c->moneyEarnedText = Stat(stats, "moneyEarnedText", "Earned", 440);

    c->errorText = th::MakeLabel(panel, "errorText", "", {kit::kCardX, 1062, kit::kCardW, 40},
                                 th::kSmallSize, th::kRed);
    c->errorText->SetWrap(true);
    c->errorText->SetActive(false);
    c->updateButton =
        f.PrimaryButton(panel, "update", "UPDATE", {kit::kCardX, 1104, kit::kCardW, 84});

    const char* links[3][2] = {{"bank_details", "Bank Details"},
                               {"referral_history", "Referrals"},
                               {"game_history", "Game History"}};
    for (int i = 0; i < 3; ++i)
        f.Link(panel, links[i][0], links[i][1], {kit::kCardX + i * 214.f, 1200, 212, 56}, 25);
}

void BuildCodeArea(MyProfile* c, kit::Form& f) {
    eng::Node* area = c->Add<eng::Node>("otpParent");
    ui::Stretch(area);
    c->otpParent = area;

    auto* mask = th::MakeBlocker(area, "maskForWaiting");
    c->maskForWaiting = mask;
    auto* box = f.Card(mask, "Box", {110, 520, 500, 200});
    th::MakeLabel(box, "Spinner", "\xE2\x8F\xB3", {0, 24, 500, 70}, 54, th::kGold);
    c->maskForWaitingText = th::MakeLabel(box, "maskForWaitingText", "Please wait...",
                                          {30, 108, 440, 70}, th::kBodySize, th::kWhite);
    c->maskForWaitingText->SetWrap(true);

    auto* popUp = th::MakeBlocker(area, "otpPopUp");
    c->otpPopUp = popUp;
    auto* card = f.Card(popUp, "Card", {kit::kCardX, 300, kit::kCardW, 620});
    c->otpBackButton = f.Link(card, "close_verify_email_otp", "\xE2\x80\xB9  BACK",
                              {16, 16, 150, 56}, th::kSmallSize);
    th::MakeLabel(card, "Title", "Verify E-mail", {0, 84, kit::kCardW, 60}, th::kTitleSize,
                  th::kGold)
        ->SetBold(true);
    th::MakeLabel(card, "Subtitle", "Enter the 6 digit code we sent to your e-mail",
                  {kit::kInnerX, 146, kit::kInnerW, 40}, th::kSmallSize, th::kMuted)
        ->SetWrap(true);
    const float rowW = kit::CodeEntry::kBoxes * 76 + (kit::CodeEntry::kBoxes - 1) * 14;
    c->otp.Build(card, {(kit::kCardW - rowW) / 2, 214, rowW, 96});
    c->otp.BuildCountdown(card, f, "resend_otp_btn", {kit::kInnerX, 326, kit::kInnerW, 52});
    c->resendEmailOTPButton = c->otp.resendOnTextParent->FindAs<ui::Button>("resend_otp_btn");
    c->verifyEmailErrorText = f.ErrorLabel(card, "verifyEmailErrorText", 392);
    c->verifyEmailOTPButton = f.PrimaryButton(card, "verify_email_otp_btn", "VERIFY",
                                              {kit::kInnerX, 448, kit::kInnerW, kit::kButtonH});
    th::MakeLabel(card, "Hint", "Check your inbox and spam folder",
                  {kit::kInnerX, 560, kit::kInnerW, 40}, 20, th::kMuted);
}

void BuildPictureOverlay(MyProfile* c) {
    auto* mask = th::MakeBlocker(c, "maskForWaitingMyProfile");
    c->maskForWaitingMyProfile = mask;
    auto* box = th::MakePanel(mask, "Box", {110, 520, 500, 220});
    box->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(box, "Spinner", "\xE2\x8F\xB3", {0, 24, 500, 70}, 54, th::kGold);
    th::MakeLabel(box, "Title", "Updating your picture", {20, 104, 460, 44}, th::kBodySize,
                  th::kWhite);
    c->uploadProgressText =
        th::MakeLabel(box, "uploadProgressText", "", {20, 152, 460, 40}, th::kSmallSize, th::kGold);
}

}  // namespace

std::unique_ptr<eng::Node> BuildMyProfileScreen() {
    auto screen = kit::MakeScreen<MyProfile>();
    MyProfile* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "My Profile");
    BuildProfilePanel(c, f);
    BuildCodeArea(c, f);
    BuildPictureOverlay(c);
    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildNameUpdateScreen() {
    auto screen = kit::MakeScreen<NameUpdate>();
    NameUpdate* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Edit Name");
    eng::Node* panel = nullptr;
    auto* card = f.Panel(c, "namePanel", 420, &panel, 200);
    c->titleText =
        th::MakeLabel(card, "titleText", "Name", {0, 34, kit::kCardW, 56}, 40, th::kGold);
    c->titleText->SetBold(true);
    f.Caption(card, "Enter the new name", 110);
    c->nameInput = f.Field(card, "nameInput", "New name", 144);
    c->errorText = f.ErrorLabel(card, "errorText", 244);
    f.PrimaryButton(card, "update", "UPDATE", {kit::kInnerX, 292, kit::kInnerW, kit::kButtonH});
    c->SetOptions(NameUpdate::Options::NameUpdate);
    return screen;
}
