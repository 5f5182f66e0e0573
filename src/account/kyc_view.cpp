// The KYC screen's view on the 720 x 1280 sheet: the two numbers on a card, one tile per
// document photo (a tap picks the photo, the tile shows it), the submit button below.
#include <optional>

#include "account/kyc.h"
#include "kit/form.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace th = ui::theme;

namespace {

// PAN numbers are letters and digits; typed letters go in as capitals.
std::optional<char32_t> PanChars(const std::string&, char32_t c) {
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return c;
    return std::nullopt;
}

// A document tile: a button holding the preview, with a hint shown until a photo is in.
ui::Image* Tile(kit::Form& f, eng::Node* parent, const std::string& button,
                const std::string& previewName, const std::string& title, const eng::Rect& box) {
    auto* b = f.SecondaryButton(parent, button, "", box);
    b->SetColors(th::kCard, th::kCard);
    b->SetCornerRadius(th::kCardRadius);
    b->SetBorder(th::kCardBorder, 2);
    const float w = box.w, h = box.h;
    th::MakeLabel(b, "Title", title, {20, 12, w - 40, 34}, 24, th::kGold, ui::TextAlign::Left)
        ->SetBold(true);
    auto* well = th::MakePanel(b, "Well", {16, 52, w - 32, h - 68}, {0, 0, 0, 0.22f}, 16);
    well->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(well, "Plus", "+", {0, (h - 68) / 2 - 56, w - 32, 64}, 60, th::kMuted);
    th::MakeLabel(well, "Hint", "Tap to add a photo", {0, (h - 68) / 2 + 6, w - 32, 34}, 22,
                  th::kMuted);
    auto* preview = well->Add<ui::Image>(previewName);
    ui::Stretch(preview, 4);
    preview->SetPreserveAspect(true);
    preview->SetColor({1, 1, 1, 0});  // shows once a photo is in
    return preview;
}

}  // namespace

std::unique_ptr<eng::Node> BuildKycScreen() {
    auto screen = kit::MakeScreen<KYC>();
    KYC* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "KYC Verification");
    c->statusText = th::MakeLabel(c, "statusText", "Verify your identity to withdraw your winnings",
                                  {kit::kCardX, 134, kit::kCardW, 40}, th::kSmallSize, th::kMuted);

    auto* card = f.Card(c, "NumbersCard", {kit::kCardX, 188, kit::kCardW, 262});
    f.Caption(card, "PAN Number", 18);
    c->panInputField =
        th::MakeInput(card, "panInputField", "ABCDE1234F", {kit::kInnerX, 50, kit::kInnerW, 76});
    c->panInputField->SetCornerRadius(16);
    c->panInputField->SetCharFilter(&PanChars);
    f.Caption(card, "Aadhaar Number", 138);
    c->aadharInputField =
        th::MakeInput(card, "aadharInputField", "12 digit Aadhaar number",
                      {kit::kInnerX, 170, kit::kInnerW, 76}, ui::ContentType::IntegerNumber);
    c->aadharInputField->SetCornerRadius(16);
    c->aadharInputField->SetCharFilter(&kit::DigitsOnly);

    c->panImage =
        Tile(f, c, "uploadpan", "panImage", "PAN Card", {kit::kCardX, 466, kit::kCardW, 246});
    c->aadharImageF = Tile(f, c, "uploadaadharfront", "aadharImageF", "Aadhaar Front",
                           {kit::kCardX, 728, 312, 236});
    c->aadharImageB = Tile(f, c, "uploadaadharback", "aadharImageB", "Aadhaar Back",
                           {kit::kCardX + 328, 728, 312, 236});

    c->errorText = th::MakeLabel(c, "errorText", "", {kit::kCardX, 976, kit::kCardW, 40},
                                 th::kSmallSize, th::kRed);
    c->errorText->SetWrap(true);
    c->errorText->SetActive(false);
    c->uploadProgressText = th::MakeLabel(c, "uploadProgressText", "",
                                          {kit::kCardX, 1018, kit::kCardW, 36}, 22, th::kGold);
    c->submitBtn =
        f.PrimaryButton(c, "submit", "SUBMIT", {kit::kCardX, 1064, kit::kCardW, kit::kButtonH});
    th::MakeLabel(c, "Note", "Your documents are kept safe and used for verification only",
                  {kit::kCardX, 1176, kit::kCardW, 36}, 20, th::kMuted);
    c->Init();
    return screen;
}
