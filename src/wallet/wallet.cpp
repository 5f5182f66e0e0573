#include "wallet/wallet.h"

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/message.h"
#include "kit/screen.h"
#include "kit/validation.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace json = net::json;
using kit::Method;
using S = MainMenuScreens;

namespace {

// "no response" shows the transport's own text; "500" without a reason has its own text.
constexpr kit::FailureTexts kDepositTexts{{}, {"Error in add amount!", 2.0}, {}};
// Given by DepositeAmount's refusalText for the code "500"; for other codes that function returns
// nullopt.
constexpr const char* kDepositServerError = "Error in add amount...";

// A failed transfer is a failure, so it shows in red like the others.
constexpr kit::FailureTexts kGstTexts{{"Get GST Details error", 2.0},
                                      {"Error in get GST Details.", 2.0},
                                      {"Error in get GST Details!", 2.0}};
// For an answer that arrives without an object as its data, so there are no figures to show.
constexpr const char* kGstNoData = "Get GST Details no data";

}  // namespace

// ---------------------------------------------------------------- wallet

Wallet::Wallet() : Screen("Wallet") {}

void Wallet::Init() {
    auto* engine = eng::Engine::TryGet();
    if (engine) customTab = &engine->device();
    // The cards follow the record, which every answer with balances refreshes.
    kit::FollowBalances(this, [this] {
        const std::pair<ui::Label*, OptText PlayerGameDetails::*> cards[] = {
            {mainBalanceText, &PlayerGameDetails::mainBalance},
            {bonusBalanceText, &PlayerGameDetails::bonus},
            {winningBalanceText, &PlayerGameDetails::winning}};
        for (const auto& [label, figure] : cards)
            if (label) label->SetOutsideText(" " + kit::ShownFigure(kit::RecordFigure(figure)));
    });
    if (engine)
        Own(engine->OnFocusChanged([this](bool hasFocus) { OnApplicationFocus(hasFocus); }));
}

void Wallet::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        kit::ShowScreen(S::Dashboard);
    } else if (buttonName == "add_amount") {
        kit::ShowScreen(S::AddAmount);
    } else if (buttonName == "withdraw") {
        kit::ShowScreen(S::WithdrawAmount);
    } else if (buttonName == "coupons") {
        // So that the code entry returns here.
        kit::ShowScreenFrom(S::ReferralInput, S::Wallet);
    } else if (buttonName == "transactionHistory") {
        kit::ShowScreen(S::TransactionHistory);
    } else if (buttonName == "withdrawHistory") {
        kit::ShowScreen(S::WithDrawHistory);
    }
}

void Wallet::DepositeAmount(const std::string& amount) {
    const PlayerGameDetails* r = kit::Record();
    AddAmount* add = AddAmount::instance;
    // The answer belongs to the deposit screen, whose label shows its failures.
    eng::Node* owner = add ? static_cast<eng::Node*>(add) : this;
    deposit_.Send(
        owner,
        {.method = Method::Post,
         .url = GameConstant::API_URL + "/wallet/add-amount",
         .body = kit::JsonBody(
             {{"amount", amount}, {"mobile", r ? TextOf(r->mobileNo) : std::string()}}),
         .label = add ? add->errorText : nullptr,
         .texts = kDepositTexts,
         .button = add ? add->addAmountBtn : nullptr,
         .check =
             [](const kit::Envelope& e) {
                 return e.Data() && json::MemberText(*e.Data(), "payment_link");
             },
         .refusedText = [](const kit::Envelope& e) -> const char* {
             return e.code == "500" ? kDepositServerError : nullptr;
         },
         // No answer: the transport's own text.
         .onFailedTransfer =
             [add](const std::string& error) {
                 if (add) kit::ShowMessage(add, add->errorText, error, kit::Tone::Failure, 2.0);
             },
         .logTag = "deposit"},
        [](const kit::Envelope& e) {
            if (!Wallet::instance) return;
            // Set only once a page opened: a refused link is a failed deposit.
            Wallet::instance->gotLink =
                Wallet::instance->ShowUrlFullScreen(*json::MemberText(*e.Data(), "payment_link"));
        });
}

