// Withdrawals (plain, UPI, bank transfer) and the bank account on file.
#include "wallet/withdraw.h"

#include "support/frames.h"
#include "wallet_fixture.h"

namespace wallet_test {
namespace {

// Each path serves both as the key an answer is scripted under and as the prefix Received()
// searches by, whatever the method.
const char* kWithdraw = "/api/user/withdraw-request";
const char* kGetBank = "/api/user/get-bank-account";
const char* kAddBank = "/api/user/add-bank-account";

// The tests compare whole request bodies against literals that repeat these values, so a change
// here must be carried into the expected bodies for saving the account and for the bank transfer.
json Account() {
    return Ok({{"accountHolderName", "MEERA RAO"},
               {"bankName", "State Bank of India"},
               {"bankAddress", "MG Road, Bengaluru"},
               {"ifscCode", "SBIN0001234"},
               {"bankAccountNo", "123456789012"}});
}

// The outcomes every withdrawal shares: the answer, what shows and in which colour.
struct Outcome {
    // Printed with a failing check, so that a failure inside the loop tells which row it came
    // from.
    const char* name;
    std::string body;  // empty: no answer at all
    // Goes unused when the body is empty, because Script() then drops the request instead of
    // answering it.
    int status;
    const char* message;
    // Decides more than the colour: the green label goes with emptied input fields, and a red one
    // leaves what was typed in place for another try.
    bool success;
};
// Other tests pick rows 0 and 1 by index, so these two must stay first and stay successes. The
// code counts as success both as the number 200 and as the string "200". A code that is present
// but refused without a text gives the message ending in a full stop; a body without a code, or
// one that is not JSON, gives the one ending in an exclamation mark. The rupee message is split
// into two literals because the hex escape would otherwise swallow the digits of "100".
const Outcome kOutcomes[] = {
    {"success with text", R"({"code":200,"data":"Withdraw request of ₹100 received."})", 200,
     "Withdraw request of \xE2\x82\xB9"
     "100 received.",
     true},
    {"success", R"({"code":"200"})", 200, "Withdraw Request sended!", true},
    {"refused", R"({"code":403,"errorMessage":"Please complete your KYC"})", 403,
     "Please complete your KYC", false},
    {"refused quietly", R"({"code":400})", 400, "Error in sending Withdraw Request.", false},
    {"no code", R"({"data":"ok"})", 200, "Error in sending Withdraw Request!", false},
    {"not json", "Service Unavailable", 503, "Error in sending Withdraw Request!", false},
    {"no response", "", 0, "Error in withdraw request", false},
};

class WithdrawTest : public WalletTest {
  protected:
    // An empty body means the peer drops the request, which is a different case from an answer
    // with nothing in it. Call this before the tap that sends the withdrawal.
    void Script(const Outcome& o) {
        if (o.body.empty())
            peer.Drop("POST", kWithdraw);
        else
            peer.Answer("POST", kWithdraw, o.body, o.status);
    }
    // Takes the final entry of all withdrawals received so far, as the raw text of the body, so
    // key order and escaping count in comparisons. With nothing received it returns a marker,
    // which makes the comparison fail readably where back() on an empty vector would be undefined.
    std::string LastBody() {
        auto sent = peer.Received(kWithdraw);
        return sent.empty() ? "<none>" : sent.back()["body"].get<std::string>();
    }
};

// Runs the same check with a different KYC value in the signed-in record for each parameter.
class KycTest : public WithdrawTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // SetUp() calls Record() for both the stored form and the record in memory, and it runs after
    // construction, so the virtual call reaches this override and both copies carry the parameter.
    PlayerGameDetails Record() override {
        PlayerGameDetails r = WalletTest::Record();
        // The marker stands for a record with no KYC value at all, which the empty string
        // parameter cannot express because it sets a value that is present but empty.
        if (std::string(GetParam()) == "<unset>")
            r.kyc.reset();
        else
            r.kyc = GetParam();
        return r;
    }
};

TEST_P(KycTest, OnlyYesIsCompleted) {
    Show(MainMenuScreens::WithdrawAmount);
    EXPECT_EQ(Text("WithdrawAmount/**/mainBalanceText"), "1550");
    EXPECT_EQ(Text("WithdrawAmount/**/BalanceCard/Rupee"), kRupee);
    auto* kyc = As<ui::Label>("WithdrawAmount/**/kycStatusTxt");
    // The match is exact and case sensitive: of the seven parameters "Yes" alone gives COMPLETED,
    // while "yes" and "YES" are INCOMPLETED and red like a missing value.
    const bool done = std::string(GetParam()) == "Yes";
    EXPECT_EQ(kyc->Text(), done ? "COMPLETED" : "INCOMPLETED");
    EXPECT_EQ(IsRed(kyc), !done);
}
INSTANTIATE_TEST_SUITE_P(States, KycTest,
                         ::testing::Values("Yes", "yes", "YES", "Pending", "No", "", "<unset>"));

TEST_F(WithdrawTest, PlainWithdrawalChecksTheAmountAndShowsEveryOutcome) {
    Show(MainMenuScreens::WithdrawAmount);
    // An empty field has its own message. The rest share one: "0" and "00" are both zero, "12.5"
    // is not a whole number and "ten" is not a number.
    const std::pair<const char*, const char*> refused[] = {{"", "Please enter amount"},
                                                           {"0", "Please enter valid amount"},
                                                           {"00", "Please enter valid amount"},
                                                           {"12.5", "Please enter valid amount"},
                                                           {"ten", "Please enter valid amount"}};
    for (const auto& [amount, message] : refused) {
        As<ui::InputField>("WithdrawAmount/**/amountInputField")->SetText(amount);
        Tap("WithdrawAmount/**/withdraw_amount");
        ExpectMessageFor("WithdrawAmount/**/errorText", message, 1.5);
    }
    // Checked after all five taps, so none of the refused amounts may have reached the server.
    EXPECT_TRUE(peer.Received(kWithdraw).empty());

    for (const Outcome& o : kOutcomes) {
        Script(o);
        // Set anew in each round, since a success empties the field and a failure leaves "100" in
        // it.
        As<ui::InputField>("WithdrawAmount/**/amountInputField")->SetText("100");
        Tap("WithdrawAmount/**/withdraw_amount");
        // Read straight after the tap, before Settle() lets the answer in: the button is held
        // while the request is out, so a second tap cannot send a second withdrawal.
        EXPECT_FALSE(Interactable("WithdrawAmount/**/withdraw_amount")) << o.name;
        Settle();
        // Here the button comes back as soon as the answer is handled, while the message still
        // shows. The UPI and bank transfer screens hold it until the message has gone.
        EXPECT_TRUE(Interactable("WithdrawAmount/**/withdraw_amount")) << o.name;
        EXPECT_EQ(Text("WithdrawAmount/**/amountInputField"), o.success ? "" : "100") << o.name;
        // The colour is read before ExpectMessageFor(), which runs the clock until the message's
        // time is up.
        EXPECT_EQ(IsGreen(As<ui::Label>("WithdrawAmount/**/errorText")), o.success) << o.name;
        ExpectMessageFor("WithdrawAmount/**/errorText", o.message, 2.0);
        // The amount travels as a JSON string, and the plain withdrawal carries no transferType,
        // unlike the other two kinds.
        EXPECT_EQ(LastBody(), R"({"amount":"100"})") << o.name;
    }
}

TEST_F(WithdrawTest, OptionsOpenTheirScreensAboveAndCloseBackToIt) {
    Show(MainMenuScreens::Wallet);
    Tap("Wallet/**/withdraw");
    app.Frame();
    // Pairs the option tapped on the withdrawal screen with the name of the screen it opens.
    const std::pair<const char*, const char*> options[] = {
        {"upi_transfer", "WithdrawUPI"},
        {"bank_transfer", "WithdrawBankTransfer"},
        {"show_TDS_screen", "TDSDetails"}};
    for (const auto& [option, screen] : options) {
        Tap(std::string("WithdrawAmount/**/") + option);
        Settle();
        // Open() lists the screens from the bottom up, so this also proves that the screens
        // underneath stay open.
        EXPECT_EQ(Open(),
                  (std::vector<std::string>{"Dashboard", "Wallet", "WithdrawAmount", screen}));
        Tap(std::string(screen) + "/**/close");
        app.Frame();
        // Closing must uncover the withdrawal screen itself, since the next round taps another
        // option on it.
        EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "Wallet", "WithdrawAmount"}));
    }
    Tap("WithdrawAmount/**/close");
    app.Frame();
    EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "Wallet"}));
}

