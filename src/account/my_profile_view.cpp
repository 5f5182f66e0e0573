// The profile screen's and the name-editing screen's views: a column of the picture, the
// fields on one card, the KYC state and the three statistics; the e-mail code pop-up and the
// two waiting overlays above everything.
#include "account/my_profile.h"
#include "account/my_profile_picture.h"
#include "kit/avatar.h"
#include "kit/form.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"

namespace th = ui::theme;

namespace {

// The profile's fields are a little shorter than a form's, so the whole page fits a phone.
constexpr float kFieldH = 72;

// A caption and its field, one below the other in the card's column.
ui::InputField* Row(kit::Form& f, eng::Node* column, const std::string& name,
                    const std::string& caption, const std::string& placeholder,
                    ui::ContentType type = ui::ContentType::Standard) {
    f.Caption(column, caption);
    auto* field = f.Field(column, name, placeholder, type);
    // The form makes the field at its usual height, so the shorter one has to be set after the
    // call.
    field->rect.sizeDelta.y = kFieldH;
    return field;
}

// A statistic: its figure large and gold over a muted caption.
ui::Label* Stat(eng::Node* parent, const std::string& name, const std::string& caption, float x) {
    // The panel is 200 by 104, as high as the Stats row it goes into. The figure and the caption
    // keep 8 free at both sides: 8 + 184 + 8 = 200.
    auto* tile = th::MakePanel(parent, name + "Tile", {x, 0, 200, 104}, th::kCard, 18);
    tile->SetBorder(th::kCardBorder, 2);
    // A dash stands here until the screen writes a number into the returned label.
    auto* figure = th::MakeLabel(tile, name, "-", {8, 12, 184, 50}, 36, th::kGold);
    figure->SetBold(true);
    figure->SetFitWidth(true);
    th::MakeLabel(tile, "Caption", caption, {8, 64, 184, 30}, 22, th::kMuted);
    return figure;
}

// The picture is a node of its own with the avatar and the button as its children. The button has
// the avatar's 184 by 184 rectangle, so a tap anywhere on the picture starts ChangePicture().
void BuildPicture(MyProfile* c, kit::Form& f, eng::Node* column) {
    auto* slot = f.Slot(column, "Picture", 184);
    auto* pic = slot->AddChild(std::make_unique<MyProfilePicture>(c));
    // The cast holds because the node was made as a MyProfilePicture in the line above.
    auto* p = static_cast<MyProfilePicture*>(pic);
    c->myProfilePicture = p;
    // 92 is half of 184, which centres the picture across the card's width.
    ui::Place(p, {kit::kCardW / 2 - 92, 0, 184, 184});
    // The lobby's round avatar with its gold rim and drawn default picture.
    p->profileImage = kit::MakeAvatar(p, "profileImage", {0, 0, 184, 184});
    p->profileImageButton = p->Add<ui::Button>("profileImageButton");
    ui::Place(p->profileImageButton, {0, 0, 184, 184});
    // Both colours have zero alpha, so the button takes taps without hiding the avatar.
    p->profileImageButton->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
    p->profileImageButton->SetOnClick([p] { p->ChangePicture(); });
    // A gold badge with a plus, on the button since it is part of what a tap changes.
    auto* badge =
        th::MakePanel(p->profileImageButton, "EditBadge", {132, 132, 48, 48}, th::kGold, 24);
    // From 132 with a side of 48 the badge ends at 180, 4 short of the picture's edge; its radius
    // of 24 is half the side, which makes it round.
    badge->SetBorder(th::kBackgroundTop, 3);
    th::MakeLabel(badge, "Plus", "+", {0, 0, 48, 48}, 38, th::kTextOnGold)->SetBold(true);
}

// Widgets that the screen reads or changes later are stored in MyProfile's fields; fixed titles
// and captions are not kept. The order of the calls is the order down the page.
void BuildProfilePanel(MyProfile* c, kit::Form& f) {
    eng::Node* panel = c->Add<eng::Node>("myProfileParent");
    ui::Stretch(panel);
    c->myProfileParent = panel;
    auto* page = f.Page(panel, kit::kHeaderH + 16);
    BuildPicture(c, f, page);

    auto* card = f.CardColumn(page, "FieldsCard");
    card->padding.top = card->padding.bottom = 16;
    card->spacing = 6;
    // The names are edited in place and saved with UPDATE.
    c->usernameInput = Row(f, card, "usernameInput", "User Name", "Your user name");
    c->nameInput = Row(f, card, "nameInput", "Name", "Your name");
    c->mobileInput =
        Row(f, card, "mobileInput", "Mobile Number", "", ui::ContentType::IntegerNumber);
    c->mobileInput->SetInteractable(false);  // the number is the account; it is not edited here
    f.Caption(card, "E-mail");
    auto* email = f.Row(card, "EmailRow", kFieldH, 14);
    // The input and the button differ in width, so the row must not even them out: kInnerW - 170
    // for the input, a gap of 14 and 156 for the button add up to kInnerW.
    email->equalWidths = false;
    c->emailInput = th::MakeInput(email, "emailInput", "you@example.com",
                                  {0, 0, kit::kInnerW - 170, kFieldH}, ui::ContentType::Email);
    c->emailInput->SetCornerRadius(16);
    c->verifyEmailButton = f.PrimaryButton(email, "verify_email", "Verify", {0, 0, 156, kFieldH});
    c->verifyEmailButtonText = c->verifyEmailButton->Caption();
    c->verifyEmailButtonText->SetFontSize(26);
    c->verificationText =
        f.Text(card, "verificationText", "Verify your e-mail to get updates and receipts", 21,
               th::kGold, ui::TextAlign::Left);
    // Over the fields while a save is out, so nothing changes under it.
    auto* mask =
        th::MakePanel(card, "inputMaskImage", {0, 0, 10, 10}, {0, 0, 0, 0.35f}, th::kCardRadius);
    // The 10 by 10 rectangle above is just a start: stretching makes the mask cover the card, and
    // the card's own radius keeps the shade within its round corners.
    ui::Stretch(mask);
    mask->blocksInput = true;
    // Hidden at first, since an active mask would keep the player from the fields.
    mask->SetActive(false);
    c->inputMaskImage = mask;

    // KYC state with its button.
    auto* kyc = f.Card(page, "KycCard", {0, 0, kit::kCardW, 84});
    th::MakeLabel(kyc, "KycTitle", "KYC", {28, 6, 200, 34}, 22, th::kMuted, ui::TextAlign::Left);
    c->kycPendingText = th::MakeLabel(kyc, "kycPendingText", "", {28, 36, 380, 40}, th::kBodySize,
                                      th::kWhite, ui::TextAlign::Left);
    // The button ends 24 before the card's right edge (228 - 204), and 14 + 56 + 14 = 84 centres
    // it in the card's height.
    f.SecondaryButton(kyc, "kyc", "KYC DETAILS", {kit::kCardW - 228, 14, 204, 56})
        ->Caption()
        ->SetFontSize(24);

    // Three tiles of 200 and two gaps of 20 take 640. The row sets the tiles side by side, so each
    // gets an x of 0.
    auto* stats = f.Row(page, "Stats", 104, 20);
    c->totalMatchesText = Stat(stats, "totalMatchesText", "Matches", 0);
    c->winMatchesText = Stat(stats, "winMatchesText", "Wins", 0);
    c->moneyEarnedText = Stat(stats, "moneyEarnedText", "Earned", 0);

    c->errorText = f.ErrorLabel(page, "errorText");
    c->updateButton = f.PrimaryButton(page, "update", "UPDATE", {0, 0, kit::kCardW, 84});

    auto* links = f.Row(page, "Links", 56, 2);
    // The first of each pair is the name a tap passes to OnClickOnButton(), so it must match the
    // one tested there; the second is the caption.
    const char* names[3][2] = {{"bank_details", "Bank Details"},
                               {"referral_history", "Referrals"},
                               {"game_history", "Game History"}};
    for (const auto& link : names) f.Link(links, link[0], link[1], {0, 0, 212, 56}, 25);
}

// The waiting overlay and the code pop-up are separate blockers under otpParent, so one can be
// shown without the other.
void BuildCodeArea(MyProfile* c, kit::Form& f) {
    eng::Node* area = c->Add<eng::Node>("otpParent");
    ui::Stretch(area);
    c->otpParent = area;

    auto* mask = th::MakeBlocker(area, "maskForWaiting");
    c->maskForWaiting = mask;
    auto* box = f.Card(mask, "Box", {110, 520, 500, 200});
    // The rectangle is the one given to the card above; change both together.
    ui::PlaceOnSheet(box, {110, 520, 500, 200});
    th::MakeLabel(box, "Spinner", "\xE2\x8F\xB3", {0, 24, 500, 70}, 54, th::kGold);
    c->maskForWaitingText = th::MakeLabel(box, "maskForWaitingText", "Please wait...",
                                          {30, 108, 440, 70}, th::kBodySize, th::kWhite);
    c->maskForWaitingText->SetWrap(true);

    auto* popUp = th::MakeBlocker(area, "otpPopUp");
    c->otpPopUp = popUp;
    auto* card = f.CardColumn(f.SheetColumn(popUp, 300), "Card");
    card->padding.top = 16;
    auto* top = f.Slot(card, "Top", kit::kLinkH);
    c->otpBackButton = f.Link(top, "close_verify_email_otp", "\xE2\x80\xB9  BACK",
                              {0, 0, 150, kit::kLinkH}, th::kSmallSize);
    th::MakeLabel(card, "Title", "Verify E-mail", {0, 0, kit::kInnerW, 60}, th::kTitleSize,
                  th::kGold)
        ->SetBold(true);
    f.Text(card, "Subtitle", "Enter the 6 digit code we sent to your e-mail");
    // The code boxes and the countdown are built by c->otp; this function gives each a slot and
    // decides the order.
    c->otp.Build(f.Slot(card, "Code", 96), {0, 0, kit::kInnerW, 96});
    c->otp.BuildCountdown(f.Slot(card, "Countdown", kit::kLinkH), f, "resend_otp_btn",
                          {0, 0, kit::kInnerW, kit::kLinkH});
    // The countdown makes this button itself, so it is looked up after BuildCountdown() and by the
    // same name that was passed there.
    c->resendEmailOTPButton = c->otp.resendOnTextParent->FindAs<ui::Button>("resend_otp_btn");
    c->verifyEmailErrorText = f.ErrorLabel(card, "verifyEmailErrorText");
    c->verifyEmailOTPButton = f.PrimaryButton(card, "verify_email_otp_btn", "VERIFY");
    f.Text(card, "Hint", "Check your inbox and spam folder", 20);
}

// This overlay has no buttons and so needs no form; its box gets the panel and border by hand.
void BuildPictureOverlay(MyProfile* c) {
    auto* mask = th::MakeBlocker(c, "maskForWaitingMyProfile");
    c->maskForWaitingMyProfile = mask;
    auto* box = th::MakePanel(mask, "Box", {110, 520, 500, 220});
    ui::PlaceOnSheet(box, {110, 520, 500, 220});
    box->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(box, "Spinner", "\xE2\x8F\xB3", {0, 24, 500, 70}, 54, th::kGold);
    th::MakeLabel(box, "Title", "Updating your picture", {20, 104, 460, 44}, th::kBodySize,
                  th::kWhite);
    c->uploadProgressText =
        th::MakeLabel(box, "uploadProgressText", "", {20, 152, 460, 40}, th::kSmallSize, th::kGold);
}

}  // namespace

// The screen's pointer c stays valid after the return, because handing over the unique_ptr does
// not move the node itself. The form's buttons can therefore report to c by name for as long as
// the screen lives.
std::unique_ptr<eng::Node> BuildMyProfileScreen() {
    auto screen = kit::MakeScreen<MyProfile>();
    MyProfile* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "My Profile");
    BuildProfilePanel(c, f);
    // The code area and the picture overlay come after the page, so that they lie above it and its
    // header.
    BuildCodeArea(c, f);
    BuildPictureOverlay(c);
    // Init() comes after the three builders, when the widget pointers it may use are set.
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
    auto* card = f.PanelColumn(c, "namePanel", &panel, 200);
    c->titleText =
        th::MakeLabel(card, "titleText", "Name", {0, 0, kit::kInnerW, 56}, 40, th::kGold);
    c->titleText->SetBold(true);
    f.Caption(card, "Enter the new name");
    c->nameInput = f.Field(card, "nameInput", "New name");
    c->errorText = f.ErrorLabel(card, "errorText");
    f.PrimaryButton(card, "update", "UPDATE");
    // This comes last, once the title, the input and the error label exist; the screen starts out
    // as the name editor.
    c->SetOptions(NameUpdate::Options::NameUpdate);
    return screen;
}
