// The withdrawal, UPI, bank-transfer and bank-account screens' views: a column of cards below
// the header, each card growing with what it shows.
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"
#include "wallet/wallet_view.h"
#include "wallet/withdraw.h"

namespace th = ui::theme;
using kit::kCardW;

namespace {

// Builds four money-out screens as node trees. Each builder makes its screen, keeps a raw pointer
// to it and gives kit::Form a callback that passes a pressed control's name on to the screen. It
// then adds cards to a page and stores the labels, inputs and buttons in the screen's public
// pointers, which start as null. Init runs last, once those pointers are set, and the caller
// receives ownership of the tree. The UPI and bank-transfer screens share the winnings card and
// the hint helper.
constexpr eng::Color kCompleted = eng::Color::Rgb(0x4C, 0xD9, 0x64);

// The winnings that may be withdrawn, on a card at the top.
ui::Label* RedeemableCard(kit::Form& f, eng::Node* column) {
    // The coin is 78 high and starts at 36, so it ends at 114 and leaves 36 of the card's 150
    // below it; changing one height alone moves it off centre. This function sets no screen field
    // itself: the caller has to store the returned label.
    auto* card = f.Card(column, "RedeemableCard", {0, 0, kCardW, 150});
    wallet::Coin(card, {32, 36, 78, 78});
    return wallet::BalanceFigure(card, "reddemableAmtTxt", "REDEEMABLE WINNINGS", 134, 24, 50);
}

// A hint line under a card's button.
void Hint(kit::Form& f, eng::Node* card, const std::string& text) {
    f.Text(card, "Hint", text, 20);
}

}  // namespace

