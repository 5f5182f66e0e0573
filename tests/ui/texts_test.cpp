// The app's texts in a further language: looked up by their English, templates filled after the
// lookup, shown again in the new language on a switch; outside and typed texts never change.
#include "ui/texts.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace {

const ui::TextTable kPirate = {
    {"Sound", "Noise"},
    {"Won {0} of {1}", "{1} be yours, {0} taken"},
    {"<b>Bold</b>", "<b>Brave</b>"},
};

struct TextsTest : ::testing::Test {
    testing_support::TestApp app;
    void TearDown() override { ui::SetLanguage("en", nullptr); }
};

TEST_F(TextsTest, LabelsFollowTheLanguageAndKeepTheirEnglish) {
    auto* plain = app.Root().Add<ui::Label>("plain", "Sound");
    auto* made = app.Root().Add<ui::Label>("made");
    made->SetText(ui::Fmt("Won {0} of {1}", {"3", "4"}));
    auto* rich = app.Root().Add<ui::Label>("rich", "<b>Bold</b>");
    auto* unknown = app.Root().Add<ui::Label>("unknown", "Vibration");
    auto* outside = app.Root().Add<ui::Label>("outside");
    outside->SetOutsideText("Sound");
    EXPECT_EQ(made->ShownText(), "Won 3 of 4");

    const std::uint64_t before = plain->Block().Version();
    ui::SetLanguage("xx", &kPirate);
    ui::RetranslateAll(app.Root());
    EXPECT_EQ(plain->ShownText(), "Noise");
    EXPECT_GT(plain->Block().Version(), before) << "a renderer must draw it anew";
    EXPECT_EQ(made->ShownText(), "4 be yours, 3 taken") << "the values move with the words";
    EXPECT_EQ(rich->DisplayedUtf8(), "Brave");
    EXPECT_EQ(unknown->ShownText(), "Vibration") << "without an entry the English shows";
    EXPECT_EQ(outside->ShownText(), "Sound") << "outside text is never looked up";
    // The code compares with the English, whatever is shown.
    EXPECT_EQ(plain->Text(), "Sound");
    EXPECT_EQ(made->Text(), "Won 3 of 4");
    EXPECT_FALSE(ui::HasTranslation("Vibration"));
    EXPECT_TRUE(ui::HasTranslation("Sound"));
    EXPECT_TRUE(
        ui::HasTranslation("\xE2\x82\xB9"
                           "100"))
        << "no letters, nothing to translate";

    ui::SetLanguage("en", nullptr);
    ui::RetranslateAll(app.Root());
    EXPECT_EQ(plain->ShownText(), "Sound");
    EXPECT_EQ(made->ShownText(), "Won 3 of 4");
}

TEST_F(TextsTest, TemplateValuesAndTypedTextAreNeverMarkupOrLookedUp) {
    ui::SetLanguage("xx", &kPirate);
    auto* made = app.Root().Add<ui::Label>("made");
    made->SetText(ui::Fmt("Won {0} of {1}", {"<b>x</b>", "{0}"}));
    EXPECT_EQ(made->DisplayedUtf8(), "{0} be yours, <b>x</b> taken");
    // Values are outside text: hidden controls go, and the whole keeps to what a label shows.
    made->SetText(ui::Fmt("Won {0} of {1}", {std::string(3000, 'x'), "\u202Ey"}));
    EXPECT_LE(made->DisplayedText().size(), eng::kOutsideTextLimit + 1) << "and its ellipsis";
    EXPECT_EQ(made->Text().find("\u202E"), std::string::npos);
    auto* field = app.Root().Add<ui::InputField>("field");
    field->SetText("Sound");
    EXPECT_EQ(field->TextComponent()->ShownText(), "Sound");
}

}  // namespace
