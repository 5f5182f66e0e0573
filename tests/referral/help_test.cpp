// The help desk's outside pages, the how-to-play sequence, the rules switches and the
// information pages, tapped through their nodes.
#include "referral/help.h"

#include "core/deployment_settings.h"
#include "ui/toggle.h"
#include "wallet/wallet_fixture.h"

namespace wallet_test {
namespace {

using Help = WalletTest;

// The comparison is on the whole link, so it fixes which characters are escaped: blank, comma, CR
// and LF become %20, %2C, %0D and %0A, while the dots stay. Form encoding would turn blanks into
// "+", which a mailto link shows as a plus sign.
TEST(SupportMailTest, SubjectAndBodyArePercentEncodedWithBlanksAsPercent20) {
    EXPECT_EQ(SupportMailAddress("help@velmora.in"),
              "mailto:help@velmora.in?subject=My%20Subject&body=Hi%2C%0D%0APlease%20provide%20...");
}

TEST_F(Help, HelpDeskOpensTheChatPageAndTheMailAppThenCloses) {
    const auto& settings = DeploymentSettings::Get();
    Show(MainMenuScreens::HelpDesk);
    Tap("HelpDesk/**/chat");
    Tap("HelpDesk/**/email");
    // The whole list is compared, so the chat page must come first, the mail link second, and an
    // extra opened address fails too. Both expected values come from the deployment settings, so a
    // new address there needs no change here.
    EXPECT_EQ(app.device->openedUrls,
              (std::vector<std::string>{settings.supportChatUrl,
                                        SupportMailAddress(settings.supportEmail)}));
    Tap("HelpDesk/**/close");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
}

TEST_F(Help, HowToPlayStepsThroughItsPanelsAndStopsAtTheEnds) {
    Show(MainMenuScreens::GamePlayInstruction);
    auto* c = GamePlayInstruction::instance;
    ASSERT_NE(c, nullptr);
    // One digit per panel, in the order classic, quick, tips: "010" means that only the quick
    // panel shows. Comparing the full string also catches two panels shown at once or none.
    auto shown = [&] {
        std::string s;
        for (const char* p : {"classicLudoParent", "quickLudoParent", "tipsNTricksParent"})
            s += Shown(std::string("GamePlayInstruction/") + p) ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "100");
    // The order of the rows matters: each step starts from the panel the row before it left. Row
    // two ends on "010", so row three can use the next button inside the quick panel and reach
    // "001". The last three rows jump by tab instead.
    const std::pair<const char*, const char*> steps[] = {
        {"classicLudoParent/classic_prev_btn", "100"},  // the start stays put
        {"classicLudoParent/classic_next_btn", "010"},
        {"quickLudoParent/quick_next_btn", "001"},
        {"tipsNTricksParent/tips_next_btn", "001"},  // the end stays put
        {"tipsNTricksParent/tips_prev_btn", "010"},
        {"quickLudoParent/quick_prev_btn", "100"},
        {"Tabs/tips_n_tricks", "001"},
        {"Tabs/quick_ludo", "010"},
        {"Tabs/classic_ludo", "100"}};
    for (const auto& [button, after] : steps) {
        Tap(std::string("GamePlayInstruction/") + button);
        EXPECT_EQ(shown(), after) << button;
    }
    // The shown tab is gold with a dark caption; the others violet with white.
    EXPECT_EQ(c->classicLudoBtn->NormalColor(), c->optionOnSprite);
    // These colours hold because the table above ends on the classic tab; another last row would
    // need other expectations here.
    EXPECT_EQ(c->classicLudoBtn->Caption()->Color(), c->optionOnTextColor);
    EXPECT_EQ(c->quickLudoBtn->NormalColor(), c->optionOffSprite);
    EXPECT_EQ(c->tipsNTricksLudoBtn->Caption()->Color(), c->optionOffTextColor);
    Tap("GamePlayInstruction/**/close");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
}

TEST_F(Help, RulesSwitchesShowTheirPanelAndColourTheirCaption) {
    Show(MainMenuScreens::Rules);
    auto* c = Rules::instance;
    ASSERT_NE(c, nullptr);
    auto shown = [&] {
        std::string s;
        for (const char* p : {"tournmentParent", "gameplayParent", "pointsParent"})
            s += Shown(std::string("Rules/") + p) ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "010");
    // The screen opens on the gameplay panel, so the rows start with another one and come back to
    // gameplay last. That way each tap has to change the panel, and the caption colours below are
    // checked with gameplay on.
    const std::pair<const char*, const char*> steps[] = {{"tournmentOptionToggle", "100"},
                                                         {"pointsOptionToggle", "001"},
                                                         {"gameplayOptionToggle", "010"}};
    for (const auto& [toggle, after] : steps) {
        Tap(std::string("Rules/") + toggle);
        EXPECT_EQ(shown(), after) << toggle;
    }
    EXPECT_EQ(c->gameplayOptionText->Color(), c->optionOnTextColor);
    EXPECT_EQ(c->pointsOptionText->Color(), c->optionOffTextColor);
    Tap("Rules/**/close");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
}

TEST_F(Help, EveryInformationPageOpensWithItsTextAndCloses) {
    for (auto s : {MainMenuScreens::AboutUs, MainMenuScreens::PrivacyPolicy,
                   MainMenuScreens::TermsNCondition, MainMenuScreens::RefundNCancellations}) {
        const std::string name = MainMenuScreensName(s);
        Show(s);
        // The page's name is both its entry in the list of open screens and the root of its node
        // paths. A page that failed to open ends the test here, before its nodes are used.
        ASSERT_EQ(Open(), (std::vector<std::string>{"Dashboard", name}));
        // Only the length is checked, more than 80 bytes, so the wording may change but a missing
        // or stub text fails.
        EXPECT_GT(Text(name + "/**/section[1]/Body").size(), 80u) << name;
        Tap(name + "/**/close");
        app.Frame();
        EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"}) << name;
    }
}

}  // namespace
}  // namespace wallet_test
