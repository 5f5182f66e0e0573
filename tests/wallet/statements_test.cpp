// The transaction and withdrawal statements, their dates, and the TDS summary.
#include "wallet/statements.h"

#include <set>

#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/theme.h"
#include "wallet_fixture.h"

namespace wallet_test {
namespace {

class StatementsTest : public WalletTest {
  protected:
    void SetUp() override {
        // Fixes the zone so the expected times do not depend on the machine. It is set before the
        // base SetUp, so whatever that starts already runs in it. India is 5:30 ahead of UTC, with
        // no summer time.
        setenv("TZ", "Asia/Kolkata", 1);
        WalletTest::SetUp();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variable is taken out again after
        // each test.
        unsetenv("TZ");
        WalletTest::TearDown();
    }
    // The labels of row `index`, in child order.
    std::vector<std::string> Row(const std::string& screen, const std::string& item, int index,
                                 std::size_t labels) {
        // A row that does not exist gives an empty list, so comparing it with expected texts fails
        // without a null pointer being followed.
        std::vector<std::string> out;
        eng::Node* row =
            Node(screen + "/**/scrollContent/" + item + "[" + std::to_string(index) + "]");
        if (!row) return out;
        // The limit counts children, not labels: a child that is no label is passed over but still
        // uses up one of the places.
        for (std::size_t i = 0; i < labels && i < row->ChildCount(); ++i)
            if (auto* l = dynamic_cast<ui::Label*>(row->ChildAt(i))) out.push_back(l->Text());
        return out;
    }
    std::size_t Rows(const std::string& screen) {
        auto* content = Node(screen + "/**/scrollContent");
        // Zero stands both for a list without rows and for a screen whose content cannot be found.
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
    // Three elements were sent. The last is a plain string and not an object, so it is left out
    // without spoiling the two rows before it.
    EXPECT_EQ(Rows("TransactionHistory"), 2u);
    // 14:07 UTC plus 5:30 is 19:37, shown as 07:37 PM with the month first. The time is read with
    // milliseconds here and without them in the next row.
    EXPECT_EQ(
        Row("TransactionHistory", "transactionHistoryItem", 0, 5),
        (std::vector<std::string>{"TXN000002AB", "100", "28", "Deposit", "03/05/2024 07:37 PM"}));
    EXPECT_EQ(
        Row("TransactionHistory", "transactionHistoryItem", 1, 5),
        (std::vector<std::string>{"TXN000001CD", "10.5", "0", "Entry Fee", "03/04/2024 05:30 AM"}));
    EXPECT_FALSE(Shown("TransactionHistory/noDataTextObject"));
    Tap("TransactionHistory/**/close");
    app.Frame();
    // The wallet was left when the history opened, so closing the history leads to the dashboard.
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
    // A null tax and a missing time both leave their labels blank, and the row is still listed.
    EXPECT_EQ(Row("WithDrawHistory", "withdrawHistoryItem", 1, 4),
              (std::vector<std::string>{"50", "", "Paid", ""}));
    EXPECT_FALSE(Shown("WithDrawHistory/noDataTextObject"));
}

// A long statement makes only the rows in view and fills them again as it scrolls: wherever the
// list stands, each row shows its own entry, its state in its own colour.
TEST_F(StatementsTest, ALongStatementShowsEachEntryWhereverItIsScrolled) {
    constexpr int kEntries = 10000;
    json rows = json::array();
    // The figures follow from the index, so a row filled with the wrong entry gives itself away.
    // Entry 5001 has the amount 5001, a tax of 5001 % 7 = 3 and, being odd, the status Paid.
    for (int i = 0; i < kEntries; ++i)
        rows.push_back({{"amount", i},
                        {"tdsAmount", i % 7},
                        {"status", i % 2 ? "Paid" : "Pending"},
                        {"createdAt", "2024-03-05T14:07:00Z"}});
    peer.Answer("GET", "/api/user/get-withdraw-request", Ok(rows));
    Show(MainMenuScreens::WithDrawHistory);
    Settle();
    auto* statement = WithDrawHistory::instance;
    ASSERT_NE(statement, nullptr);
    ui::ListView* list = statement->scrollContent;
    // The list knows of all the entries from the start, while the number of rows made stays below
    // 20.
    EXPECT_EQ(list->Count(), static_cast<std::size_t>(kEntries));
    EXPECT_LT(list->RowsMade(), 20u) << "only the rows in view are made";
    std::set<const eng::Node*> made;
    // Every row in view shows its own entry.
    const auto check = [&] {
        // Goes over the row nodes that exist now and notes their addresses. The set grows across
        // calls, so at the end it holds every node seen in any position of the list.
        for (const auto& row : list->Content()->Children()) {
            made.insert(row.get());
            // The entry a node stands for changes as it is reused, so it is asked for each time
            // and not taken from the node's place among the children.
            const int i = static_cast<int>(list->IndexOf(row.get()));
            SCOPED_TRACE(i);
            // A fatal check inside a lambda leaves just the lambda, so the scrolling goes on after
            // a failure here.
            ASSERT_GE(i, 0);
            // The row is looked up by its entry number. With fewer than 20 rows made, that number
            // cannot be a position among the children once the list has scrolled far.
            EXPECT_EQ(Row("WithDrawHistory", "withdrawHistoryItem", i, 3),
                      (std::vector<std::string>{std::to_string(i), std::to_string(i % 7),
                                                i % 2 ? "Paid" : "Pending"}));
            // The colour must be set again on reuse too, or a row that showed Paid would keep its
            // colour when it turns into a Pending one.
            EXPECT_EQ(row->FindAs<ui::Label>("status")->Color(),
                      i % 2 ? ui::theme::kCredit : ui::theme::kGold);
        }
    };
    // A finger's drag down a few screens, then a jump to the end and one to the middle.
    for (int step = 0; step < 40; ++step) {
        // Forty steps of 61 move the list by 2440 in all. The frame after each step comes before
        // the rows are read.
        list->ScrollBy(61);
        app.Frame();
        check();
    }
    // Position 1 is the far end, so the last entry must have a row now.
    list->SetNormalizedPosition(1);
    app.Frame();
    check();
    EXPECT_NE(list->RowOf(kEntries - 1), nullptr);
    list->ScrollToItem(5001);
    app.Frame();
    check();
    EXPECT_NE(list->RowOf(5001), nullptr);
    EXPECT_LT(list->RowsMade(), 20u);
    // Counts different nodes over the whole run, where the check above asks the list for its own
    // number.
    EXPECT_LT(made.size(), 20u) << "the rows are reused";
}

// Money in shows a plus and money out a minus beside its figure, both in the way's colour; the
// figure's own text is kept.
TEST_F(StatementsTest, EveryAmountShowsWhichWayItsMoneyWent) {
    const eng::Color in = ui::theme::kCredit, out = ui::theme::kDebit, white = ui::theme::kWhite,
                     gold = ui::theme::kGold;
    const std::string minus = "-";  // as the server writes its own
    struct Seen {
        std::string path, text, sign;
        eng::Color color;
    };
    // Each figure as it reads: its label's text, the sign beside it, the colour of both.
    const auto expect = [&](const std::vector<Seen>& figures) {
        for (const Seen& f : figures) {
            auto* figure = As<ui::Label>(f.path);
            // The sign is a label of its own, named after the figure with "Sign" added. That is
            // how the figure's text can stay as the server sent it.
            auto* sign = As<ui::Label>(f.path + "Sign");
            ASSERT_NE(figure, nullptr) << f.path;
            ASSERT_NE(sign, nullptr) << f.path;
            EXPECT_EQ(figure->Text(), f.text) << f.path;
            EXPECT_EQ(sign->Text(), f.sign) << f.path;
            EXPECT_EQ(figure->Color(), f.color) << f.path;
            // With no sign there is nothing to place, but the figure's colour has been checked by
            // now.
            if (f.sign.empty()) continue;
            EXPECT_EQ(sign->Color(), f.color) << f.path;
            EXPECT_TRUE(sign->IsVisible()) << f.path;
            // Right before the figure's first digit, on its line.
            const auto at = [](const ui::Label* l) {
                // Takes the box of the text itself, not of the label, and turns two opposite
                // corners into world coordinates, so that labels with different parents can be
                // compared.
                const eng::Rect t = l->TextRect();
                return std::pair{l->WorldMatrix().Apply({t.x, t.y}),
                                 l->WorldMatrix().Apply({t.x + t.w, t.y + t.h})};
            };
            const auto [figureTopLeft, figureBottomRight] = at(figure);
            const auto [signTopLeft, signBottomRight] = at(sign);
            // The sign may reach 0.5 into the figure and may end at most a quarter of the font
            // size before it. At size 40 that is a gap of up to 10, and the middles may differ in
            // height by less than about 8.
            EXPECT_LE(signBottomRight.x, figureTopLeft.x + 0.5f) << f.path;
            EXPECT_GE(signBottomRight.x, figureTopLeft.x - 0.25f * figure->FontSize()) << f.path;
            EXPECT_NEAR((signTopLeft.y + signBottomRight.y) / 2,
                        (figureTopLeft.y + figureBottomRight.y) / 2, 0.2f * figure->FontSize())
                << f.path;
        }
    };

    peer.Answer("GET", "/api/user/get-transaction",
                Ok(json::array(
                    {{{"cash", 100}, {"bonus", 28}, {"type", "Deposit"}},
                     {{"cash", "10.5"}, {"bonus", "0"}, {"type", "Entry Fee"}},
                     {{"cash", 40}, {"bonus", 5}, {"type", "Adjustment"}, {"direction", "debit"}},
                     {{"cash", "-75"}, {"bonus", "+5"}, {"type", "withdraw"}},
                     {{"cash", 60}, {"bonus", 0}, {"type", "Refund of entry fee"}},
                     {{"cash", 9}, {"bonus", "n/a"}, {"type", "Adjustment"}}})));
    Show(MainMenuScreens::Wallet);
    TapAndSettle("Wallet/**/transactionHistory");
    const auto tx = [](int i, const char* member) {
        return "TransactionHistory/**/transactionHistoryItem[" + std::to_string(i) + "]/" + member;
    };
    // The way is found from several things: a sign in the figure itself, the direction sent, or
    // the type. "-75" and "+5" in one row go by their own signs and get no second one. A refund of
    // an entry fee counts as money in, though it names the fee. A zero gets no sign, and neither
    // does a figure whose way is unknown.
    expect({{tx(0, "cash"), "100", "+", in},
            {tx(0, "bonus"), "28", "+", in},
            {tx(1, "cash"), "10.5", minus, out},
            {tx(1, "bonus"), "0", "", gold},
            {tx(2, "cash"), "40", minus, out},
            {tx(2, "bonus"), "5", minus, out},
            {tx(3, "cash"), "-75", "", out},
            {tx(3, "bonus"), "+5", "", in},
            {tx(4, "cash"), "60", "+", in},
            {tx(5, "cash"), "9", "", white},
            {tx(5, "bonus"), "n/a", "", gold}});
    // The signs must not show up here. Row reads the first four children, so the sign labels have
    // to come after the id, cash, bonus and type. The id is blank because none was sent.
    EXPECT_EQ(Row("TransactionHistory", "transactionHistoryItem", 1, 4),
              (std::vector<std::string>{"", "10.5", "0", "Entry Fee"}));
    Tap("TransactionHistory/**/close");
    app.Frame();

    peer.Answer("GET", "/api/user/get-withdraw-request",
                Ok(json::array({{{"amount", 100}, {"tdsAmount", 30}, {"status", "Paid"}},
                                {{"amount", "50"}, {"tdsAmount", 0}, {"status", "rejected"}}})));
    Show(MainMenuScreens::Wallet);
    TapAndSettle("Wallet/**/withdrawHistory");
    const auto wd = [](int i, const char* member) {
        return "WithDrawHistory/**/withdrawHistoryItem[" + std::to_string(i) + "]/" + member;
    };
    // A withdrawal counts as money out whatever became of it, so the rejected one has a minus too.
    // A tax of zero has no sign and stays gold.
    expect({{wd(0, "amount"), "100", minus, out},
            {wd(0, "tdsAmount"), "30", minus, out},
            {wd(1, "amount"), "50", minus, out},
            {wd(1, "tdsAmount"), "0", "", gold}});
    // The status has a colour apart from the amounts': Paid takes the colour of money in although
    // its amount has that of money out.
    EXPECT_EQ(As<ui::Label>(wd(0, "status"))->Color(), in);
    EXPECT_EQ(As<ui::Label>(wd(1, "status"))->Color(), out);

    peer.Answer("GET", "/api/user/get-tds-details",
                Ok({{"totalAmount", "1000"}, {"tdsAmount", 0}}));
    Show(MainMenuScreens::WithdrawAmount);
    TapAndSettle("WithdrawAmount/**/show_TDS_screen");
    // Here the rupee sign is part of the figure's text, so the minus stands before it, and zero is
    // still recognised behind it.
    expect({{"TDSDetails/**/totalAmountTDS", std::string(kRupee) + "1000", minus, out},
            {"TDSDetails/**/tdsAmountTDS", std::string(kRupee) + "0", "", gold}});
}

TEST_F(StatementsTest, AnythingButAListWithRowsShowsTheNote) {
    // Failures and odd answers are treated alike on purpose of the check: a statement has one note
    // and no separate error text. An object in place of the list counts as no rows, even when it
    // has a list inside.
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
            // The note must wait for the answer. From the second answer on, this also shows that
            // opening the screen again hides the note left by the one before.
            EXPECT_FALSE(Shown(screenName + "/noDataTextObject"))
                << screenName << " before the answer";
            Settle();
            EXPECT_TRUE(Shown(screenName + "/noDataTextObject")) << screenName << ": " << name;
            // The truncated answer begins a row, and nothing of it may be listed.
            EXPECT_EQ(Rows(screenName), 0u) << screenName;
        }
}

TEST_F(StatementsTest, TdsShowsWhatTheServerSent) {
    peer.Answer("GET", "/api/user/get-tds-details", Ok({{"totalAmount", 1250.5}}));
    Show(MainMenuScreens::TDSDetails);
    Settle();
    EXPECT_EQ(Text("TDSDetails/**/totalAmountTDS"), std::string(kRupee) + "1250.5");
    // A figure that was not sent stays blank, without a rupee sign, and is not taken for an error.
    EXPECT_EQ(Text("TDSDetails/**/tdsAmountTDS"), "");
    EXPECT_FALSE(Shown("TDSDetails/**/errorTextTDS"));

    peer.Answer("GET", "/api/user/get-tds-details",
                Ok({{"totalAmount", "1000"}, {"tdsAmount", "300"}}));
    // Showing the screen again asks the server again, so both figures now come from the second
    // answer.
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
    // Name, body, status, message and whether the message is green. As with the deposit's
    // breakdown, the code in the body decides, and code 200 without data is the one green case.
    const std::tuple<const char*, std::string, int, const char*, bool> cases[] = {
        {"no response", "", 0, "Get TDS Details error", false},
        {"no code", R"({"data":{"tdsAmount":1}})", 200, "Error in get TDS Details!", false},
        {"not json", "Bad Gateway", 502, "Error in get TDS Details!", false},
        {"no data", R"({"code":200})", 200, "Get TDS Details no data", true},
        {"refused", R"({"code":401,"errorMessage":"Please log in"})", 401, "Please log in", false},
        {"refused quietly", R"({"code":500})", 500, "Error in get TDS Details.", false}};
    for (const auto& [name, body, status, message, green] : cases) {
        // An empty body means the connection is dropped, so the status of that case is not used.
        if (body.empty())
            peer.Drop("GET", "/api/user/get-tds-details");
        else
            peer.Answer("GET", "/api/user/get-tds-details", body, status);
        Show(MainMenuScreens::TDSDetails);
        Settle();
        EXPECT_EQ(IsGreen(As<ui::Label>("TDSDetails/**/errorTextTDS")), green) << name;
        ExpectMessageFor("TDSDetails/**/errorTextTDS", message, 2.0);
        // After a failure the figure is blank, so no lone rupee sign is left standing.
        EXPECT_EQ(Text("TDSDetails/**/totalAmountTDS"), "") << name;
    }
}

}  // namespace
}  // namespace wallet_test