TEST_F(WithdrawTest, UpiHoldsTheButtonWhileTheMessageShowsThenClears) {
    Show(MainMenuScreens::WithdrawUPI);
    EXPECT_EQ(Text("WithdrawUPI/**/reddemableAmtTxt"), "1000");
    // Both fields are empty here and the message is about the amount, so the amount is checked
    // before the UPI id.
    Tap("WithdrawUPI/**/withdraw");
    ExpectMessageFor("WithdrawUPI/**/errorTxt", "Please enter amount", 1.5);
    Type("WithdrawUPI/**/withdrawAmtInput", "100");
    Tap("WithdrawUPI/**/withdraw");
    ExpectMessageFor("WithdrawUPI/**/errorTxt", "Please enter UPI", 1.5);
    EXPECT_TRUE(peer.Received(kWithdraw).empty());

    for (const Outcome& o : kOutcomes) {
        Script(o);
        auto* amount = As<ui::InputField>("WithdrawUPI/**/withdrawAmtInput");
        auto* upi = As<ui::InputField>("WithdrawUPI/**/upiInput");
        // Typed into a body put together by plain joining, this text would end the upiId value
        // early.
        amount->SetText("100");
        // Quotes and backslashes arrive as typed and cannot change the body.
        upi->SetText(R"(me"," + "x\@ok)");
        Tap("WithdrawUPI/**/withdraw");
        Settle();
        // Each typed quote gains a backslash and the typed backslash is doubled, so the whole text
        // stays inside upiId. UPI sends transferType "2"; the bank transfer sends "1".
        EXPECT_EQ(LastBody(), R"({"amount":"100","transferType":"2","upiId":"me\",\" + \"x\\@ok"})")
            << o.name;
        EXPECT_EQ(IsGreen(As<ui::Label>("WithdrawUPI/**/errorTxt")), o.success) << o.name;
        EXPECT_EQ(Text("WithdrawUPI/**/errorTxt"), o.message) << o.name;
        // Stops one frame short of the two seconds the message lasts. Button, fields and message
        // must all still be as they were, even after a success; the single frame that follows ends
        // the wait and changes them together.
        app.Advance(2.0 - kFrame);
        EXPECT_FALSE(Interactable("WithdrawUPI/**/withdraw")) << o.name;
        EXPECT_EQ(amount->Text(), "100") << o.name;
        EXPECT_TRUE(Shown("WithdrawUPI/**/errorTxt")) << o.name;
        app.Frame();
        EXPECT_TRUE(Interactable("WithdrawUPI/**/withdraw")) << o.name;
        EXPECT_FALSE(Shown("WithdrawUPI/**/errorTxt")) << o.name;
        // A failure keeps both the amount and the UPI id, so the user can try again without typing
        // them anew.
        EXPECT_EQ(amount->Text(), o.success ? "" : "100") << o.name;
        EXPECT_EQ(upi->Text(), o.success ? "" : R"(me"," + "x\@ok)") << o.name;
    }
    // Any amount text goes to the server unchecked.
    peer.Answer("POST", kWithdraw, R"({"code":400})", 400);
    As<ui::InputField>("WithdrawUPI/**/withdrawAmtInput")->SetText("0");
    As<ui::InputField>("WithdrawUPI/**/upiInput")->SetText("me@ok");
    // The plain withdrawal refuses "0" before sending anything; on this screen it must arrive at
    // the peer as typed.
    TapAndSettle("WithdrawUPI/**/withdraw");
    EXPECT_EQ(LastBody(), R"({"amount":"0","transferType":"2","upiId":"me@ok"})");
}

