// The referral question, the code entry and its body, refer-and-earn with its share, and the
// referral history, tapped through their nodes against a scripted REST peer.
#include "referral/referral.h"

#include "core/deployment_settings.h"
#include "kit/language.h"
#include "wallet/wallet_fixture.h"

namespace wallet_test {
namespace {

const char* kSubmit = "/api/user/user-referral";
// The path ends in a slash because the user id follows it: the request for user 42 goes to this
// text plus "42". Scripted answers and lookups of received requests use the part without the id.
const char* kHistory = "/api/user/get-referral-history/";
const char* kAmount = "/api/user/get-referral-amount";

using Referral = WalletTest;

// The body is compared as exact text, so member order and spacing count as well as the values.
// "042" stays a string because JSON allows no leading zero, twenty nines because they exceed the
// largest 64-bit integer (about 1.8e19), and an empty id because it would leave the member without
// a value.
TEST(ReferralBodyTest, UserIdIsANumberOnlyWhenItIsAPlainInteger) {
    const std::pair<const char*, const char*> cases[] = {
        {"42", R"({"user_id":42,"referral_code":"ABC12"})"},
        {"ABC12", R"({"user_id":"ABC12","referral_code":"ABC12"})"},
        {"042", R"({"user_id":"042","referral_code":"ABC12"})"},
        {"99999999999999999999", R"({"user_id":"99999999999999999999","referral_code":"ABC12"})"},
        {"", R"({"user_id":"","referral_code":"ABC12"})"}};
    for (const auto& [id, body] : cases) EXPECT_EQ(ReferralBody(id, "ABC12"), body) << id;
    // A typed code cannot break out of its string.
    EXPECT_EQ(ReferralBody("7", "a\",\"x\":\"1"),
              R"({"user_id":7,"referral_code":"a\",\"x\":\"1"})");
}

// Each tap is followed by one frame before the open screens are read. Both "no" and a later "skip"
// must end on the dashboard alone, with neither the question nor the entry left over it.
TEST_F(Referral, QuestionLeadsToTheCodeEntryOrTheDashboard) {
    Show(MainMenuScreens::ReferralConfirm);
    Tap("ReferralConfirm/**/no");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
    Show(MainMenuScreens::ReferralConfirm);
    Tap("ReferralConfirm/**/yes");
    app.Frame();
    EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "ReferralInput"}));
    Tap("ReferralInput/**/skip");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
}

TEST_F(Referral, SubmittedCodeGoesOutAsTheBodyForNumericAndOtherUserIds) {
    // One scripted answer serves both rounds of the loop.
    peer.Answer("POST", kSubmit, Ok({{"message", "Referral code applied"}}));
    for (const char* id : {"42", "ABC12"}) {
        User().userId = id;
        Show(MainMenuScreens::ReferralInput);
        Type("ReferralInput/**/referralCodeInput", "ABC12");
        TapAndSettle("ReferralInput/**/submit");
        EXPECT_TRUE(IsGreen(As<ui::Label>("ReferralInput/**/errorText")));
        // After an accepted code the button stays locked while the message shows, so the same code
        // cannot be sent twice. A refusal frees it instead.
        EXPECT_FALSE(Interactable("ReferralInput/**/submit"));
        EXPECT_EQ(Text("ReferralInput/**/errorText"), "Referral code applied");
        // The screen leaves with the message, 2 s later.
        app.Advance(2.0 - kFrame);
        // One frame short of two seconds the entry must still be open, and the single frame after
        // that must close it, which pins the delay to within one frame.
        EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "ReferralInput"})) << id;
        app.Frame();
        EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"}) << id;
    }
    // The list covers both rounds in sending order: index 0 is the numeric id 42, written bare,
    // and index 1 is the id "ABC12", written in quotes.
    auto sent = peer.Received(kSubmit);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["body"], R"({"user_id":42,"referral_code":"ABC12"})");
    EXPECT_EQ(sent[1]["body"], R"({"user_id":"ABC12","referral_code":"ABC12"})");
}

