// The settings screen's view on the 720 x 1280 sheet: a card of three switches, a card of
// information pages, then logout and quit.
#include "account/settings.h"
#include "kit/form.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/toggle.h"

namespace th = ui::theme;

namespace {

// A pill switch: gold with its knob at the right while on, grey with the knob at the left off.
ui::Toggle* Switch(eng::Node* row, const std::string& name, const std::string& caption,
                   const std::string& detail) {
    th::MakeLabel(row, "Caption", caption, {28, 14, 420, 40}, th::kBodySize, th::kWhite,
                  ui::TextAlign::Left);
    th::MakeLabel(row, "Detail", detail, {28, 54, 440, 30}, 21, th::kMuted, ui::TextAlign::Left);
    auto* t = row->Add<ui::Toggle>(name);
    ui::Place(t, {kit::kCardW - 28 - 112, 24, 112, 56});
    t->SetDrawCheck(false);
    t->SetColors(th::kDisabled, th::kGold);
    t->SetCornerRadius(28);
    auto* on = th::MakePanel(t, "KnobOn", {60, 4, 48, 48}, th::kWhite, 24);
    t->SetGraphic(on);
    auto* off = th::MakePanel(t, "KnobOff", {4, 4, 48, 48}, th::kWhite, 24);
    off->SetActive(!t->IsOn());
    return t;
}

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

    auto* prefs = f.Card(c, "Preferences", {kit::kCardX, 150, kit::kCardW, 318});
    const char* rows[3][3] = {
        {"notificationToggle", "Notifications", "Tournament and offer alerts"},
        {"soundToggle", "Sound", "Music and button sounds"},
        {"vibrationToggle", "Vibration", "Buzz on your turn"}};
    ui::Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        auto* row = prefs->Add<eng::Node>(std::string(rows[i][0]) + "Row");
        ui::Place(row, {0, 8 + i * 102.f, kit::kCardW, 102});
        toggles[i] = Switch(row, rows[i][0], rows[i][1], rows[i][2]);
        if (i > 0) th::MakePanel(row, "Divider", {24, 0, kit::kCardW - 48, 2}, th::kCardBorder, 0);
    }
    c->notificationToggle = toggles[0];
    c->soundToggle = toggles[1];
    c->vibrationToggle = toggles[2];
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

    auto* pages = c->Add<eng::Node>("Pages");
    ui::Place(pages, {kit::kCardX, 488, kit::kCardW, 460});
    const char* links[5][2] = {{"helpdesk", "Help Desk"},
                               {"about_us", "About Us"},
                               {"privacy_policy", "Privacy Policy"},
                               {"terms_and_condition", "Terms & Conditions"},
                               {"refund_and_cancellation", "Refund & Cancellation"}};
    for (int i = 0; i < 5; ++i) {
        auto* row = f.ListRow(pages, links[i][0], links[i][1], "\xE2\x80\xBA", 80);
        ui::Place(row, {0, i * 90.f, kit::kCardW, 80});
    }

    c->errorText = th::MakeLabel(c, "errorText", "", {kit::kCardX, 954, kit::kCardW, 64},
                                 th::kSmallSize, th::kRed);
    c->errorText->SetWrap(true);
    c->errorText->SetActive(false);
    auto* logout = f.PrimaryButton(c, "logout", "LOGOUT", {kit::kCardX, 1024, kit::kCardW, 92});
    logout->SetColors(th::kPlayer[0], th::kDisabled);
    logout->Caption()->SetColor(th::kWhite);
    f.SecondaryButton(c, "quit", "QUIT GAME", {kit::kCardX, 1132, kit::kCardW, 92});

    c->Init();
    SyncKnob(c->notificationToggle);
    SyncKnob(c->soundToggle);
    SyncKnob(c->vibrationToggle);
    return screen;
}