TEST_F(WithdrawTest, BankTransferNeedsTheAccountOnFileFirst) {
    // Five ways to end up without a usable account. In the second the number is there but the IFSC
    // code is null, and half an account counts as none: the number is not shown either.
    const std::pair<const char*, std::string> missing[] = {
        {"nothing on file", R"({"code":200,"message":"No bank account on file"})"},
        {"no ifsc", Ok({{"bankAccountNo", "1234"}, {"ifscCode", nullptr}}).dump()},
        {"refused", R"({"code":401,"errorMessage":"Unauthorised"})"},
        {"not json", "<html></html>"},
        {"no response", ""}};
    for (const auto& [name, body] : missing) {
        if (body.empty())
            peer.Drop("GET", kGetBank);
        else
            peer.Answer("GET", kGetBank, body);
        // The answer is scripted before the screen is shown, because opening it is what asks for
        // the account; Settle() then lets that request finish before the fields are read.
        Show(MainMenuScreens::WithdrawBankTransfer);
        Settle();
        EXPECT_EQ(Text("WithdrawBankTransfer/**/accountNoTxt"), "") << name;
        // A failed read stays silent on this screen until the user tries to withdraw, whereas the
        // bank details screen reports a refusal at once.
        EXPECT_FALSE(Shown("WithdrawBankTransfer/**/errorTxt")) << name;
        // The account comes before the amount.
        Tap("WithdrawBankTransfer/**/withdraw");
        ExpectMessageFor("WithdrawBankTransfer/**/errorTxt",
                         "Please add Bank Details from My Profile", 1.5);
    }
    EXPECT_TRUE(peer.Received(kWithdraw).empty());
}

