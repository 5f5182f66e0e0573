// The withdrawal, UPI, bank-transfer and bank-account screens' views, on the 720 x 1280 sheet.
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "wallet/wallet_view.h"
#include "wallet/withdraw.h"

namespace th = ui::theme;
using kit::kButtonH;
using kit::kCardW;
using kit::kCardX;
using kit::kInnerW;
using kit::kInnerX;

namespace {

constexpr eng::Color kCompleted = eng::Color::Rgb(0x4C, 0xD9, 0x64);

// The winnings that may be withdrawn, on a card at the top.
ui::Label* RedeemableCard(kit::Form& f, eng::Node* screen) {
    auto* card = f.Card(screen, "RedeemableCard", {kCardX, 150, kCardW, 150});
    wallet::Coin(card, {32, 36, 78, 78});
    return wallet::BalanceFigure(card, "reddemableAmtTxt", "REDEEMABLE WINNINGS", 134, 24, 50);
}

}  // namespace

std::unique_ptr<eng::Node> BuildWithdrawScreen() {
    auto screen = kit::MakeScreen<Withdraw>();
    Withdraw* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    kit::Form options{[c](const std::string& name) { c->OnClickOnWithdrawOption(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Withdraw");

    auto* top = f.Card(c, "BalanceCard", {kCardX, 150, kCardW, 190});
    wallet::Coin(top, {32, 30, 78, 78});
    th::MakeLabel(top, "Caption", "Current Balance", {134, 26, 300, 32}, th::kSmallSize, th::kMuted,
                  ui::TextAlign::Left);
    c->mainBalanceText = kit::RupeeFigure(top, "mainBalanceText", {134, 58, 460, 56}, 44);
    th::MakePanel(top, "Rule", {32, 128, kCardW - 64, 2}, th::kCardBorder, 0);
    th::MakeLabel(top, "KycCaption", "KYC Status", {32, 138, 300, 44}, th::kSmallSize, th::kMuted,
                  ui::TextAlign::Left);
    c->kycStatusTxt = th::MakeLabel(top, "kycStatusTxt", "", {300, 138, kCardW - 332, 44},
                                    th::kSmallSize + 2, kCompleted, ui::TextAlign::Right);
    c->kycStatusTxt->SetBold(true);

    auto* card = f.Card(c, "AmountCard", {kCardX, 364, kCardW, 430});
    f.Caption(card, "Withdraw Amount", 30);
    c->amountInputField = f.Field(card, "amountInputField", std::string("Amount in ") + kit::kRupee,
                                  64, ui::ContentType::DecimalNumber);
    c->minDepositTxt =
        th::MakeLabel(card, "minDepositTxt", "Withdrawals are paid from winnings",
                      {kInnerX, 164, kInnerW, 32}, 22, th::kMuted, ui::TextAlign::Left);
    c->availLimitTxt =
        th::MakeLabel(card, "availLimitTxt", "TDS is withheld on net winnings as the law requires",
                      {kInnerX, 196, kInnerW, 32}, 22, th::kMuted, ui::TextAlign::Left);
    c->errorText = f.ErrorLabel(card, "errorText", 236);
    c->withdrawBtn =
        f.PrimaryButton(card, "withdraw_amount", "WITHDRAW", {kInnerX, 286, kInnerW, kButtonH});
    (void)c->withdrawBtn;

    th::MakeLabel(c, "OptionsCaption", "Or withdraw to", {kCardX + 4, 816, 400, 36}, th::kSmallSize,
                  th::kMuted, ui::TextAlign::Left);
    auto* upi = options.ListRow(c, "upi_transfer", "UPI Transfer", "\xE2\x80\xBA", 96);
    ui::Place(upi, {kCardX, 858, kCardW, 96});
    auto* bank = options.ListRow(c, "bank_transfer", "Bank Transfer", "\xE2\x80\xBA", 96);
    ui::Place(bank, {kCardX, 966, kCardW, 96});
    f.Link(c, "show_TDS_screen", "View TDS details", {kCardX, 1090, kCardW, 60}, th::kBodySize);

    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildWithdrawUPIScreen() {
    auto screen = kit::MakeScreen<WithdrawUPI>();
    WithdrawUPI* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "UPI Transfer");
    c->reddemableAmtTxt = RedeemableCard(f, c);

    auto* card = f.Card(c, "WithdrawCard", {kCardX, 324, kCardW, 520});
    f.Caption(card, "Withdraw Amount", 30);
    c->withdrawAmtInput = f.Field(card, "withdrawAmtInput", std::string("Amount in ") + kit::kRupee,
                                  64, ui::ContentType::DecimalNumber);
    f.Caption(card, "UPI ID", 172);
    c->upiInput = f.Field(card, "upiInput", "name@bank", 206, ui::ContentType::Email);
    c->errorTxt = f.ErrorLabel(card, "errorTxt", 316);
    c->withdrawBtn =
        f.PrimaryButton(card, "withdraw", "WITHDRAW", {kInnerX, 370, kInnerW, kButtonH});
    th::MakeLabel(card, "Hint", "The money goes to the UPI id you enter",
                  {kInnerX, 474, kInnerW, 32}, 20, th::kMuted);

    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildWithdrawBankTransferScreen() {
    auto screen = kit::MakeScreen<WithdrawBankTransfer>();
    WithdrawBankTransfer* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Bank Transfer");
    c->reddemableAmtTxt = RedeemableCard(f, c);

    auto* account = f.Card(c, "AccountCard", {kCardX, 324, kCardW, 170});
    th::MakeLabel(account, "Title", "Account on file", {32, 20, 400, 36}, th::kSmallSize, th::kGold,
                  ui::TextAlign::Left)
        ->SetBold(true);
    c->accountNoTxt =
        wallet::FigureLine(account, "accountNoTxt", "Account No.", {32, 64, kCardW - 64, 44});
    c->ifscTxt = wallet::FigureLine(account, "ifscTxt", "IFSC Code", {32, 108, kCardW - 64, 44});

    auto* card = f.Card(c, "WithdrawCard", {kCardX, 518, kCardW, 400});
    f.Caption(card, "Withdraw Amount", 30);
    c->withdrawAmtInput = f.Field(card, "withdrawAmtInput", std::string("Amount in ") + kit::kRupee,
                                  64, ui::ContentType::DecimalNumber);
    c->errorTxt = f.ErrorLabel(card, "errorTxt", 172);
    c->withdrawBtn =
        f.PrimaryButton(card, "withdraw", "WITHDRAW", {kInnerX, 226, kInnerW, kButtonH});
    th::MakeLabel(card, "Hint", "Change the account under My Profile, Bank Details",
                  {kInnerX, 334, kInnerW, 32}, 20, th::kMuted);

    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildBankDetailsScreen() {
    auto screen = kit::MakeScreen<BankDetails>();
    BankDetails* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Bank Details");

    auto* card = f.Card(c, "BankCard", {kCardX, 150, kCardW, 1000});
    f.Titles(card, "Your Bank Account", "Bank transfers are paid to this account");
    struct Entry {
        ui::InputField** field;
        const char* name;
        const char* caption;
        const char* placeholder;
    };
    const Entry entries[] = {
        {&c->accountNameTxt, "accountNameTxt", "Account Holder Name", "AS ON YOUR PASSBOOK"},
        {&c->accountNoTxt, "accountNoTxt", "Account Number", "9 to 18 digits"},
        {&c->bankNameTxt, "bankNameTxt", "Bank Name", "Your bank"},
        {&c->ifscCodeTxt, "ifscCodeTxt", "IFSC Code", "SBIN0001234"},
        {&c->branchAddressTxt, "branchAddressTxt", "Branch Address", "Branch and city"}};
    float y = 150;
    for (const Entry& e : entries) {
        f.Caption(card, e.caption, y);
        *e.field = f.Field(card, e.name, e.placeholder, y + 34,
                           e.field == &c->accountNoTxt ? ui::ContentType::IntegerNumber
                                                       : ui::ContentType::Standard);
        y += 136;
    }
    c->errorText = f.ErrorLabel(card, "errorText", y + 4);
    c->submitBtn = f.PrimaryButton(card, "submit", "SUBMIT", {kInnerX, y + 54, kInnerW, kButtonH});

    c->Init();
    return screen;
}