bool Wallet::ShowUrlFullScreen(const std::string& paymentUrl) {
    // Black toolbar and secondary colour, no title, no address bar: the device's tab takes
    // these as its look; on the desktop it is the system browser. Only a web page goes there.
    if (customTab && customTab->OpenLinkInTab(paymentUrl)) {
        eng::Log::Info("wallet: payment page opened");
        return true;
    }
    eng::Log::Warn("wallet: the payment link is no web page; nothing opened");
    if (auto* add = AddAmount::instance)
        kit::ShowMessage(add, add->errorText, kDepositTexts.refused.text, kit::Tone::Failure,
                         kDepositTexts.refused.seconds);
    return false;
}

// Losing the focus is ignored, and so is gaining it without a link. After a link, the sequence
// lost, gained, lost, gained gives one refresh, at the first gain, since the flag is dropped
// there.
void Wallet::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !gotLink) return;
    gotLink = false;
    if (auto* add = AddAmount::instance; add && add->amountInputField)
        add->amountInputField->SetText("");
    RefreshBalance();
}

void Wallet::RefreshBalance() {
    // One answer refreshes every figure of the record, and so every card and screen showing one.
    kit::RefreshBalances(this, &refresh_, "wallet refresh");
}

// ---------------------------------------------------------------- deposit

AddAmount::AddAmount() : Screen("AddAmount") {}

void AddAmount::Init() {
    kit::FollowBalances(this, [this] { ShowMainBalance(kit::WalletFigure()); });
    gstDetailsPanelMain->SetActive(false);
    amountInputField->onValueChanged = [this](const std::string&) { OnAmountInputChanged(); };
}

void AddAmount::ShowMainBalance(const std::string& balance) {
    // The rupee sign has a label of its own beside this one.
    if (mainBalanceText) mainBalanceText->SetOutsideText(kit::ShownFigure(balance));
}

void AddAmount::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        kit::ShowScreen(S::Wallet);
    } else if (buttonName == "add_amount") {
        AddCash();
    }
}

void AddAmount::AddCash() {
    const std::string amount = amountInputField->Text();
    // ShowProblem's true result ends the attempt before a request is made.
    if (kit::ShowProblem(this, errorText, kit::AmountProblem(amount))) return;
    if (Wallet::instance) Wallet::instance->DepositeAmount(amount);
}

void AddAmount::OnAmountInputChanged() {
    const std::string amount = amountInputField->Text();
    if (amount.empty()) {
        gstDetailsPanelMain->SetActive(false);
        StopRoutine(gstDetailsRequest);
        return;
    }
    gstDetailsPanelMain->SetActive(true);
    gstDetailsPanel->SetActive(false);
    gstLoadingTxtObj->SetActive(true);
    // Earlier requests stay out; only an answer for the amount still typed is applied.
    auto current = [this, amount] { return amountInputField->Text() == amount; };
    gstDetailsRequest =
        kit::Send(this,
                  {.method = Method::Get,
                   .url = GameConstant::GAME_URLS[L_RequestType::GetGSTDetails] +
                          "?amount=" + net::EncodeQueryValue(amount),
                   .label = errorText,
                   .texts = kGstTexts,
                   .onAnswered =
                       [this, current] {
                           // Every outcome but figures hides the area; figures show it again below.
                           if (current()) gstDetailsPanelMain->SetActive(false);
                       },
                   .logTag = "gst"},
                  [this, current](const kit::Envelope& e) {
                      if (!current()) return;
                      const json::json* data = e.Data();
                      if (!data || !data->is_object()) {
                          kit::ShowMessage(this, errorText, kGstNoData, kit::Tone::Success, 2.0);
                          return;
                      }
                      const std::pair<const char*, ui::Label*> figures[] = {
                          {"currentBalance", currentBalanceTxt},
                          {"depositAmount", depositAmountTxt},
                          {"govtTax", govtTaxTxt},
                          {"discountPoints", discountPointsTxt}};
                      // A figure this answer lacks is blank, never one for an earlier amount.
                      for (const auto& [member, label] : figures) {
                          auto v = json::MemberText(*data, member);
                          label->SetOutsideText(v ? kit::Rupees(*v) : "");
                      }
                      gstLoadingTxtObj->SetActive(false);
                      gstDetailsPanel->SetActive(true);
                      gstDetailsPanelMain->SetActive(true);
                  });
}