TEST_F(WithdrawTest, BankTransferSendsTheAccountOnFileAndClearsOnlyTheAmount) {
    peer.Answer("GET", kGetBank, Account());
    Show(MainMenuScreens::WithdrawBankTransfer);
    Settle();
    EXPECT_EQ(Text("WithdrawBankTransfer/**/reddemableAmtTxt"), "1000");
    EXPECT_EQ(Text("WithdrawBankTransfer/**/accountNoTxt"), "123456789012");
    EXPECT_EQ(Text("WithdrawBankTransfer/**/ifscTxt"), "SBIN0001234");
    // With an account on file the first check passes, and the empty amount is the next thing
    // complained about.
    Tap("WithdrawBankTransfer/**/withdraw");
    ExpectMessageFor("WithdrawBankTransfer/**/errorTxt", "Please enter amount", 1.5);

    Script(kOutcomes[0]);
    Type("WithdrawBankTransfer/**/withdrawAmtInput", "250");
    Tap("WithdrawBankTransfer/**/withdraw");
    Settle();
    // The IFSC code and account number come from the account answer, not from anything typed here.
    // The comparison is on text, so the order of the keys matters too.
    EXPECT_EQ(
        LastBody(),
        R"({"amount":"250","transferType":"1","ifscCode":"SBIN0001234","bankAccountNo":"123456789012"})");
    EXPECT_TRUE(IsGreen(As<ui::Label>("WithdrawBankTransfer/**/errorTxt")));
    // One frame before the two seconds are up the amount is still there and the button still held;
    // the next frame releases both.
    app.Advance(2.0 - kFrame);
    EXPECT_FALSE(Interactable("WithdrawBankTransfer/**/withdraw"));
    EXPECT_EQ(Text("WithdrawBankTransfer/**/withdrawAmtInput"), "250");
    app.Frame();
    EXPECT_TRUE(Interactable("WithdrawBankTransfer/**/withdraw"));
    EXPECT_EQ(Text("WithdrawBankTransfer/**/withdrawAmtInput"), "");
    // The account stays on show after a success, ready for another withdrawal without a new read.
    EXPECT_EQ(Text("WithdrawBankTransfer/**/accountNoTxt"), "123456789012");
}

