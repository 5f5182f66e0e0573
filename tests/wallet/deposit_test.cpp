// The wallet and the deposit: balances, amount checks, the tax breakdown that follows the typed
// amount, the payment page and the refresh when the app comes back.
#include "engine/log.h"
#include "support/frames.h"
#include "support/sdl_events.h"
#include "wallet/wallet.h"
#include "wallet_fixture.h"

namespace wallet_test {
namespace {

// The path stops at the equals sign, so a test can append an amount and script the answer to that
// one request. Asking the peer for what it received under the bare prefix returns the requests for
// whatever amounts were typed, such as 2, 25 and 250.
const char* kGst = "/api/user/get-gst-details?amount=";
const char* kDeposit = "/api/wallet/add-amount";

// Builds the breakdown answer with its figures as strings. The tax is used twice, as the tax and
// as the points given back, so Gst("250", "70", "1550") has to show 70 in both places.
json Gst(const std::string& amount, const std::string& tax, const std::string& balance) {
    return Ok({{"currentBalance", balance},
               {"depositAmount", amount},
               {"govtTax", tax},
               {"discountPoints", tax}});
}

class DepositTest : public WalletTest {
  protected:
    // Gets to the deposit through the wallet's own button, so the tests start with the wallet
    // still open underneath and can read both screens. The frame after the tap lets the new screen
    // open before the stack is compared.
    void SetUp() override {
        WalletTest::SetUp();
        Show(MainMenuScreens::Wallet);
        Tap("Wallet/**/add_amount");
        app.Frame();
        // A fatal check, because GoogleTest skips the test body when SetUp fails this way. The
        // paths below would find nothing if the deposit were not open.
        ASSERT_EQ(Open(), (std::vector<std::string>{"Dashboard", "Wallet", "AddAmount"}));
    }
    // Reads a label of the breakdown by its bare name, looked up at whatever depth it has under
    // the deposit screen.
    std::string Figure(const char* name) { return Text(std::string("AddAmount/**/") + name); }
};

TEST_F(DepositTest, WalletShowsTheRecordsBalancesAndDepositTheAppWideOne) {
    // The wallet's figures carry a leading space and the deposit's does not. The three parts add
    // up to the deposit's figure: 500 + 50 + 1000 = 1550.
    EXPECT_EQ(Text("Wallet/**/mainBalanceText"), " 500");
    EXPECT_EQ(Text("Wallet/**/bonusBalanceText"), " 50");
    EXPECT_EQ(Text("Wallet/**/winningBalanceText"), " 1000");
    // The rupee sign has its own label, so the figure is shown whole, whatever it reads.
    EXPECT_EQ(Text("AddAmount/**/mainBalanceText"), "1550");
    EXPECT_EQ(Text("AddAmount/**/BalanceCard/Rupee"), kRupee);
    EXPECT_FALSE(Shown("AddAmount/**/gstDetailsPanelMain"));
    // A space inside, a space at the end and something that looks like a size tag. The last has to
    // come out as plain characters, not as formatting.
    for (const char* figure : {"1 550", "1550 ", "<size=90>9</size>"}) {
        // The balance is set before the screen is shown again, since showing it is what brings the
        // new figure into the label.
        gm->walletBalance = figure;
        Show(MainMenuScreens::AddAmount);
        EXPECT_EQ(As<ui::Label>("AddAmount/**/mainBalanceText")->DisplayedUtf8(), figure);
    }

    // Each wallet button opens its screen; the statements sit below the wallet and close it.
    const std::pair<const char*, std::vector<std::string>> buttons[] = {
        {"withdraw", {"Dashboard", "Wallet", "WithdrawAmount"}},
        {"coupons", {"Dashboard", "ReferralInput"}},
        {"transactionHistory", {"Dashboard", "TransactionHistory"}},
        {"withdrawHistory", {"Dashboard", "WithDrawHistory"}},
        {"close", {"Dashboard"}}};
    // The wallet is shown afresh for each button, because the one before has led away from it.
    // Withdraw keeps the wallet open beneath itself, while coupons and the two histories leave
    // just the dashboard below them.
    for (const auto& [button, open] : buttons) {
        Show(MainMenuScreens::Wallet);
        Tap(std::string("Wallet/**/") + button);
        app.Frame();
        EXPECT_EQ(Open(), open) << button;
    }
}

TEST_F(DepositTest, AmountChecksThenTheTypedAmountGoesOutAndThePaymentPageOpens) {
    peer.Answer("GET", kGst, Gst("1", "0.28", "1550"));
    // An empty field has a message of its own. Zero, a fraction and digits followed by a letter
    // share the other one, so an amount has to be a whole number above zero.
    const std::pair<const char*, const char*> refused[] = {{"", "Please enter amount"},
                                                           {"0", "Please enter valid amount"},
                                                           {"12.5", "Please enter valid amount"},
                                                           {"007x", "Please enter valid amount"}};
    for (const auto& [amount, message] : refused) {
        // SetText replaces the whole text, so no amount is joined to the one before it. The
        // breakdown writes its failures to the same error label, which is why things settle before
        // the button is tapped.
        As<ui::InputField>("AddAmount/**/amountInputField")->SetText(amount);
        Settle();
        Tap("AddAmount/**/add_amount");
        EXPECT_TRUE(IsRed(As<ui::Label>("AddAmount/**/errorText"))) << amount;
        // Messages from the check of the typed amount are expected for 1.5, those for a server's
        // refusal in the tests below for 2.0.
        ExpectMessageFor("AddAmount/**/errorText", message, 1.5);
    }
    // The refused amounts were stopped before any deposit request went out.
    EXPECT_TRUE(peer.Received(kDeposit).empty());

    peer.Answer("POST", kDeposit, Ok({{"payment_link", "http://pay.example/pay/abc"}}));
    // The last refused text, 007x, is still in the field, and Type adds to what is there. Without
    // clearing, the amount would not be 1.
    Clear("AddAmount/**/amountInputField");
    Type("AddAmount/**/amountInputField", "1");
    Settle();
    TapAndSettle("AddAmount/**/add_amount");
    auto sent = peer.Received(kDeposit);
    ASSERT_EQ(sent.size(), 1u);
    // The body is compared as text, so the order of the keys counts, and so does the amount going
    // out as a string and not as a number.
    EXPECT_EQ(sent[0]["body"], R"({"amount":"1","mobile":"9000000042"})");
    EXPECT_EQ(sent[0]["headers"]["token"], "tok-42");
    EXPECT_EQ(app.device->customTabs, std::vector<std::string>{"http://pay.example/pay/abc"});
    // This flag is what makes the next return to the app refresh the balance. It is set once a
    // link has been accepted and the page opened.
    EXPECT_TRUE(Wallet::instance->gotLink);
    // The button has to work again after the answer, or a second deposit could not be started from
    // the same screen.
    EXPECT_TRUE(Interactable("AddAmount/**/add_amount"));
}

TEST_F(DepositTest, BreakdownFollowsTheTypingAndShowsOnlyTheAmountStillTyped) {
    // The earlier answers come back last.
    peer.Answer("GET", std::string(kGst) + "2", Gst("2", "0.56", "1550"), 200, 600);
    // The last two arguments are the status and the delay. With delays of 600, 300 and none, the
    // answers arrive as 250, 25, 2, the reverse of the order in which they were asked for.
    peer.Answer("GET", std::string(kGst) + "25", Gst("25", "7", "1550"), 200, 300);
    peer.Answer("GET", std::string(kGst) + "250", Gst("250", "70", "1550"));
    Type("AddAmount/**/amountInputField", "250");
    // Checked before anything settles: the loading text replaces the breakdown as soon as an
    // amount is typed, not when an answer comes.
    EXPECT_TRUE(Shown("AddAmount/**/gstLoadingTxtObj"));
    EXPECT_FALSE(Shown("AddAmount/**/gstDetailsPanel"));
    Settle();

    std::vector<std::string> paths;
    for (auto& r : peer.Received(kGst)) paths.push_back(r["path"]);
    // One request goes out for each key typed, in typing order: 2, then 25, then 250. None is held
    // back or repeated.
    EXPECT_EQ(paths, (std::vector<std::string>{std::string(kGst) + "2", std::string(kGst) + "25",
                                               std::string(kGst) + "250"}));
    EXPECT_TRUE(Shown("AddAmount/**/gstDetailsPanel"));
    EXPECT_FALSE(Shown("AddAmount/**/gstLoadingTxtObj"));
    // The answers for 25 and 2 have come in by now and must not have replaced these. Taking the
    // latest arrival instead of the latest amount would show 2 with a tax of 0.56.
    EXPECT_EQ(Figure("depositAmountTxt"), std::string(kRupee) + "250");
    EXPECT_EQ(Figure("govtTaxTxt"), std::string(kRupee) + "70");
    EXPECT_EQ(Figure("discountPointsTxt"), std::string(kRupee) + "70");
    EXPECT_EQ(Figure("currentBalanceTxt"), std::string(kRupee) + "1550");

    // An answer that lacks a figure leaves it blank rather than showing the last amount's.
    peer.Answer("GET", std::string(kGst) + "2500",
                Ok({{"depositAmount", "2500"}, {"govtTax", {{"value", 700}}}}));
    // Typing goes on from the 250 already in the field, so the amount asked for is 2500.
    Type("AddAmount/**/amountInputField", "0");
    Settle();
    EXPECT_EQ(Figure("depositAmountTxt"), std::string(kRupee) + "2500");
    // The tax came as an object and not as a string or number, and that counts as lacking, just
    // like the balance that was not sent at all. Neither label keeps even the rupee sign.
    EXPECT_EQ(Figure("govtTaxTxt"), "");
    EXPECT_EQ(Figure("currentBalanceTxt"), "");
    EXPECT_TRUE(Shown("AddAmount/**/gstDetailsPanel"));
}

TEST_F(DepositTest, ClearingHidesAtOnceAbandonsTheLastAndLateAnswersLeaveItHidden) {
    // Both answers are failures with the same delay and different texts, so the error label tells
    // at the end which of the two was let through.
    peer.Answer("GET", std::string(kGst) + "5",
                json{{"code", 400}, {"errorMessage", "Amount too small"}}.dump(), 400, 300);
    peer.Answer("GET", std::string(kGst) + "50",
                json{{"code", 400}, {"errorMessage", "Abandoned answer"}}.dump(), 400, 300);
    Type("AddAmount/**/amountInputField", "50");
    // Both requests reach the server before the field is cleared.
    testing_support::FramesUntil([&] { return peer.Received(kGst).size() >= 2; }, 10);
    Clear("AddAmount/**/amountInputField");
    // Read straight after clearing, with no frame in between, so the area is hidden by the
    // clearing itself and not by a later answer.
    EXPECT_FALSE(Shown("AddAmount/**/gstDetailsPanelMain"));
    Settle();
    // Still two: an empty field does not ask for a breakdown.
    EXPECT_EQ(peer.Received(kGst).size(), 2u);
    EXPECT_FALSE(Shown("AddAmount/**/gstDetailsPanelMain"));
    // The earlier request's failure still shows; the abandoned one's never does.
    EXPECT_EQ(Text("AddAmount/**/errorText"), "Amount too small");
}

TEST_F(DepositTest, EveryBreakdownFailureShowsItsTextAndHidesTheArea) {
    struct Case {
        const char* name;
        std::string body;  // empty: no answer at all
        int status;
        const char* message;
        // The colour the message is expected in: green when true, and not green otherwise.
        bool green;
    };
    // The code in the body decides, not the HTTP status: a 200 without a code is an error. A code
    // may come as a string, as "400" does here. Code 200 without data is the one case shown in
    // green.
    const Case cases[] = {
        {"no response", "", 0, "Get GST Details error", false},
        {"no code", R"({"data":{"govtTax":"1"}})", 200, "Error in get GST Details!", false},
        {"not json", "<html>502 Bad Gateway</html>", 502, "Error in get GST Details!", false},
        {"no data", R"({"code":200})", 200, "Get GST Details no data", true},
        {"refused", R"({"code":"400","errorMessage":"Max deposit is 10000"})", 400,
         "Max deposit is 10000", false},
        {"refused quietly", R"({"code":500})", 500, "Error in get GST Details.", false},
    };
    int amount = 1;
    for (const Case& c : cases) {
        // Every case gets an amount of its own, 1 to 6. The text therefore changes each time,
        // which sets off a new request, and the scripted answers stay apart.
        const std::string text = std::to_string(amount++);
        if (c.body.empty())
            peer.Drop("GET", kGst + text);
        else
            peer.Answer("GET", kGst + text, c.body, c.status);
        As<ui::InputField>("AddAmount/**/amountInputField")->SetText(text);
        Settle();
        EXPECT_FALSE(Shown("AddAmount/**/gstDetailsPanelMain")) << c.name;
        EXPECT_EQ(IsGreen(As<ui::Label>("AddAmount/**/errorText")), c.green) << c.name;
        ExpectMessageFor("AddAmount/**/errorText", c.message, 2.0);
    }
}

TEST_F(DepositTest, DepositRefusalsShowOnTheDepositScreen) {
    // The breakdown is answered normally here, so what appears in the error label later comes from
    // the deposit.
    peer.Answer("GET", kGst, Gst("100", "28", "1550"));
    Type("AddAmount/**/amountInputField", "100");
    Settle();
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* message;  // null: nothing shows
    };
    // Without a reason from the server, code 500 and code 403 have different texts. An answer
    // without a code stays silent, and its link is not opened although the status is 200.
    const Case cases[] = {
        {"server error with reason", R"({"code":"500","errorMessage":"Gateway down"})", 500,
         "Gateway down"},
        {"server error", R"({"code":500})", 500, "Error in add amount..."},
        {"refused", R"({"code":403})", 403, "Error in add amount!"},
        {"refused with reason", R"({"code":400,"errorMessage":"At most 10000"})", 400,
         "At most 10000"},
        {"no code", R"({"data":{"payment_link":"http://x"}})", 200, nullptr},
    };
    for (const Case& c : cases) {
        peer.Answer("POST", kDeposit, c.body, c.status);
        TapAndSettle("AddAmount/**/add_amount");
        if (c.message)
            ExpectMessageFor("AddAmount/**/errorText", c.message, 2.0);
        else
            EXPECT_FALSE(Shown("AddAmount/**/errorText")) << c.name;
        // The amount stays in the field after a refusal. The loop relies on it, as it types 100
        // once and then just taps again.
        EXPECT_EQ(Text("AddAmount/**/amountInputField"), "100") << c.name;
    }
    // With the connection dropped there is no answer to take a text from, so the check is that
    // some text shows, not which one.
    peer.Drop("POST", kDeposit);
    TapAndSettle("AddAmount/**/add_amount");
    EXPECT_TRUE(Shown("AddAmount/**/errorText"));
    EXPECT_FALSE(Text("AddAmount/**/errorText").empty());  // the transport's own text
    EXPECT_TRUE(app.device->customTabs.empty());
    EXPECT_FALSE(Wallet::instance->gotLink);
}

TEST_F(DepositTest, APaymentLinkThatIsNoWebPageIsRefusedAsAFailedDeposit) {
    peer.Answer("GET", kGst, Gst("100", "28", "1550"));
    Type("AddAmount/**/amountInputField", "100");
    Settle();
    std::vector<std::string> logged;
    // The sink writes into the local vector, so the former sink has to be put back before the
    // vector goes out of scope.
    auto old =
        eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { logged.push_back(line); });
    // Other schemes, a bare path, something shaped like a command option, a scheme with no host
    // after it and an address with a space in it. The user sees the same text as for a refused
    // deposit.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)",
                             "/usr/share/applications/evil.desktop", "smb://host/share", "--help",
                             "mailto:x@example.com", "https://", "http://pay.example/a b"}) {
        // Emptied for each link, so that a line logged for an earlier one cannot satisfy the check
        // for this one.
        logged.clear();
        peer.Answer("POST", kDeposit, Ok({{"payment_link", link}}));
        TapAndSettle("AddAmount/**/add_amount");
        ExpectMessageFor("AddAmount/**/errorText", "Error in add amount!", 2.0);
        EXPECT_TRUE(app.device->customTabs.empty()) << link;
        EXPECT_FALSE(Wallet::instance->gotLink) << link;
        bool said = false;
        for (const auto& line : logged) said |= line.find("refused") != std::string::npos;
        EXPECT_TRUE(said) << link;
    }
    eng::Log::SetSink(old);
    // The scheme is matched without regard to case, and the link reaches the browser tab exactly
    // as the server wrote it.
    peer.Answer("POST", kDeposit, Ok({{"payment_link", "HTTPS://pay.example/p?q=1"}}));
    TapAndSettle("AddAmount/**/add_amount");
    EXPECT_EQ(app.device->customTabs, std::vector<std::string>{"HTTPS://pay.example/p?q=1"});
}

