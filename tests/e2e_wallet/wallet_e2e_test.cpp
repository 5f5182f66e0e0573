// The wallet end to end: the ludo binary driven through its automation console against the local
// backend on its fixed ports. The demo user deposits ₹100 through the payment page (completed
// with an HTTP call, as the browser would), withdraws to UPI and reads the three statements;
// every figure is compared with what the backend itself answers.
#include <date/tz.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "kit/server_time.h"
#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ChildProcess;
using testing_support::ConsoleApp;

namespace {

// The base fixture, the test's own API login and the form the phone fills in all take this one
// value, so the three have to stay in step.
const char* kDemoPassword = "E2e-wallet-pass1";
// The rupee sign as its three UTF-8 bytes, which keeps the comparisons independent of how the
// compiler reads the source.
const std::string kRupee = "\xE2\x82\xB9";

// A file that does not exist gives an empty string, not an error. The deposit step relies on this,
// polling for the browser's record before the script has created it.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Token and body default to empty for calls made without a session, such as the payment itself.
json Http(const std::string& method, const std::string& path, const std::string& token = "",
          const std::string& body = "") {
    return testing_support::BackendHttp(method, path, token, body);
}

// The app with a stand-in system browser first on its PATH, in India's time zone.
class App : public ConsoleApp {
  public:
    // The directory with the fake xdg-open has to come first on the PATH, or a real one would be
    // found before it. The zone is the one the test later formats the expected timestamps in.
    App(const fs::path& dataDir, const fs::path& binDir)
        : ConsoleApp(dataDir,
                     {"TZ=Asia/Kolkata", "PATH=" + binDir.string() + ":" + std::getenv("PATH")}) {}
    // Polls for the exact text, leading spaces included, and gives false if it has not appeared by
    // the time WaitFor gives up.
    bool WaitForText(const std::string& path, const std::string& text) {
        return WaitFor([&] { return Text(path) == text; });
    }
};

class WalletE2E : public testing_support::BackendE2E {
  protected:
    WalletE2E() : BackendE2E(kDemoPassword, "wallet", {}, false) {}
    void SetUp() override {
        BackendE2E::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base set-up has to
        // be noticed here before more is built on it.
        if (HasFatalFailure()) return;
        fs::create_directories(dir / "bin");
        // The system browser: records the address it was asked to open.
        const fs::path browser = dir / "bin" / "xdg-open";
        // The script appends, so a page opened twice leaves two lines and the later comparison
        // with a single address fails. The temporary stream closes at the end of this statement,
        // before the script can be run.
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string()
                               << "'\n";
        // A newly written file has no execute bit, and without one the script could not be started
        // by name.
        fs::permissions(browser, fs::perms::owner_all);
        // A session of the test's own, apart from the one the phone opens later, so the expected
        // figures come straight from the server and not through the app.
        json login = Http("POST", "/api/login", "",
                          json{{"mobile", "9999999999"},
                               {"password", kDemoPassword},
                               {"macAddress", "e2e-checker"}}
                              .dump());
        token = login["data"].value("token", "");
        ASSERT_FALSE(token.empty()) << login.dump();
    }
    // Returns a copy of the data member, because the whole reply is a temporary that is gone when
    // the call ends.
    json Backend(const std::string& path) { return Http("GET", path, token)["data"]; }
    // Text as a label would show it: dump() alone would put quotes around a string. Both 100 and
    // "100" come out as 100, so it does not matter which of the two the server sends.
    static std::string Shown(const json& v) {
        return v.is_string() ? v.get<std::string>() : v.dump();
    }