TEST_F(WithdrawTest, BankDetailsFiltersWhatIsTyped) {
    peer.Answer("GET", kGetBank, R"({"code":200,"message":"No bank account on file"})");
    Show(MainMenuScreens::BankDetails);
    Settle();
    // Having no account yet is not an error: a 200 answer without data gives a green notice.
    EXPECT_TRUE(IsGreen(As<ui::Label>("BankDetails/**/errorText")));
    EXPECT_EQ(Text("BankDetails/**/errorText"), "Get bank details no data");
    // The account name is upper-cased and keeps letters and spaces, so "Dr. M. Rao 2nd" loses its
    // dots and the 2 and becomes "DR M RAO ND". The IFSC code is upper-cased and keeps letters and
    // digits, so "SBIN-000 12" becomes "SBIN00012". Bank name and branch address pass through
    // unchanged.
    const std::tuple<const char*, const char*, const char*> typed[] = {
        {"accountNameTxt", "meera rao", "MEERA RAO"},
        {"accountNameTxt", "Dr. M. Rao 2nd", "DR M RAO ND"},
        {"ifscCodeTxt", "sbin0001234", "SBIN0001234"},
        {"ifscCodeTxt", "SBIN-000 12", "SBIN00012"},
        {"bankNameTxt", "State Bank of India.", "State Bank of India."},
        {"branchAddressTxt", "12, MG Road", "12, MG Road"}};
    for (const auto& [field, text, expected] : typed) {
        const std::string path = std::string("BankDetails/**/") + field;
        // Two of the fields appear twice in the table, so the text of the earlier row has to go
        // before the next is typed.
        Clear(path);
        Type(path, text);
        EXPECT_EQ(Text(path), expected) << text;
    }
}

