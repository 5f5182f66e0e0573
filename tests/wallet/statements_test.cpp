// The transaction and withdrawal statements, their dates, and the TDS summary.
#include "wallet/statements.h"

#include "wallet_fixture.h"

namespace wallet_test {
namespace {

class StatementsTest : public WalletTest {
  protected:
    void SetUp() override {
        setenv("TZ", "Asia/Kolkata", 1);
        WalletTest::SetUp();
    }
    void TearDown() override {
        unsetenv("TZ");
        WalletTest::TearDown();
    }
    // The labels of row `index`, in child order.
    std::vector<std::string> Row(const std::string& screen, const std::string& item, int index,
                                 std::size_t labels) {
        std::vector<std::string> out;
        eng::Node* row =
            Node(screen + "/**/scrollContent/" + item + "[" + std::to_string(index) + "]");
        if (!row) return out;
        for (std::size_t i = 0; i < labels && i < row->ChildCount(); ++i)
            if (auto* l = dynamic_cast<ui::Label*>(row->ChildAt(i))) out.push_back(l->Text());
        return out;
    }
    std::size_t Rows(const std::string& screen) {
        auto* content = Node(screen + "/**/scrollContent");
        return content ? content->ChildCount() : 0;
    }
};

TEST_F(StatementsTest, TransactionsAreListedInTheServersOrder) {
    peer.Answer("GET", "/api/user/get-transaction",
                Ok(json::array({{{"transactionId", "TXN000002AB"},
                                 {"cash", 100},
                                 {"bonus", 28},
                                 {"type", "Deposit"},
                                 {"createdAt", "2024-03-05T14:07:00.000Z"}},
                                {{"transactionId", "TXN000001CD"},
                                 {"cash", 10.5},
                                 {"bonus", "0"},
                                 {"type", "Entry Fee"},
                                 {"createdAt", "2024-03-04T00:00:00Z"}},
                                "not a row"})));
    Show(MainMenuScreens::Wallet);
    Tap("Wallet/**/transactionHistory");
    Settle();
    EXPECT_EQ(Open(), (std::vector<std::string>{"Dashboard", "TransactionHistory"}));
    EXPECT_EQ(Rows("TransactionHistory"), 2u);
    EXPECT_EQ(
        Row("TransactionHistory", "transactionHistoryItem", 0, 5),
        (std::vector<std::string>{"TXN000002AB", "100", "28", "Deposit", "03/05/2024 07:37 PM"}));
    EXPECT_EQ(
        Row("TransactionHistory", "transactionHistoryItem", 1, 5),
        (std::vector<std::string>{"TXN000001CD", "10.5", "0", "Entry Fee", "03/04/2024 05:30 AM"}));
    EXPECT_FALSE(Shown("TransactionHistory/noDataTextObject"));
    Tap("TransactionHistory/**/close");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
}

TEST_F(StatementsTest, WithdrawalsAreListedWithTheirTds) {
    peer.Answer("GET", "/api/user/get-withdraw-request",
                Ok(json::array({{{"amount", 100},
                                 {"tdsAmount", 30},
                                 {"status", "Pending"},
                                 {"createdAt", "2024-03-05T14:07:00Z"}},
                                {{"amount", "50"}, {"tdsAmount", nullptr}, {"status", "Paid"}}})));
    Show(MainMenuScreens::WithDrawHistory);
    Settle();
    EXPECT_EQ(Row("WithDrawHistory", "withdrawHistoryItem", 0, 4),
              (std::vector<std::string>{"100", "30", "Pending", "03/05/2024 07:37 PM"}));
    EXPECT_EQ(Row("WithDrawHistory", "withdrawHistoryItem", 1, 4),
              (std::vector<std::string>{"50", "", "Paid", ""}));
    EXPECT_FALSE(Shown("WithDrawHistory/noDataTextObject"));
}

TEST_F(StatementsTest, AnythingButAListWithRowsShowsTheNote) {
    const std::pair<const char*, std::string> answers[] = {
        {"empty", R"({"code":200,"data":[]})"},
        {"data no list", R"({"code":200,"data":{"rows":[]}})"},
        {"no data", R"({"code":200})"},
        {"refused", R"({"code":401,"errorMessage":"Please log in"})"},
        {"not json", "<html>oops</html>"},
        {"truncated", R"({"code":200,"data":[{"amount":)"},
        {"no response", ""}};
    for (const auto& [name, body] : answers)
        for (auto [screen, path] :
             {std::pair{MainMenuScreens::TransactionHistory, "/api/user/get-transaction"},
              std::pair{MainMenuScreens::WithDrawHistory, "/api/user/get-withdraw-request"}}) {
            if (body.empty())
                peer.Drop("GET", path);
            else
                peer.Answer("GET", path, body);
            Show(screen);
            const std::string screenName = MainMenuScreensName(screen);
            EXPECT_FALSE(Shown(screenName + "/noDataTextObject"))
                << screenName << " before the answer";
            Settle();
            EXPECT_TRUE(Shown(screenName + "/noDataTextObject")) << screenName << ": " << name;
            EXPECT_EQ(Rows(screenName), 0u) << screenName;
        }
}

TEST_F(StatementsTest, TdsShowsWhatTheServerSent) {
    peer.Answer("GET", "/api/user/get-tds-details", Ok({{"totalAmount", 1250.5}}));
    Show(MainMenuScreens::TDSDetails);
    Settle();
    EXPECT_EQ(Text("TDSDetails/**/totalAmountTDS"), std::string(kRupee) + "1250.5");
    EXPECT_EQ(Text("TDSDetails/**/tdsAmountTDS"), "");
    EXPECT_FALSE(Shown("TDSDetails/**/errorTextTDS"));

    peer.Answer("GET", "/api/user/get-tds-details",
                Ok({{"totalAmount", "1000"}, {"tdsAmount", "300"}}));
    Show(MainMenuScreens::TDSDetails);
    Settle();
    EXPECT_EQ(Text("TDSDetails/**/totalAmountTDS"), std::string(kRupee) + "1000");
    EXPECT_EQ(Text("TDSDetails/**/tdsAmountTDS"), std::string(kRupee) + "300");

    Tap("TDSDetails/**/read_more");
    EXPECT_EQ(app.device->openedUrls.size(), 1u);
    Tap("TDSDetails/**/close");
    app.Frame();
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
}

TEST_F(StatementsTest, TdsFailuresShowTheirTexts) {
    const std::tuple<const char*, std::string, int, const char*, bool> cases[] = {
        {"no response", "", 0, "Get TDS Details error", false},
        {"no code", R"({"data":{"tdsAmount":1}})", 200, "Error in get TDS Details!", false},
        {"not json", "Bad Gateway", 502, "Error in get TDS Details!", false},
        {"no data", R"({"code":200})", 200, "Get TDS Details no data", true},
        {"refused", R"({"code":401,"errorMessage":"Please log in"})", 401, "Please log in", false},
        {"refused quietly", R"({"code":500})", 500, "Error in get TDS Details.", false}};
    for (const auto& [name, body, status, message, green] : cases) {
        if (body.empty())
            peer.Drop("GET", "/api/user/get-tds-details");
        else
            peer.Answer("GET", "/api/user/get-tds-details", body, status);
        Show(MainMenuScreens::TDSDetails);
        Settle();
        EXPECT_EQ(IsGreen(As<ui::Label>("TDSDetails/**/errorTextTDS")), green) << name;
        ExpectMessageFor("TDSDetails/**/errorTextTDS", message, 2.0);
        EXPECT_EQ(Text("TDSDetails/**/totalAmountTDS"), "") << name;
    }
}

}  // namespace
}  // namespace wallet_test
