// The kit's view pieces on a headless engine: a small screen built the way a feature screen is,
// tapped through the hit test as a finger (or the console) would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_game_manager.h"
#include "kit/code_entry.h"
#include "kit/form.h"
#include "kit/message.h"
#include "kit/screen.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace {

// Passing its own type to the base gives the class a static instance pointer of that type, which
// the first test follows through the screen's life.
class Sample : public kit::Screen<Sample> {
  public:
    Sample() : Screen("Sample") {}
    const char* TypeName() const override { return "Sample"; }
    // Only records the name, so tests can compare which buttons reported and in what order.
    void OnClickOnButton(const std::string& name) { pressed.push_back(name); }

    std::vector<std::string> pressed;
    ui::InputField* mobile = nullptr;
    ui::InputField* password = nullptr;
    ui::Label* errorText = nullptr;
    kit::CodeEntry otp;
};

Sample* BuildSample(eng::Node& parent) {
    auto screen = kit::MakeScreen<Sample>();
    Sample* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    ui::MakeBackground(c);
    f.Header(c, "close", "Sample");
    eng::Node* panel = nullptr;
    auto* card = f.Panel(c, "formParent", 900, &panel, 140);
    f.Caption(card, "Mobile Number", 20);
    c->mobile = f.MobileField(card, "mobileInput", 54);
    f.Caption(card, "Password", 150);
    c->password = f.PasswordField(card, "passwordInput", "Password", 184);
    c->errorText = f.ErrorLabel(card, "errorText", 282);
    c->otp.Build(card, {0, 330, kit::kCardW, 96});
    c->otp.BuildCountdown(card, f, "resend_otp_btn", {kit::kInnerX, 440, kit::kInnerW, 52});
    f.PrimaryButton(card, "submit", "SUBMIT", {kit::kInnerX, 510, kit::kInnerW, kit::kButtonH});
    f.SecondaryButton(card, "cancel", "CANCEL", {kit::kInnerX, 620, kit::kInnerW, kit::kButtonH});
    f.Link(card, "more", "More", {kit::kInnerX, 730, kit::kInnerW, 48});
    auto* row = f.ListRow(card, "row_1", "Deposit",
                          "\xE2\x82\xB9"
                          "100");
    ui::Place(row, {0, 790, kit::kCardW, 100});
    f.ListRow(card, "", "Plain", "row")->SetActive(false);
    return static_cast<Sample*>(parent.AddChild(std::move(screen)));
}

// Searches at any depth below n, so tests need not know how the form nests its parts.
eng::Node* Named(eng::Node* n, const std::string& name) {
    return n->FindPath("**/" + name);
}

// A tap goes through the hit test and fails on a node that is hidden or covered; ui::Tap also
// gives the reason, which this drops.
bool Tapped(eng::Node* n) {
    return ui::Tap(n).ok;
}

class ScreenKit : public ::testing::Test {
  protected:
    void SetUp() override {
        // Added before the screen, so the screen lies on top of this full-size button and takes
        // its taps.
        below = app.Root().Add<ui::Button>("below");
        ui::Stretch(below);
        below->SetOnClick([this] { belowTapped = true; });
        s = BuildSample(app.Root());
    }
    // The app owns the tree; below and s are plain pointers into it and become invalid once their
    // nodes are destroyed.
    testing_support::TestApp app;
    ui::Button* below = nullptr;
    bool belowTapped = false;
    Sample* s = nullptr;
};

TEST_F(ScreenKit, TheScreenIsItsClassInstanceWhileItLivesAndCoversWhatIsBeneath) {
    EXPECT_EQ(Sample::instance, s);
    // rfind with position 0 matches only at the start, so this asks whether the reason begins with
    // those words.
    EXPECT_EQ(ui::Tap(below).reason.rfind("covered by", 0), 0u) << ui::Tap(below).reason;
    EXPECT_FALSE(belowTapped);
    s->Destroy();
    app.Frame();
    EXPECT_EQ(Sample::instance, nullptr);
    // The same button that was covered a moment ago takes the tap once the screen is gone.
    EXPECT_TRUE(Tapped(below));
    EXPECT_TRUE(belowTapped);
}

TEST_F(ScreenKit, EveryButtonReportsItsOwnName) {
    for (const char* name : {"close", "submit", "cancel", "more", "row_1"})
        EXPECT_TRUE(Tapped(Named(s, name))) << name;
    EXPECT_EQ(s->pressed, (std::vector<std::string>{"close", "submit", "cancel", "more", "row_1"}));
    // The row's last text argument ends up in its Detail label.
    EXPECT_EQ(Named(s, "row_1")->FindAs<ui::Label>("Detail")->Text(),
              "\xE2\x82\xB9"
              "100");
}

TEST_F(ScreenKit, FieldsFilterAndTheEyeShowsThePassword) {
    s->mobile->TypeText("98a76-5432109876543");
    EXPECT_EQ(s->mobile->Text(), "98765432109876543");  // digits only; the length is checked
    s->password->TypeText(std::string(130, 'p'));
    EXPECT_EQ(s->password->Text().size(), 130u);  // the server judges a password's length
    EXPECT_TRUE(s->password->IsMasked());
    auto* eye = s->password->FindAs<ui::Image>("ShowHidePasswordBtn/ShowHidePasswordImage");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->Picture(), kit::EyePicture(true));
    ASSERT_TRUE(Tapped(Named(s, "ShowHidePasswordBtn")));
    EXPECT_FALSE(s->password->IsMasked());
    EXPECT_EQ(eye->Picture(), kit::EyePicture(false));
    ASSERT_TRUE(Tapped(Named(s, "ShowHidePasswordBtn")));
    EXPECT_TRUE(s->password->IsMasked());
    EXPECT_TRUE(s->pressed.empty()) << "the eye is no screen button";
}