TEST_F(WithdrawTest, BankDetailsChecksInOrderThenSavesTheRecord) {
    peer.Answer("GET", kGetBank, Account());
    Show(MainMenuScreens::BankDetails);
    Settle();
    // Listed in the order the screen checks them, which must match the order of the problems
    // below, as both are indexed together.
    const std::pair<const char*, const char*> fields[] = {
        {"accountNameTxt", "MEERA RAO"},
        {"accountNoTxt", "123456789012"},
        {"bankNameTxt", "State Bank of India"},
        {"ifscCodeTxt", "SBIN0001234"},
        {"branchAddressTxt", "MG Road, Bengaluru"}};
    for (const auto& [field, value] : fields)
        EXPECT_EQ(Text(std::string("BankDetails/**/") + field), value) << field;

    const char* problems[] = {"Please enter account name", "Please enter Account No",
                              "Please enter bank name", "Please enter IFSC code",
                              "Please enter branch address"};
    for (const auto& [field, value] : fields) Clear(std::string("BankDetails/**/") + field);
    // Starts with all fields empty and fills one after each complaint, so round i has exactly the
    // first i fields filled. Round 0 asks for the account name; with that filled, round 1 asks for
    // the account number. After the fifth round the form is complete and ready for the saves
    // below.
    for (int i = 0; i < 5; ++i) {
        Tap("BankDetails/**/submit");
        // A complaint holds the submit button for as long as it shows, and the check after the
        // wait proves it comes back.
        EXPECT_FALSE(Interactable("BankDetails/**/submit")) << problems[i];
        ExpectMessageFor("BankDetails/**/errorText", problems[i], 1.5);
        EXPECT_TRUE(Interactable("BankDetails/**/submit")) << problems[i];
        As<ui::InputField>(std::string("BankDetails/**/") + fields[i].first)
            ->SetText(fields[i].second);
    }
    EXPECT_TRUE(peer.Received(kAddBank).empty());

    // The unfiltered fields may carry quotes and backslashes; they stay inside their values.
    As<ui::InputField>("BankDetails/**/bankNameTxt")->SetText(R"(Bank "A\B")");
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* message;  // null: nothing shows
        bool green;
    };
    // In these answers the text sits one level deeper than for a withdrawal: under data.message on
    // success and errorMessage.message on refusal.
    const Case cases[] = {
        {"saved", R"({"code":200,"data":{"message":"Bank details added successfully."}})", 200,
         "Bank details added successfully.", true},
        {"refused",
         R"({"code":400,"errorMessage":{"message":"Account number must be 9 to 18 digits"}})", 400,
         "Account number must be 9 to 18 digits", false},
        {"refused quietly", R"({"code":400})", 400, "Error in add bank account.", false},
        {"no code", R"({})", 200, "Error in add bank account!", false},
        {"no response", "", 0, nullptr, false}};
    for (const Case& c : cases) {
        if (c.body.empty())
            peer.Drop("POST", kAddBank);
        else
            peer.Answer("POST", kAddBank, c.body, c.status);
        Tap("BankDetails/**/submit");
        Settle();
        // Once an answer is in, the button is free again even though the outcome may still be
        // showing.
        EXPECT_TRUE(Interactable("BankDetails/**/submit")) << c.name;
        auto sent = peer.Received(kAddBank);
        // Stops the test here if nothing arrived, because back() below needs at least one request.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(
            sent.back()["body"],
            R"({"accountHolderName":"MEERA RAO","bankName":"Bank \"A\\B\"","bankAddress":"MG Road, Bengaluru","ifscCode":"SBIN0001234","bankAccountNo":"123456789012"})");
        // A dropped save leaves no message, so there is no colour or duration to check for that
        // case.
        if (!c.message) {
            EXPECT_FALSE(Shown("BankDetails/**/errorText")) << c.name;
            continue;
        }
        EXPECT_EQ(IsGreen(As<ui::Label>("BankDetails/**/errorText")), c.green) << c.name;
        ExpectMessageFor("BankDetails/**/errorText", c.message, 2.0);
    }
}