TEST_F(Referral, EmptyCodeAndRefusalsShowTheirTextsAndFreeTheButton) {
    Show(MainMenuScreens::ReferralInput);
    Tap("ReferralInput/**/submit");
    EXPECT_FALSE(Interactable("ReferralInput/**/submit"));
    // The button is locked only as long as this message lasts: it is free again once the 1.5
    // seconds are over.
    ExpectMessageFor("ReferralInput/**/errorText", "Please enter referral code", 1.5);
    EXPECT_TRUE(Interactable("ReferralInput/**/submit"));
    // An empty code is caught on the screen, so no request may have reached the peer.
    EXPECT_TRUE(peer.Received(kSubmit).empty());

    // The peer's own errorMessage wins and stays 2 seconds. An error code without one gives the
    // fallback with one exclamation mark, and an answer with no code at all gives the one with
    // two, both for 1.5 seconds.
    const std::tuple<json, const char*, double> refusals[] = {
        {{{"code", 400}, {"errorMessage", "Referral code already used"}},
         "Referral code already used",
         2.0},
        {{{"code", 400}}, "Error in submit referral!", 1.5},
        {{{"data", 1}}, "Error in submit referral!!", 1.5}};
    // Typed once for all three rounds: if a refusal emptied the field, the next tap would show
    // "Please enter referral code" instead of the expected text.
    Type("ReferralInput/**/referralCodeInput", "ABC12");
    for (const auto& [answer, text, seconds] : refusals) {
        peer.Answer("POST", kSubmit, answer);
        TapAndSettle("ReferralInput/**/submit");
        // Unlike after an empty code, the button is already free while the message is still up.
        EXPECT_TRUE(Interactable("ReferralInput/**/submit")) << text;
        EXPECT_TRUE(IsRed(As<ui::Label>("ReferralInput/**/errorText")));
        ExpectMessageFor("ReferralInput/**/errorText", text, seconds);
    }
    EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "ReferralInput"}));
}

TEST_F(Referral, CodeEntryFromTheWalletReturnsToANewWallet) {
    Show(MainMenuScreens::Wallet);
    Tap("Wallet/**/coupons");
    app.Frame();
    ASSERT_NE(ReferralInput::instance, nullptr);
    EXPECT_EQ(ReferralInput::instance->isComeFrom, "Wallet");
    // The same button leads to the dashboard alone when the entry was reached through the
    // question. Coming from the wallet, it must lead back there.
    Tap("ReferralInput/**/skip");
    app.Frame();
    EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "Wallet"}));
}

TEST_F(Referral, ReferAndEarnShowsTheCodeAndAmountAndSharesOnceUntilTheFocusIsBack) {
    User().referralCode = "VEL42X";
    peer.Answer("GET", kAmount, Ok({{"referral_amount", 50}}));
    Show(MainMenuScreens::ReferAndEarn);
    // The amount comes from the peer's answer, so the request has to finish before the label is
    // read.
    Settle();
    EXPECT_EQ(Text("ReferAndEarn/**/referralCode"), "VEL42X");
    EXPECT_EQ(Text("ReferAndEarn/**/referralAmount"), "50/- for each sign-up");

    const std::string invitation =
        "Velmora Ludo\nHi, \nDownload the Velmora Ludo Game from here: " +
        DeploymentSettings::Get().appDownloadUrl + "\nand use my referral code \nVEL42X";
    Tap("ReferAndEarn/**/invite");
    app.engine->SetFocus(false);  // the share sheet is up
    Tap("ReferAndEarn/**/invite");
    app.Advance(1);
    // Two taps and a second of running time must give one share. Only the return of the focus lets
    // the next tap share again, which makes the list two entries long below.
    EXPECT_EQ(app.device->shared, std::vector<std::string>{invitation});
    app.engine->SetFocus(true);
    app.Frame();
    Tap("ReferAndEarn/**/invite");
    app.Frame();
    EXPECT_EQ(app.device->shared, (std::vector<std::string>{invitation, invitation}));
}

TEST_F(Referral, TheAmountLineAndTheInvitationAreInThePlayersLanguage) {
    kit::ShowLanguage(kit::Language::Hindi);
    // The destructor restores English even when an ASSERT leaves the test early, so later tests
    // that compare English texts are not affected.
    struct English {
        ~English() { kit::ShowLanguage(kit::Language::English); }
    } english;
    User().referralCode = "VEL42X";
    peer.Answer("GET", kAmount, Ok({{"referral_amount", 50}}));
    Show(MainMenuScreens::ReferAndEarn);
    Settle();
    auto* amount = As<ui::Label>("ReferAndEarn/**/referralAmount");
    ASSERT_NE(amount, nullptr);
    // ShownText gives the translated line and Text the English one it was set with. The amount
    // moves with the sentence: 50 opens the English line but closes the Hindi one.
    EXPECT_EQ(amount->ShownText(), "हर साइन अप पर 50/-");
    EXPECT_EQ(amount->Text(), "50/- for each sign-up");
    Tap("ReferAndEarn/**/invite");
    app.Advance(1);
    EXPECT_EQ(app.device->shared,
              std::vector<std::string>{"Velmora Ludo\nनमस्ते, \nVelmora Ludo गेम यहाँ से डाउनलोड करें: " +
                                       DeploymentSettings::Get().appDownloadUrl +
                                       "\nऔर मेरा रेफ़रल कोड डालें \nVEL42X"});
}

