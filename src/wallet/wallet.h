#pragma once
// The wallet (three balances and the ways in and out of it) and the deposit screen above it,
// which follows the typed amount with the server's tax breakdown and asks for a payment page.
// The payment's outcome is judged only by the balance fetched when the app regains the focus.
#include <memory>
#include <string>

#include "engine/routine.h"
#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Button;
class InputField;
class Label;
}  // namespace ui
namespace eng {
class DeviceServices;
}

class Wallet : public kit::Screen<Wallet> {
  public:
    Wallet();
    const char* TypeName() const override { return "Wallet"; }

    // --- view (set by the builder)
    ui::Label* mainBalanceText = nullptr;
    ui::Label* winningBalanceText = nullptr;
    ui::Label* bonusBalanceText = nullptr;
    // Opens payment pages in a browser tab over the app.
    eng::DeviceServices* customTab = nullptr;

    // True from the moment a payment page was opened until the app next regains the focus.
    bool gotLink = false;

    void OnClickOnButton(const std::string& buttonName);
    // Sends the deposit request for the amount as typed.
    void DepositeAmount(const std::string& amount);
    // False when the link is refused (not an http or https page) and nothing opened.
    bool ShowUrlFullScreen(const std::string& paymentUrl);
    void OnApplicationFocus(bool hasFocus);

    // Fills the balances from the user record and starts following the app's focus.
    void Init();

  private:
    void RefreshBalance();
    kit::RestCall deposit_, refresh_;
};

class AddAmount : public kit::Screen<AddAmount> {
  public:
    AddAmount();
    const char* TypeName() const override { return "AddAmount"; }

    // --- view (set by the builder)
    ui::Label* mainBalanceText = nullptr;
    ui::InputField* amountInputField = nullptr;
    ui::Label* errorText = nullptr;
    ui::Button* addAmountBtn = nullptr;
    eng::Node* gstDetailsPanelMain = nullptr;
    eng::Node* gstDetailsPanel = nullptr;
    eng::Node* gstLoadingTxtObj = nullptr;
    ui::Label* currentBalanceTxt = nullptr;
    ui::Label* depositAmountTxt = nullptr;
    ui::Label* govtTaxTxt = nullptr;
    ui::Label* discountPointsTxt = nullptr;

    // The last tax-breakdown request, abandoned when the amount is cleared.
    eng::RoutineHandle gstDetailsRequest;

    void OnClickOnButton(const std::string& buttonName);
    void OnAmountInputChanged();
    // The balance beside its rupee sign.
    void ShowMainBalance(const std::string& balance);

    // Shows the app-wide balance, hides the breakdown and wires the amount field.
    void Init();

  private:
    void AddCash();
};

std::unique_ptr<eng::Node> BuildWalletScreen();
std::unique_ptr<eng::Node> BuildAddAmountScreen();