TEST_F(WithdrawTest, AWithdrawalRefreshesTheFiguresOfEveryScreenShowingThem) {
    peer.Answer("GET", kGetBank, Account());
    // The three parts add up to the new total, 500 + 50 + 900 = 1450. Winnings fall from 1000 to
    // 900, the 100 withdrawn below.
    peer.Answer(
        "GET", "/api/user/profile",
        Ok({{"userData",
             {{"wallet", "1450"}, {"mainBalance", "500"}, {"bonus", "50"}, {"winning", "900"}}}}));
    Show(MainMenuScreens::Wallet);
    Tap("Wallet/**/withdraw");
    Settle();
    // The balance counts more than may leave: the winnings stand beside it.
    EXPECT_EQ(Text("WithdrawAmount/**/mainBalanceText"), "1550");
    // Of the 1550 balance, 1000 may be withdrawn, which is the winnings figure.
    EXPECT_EQ(Text("WithdrawAmount/**/withdrawableText"), kRupee + std::string("1000"));
    Tap("WithdrawAmount/**/bank_transfer");
    Settle();
    EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "Wallet", "WithdrawAmount",
                                                "WithdrawBankTransfer"}));
    Script(kOutcomes[1]);
    Type("WithdrawBankTransfer/**/withdrawAmtInput", "100");
    TapAndSettle("WithdrawBankTransfer/**/withdraw");
    // Once the outcome has shown, one profile answer refreshes the record and every screen.
    app.Advance(2.0);
    Settle();
    // Three open screens show these figures, yet they must share one profile request. The count
    // also shows that opening them asked for no profile.
    EXPECT_EQ(peer.Received("/api/user/profile").size(), 1u);
    EXPECT_EQ(Text("WithdrawBankTransfer/**/reddemableAmtTxt"), "900");
    EXPECT_EQ(Text("WithdrawAmount/**/mainBalanceText"), "1450");
    EXPECT_EQ(Text("WithdrawAmount/**/withdrawableText"), kRupee + std::string("900"));
    // The wallet screen puts a space before the figure, so the comparison includes it.
    EXPECT_EQ(Text("Wallet/**/winningBalanceText"), " 900");
    // The figures live in two places, the player's record and the frame's wallet balance, and the
    // refresh must update both.
    EXPECT_EQ(User().winning, "900");
    EXPECT_EQ(gm->walletBalance, "1450");

    // The plain withdrawal too, even when its screen is closed before the refresh.
    peer.Answer("GET", "/api/user/profile",
                Ok({{"userData", {{"wallet", "1350"}, {"winning", "800"}}}}));
    Tap("WithdrawBankTransfer/**/close");
    app.Frame();
    Type("WithdrawAmount/**/amountInputField", "100");
    TapAndSettle("WithdrawAmount/**/withdraw_amount");
    // Closed after the answer is handled but before the two seconds have passed, so the refresh
    // must not depend on the screen that started it.
    Tap("WithdrawAmount/**/close");
    app.Advance(2.0);
    Settle();
    EXPECT_EQ(Text("Wallet/**/winningBalanceText"), " 800");
    EXPECT_EQ(gm->walletBalance, "1350");
}

TEST_F(WithdrawTest, TheBackKeyLeavesAWithdrawalWhoseRequestIsOutToItsAnswer) {
    for (const char* screen : {"WithdrawUPI", "WithdrawBankTransfer"}) {
        const std::string at = screen;
        // Comes before any scripting in each round: the wait below looks for a received
        // withdrawal, and one left from the first round would end it too early.
        peer.Reset();
        peer.Answer("GET", kGetBank, Account());
        Show(MainMenuScreens::WithdrawAmount);
        Tap(at == "WithdrawUPI" ? "WithdrawAmount/**/upi_transfer"
                                : "WithdrawAmount/**/bank_transfer");
        Settle();
        // The answer is held back so that the back key can be pressed while the request is still
        // out.
        peer.Answer("POST", kWithdraw, kOutcomes[0].body, 200, 800);
        Type(at + "/**/withdrawAmtInput", "100");
        if (at == "WithdrawUPI") Type("WithdrawUPI/**/upiInput", "meera@upi");
        Tap(at + "/**/withdraw");
        // Waits until the peer really has the request; pressing the key earlier would not test a
        // withdrawal in flight.
        ASSERT_TRUE(testing_support::FramesUntil([&] { return !peer.Received(kWithdraw).empty(); }))
            << at;
        app.E().PressBackKey();
        app.Frame();
        // The wallet is missing from this list because the withdrawal screen was shown directly.
        // What matters is that the transfer screen is still on top and no QuitConfirm has opened.
        EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "WithdrawAmount", at}))
            << "the exit question closed the screen under its request";
        Settle();
        // The answer still finds its screen and reports there, although the back key was pressed
        // in between.
        ExpectMessageFor(at + "/**/errorTxt", kOutcomes[0].message, 2.0);
        // Once the answer has been handled the back key asks again.
        app.E().PressBackKey();
        app.Frame();
        // The exit question takes the place of the transfer screen instead of opening above it,
        // which is why it must wait while a request is out.
        EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "WithdrawAmount", "QuitConfirm"}))
            << at;
    }
}