TEST_F(DepositTest, ComingBackFromThePaymentPageRefreshesEveryFigureAndCard) {
    // ₹100 paid: ₹100 more deposited and ₹28 of GST back as bonus.
    peer.Answer(
        "GET", "/api/user/profile",
        Ok({{"userData",
             {{"wallet", 1678}, {"mainBalance", "600"}, {"bonus", 78}, {"winning", "1000"}}}}));
    // Focus without a payment page: nothing happens.
    app.E().SetFocus(false);
    app.E().SetFocus(true);
    Settle();
    EXPECT_TRUE(peer.Received("/api/user/profile").empty());

    peer.Answer("GET", kGst, Gst("100", "28", "1550"));
    peer.Answer("POST", kDeposit, Ok({{"payment_link", "http://pay.example/pay/abc"}}));
    Type("AddAmount/**/amountInputField", "100");
    Settle();
    TapAndSettle("AddAmount/**/add_amount");
    app.E().SetFocus(false);
    // Losing the focus must not use up the flag, since the refresh belongs to the return.
    EXPECT_TRUE(Wallet::instance->gotLink);
    app.E().SetFocus(true);
    // The field and the breakdown are cleared at once on return, before the profile has been
    // answered.
    EXPECT_EQ(Text("AddAmount/**/amountInputField"), "");
    EXPECT_FALSE(Shown("AddAmount/**/gstDetailsPanelMain"));
    Settle();
    EXPECT_EQ(peer.Received("/api/user/profile").size(), 1u);
    // The new total fits its parts: 600 + 78 + 1000 = 1678. The server sent some figures as
    // numbers and some as strings, and they are kept as text either way.
    EXPECT_EQ(gm->walletBalance, "1678");
    // The wallet lies covered by the deposit at this point, and its labels are updated all the
    // same.
    EXPECT_EQ(Text("Wallet/**/mainBalanceText"), " 600");
    EXPECT_EQ(Text("Wallet/**/bonusBalanceText"), " 78");
    EXPECT_EQ(Text("Wallet/**/winningBalanceText"), " 1000");
    EXPECT_EQ(Text("AddAmount/**/mainBalanceText"), "1678");
    EXPECT_EQ(User().wallet, "1678");
    EXPECT_EQ(User().mainBalance, "600");
    EXPECT_EQ(User().bonus, "78");
    EXPECT_EQ(PrefsManager::GetPlayerData()->wallet, "1678");  // kept for the next start

    // Only once per payment page.
    app.E().SetFocus(true);
    // Another gain of focus asks for nothing more, because the first one used up the flag.
    Settle();
    EXPECT_EQ(peer.Received("/api/user/profile").size(), 1u);

    // Closing the deposit builds a new wallet from the record, which has the new figures.
    Tap("AddAmount/**/close");
    app.Frame();
    EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "Wallet"}));
    EXPECT_EQ(Text("Wallet/**/mainBalanceText"), " 600");
    EXPECT_EQ(Text("Wallet/**/bonusBalanceText"), " 78");
}