TEST_F(ScreenKit, MessagesShowInTheirToneAndGoAfterTheirTime) {
    app.Root().Add<GlobalGameManager>();
    // With a null text nothing is shown and the result is false, so a caller can pass a check's
    // outcome straight in and act on the return value.
    EXPECT_FALSE(kit::ShowProblem(s, s->errorText, nullptr));
    EXPECT_FALSE(s->errorText->IsActiveSelf());
    struct Row {
        kit::Tone tone;
        eng::Color color;
    } rows[] = {{kit::Tone::Failure, {1, 0, 0, 1}},
                {kit::Tone::Success, {0, 1, 0, 1}},
                {kit::Tone::Neutral, {1, 1, 1, 1}},
                {kit::Tone::Highlight, {0.9568f, 0.7254f, 0.04313f, 1}}};
    for (const Row& r : rows) {
        bool gone = false;
        // The callback holds a reference to a variable of this pass; it fires before the pass
        // ends, so the reference is still good when used.
        kit::ShowMessage(s, s->errorText, "Saved", r.tone, 2.0, [&gone] { gone = true; });
        EXPECT_TRUE(s->errorText->IsActiveSelf());
        EXPECT_EQ(s->errorText->Text(), "Saved");
        EXPECT_EQ(s->errorText->Color(), r.color);
        // Stops one frame of 1/30 s before the two seconds are up, so the label must still be
        // there; the next frame removes it and runs the callback.
        app.Advance(2.0 - 1.0 / 30);
        EXPECT_TRUE(s->errorText->IsActiveSelf());
        EXPECT_FALSE(gone);
        app.Frame();
        EXPECT_FALSE(s->errorText->IsActiveSelf());
        EXPECT_TRUE(gone);
    }
    EXPECT_TRUE(kit::ShowProblem(s, s->errorText, "Please enter amount"));
    EXPECT_EQ(s->errorText->Color(), (eng::Color{1, 0, 0, 1}));
    // The problem was shown without a duration, so it stays for the kit's own time.
    app.Advance(kit::kProblemSeconds);
    EXPECT_FALSE(s->errorText->IsActiveSelf());
}

TEST_F(ScreenKit, CodeEntryStepsThroughTheBoxesAndCountsDownToTheResendLink) {
    int changes = 0;
    s->otp.onChange = [&changes] { ++changes; };
    s->otp.FocusFirst();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(s->otp.otpInputsArr[i]->IsFocused()) << i;
        s->otp.otpInputsArr[i]->TypeText(std::to_string(9 - i));
    }
    EXPECT_TRUE(s->otp.AllFilled());
    EXPECT_EQ(s->otp.Code(), "987654");
    EXPECT_EQ(s->otp.otpFullInput->Text(), "987654");
    EXPECT_EQ(changes, 6);
    s->otp.otpInputsArr[5]->Backspace();
    EXPECT_TRUE(s->otp.otpInputsArr[4]->IsFocused());
    EXPECT_FALSE(s->otp.AllFilled());
    // The last digit typed again, where the focus now stands, fills the emptied box.
    s->otp.otpInputsArr[4]->TypeText("3");
    EXPECT_EQ(s->otp.Code(), "987653");
    EXPECT_EQ(s->otp.otpFullInput->Text(), "987653");
    s->otp.Clear();
    // A whole code typed into the first box (as a paste types it) fills the six.
    s->otp.otpInputsArr[0]->TypeText("1234567");
    EXPECT_EQ(s->otp.Code(), "123456");
    EXPECT_TRUE(s->otp.otpInputsArr[5]->IsFocused());
    s->otp.Clear();
    EXPECT_EQ(s->otp.Code(), "");
    EXPECT_EQ(s->otp.otpFullInput->Text(), "");
    EXPECT_TRUE(s->otp.otpFields.empty());

    eng::Node* resend = Named(s, "resend_otp_btn");
    EXPECT_FALSE(Tapped(resend));
    s->otp.StartCountdown(s);
    app.Advance(1.0);
    EXPECT_EQ(s->otp.otpSecondsText->Text(), "Enter the OTP in 59 sec");
    app.Advance(58.0);
    EXPECT_EQ(s->otp.otpSecondsText->Text(), "Enter the OTP in 1 sec");
    EXPECT_FALSE(Tapped(resend));
    app.Advance(1.0);
    EXPECT_FALSE(s->otp.otpSecondsText->IsActiveSelf());
    EXPECT_EQ(s->otp.otpSecondsText->Text(), "Enter the OTP in 60 sec");
    EXPECT_TRUE(Tapped(resend));
    EXPECT_EQ(s->pressed, std::vector<std::string>{"resend_otp_btn"});
    // A new countdown hides the link again at once; a stopped one leaves it be.
    s->otp.StartCountdown(s);
    EXPECT_TRUE(s->otp.otpSecondsText->IsActiveSelf());
    EXPECT_FALSE(s->otp.resendOnTextParent->IsActiveSelf());
    s->otp.StopCountdown(s);
    app.Advance(61);
    EXPECT_EQ(s->otp.otpSecondsText->Text(), "Enter the OTP in 60 sec");
    EXPECT_FALSE(s->otp.resendOnTextParent->IsActiveSelf());
}

}  // namespace
