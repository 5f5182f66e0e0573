// The KYC screen's view: a column of the two numbers on a card, one tile per document photo (a
// tap picks the photo, the tile shows it) and the submit button below.
#include <optional>

#include "account/kyc.h"
#include "kit/form.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"

namespace th = ui::theme;

namespace {

// PAN numbers are letters and digits; typed letters go in as capitals.
std::optional<char32_t> PanChars(const std::string&, char32_t c) {
    // Moves a lower-case letter to the same place among the capitals: 'b' is 98 - 97 + 65 = 66,
    // which is 'B'. Characters outside the letters and digits of ASCII yield nullopt.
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
    th::MakeLabel(well, "Plus", "+", {0, (h - 68) / 2 - 76, w - 32, 84}, 60, th::kMuted);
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
    auto* page = f.Page(c, kit::kHeaderH + 16);
    c->statusText = f.Text(page, "statusText", "Verify your identity to withdraw your winnings");

    auto* card = f.CardColumn(page, "NumbersCard");
    card->padding.top = card->padding.bottom = 22;
    f.Caption(card, "PAN Number");
    c->panInputField = f.Field(card, "panInputField", "ABCDE1234F");
    c->panInputField->SetCharFilter(&PanChars);
    f.Caption(card, "Aadhaar Number");
    c->aadharInputField = f.Field(card, "aadharInputField", "12 digit Aadhaar number",
                                  ui::ContentType::IntegerNumber);
    c->aadharInputField->SetCharFilter(&kit::DigitsOnly);

    c->panImage = Tile(f, page, "uploadpan", "panImage", "PAN Card", {0, 0, kit::kCardW, 230});
    auto* backs = f.Row(page, "AadhaarPhotos", 220, 16);
    c->aadharImageF =
        Tile(f, backs, "uploadaadharfront", "aadharImageF", "Aadhaar Front", {0, 0, 312, 220});
    c->aadharImageB =
        Tile(f, backs, "uploadaadharback", "aadharImageB", "Aadhaar Back", {0, 0, 312, 220});

    c->errorText = f.ErrorLabel(page, "errorText");
    c->uploadProgressText = f.Text(page, "uploadProgressText", "", 22, th::kGold);
    c->submitBtn = f.PrimaryButton(page, "submit", "SUBMIT");
    f.Text(page, "Note", "Your documents are kept safe and used for verification only", 20);
    c->Init();
    return screen;
}
