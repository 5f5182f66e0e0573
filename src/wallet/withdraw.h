#pragma once
// Taking money out: the withdrawal screen (a plain amount), its UPI and bank-transfer screens,
// and the bank account kept on file. Every withdrawal goes to one endpoint; the server decides
// on KYC, limits and balance and answers with its own message.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Button;
class InputField;
class Label;
}  // namespace ui

class Withdraw : public kit::Screen<Withdraw> {
  public:
    Withdraw();
    const char* TypeName() const override { return "Withdraw"; }

    ui::Label* mainBalanceText = nullptr;
    ui::InputField* amountInputField = nullptr;
    ui::Label* errorText = nullptr;
    ui::Label* minDepositTxt = nullptr;  // the layout's own texts
    ui::Label* availLimitTxt = nullptr;
    ui::Label* kycStatusTxt = nullptr;
    // The winnings, the only part of the balance a withdrawal is paid from.
    ui::Label* withdrawableText = nullptr;
    ui::Button* withdrawBtn = nullptr;

    void OnClickOnButton(const std::string& buttonName);
    void OnClickOnWithdrawOption(const std::string& option);
    // Shows the app-wide balance, the winnings and the KYC state.
    void Init();

  private:
    void WithdrawAmount();
    kit::RestCall withdraw_;
};

// The UPI and bank-transfer screens hold their button, after an answer, for as long as its
// message shows; a success then clears what it sent.
class HeldWithdrawal {
  public:
    bool Held() const { return held_; }
    void Send(eng::Node* owner, ui::Label* errorTxt, ui::Button* withdrawBtn, std::string body,
              std::function<void()> clearAfterSuccess);

  private:
    bool held_ = false;
};

class WithdrawUPI : public kit::Screen<WithdrawUPI> {
  public:
    WithdrawUPI();
    const char* TypeName() const override { return "WithdrawUPI"; }

    ui::InputField* withdrawAmtInput = nullptr;
    ui::InputField* upiInput = nullptr;
    ui::Label* reddemableAmtTxt = nullptr;
    ui::Label* errorTxt = nullptr;
    ui::Button* withdrawBtn = nullptr;

    void OnClickOnButton(const std::string& buttonName);
    void Init();

  private:
    void WithdrawAmount();
    HeldWithdrawal withdraw_;
};

class WithdrawBankTransfer : public kit::Screen<WithdrawBankTransfer> {
  public:
    WithdrawBankTransfer();
    const char* TypeName() const override { return "WithdrawBankTransfer"; }

    ui::InputField* withdrawAmtInput = nullptr;
    ui::Label* reddemableAmtTxt = nullptr;
    ui::Label* accountNoTxt = nullptr;  // the account on file, read only
    ui::Label* ifscTxt = nullptr;
    ui::Label* errorTxt = nullptr;
    ui::Button* withdrawBtn = nullptr;
    bool isBankAccountFound = false;

    void OnClickOnButton(const std::string& buttonName);
    // Shows the redeemable amount and asks for the account on file.
    void Init();

  private:
    void WithdrawAmount();
    HeldWithdrawal withdraw_;
};

class BankDetails : public kit::Screen<BankDetails> {
  public:
    BankDetails();
    const char* TypeName() const override { return "BankDetails"; }

    ui::InputField* accountNameTxt = nullptr;
    ui::InputField* accountNoTxt = nullptr;
    ui::InputField* bankNameTxt = nullptr;
    ui::InputField* ifscCodeTxt = nullptr;
    ui::InputField* branchAddressTxt = nullptr;
    ui::Button* submitBtn = nullptr;
    ui::Label* errorText = nullptr;

    void OnClickOnButton(const std::string& buttonName);
    // Sets the character filters and asks for the account on file.
    void Init();

  private:
    void Submit();
    kit::RestCall save_;
};

namespace wallet {
// The holder name: upper case; letters and white space only.
std::optional<char32_t> HolderNameChar(const std::string& current, char32_t typed);
// The IFSC code: upper case; letters and digits only.
std::optional<char32_t> IfscChar(const std::string& current, char32_t typed);
}  // namespace wallet

std::unique_ptr<eng::Node> BuildWithdrawScreen();
std::unique_ptr<eng::Node> BuildWithdrawUPIScreen();
std::unique_ptr<eng::Node> BuildWithdrawBankTransferScreen();
std::unique_ptr<eng::Node> BuildBankDetailsScreen();