// On a phone the payment page sends the app to the background; back in the foreground the
// balance is refreshed as on regaining the focus, once, though the window's own focus events
// come beside SDL's application events.
TEST_F(DepositTest, BackFromTheBackgroundThePaymentPageRefreshesTheBalanceOnce) {
    peer.Answer("GET", "/api/user/profile",
                Ok({{"userData", {{"wallet", 1678}, {"mainBalance", "600"}}}}));
    // Queues the events and runs one frame, in which the app takes them from SDL's queue.
    auto push = [&](std::initializer_list<Uint32> types) {
        testing_support::PushSdlEvents(types);
        app.Frame();
    };
    auto window = [&](Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        SDL_PushEvent(&ev);
        app.Frame();
    };
    // Away and back without a payment page: nothing is asked.
    push({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    push({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
    Settle();
    EXPECT_TRUE(peer.Received("/api/user/profile").empty());

    peer.Answer("GET", kGst, Gst("100", "28", "1550"));
    peer.Answer("POST", kDeposit, Ok({{"payment_link", "http://pay.example/pay/abc"}}));
    // The peer's record of requests is not emptied between the rounds, so the expected count runs
    // on: 1 after the first, 2 after the second.
    std::size_t refreshes = 0;
    // The first round has just the application events. The second wraps them in the window's loss
    // and gain of focus, which gives two signs of a return that must still lead to one request.
    for (bool windowFocus : {false, true}) {
        Type("AddAmount/**/amountInputField", "100");
        Settle();
        TapAndSettle("AddAmount/**/add_amount");
        if (windowFocus) window(SDL_WINDOWEVENT_FOCUS_LOST);
        push({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
        push({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
        if (windowFocus) window(SDL_WINDOWEVENT_FOCUS_GAINED);
        Settle();
        EXPECT_EQ(peer.Received("/api/user/profile").size(), ++refreshes) << windowFocus;
        EXPECT_EQ(Text("Wallet/**/mainBalanceText"), " 600") << windowFocus;
        EXPECT_EQ(Text("AddAmount/**/mainBalanceText"), "1678") << windowFocus;
        // The next round depends on this as well: with the field not emptied, typing 100 again
        // would give 100100.
        EXPECT_EQ(Text("AddAmount/**/amountInputField"), "") << windowFocus;
    }
}

TEST_F(DepositTest, AFailedRefreshKeepsTheBalances) {
    peer.Answer("POST", kDeposit, Ok({{"payment_link", "http://pay.example/pay/abc"}}));
    peer.Answer("GET", kGst, Gst("100", "28", "1550"));
    // A dropped connection, a good answer without user data and an answer that is not JSON. The
    // empty string stands for the first.
    for (const char* body : {"", R"({"code":200,"data":{}})", "not json"}) {
        if (*body)
            peer.Answer("GET", "/api/user/profile", body);
        else
            peer.Drop("GET", "/api/user/profile");
        Type("AddAmount/**/amountInputField", "100");
        Settle();
        TapAndSettle("AddAmount/**/add_amount");
        // The focus is gained without having been lost first, and the waiting payment page alone
        // is enough to start the refresh.
        app.E().SetFocus(true);
        Settle();
        EXPECT_EQ(Text("Wallet/**/mainBalanceText"), " 500") << body;
        EXPECT_EQ(gm->walletBalance, "1550") << body;
        // A failed refresh is silent: the old figures stay and no message appears.
        EXPECT_FALSE(Shown("AddAmount/**/errorText")) << body;
    }
}

}  // namespace
}  // namespace wallet_test