TEST_F(Referral, ReferralAmountFailuresShowTheirTexts) {
    const std::pair<json, const char*> cases[] = {
        {{{"code", 500}, {"errorMessage", "Try later"}}, "Try later"},
        {{{"code", 500}}, "Error in Referral Amount."},
        {{{"data", 1}}, "Error in Referral Amount!"}};
    for (const auto& [answer, text] : cases) {
        // Each round replaces the answer for the path and shows the screen again, which sends a
        // new request.
        peer.Answer("GET", kAmount, answer);
        Show(MainMenuScreens::ReferAndEarn);
        Settle();
        EXPECT_TRUE(IsRed(As<ui::Label>("ReferAndEarn/**/errorText"))) << text;
        ExpectMessageFor("ReferAndEarn/**/errorText", text, 2.0);
        // A failed request must leave the amount line empty rather than show a sentence without a
        // number.
        EXPECT_EQ(Text("ReferAndEarn/**/referralAmount"), "");
    }
}

TEST_F(Referral, HistoryRowsAreNumberedFromOneInArrayOrder) {
    peer.Answer("GET", kHistory,
                Ok(json::array({{{"name", "Asha"}, {"referralUserBonus", "50"}},
                                {{"name", "<b>Ravi</b>"}, {"referralUserBonus", 25}},
                                {{"name", "Kiran"}, {"referralUserBonus", "50"}}})));
    Show(MainMenuScreens::ReferralHistory);
    Settle();
    // The path must end in the id of the fixture's user, as this test sets none itself.
    EXPECT_EQ(peer.Received(kHistory).at(0)["path"], std::string(kHistory) + "42");
    EXPECT_FALSE(Shown("ReferralHistory/**/noData"));
    const char* names[3] = {"Asha", "<b>Ravi</b>", "Kiran"};
    const char* bonus[3] = {"50", "25", "50"};
    for (int i = 0; i < 3; ++i) {
        // Node names count from zero while the number shown in the row counts from one, so
        // referralHistoryItem[0] shows "1".
        auto* row = Node("ReferralHistory/**/referralHistoryItem[" + std::to_string(i) + "]");
        ASSERT_NE(row, nullptr) << i;
        std::vector<ui::Label*> texts;
        for (auto& child : row->Children())
            if (auto* l = dynamic_cast<ui::Label*>(child.get())) texts.push_back(l);
        // Labels are taken from the row's direct children in order. Index 3 is read below, hence
        // at least four.
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[0]->Text(), std::to_string(i + 1));
        // A name is shown as typed, never read as markup.
        EXPECT_EQ(texts[1]->DisplayedUtf8(), names[i]);
        // The bonus may arrive as a string or a number: "50" and 25 both have to appear as plain
        // digits.
        EXPECT_EQ(texts[3]->Text(), bonus[i]);
    }
    EXPECT_EQ(Node("ReferralHistory/**/referralHistoryItem[3]"), nullptr);
}

TEST_F(Referral, EmptyHistoryShowsTheNoteAndAnswersWithoutDataSayWhy) {
    peer.Answer("GET", kHistory, Ok(json::array()));
    Show(MainMenuScreens::ReferralHistory);
    Settle();
    EXPECT_TRUE(Shown("ReferralHistory/**/noData"));

    // A success code without data has a text of its own, apart from an error code and from an
    // answer without any code.
    const std::pair<json, const char*> cases[] = {
        {{{"code", 200}}, "Referral history no data"},
        {{{"code", 404}}, "Error in get referral history."},
        {{{"data", 1}}, "Error in get referral history!"}};
    for (const auto& [answer, text] : cases) {
        peer.Answer("GET", kHistory, answer);
        Show(MainMenuScreens::ReferralHistory);
        Settle();
        ExpectMessageFor("ReferralHistory/**/errorText", text, 2.0);
    }
    // The screen has been shown four times by now, yet one close must leave only the dashboard.
    Tap("ReferralHistory/**/close");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
}

}  // namespace
}  // namespace wallet_test