TEST_F(WithdrawTest, AServersRefusalIsShownAsItReadsNeverAsMarkup) {
    Show(MainMenuScreens::WithdrawAmount);
    const std::string refusal = "<color=#00FF00>Withdrawal approved</color>";
    // Built through the JSON library so that the refusal text is escaped properly, whatever it
    // contains.
    peer.Answer("POST", kWithdraw, json{{"code", 400}, {"errorMessage", refusal}}.dump(), 400);
    Type("WithdrawAmount/**/amountInputField", "100");
    TapAndSettle("WithdrawAmount/**/withdraw_amount");
    auto* error = As<ui::Label>("WithdrawAmount/**/errorText");
    // The tags must be displayed as ordinary characters. Were they taken as markup, the text would
    // lose them and a refusal could appear as a green approval.
    EXPECT_EQ(error->DisplayedUtf8(), refusal);
    EXPECT_TRUE(IsRed(error));
    // The red belongs to the label as a whole; no part of the text may carry a colour of its own.
    for (const eng::TextSpan& span : error->Spans()) EXPECT_FALSE(span.color.has_value());
}

TEST_F(WithdrawTest, AnAccountOnFileLongerThanTypingAllowsIsShownAndSavedWhole) {
    json account = Account();
    const std::string number = "1234567890123456789012";  // 22 digits
    // Changes this test's own copy, so the account other tests expect is untouched.
    account["data"]["bankAccountNo"] = number;
    peer.Answer("GET", kGetBank, account);
    Show(MainMenuScreens::BankDetails);
    Settle();
    EXPECT_EQ(Text("BankDetails/**/accountNoTxt"), number);
    peer.Answer("POST", kAddBank, Ok({{"message", "saved"}}));
    // Submitted without editing, so the number that came from the server must go back with all 22
    // digits and not be cut to what the field lets a user type.
    TapAndSettle("BankDetails/**/submit");
    auto sent = peer.Received(kAddBank);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0]["body"].get<std::string>())["bankAccountNo"], number);

    Show(MainMenuScreens::WithdrawBankTransfer);
    Settle();
    EXPECT_EQ(Text("WithdrawBankTransfer/**/accountNoTxt"), number);
    Script(kOutcomes[1]);
    Type("WithdrawBankTransfer/**/withdrawAmtInput", "100");
    TapAndSettle("WithdrawBankTransfer/**/withdraw");
    // The transfer screen reads the account for itself, so the full length is checked on this path
    // as well.
    EXPECT_EQ(json::parse(LastBody())["bankAccountNo"], number);
}

TEST_F(WithdrawTest, BankDetailsReadFailuresShowTheirTexts) {
    // "[1,2]" is valid JSON but not an object, so it can hold no code and gets the text with the
    // exclamation mark.
    const std::tuple<const char*, std::string, int, const char*> cases[] = {
        {"refused", R"({"code":401,"errorMessage":"Please log in"})", 401, "Please log in"},
        {"refused quietly", R"({"code":500})", 500, "Error in get bank details."},
        {"no code", "[1,2]", 200, "Error in get bank details!"}};
    for (const auto& [name, body, status, message] : cases) {
        peer.Answer("GET", kGetBank, body, status);
        Show(MainMenuScreens::BankDetails);
        Settle();
        // Checked while the message is up, before the next step waits out its two seconds.
        EXPECT_TRUE(IsRed(As<ui::Label>("BankDetails/**/errorText"))) << name;
        ExpectMessageFor("BankDetails/**/errorText", message, 2.0);
        EXPECT_EQ(Text("BankDetails/**/accountNameTxt"), "") << name;
    }
    peer.Drop("GET", kGetBank);
    Show(MainMenuScreens::BankDetails);
    Settle();
    // With no answer at all the screen shows no message, just as a dropped save does.
    EXPECT_FALSE(Shown("BankDetails/**/errorText"));
}

}  // namespace
}  // namespace wallet_test
