// The settings screen's view: a column of a card of three switches and the language, the
// information pages,
// then logout and quit.
#include "account/settings.h"
#include "kit/form.h"
#include "kit/language.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/toggle.h"

namespace th = ui::theme;

namespace {

// Deep enough for the white caption to read on it.
constexpr eng::Color kLogoutRed = eng::Color::Rgb(0xC6, 0x28, 0x28);

// A pill switch: gold with its knob at the right while on, grey with the knob at the left off.
ui::Toggle* Switch(eng::Node* row, const std::string& name, const std::string& caption,
                   const std::string& detail) {
    th::MakeLabel(row, "Caption", caption, {28, 14, 420, 40}, th::kBodySize, th::kWhite,
                  ui::TextAlign::Left);
    th::MakeLabel(row, "Detail", detail, {28, 54, 440, 30}, 21, th::kMuted, ui::TextAlign::Left);
    auto* t = row->Add<ui::Toggle>(name);
    // The switch ends 28 before the card's right edge, the same margin as the caption has at the
    // left.
    ui::Place(t, {kit::kCardW - 28 - 112, 24, 112, 56});
    t->SetDrawCheck(false);
    t->SetColors(th::kDisabled, th::kGold);
    // Half the height of 56, which rounds the ends into a pill.
    t->SetCornerRadius(28);
    // The knobs keep 4 from the edge at either end: 60 + 48 + 4 = 112 for this one, and the other
    // starts at 4.
    auto* on = th::MakePanel(t, "KnobOn", {60, 4, 48, 48}, th::kWhite, 24);
    // The toggle looks after this knob as its graphic. KnobOff is an ordinary child, so SyncKnob()
    // has to show and hide it.
    t->SetGraphic(on);
    auto* off = th::MakePanel(t, "KnobOff", {4, 4, 48, 48}, th::kWhite, 24);
    off->SetActive(!t->IsOn());
    return t;
}

constexpr float kLanguageRowH = 160;

// The language: two choices side by side below the caption, the chosen one gold. Each language
// is named in its own script, so a player who cannot read the other finds theirs.
void LanguageRow(kit::Form& f, Settings* c, ui::Image* prefs) {
    auto* row = prefs->Add<eng::Node>("languageRow");
    // The row starts below three switch rows of 102 and the top margin of 8, at 314.
    ui::Place(row, {0, 8 + 3 * 102.f, kit::kCardW, kLanguageRowH});
    th::MakePanel(row, "Divider", {24, 0, kit::kCardW - 48, 2}, th::kCardBorder, 0);
    th::MakeLabel(row, "Caption", "Language", {28, 14, 280, 40}, th::kBodySize, th::kWhite,
                  ui::TextAlign::Left);
    th::MakeLabel(row, "Detail", "The app's texts", {300, 14, kit::kCardW - 328, 40}, 21,
                  th::kMuted, ui::TextAlign::Right);
    // What is left after two margins of 28 and a gap of 16 is halved, so the second button ends 28
    // before the card's edge.
    const float w = (kit::kCardW - 56 - 16) / 2;
    c->englishButton = f.SecondaryButton(row, "language_en", "English", {28, 66, w, 72});
    c->hindiButton = f.SecondaryButton(row, "language_hi", "हिन्दी", {28 + w + 16, 66, w, 72});
    // Both button pointers must be set by now, as a null one is skipped and would keep its plain
    // colours.
    c->ShowChosenLanguage();
}

// Finds the knob by the name Switch() gave it; the two names must stay the same.
void SyncKnob(ui::Toggle* t) {
    if (auto* off = t->Child("KnobOff")) off->SetActive(!t->IsOn());
}

}  // namespace

std::unique_ptr<eng::Node> BuildSettingsScreen() {
    auto screen = kit::MakeScreen<Settings>();
    Settings* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Settings");

    auto* page = f.Page(c, kit::kHeaderH + 30);
    // 318 is the margin of 8, three rows of 102 and 4 to spare; with the language row the card is
    // 478 high and its content ends at 474.
    auto* prefs = f.Card(page, "Preferences", {0, 0, kit::kCardW, 318 + kLanguageRowH});
    // Each line is a switch's node name, caption and detail. The order counts, because the toggles
    // are assigned to their fields by index below.
    const char* rows[3][3] = {
        {"notificationToggle", "Notifications", "Tournament and offer alerts"},
        {"soundToggle", "Sound", "Music and button sounds"},
        {"vibrationToggle", "Vibration", "Buzz on your turn"}};
    ui::Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        auto* row = prefs->Add<eng::Node>(std::string(rows[i][0]) + "Row");
        ui::Place(row, {0, 8 + i * 102.f, kit::kCardW, 102});
        toggles[i] = Switch(row, rows[i][0], rows[i][1], rows[i][2]);
        // The line sits at the top of a row, so the first row, at the card's edge, has none.
        if (i > 0) th::MakePanel(row, "Divider", {24, 0, kit::kCardW - 48, 2}, th::kCardBorder, 0);
    }
    c->notificationToggle = toggles[0];
    c->soundToggle = toggles[1];
    c->vibrationToggle = toggles[2];
    // The knob is moved first, then the setting is stored. This callback replaces nothing in
    // Settings: it calls the screen's handler itself.
    c->notificationToggle->onValueChanged = [c](const std::string&, bool) {
        SyncKnob(c->notificationToggle);
        c->OnNotificationToggleChange();
    };
    c->soundToggle->onValueChanged = [c](const std::string&, bool) {
        SyncKnob(c->soundToggle);
        c->OnSoundToggleChange();
    };
    c->vibrationToggle->onValueChanged = [c](const std::string&, bool) {
        SyncKnob(c->vibrationToggle);
        c->OnVibrationToggleChange();
    };
    LanguageRow(f, c, prefs);

    auto* pages = page->Add<ui::VerticalLayout>("Pages");
    ui::Place(pages, {0, 0, kit::kCardW, 0});
    // The height of 0 given above is filled in from the rows: five of 80 with four gaps of 10 make
    // 440.
    pages->fitHeight = true;
    pages->spacing = 10;
    const char* links[5][2] = {{"helpdesk", "Help Desk"},
                               {"about_us", "About Us"},
                               {"privacy_policy", "Privacy Policy"},
                               {"terms_and_condition", "Terms & Conditions"},
                               {"refund_and_cancellation", "Refund & Cancellation"}};
    // The first string is the name OnClickOnButton() tests, the second the caption.
    for (const auto& link : links) f.ListRow(pages, link[0], link[1], "\xE2\x80\xBA", 80);

    c->errorText = f.ErrorLabel(page, "errorText");
    // Settings::Logout() looks this button up by the name "logout" to hand it to its request, so
    // the name serves both the tap and that search.
    auto* logout = f.PrimaryButton(page, "logout", "LOGOUT");
    logout->SetColors(kLogoutRed, th::kDisabled);
    logout->Caption()->SetColor(th::kWhite);
    f.SecondaryButton(page, "quit", "QUIT GAME");

    // Init() sets the switches without notifying, so the callbacks above do not run and the knobs
    // are synced by hand. Without that, a switch built off and then set on would show both knobs.
    c->Init();
    SyncKnob(c->notificationToggle);
    SyncKnob(c->soundToggle);
    SyncKnob(c->vibrationToggle);
    return screen;
}