    // Initialised right after the base constructor, so dir must already be set there and not only
    // in SetUp.
    fs::path opened = dir / "opened.txt";
    std::string token;
};

// The steps build on each other: the deposit and the withdrawal create the rows that the
// statements are checked against. Expected balances are read from the server again after each
// change.
TEST_F(WalletE2E, DepositWithdrawToUpiAndReadTheStatements) {
    App phone(dir / "phone", dir / "bin");
    ASSERT_TRUE(phone.Started());
    const std::string L = "Login_SignUp_Otp";
    ASSERT_TRUE(phone.WaitForScreens(json::array({L})));
    phone.Ok("tap " + L + "/signUpParent/**/show_login_with_mobile");
    phone.Ok("type " + L + "/**/mobileNoLoginInput 9999999999");
    phone.Ok("type " + L + "/**/passwordLoginInput " + std::string(kDemoPassword));
    phone.Ok("tap " + L + "/**/onclick_login");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard"}))) << phone.Screens();

    // The wallet shows the server's three balances.
    const json before = Backend("/api/user/profile")["userData"];
    // Once the dashboard has the profile, the record carries the balances.
    ASSERT_TRUE(phone.WaitFor([&] {
        return phone.Text("Dashboard/**/mainBalanceText").find(Shown(before["wallet"])) !=
               std::string::npos;
    }));
    phone.Ok("tap Dashboard/**/wallet");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "Wallet"})));
    // The wallet's cards put a space before the figure, while the deposit and withdrawal screens
    // do not. Only the first card is waited for; the other two are then read at once.
    ASSERT_TRUE(phone.WaitForText("Wallet/**/mainBalanceText", " " + Shown(before["mainBalance"])))
        << phone.Ask("get Wallet/**/mainBalanceText") << " / " << phone.Ask("screens");
    EXPECT_EQ(phone.Text("Wallet/**/bonusBalanceText"), " " + Shown(before["bonus"]));
    EXPECT_EQ(phone.Text("Wallet/**/winningBalanceText"), " " + Shown(before["winning"]));

    // Deposit ₹100: the breakdown is the server's for that amount.
    phone.Ok("tap Wallet/**/add_amount");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "Wallet", "AddAmount"})));
    phone.Ok("type AddAmount/**/amountInputField 100");
    ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible("AddAmount/**/gstDetailsPanel"); }));
    const json gst = Backend("/api/user/get-gst-details?amount=100");
    EXPECT_EQ(phone.Text("AddAmount/**/depositAmountTxt"), kRupee + Shown(gst["depositAmount"]));
    EXPECT_EQ(phone.Text("AddAmount/**/govtTaxTxt"), kRupee + Shown(gst["govtTax"]));
    EXPECT_EQ(phone.Text("AddAmount/**/discountPointsTxt"), kRupee + Shown(gst["discountPoints"]));
    EXPECT_EQ(phone.Text("AddAmount/**/currentBalanceTxt"), kRupee + Shown(gst["currentBalance"]));

    phone.Ok("tap AddAmount/**/add_amount");
    // The browser script runs as a process of its own, so its record may appear some time after
    // the tap.
    ASSERT_TRUE(phone.WaitFor([&] { return !ReadFile(opened).empty(); }))
        << "the payment page was not opened";
    std::string page = ReadFile(opened);
    // Drops the newline the script adds: ".../pay/17\n" becomes ".../pay/17", and the id cut out
    // below is then "17" without a line break.
    page.erase(page.find_last_not_of('\n') + 1);
    const std::string orderId = page.substr(page.rfind('/') + 1);
    // The id is taken from the address itself, so this checks the host, port and path and that
    // there is just one line. Whether the id is real shows when the order is paid.
    ASSERT_EQ(page, "http://" + testing_support::OwnLoopback() + ":3000/pay/" + orderId);
    phone.Ok("focus lost");
    // The person pays on the page.
    json paid = Http("POST", "/api/wallet/order/" + orderId + "/pay");
    ASSERT_EQ(Shown(paid["code"]), "200") << paid.dump();
    // The test gives the app no other command between the payment and the new balances.
    phone.Ok("focus gained");
    const json after = Backend("/api/user/profile")["userData"];
    // One profile answer refreshes every card and the deposit screen's total.
    ASSERT_TRUE(phone.WaitForText("Wallet/**/mainBalanceText", " " + Shown(after["mainBalance"])));
    EXPECT_EQ(phone.Text("Wallet/**/bonusBalanceText"), " " + Shown(after["bonus"]));
    EXPECT_EQ(phone.Text("Wallet/**/winningBalanceText"), " " + Shown(after["winning"]));
    EXPECT_EQ(phone.Text("AddAmount/**/mainBalanceText"), Shown(after["wallet"]));
    EXPECT_EQ(phone.Text("AddAmount/**/amountInputField"), "");
    EXPECT_FALSE(phone.Visible("AddAmount/**/gstDetailsPanelMain"));
    phone.Ok("shot " + (dir / "deposit.png").string());

    // Withdraw ₹100 to UPI.
    phone.Ok("tap AddAmount/**/close");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "Wallet"})));
    phone.Ok("tap Wallet/**/withdraw");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "Wallet", "WithdrawAmount"})));
    EXPECT_EQ(phone.Text("WithdrawAmount/**/kycStatusTxt"), "COMPLETED");
    phone.Ok("tap WithdrawAmount/**/upi_transfer");
    ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible("WithdrawUPI/**/withdraw"); }));
    phone.Ok("type WithdrawUPI/**/withdrawAmtInput 100");
    phone.Ok("type WithdrawUPI/**/upiInput demo@okaxis");
    phone.Ok("tap WithdrawUPI/**/withdraw");
    // The label named errorTxt also carries the success message. Waiting for it first means the
    // app has had its outcome before the server's list is read.
    ASSERT_TRUE(phone.WaitFor([&] { return phone.Visible("WithdrawUPI/**/errorTxt"); }));
    const json rows = Backend("/api/user/get-withdraw-request");
    // Exactly one request must exist, which also makes rows[0] valid for the statement further
    // down.
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["upiId"], "demo@okaxis");
    // rfind with position 0 tests for a prefix, so the rest of the message is left open.
    EXPECT_EQ(
        phone.Text("WithdrawUPI/**/errorTxt").rfind("Withdraw request of " + kRupee + "100", 0), 0u)
        << phone.Text("WithdrawUPI/**/errorTxt");
    ASSERT_TRUE(phone.WaitForText("WithdrawUPI/**/withdrawAmtInput", ""));
    // The withdrawal came off the winnings: the screens show the server's new figures.
    const json withdrawn = Backend("/api/user/profile")["userData"];
    EXPECT_TRUE(phone.WaitForText("WithdrawUPI/**/reddemableAmtTxt", Shown(withdrawn["winning"])));
    EXPECT_TRUE(
        phone.WaitForText("Wallet/**/winningBalanceText", " " + Shown(withdrawn["winning"])));

    // The TDS summary.
    phone.Ok("tap WithdrawUPI/**/close");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "Wallet", "WithdrawAmount"})));
    phone.Ok("tap WithdrawAmount/**/show_TDS_screen");
    const json tds = Backend("/api/user/get-tds-details");
    ASSERT_TRUE(
        phone.WaitForText("TDSDetails/**/totalAmountTDS", kRupee + Shown(tds["totalAmount"])));
    EXPECT_EQ(phone.Text("TDSDetails/**/tdsAmountTDS"), kRupee + Shown(tds["tdsAmount"]));
    phone.Ok("shot " + (dir / "tds.png").string());
    phone.Ok("tap TDSDetails/**/close");
    phone.Ok("tap WithdrawAmount/**/close");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "Wallet"})));

    // The withdrawal statement: the withdrawal and its TDS.
    const date::time_zone* india = date::locate_zone("Asia/Kolkata");
    phone.Ok("tap Wallet/**/withdrawHistory");
    // The statement takes the wallet's place on the screen stack, so closing it leads to the
    // dashboard and the wallet has to be opened again for the next one.
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "WithDrawHistory"})));
    const std::string w = "WithDrawHistory/**/withdrawHistoryItem[0]/";
    ASSERT_TRUE(phone.WaitForText(w + "amount", Shown(rows[0]["amount"])));
    EXPECT_EQ(phone.Text(w + "tdsAmount"), Shown(rows[0]["tdsAmount"]));
    EXPECT_EQ(phone.Text(w + "status"), Shown(rows[0]["status"]));
    EXPECT_EQ(phone.Text(w + "createdAt"),
              kit::FormatServerTime(rows[0]["createdAt"].get<std::string>(), india));
    EXPECT_FALSE(phone.Visible("WithDrawHistory/noDataTextObject"));
    phone.Ok("tap WithDrawHistory/**/close");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard"})));

    // The transaction statement: the withdrawal, then the deposit with its bonus.
    ASSERT_EQ(phone.Ask("tap Dashboard/**/wallet"), "ok");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "Wallet"})));
    phone.Ok("tap Wallet/**/transactionHistory");
    ASSERT_TRUE(phone.WaitForScreens(json::array({"Dashboard", "TransactionHistory"})));
    const json ledger = Backend("/api/user/get-transaction");
    // The loop reads entries 0 and 1. Older entries may follow them, hence no exact count.
    ASSERT_GE(ledger.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const std::string t =
            "TransactionHistory/**/transactionHistoryItem[" + std::to_string(i) + "]/";
        // Row i on the screen must be entry i of the server's list, so the order is checked as
        // well. Once the id is there, the row's other labels are read without waiting.
        ASSERT_TRUE(phone.WaitForText(t + "transactionId", Shown(ledger[i]["transactionId"])));
        EXPECT_EQ(phone.Text(t + "cash"), Shown(ledger[i]["cash"]));
        EXPECT_EQ(phone.Text(t + "bonus"), Shown(ledger[i]["bonus"]));
        EXPECT_EQ(phone.Text(t + "type"), Shown(ledger[i]["type"]));
        EXPECT_EQ(phone.Text(t + "createdAt"),
                  kit::FormatServerTime(ledger[i]["createdAt"].get<std::string>(), india));
    }
    // Newest first: the withdrawal was made after the deposit, so it is entry 0.
    EXPECT_EQ(ledger[0]["type"], "Withdraw");
    EXPECT_EQ(ledger[1]["type"], "Deposit");
    phone.Ok("shot " + (dir / "transactions.png").string());
    phone.Ok("quit");
}

}  // namespace