std::unique_ptr<eng::Node> BuildWithdrawScreen() {
    auto screen = kit::MakeScreen<Withdraw>();
    Withdraw* c = screen.get();
    // The lambda copies the raw pointer, which stays valid when the unique_ptr is handed to the
    // caller, because the screen object itself does not move. Capturing by reference would leave
    // the callback with a dead local once this function returns.
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    // A second form over the same screen: the form that makes a control decides its handler. Rows
    // made through this one report to OnClickOnWithdrawOption, those made through f to
    // OnClickOnButton.
    kit::Form options{[c](const std::string& name) { c->OnClickOnWithdrawOption(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Withdraw");
    auto* page = f.Page(c);

    auto* top = f.Card(page, "BalanceCard", {0, 0, kCardW, 236});
    wallet::Coin(top, {32, 30, 78, 78});
    th::MakeLabel(top, "Caption", "Current Balance", {134, 26, 300, 32}, th::kSmallSize, th::kMuted,
                  ui::TextAlign::Left);
    c->mainBalanceText = kit::RupeeFigure(top, "mainBalanceText", {134, 58, 460, 56}, 44);
    th::MakePanel(top, "Rule", {32, 128, kCardW - 64, 2}, th::kCardBorder, 0);
    // The balance counts deposits and bonus too: say how much of it may leave.
    c->withdrawableText = wallet::FigureLine(top, "withdrawableText", "Winnings you can withdraw",
                                             {32, 138, kCardW - 64, 44});
    th::MakeLabel(top, "KycCaption", "KYC Status", {32, 184, 300, 44}, th::kSmallSize, th::kMuted,
                  ui::TextAlign::Left);
    // Ends at 300 + (kCardW - 332) = kCardW - 32, the same right margin as the winnings line above
    // it. The row's bottom, 184 + 44 = 228, stays inside the card's height of 236. The text is
    // empty until Init shows the KYC state.
    c->kycStatusTxt = th::MakeLabel(top, "kycStatusTxt", "", {300, 184, kCardW - 332, 44},
                                    th::kSmallSize + 2, kCompleted, ui::TextAlign::Right);
    c->kycStatusTxt->SetBold(true);

    auto* card = f.CardColumn(page, "AmountCard");
    f.Caption(card, "Withdraw Amount");
    c->amountInputField = f.Field(card, "amountInputField", std::string("Amount in ") + kit::kRupee,
                                  ui::ContentType::DecimalNumber);
    c->minDepositTxt = f.Text(card, "minDepositTxt", "Withdrawals are paid from winnings", 22,
                              th::kMuted, ui::TextAlign::Left);
    c->availLimitTxt =
        f.Text(card, "availLimitTxt", "TDS is withheld on net winnings as the law requires", 22,
               th::kMuted, ui::TextAlign::Left);
    c->errorText = f.ErrorLabel(card, "errorText");
    c->withdrawBtn = f.PrimaryButton(card, "withdraw_amount", "WITHDRAW");
    (void)c->withdrawBtn;

    f.Text(page, "OptionsCaption", "Or withdraw to", th::kSmallSize, th::kMuted,
           ui::TextAlign::Left);
    auto* upi = options.ListRow(page, "upi_transfer", "UPI Transfer", "\xE2\x80\xBA", 96);
    // Repeats the row height of 96 given to ListRow, so the two have to change together.
    ui::Place(upi, {0, 0, kCardW, 96});
    auto* bank = options.ListRow(page, "bank_transfer", "Bank Transfer", "\xE2\x80\xBA", 96);
    ui::Place(bank, {0, 0, kCardW, 96});
    f.Link(page, "show_TDS_screen", "View TDS details", th::kBodySize);

    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildWithdrawUPIScreen() {
    auto screen = kit::MakeScreen<WithdrawUPI>();
    WithdrawUPI* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "UPI Transfer");
    auto* page = f.Page(c);
    c->reddemableAmtTxt = RedeemableCard(f, page);

    auto* card = f.CardColumn(page, "WithdrawCard");
    f.Caption(card, "Withdraw Amount");
    c->withdrawAmtInput = f.Field(card, "withdrawAmtInput", std::string("Amount in ") + kit::kRupee,
                                  ui::ContentType::DecimalNumber);
    f.Caption(card, "UPI ID");
    // A UPI id has the name@bank shape, so the field takes the e-mail content type, which allows
    // the @ sign.
    c->upiInput = f.Field(card, "upiInput", "name@bank", ui::ContentType::Email);
    c->errorTxt = f.ErrorLabel(card, "errorTxt");
    c->withdrawBtn = f.PrimaryButton(card, "withdraw", "WITHDRAW");
    Hint(f, card, "The money goes to the UPI id you enter");

    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildWithdrawBankTransferScreen() {
    auto screen = kit::MakeScreen<WithdrawBankTransfer>();
    WithdrawBankTransfer* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Bank Transfer");
    auto* page = f.Page(c);
    c->reddemableAmtTxt = RedeemableCard(f, page);

    auto* account = f.Card(page, "AccountCard", {0, 0, kCardW, 170});
    th::MakeLabel(account, "Title", "Account on file", {32, 20, 400, 36}, th::kSmallSize, th::kGold,
                  ui::TextAlign::Left)
        ->SetBold(true);
    // The account number and IFSC code are labels, not inputs: this screen only shows what Init
    // asks for, and the hint at the bottom says where to change it.
    c->accountNoTxt =
        wallet::FigureLine(account, "accountNoTxt", "Account No.", {32, 64, kCardW - 64, 44});
    c->ifscTxt = wallet::FigureLine(account, "ifscTxt", "IFSC Code", {32, 108, kCardW - 64, 44});

    auto* card = f.CardColumn(page, "WithdrawCard");
    f.Caption(card, "Withdraw Amount");
    c->withdrawAmtInput = f.Field(card, "withdrawAmtInput", std::string("Amount in ") + kit::kRupee,
                                  ui::ContentType::DecimalNumber);
    c->errorTxt = f.ErrorLabel(card, "errorTxt");
    c->withdrawBtn = f.PrimaryButton(card, "withdraw", "WITHDRAW");
    Hint(f, card, "Change the account under My Profile, Bank Details");

    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildBankDetailsScreen() {
    auto screen = kit::MakeScreen<BankDetails>();
    BankDetails* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Bank Details");
    auto* page = f.Page(c);

    auto* card = f.CardColumn(page, "BankCard");
    f.Titles(card, "Your Bank Account", "Bank transfers are paid to this account");
    struct Entry {
        ui::InputField** field;
        const char* name;
        const char* caption;
        const char* placeholder;
    };
    // The rows appear on the card in this order. Each holds the address of one of the screen's
    // pointers, so the loop can set that pointer; a copy of its value would be null here and the
    // screen would never get its input.
    const Entry entries[] = {
        {&c->accountNameTxt, "accountNameTxt", "Account Holder Name", "AS ON YOUR PASSBOOK"},
        {&c->accountNoTxt, "accountNoTxt", "Account Number", "9 to 18 digits"},
        {&c->bankNameTxt, "bankNameTxt", "Bank Name", "Your bank"},
        {&c->ifscCodeTxt, "ifscCodeTxt", "IFSC Code", "SBIN0001234"},
        {&c->branchAddressTxt, "branchAddressTxt", "Branch Address", "Branch and city"}};
    for (const Entry& e : entries) {
        // The row for the account number is recognised by comparing member addresses, which works
        // while the inputs themselves are still null. It alone takes whole numbers: an IFSC code
        // such as SBIN0001234 needs letters too and stays Standard.
        f.Caption(card, e.caption);
        *e.field = f.Field(card, e.name, e.placeholder,
                           e.field == &c->accountNoTxt ? ui::ContentType::IntegerNumber
                                                       : ui::ContentType::Standard);
    }
    c->errorText = f.ErrorLabel(card, "errorText");
    c->submitBtn = f.PrimaryButton(card, "submit", "SUBMIT");

    // Init puts character filters on the inputs, so it has to come after the loop; before that the
    // five field pointers are still null.
    c->Init();
    return screen;
}
