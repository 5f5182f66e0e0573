/*
 * Takes withdrawal requests by plain amount, by UPI id or to the bank account on file, and reads
 * and saves that account. A click handler picks the action by button name, the action checks the
 * fields, and a JSON request goes out. The UPI and bank-transfer screens send through
 * HeldWithdrawal, which keeps the button locked until the outcome has been shown; the plain
 * request uses an ordinary RestCall. A successful withdrawal schedules a balance refresh, and the
 * callbacks given to FollowBalances redraw the figures. The view's fields must be set before Init,
 * which uses them unchecked.
 */
#include "wallet/withdraw.h"

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "kit/message.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "kit/validation.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "ui/button.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace json = net::json;
using kit::Method;
using S = MainMenuScreens;

namespace {

// Shared by the plain request and HeldWithdrawal, so the three withdrawal screens report failures
// in the same words.
constexpr kit::FailureTexts kWithdrawTexts{{"Error in withdraw request", 2.0},
                                           {"Error in sending Withdraw Request.", 2.0},
                                           {"Error in sending Withdraw Request!", 2.0}};
constexpr const char* kWithdrawSent = "Withdraw Request sended!";
// One length for the success message, the hold on the button and the delay before the balance
// refresh. The failure texts above carry their own 2.0, so a change here belongs there too, or the
// button unlocks out of step with a failure message.
constexpr double kOutcomeSeconds = 2.0;

// Reading the account on file shows nothing when it fails.
constexpr kit::FailureTexts kQuietBankTexts{};
constexpr kit::FailureTexts kGetBankTexts{
    {}, {"Error in get bank details.", 2.0}, {"Error in get bank details!", 2.0}};
constexpr kit::FailureTexts kAddBankTexts{
    {}, {"Error in add bank account.", 2.0}, {"Error in add bank account!", 2.0}};

std::string Url(L_RequestType type) {
    return GameConstant::GAME_URLS[type];
}

// A withdrawal moves money: once its message has had its time, every figure is asked for again,
// for every screen showing one. The record holder owns the wait and the request, so closing this
// screen drops neither.
void RefreshAfterWithdrawal(eng::Node* screen) {
    // Without a player manager the screen has to own the wait itself, and the refresh then lasts
    // only as long as the screen does.
    eng::Node* owner = PlayerManager::instance ? PlayerManager::instance : screen;
    owner->RunAfter(kOutcomeSeconds,
                    [owner] { kit::RefreshBalances(owner, nullptr, "balance after withdrawal"); });
}

// The exit question opens on the top layer, where the UPI and bank-transfer screens live: while
// their request is out (and its outcome shows) the back key leaves them to it.
void KeepOpenWhileHeld(eng::Node* screen, const HeldWithdrawal& withdrawal) {
    // The predicate refers to the screen's own member, so it must not outlive the screen; handing
    // the registration to Own ties the two together.
    if (auto* menu = MainMenuController::instance)
        screen->Own(menu->KeepOpenWhile([&withdrawal] { return withdrawal.Held(); }));
}

// A successful withdrawal's message: the server's text, or the fixed one (in the player's
// language).
void ShowWithdrawMessage(eng::Node* owner, ui::Label* label, const kit::Envelope& e,
                         double seconds) {
    // Reads e.parsed without a check, so call it only from a success handler. An answer such as
    // {"data": "Request received"} shows that text; one without a text there shows kWithdrawSent.
    if (auto said = json::MemberText(*e.parsed, "data"))
        kit::ShowMessage(owner, label, *said, kit::Tone::Success, seconds);
    else
        kit::ShowMessage(owner, label, kWithdrawSent, kit::Tone::Success, seconds);
}

// Shifts only a to z: 'q' is 113 - 97 + 65 = 81, which is 'Q'. Other characters come back
// unchanged and are left for the caller to judge.
char32_t Upper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}
// Knows capitals only, so pass the character through Upper first; a lower-case letter would count
// as no letter.
bool IsLetter(char32_t c) {
    return c >= U'A' && c <= U'Z';
}

// The account on file when it carries both the number and the IFSC code.
const json::json* AccountOnFile(const kit::Envelope& e) {
    // Serves both as the check on the answer and as the reader in the success handler, so the two
    // can't disagree about what a complete account is. The result points at the envelope's data
    // and is no copy: use it only while the envelope lives.
    const json::json* data = e.Data();
    if (!data || !json::MemberText(*data, "bankAccountNo") || !json::MemberText(*data, "ifscCode"))
        return nullptr;
    return data;
}

}  // namespace

namespace wallet {

// Gives back the character to enter in place of the typed one, or nothing to refuse it: 'j'
// becomes 'J', a space or tab stays, '4' and '.' are dropped. The text typed so far plays no part.
std::optional<char32_t> HolderNameChar(const std::string&, char32_t typed) {
    const char32_t c = Upper(typed);
    if (IsLetter(c) || c == U' ' || c == U'\t') return c;
    return std::nullopt;
}

// Like HolderNameChar, but with digits in place of blanks: typing "ab-12" leaves "AB12". Length
// and pattern are not looked at here.
std::optional<char32_t> IfscChar(const std::string&, char32_t typed) {
    const char32_t c = Upper(typed);
    if (IsLetter(c) || (c >= U'0' && c <= U'9')) return c;
    return std::nullopt;
}

}  // namespace wallet

// ---------------------------------------------------------------- withdrawal

Withdraw::Withdraw() : Screen("Withdraw") {}

void Withdraw::Init() {
    // Beside its own rupee sign.
    kit::FollowBalances(this, [this] {
        mainBalanceText->SetOutsideText(kit::ShownFigure(kit::WalletFigure()));
        const std::string& winning = kit::RecordFigure(&PlayerGameDetails::winning);
        // An unknown figure leaves the label blank instead of showing a rupee sign with nothing
        // after it.
        withdrawableText->SetOutsideText(winning.empty() ? "" : kit::Rupees(winning));
    });
    // Read once, outside the callback above, so a later change of the record doesn't alter the
    // status on a screen that is already open.
    const PlayerGameDetails* r = kit::Record();
    // Only the exact text "Yes" counts as completed; a missing record or another value falls into
    // the red branch.
    if (r && r->kyc == "Yes") {
        kycStatusTxt->SetText("COMPLETED");
    } else {
        kycStatusTxt->SetColor({1, 0, 0, 1});
        // Pure red does not read on the violet card; on the failure texts' dark plate it does.
        kycStatusTxt->SetPlate(ui::theme::kErrorPlate, 12);
        kycStatusTxt->SetText("INCOMPLETED");
    }
}

// A name not listed here plays the sound and does nothing else.
void Withdraw::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        kit::ShowScreen(S::Wallet);
    } else if (buttonName == "withdraw_amount") {
        WithdrawAmount();
    } else if (buttonName == "show_TDS_screen") {
        kit::ShowScreen(S::TDSDetails);
    }
}

// The two options only open their screens; the request is sent from there, with its own amount
// field.
void Withdraw::OnClickOnWithdrawOption(const std::string& option) {
    kit::PlayButtonSound();
    if (option == "upi_transfer") {
        kit::ShowScreen(S::WithdrawUPI);
    } else if (option == "bank_transfer") {
        kit::ShowScreen(S::WithdrawBankTransfer);
    }
}

void Withdraw::WithdrawAmount() {
    // A second tap while the first request is out would ask for the money twice.
    if (withdraw_.Busy()) return;
    const std::string amount = amountInputField->Text();
    // AmountProblem yields the text to show, if there is one; ShowProblem displays it and returns
    // true, which ends the attempt before a request is built.
    if (kit::ShowProblem(this, errorText, kit::AmountProblem(amount))) return;
    withdraw_.Send(this,
                   {.method = Method::Post,
                    .url = Url(L_RequestType::WithdrawRequest),
                    .body = kit::JsonBody({{"amount", amount}}),
                    .label = errorText,
                    .texts = kWithdrawTexts,
                    .button = withdrawBtn,
                    .logTag = "withdraw"},
                   [this](const kit::Envelope& e) {
                       ShowWithdrawMessage(this, errorText, e, kOutcomeSeconds);
                       // Cleared only on success, so after a failure the player can try again
                       // without retyping. The message stays for kOutcomeSeconds, and the balance
                       // refresh starts when that time is over.
                       amountInputField->SetText("");
                       RefreshAfterWithdrawal(this);
                   });
}

// ---------------------------------------------------------------- held withdrawals

void HeldWithdrawal::Send(eng::Node* owner, ui::Label* errorTxt, ui::Button* withdrawBtn,
                          std::string body, std::function<void()> clearAfterSuccess) {
    // Ignores calls from the first tap until the hold ends. The owner must be the screen that
    // holds this object, as it is for both callers, because the callbacks below keep plain
    // pointers to this object and to the button.
    if (held_ || !owner) return;
    held_ = true;
    withdrawBtn->SetInteractable(false);
    // Shared by the two callbacks, which run after this function has returned. When the answer
    // arrives, onAnswered starts the two-second wait and a success then sets the flag; the wait
    // reads it at its end, when the outcome is settled.
    auto succeeded = std::make_shared<bool>(false);
    kit::Send(owner,
              {.method = Method::Post,
               .url = Url(L_RequestType::WithdrawRequest),
               .body = std::move(body),
               .label = errorTxt,
               .texts = kWithdrawTexts,
               // Runs before the outcome is known; the success below sets the flag first.
               .onAnswered =
                   [this, owner, withdrawBtn, succeeded, clear = std::move(clearAfterSuccess)] {
                       owner->RunAfter(kOutcomeSeconds, [this, withdrawBtn, succeeded, clear] {
                           // Releases the hold for success and failure alike. With a success the
                           // fields are cleared at the same moment; after a failure they keep what
                           // was typed.
                           held_ = false;
                           withdrawBtn->SetInteractable(true);
                           if (*succeeded && clear) clear();
                       });
                   },
               .logTag = "withdraw"},
              [owner, errorTxt, succeeded](const kit::Envelope& e) {
                  *succeeded = true;
                  // Asked for before the message is shown, but the refresh itself waits
                  // kOutcomeSeconds, so new figures don't replace the old ones while the message
                  // is up.
                  RefreshAfterWithdrawal(owner);
                  ShowWithdrawMessage(owner, errorTxt, e, kOutcomeSeconds);
              });
    // Without a REST client nothing went out and nothing will come back.
    if (!kit::CanSend()) {
        // Undoes the lock by hand, since onAnswered won't run to do it. Otherwise Held would stay
        // true, which blocks further attempts and keeps the back key from closing the screen.
        held_ = false;
        withdrawBtn->SetInteractable(true);
    }
}

// ---------------------------------------------------------------- UPI

WithdrawUPI::WithdrawUPI() : Screen("WithdrawUPI") {}

void WithdrawUPI::Init() {
    kit::FollowBalances(this, [this] {
        reddemableAmtTxt->SetOutsideText(kit::RecordFigure(&PlayerGameDetails::winning));
    });
    // Registers withdraw_ with the menu, so the back key respects a request that is still held.
    KeepOpenWhileHeld(this, withdraw_);
}

void WithdrawUPI::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        // Destroys this screen instead of showing another: it lies on the top layer, above the
        // screen it was opened from.
        kit::DestroyScreen(S::WithdrawUPI);
    } else if (buttonName == "withdraw") {
        WithdrawAmount();
    }
}

void WithdrawUPI::WithdrawAmount() {
    // Held covers the outcome's two seconds as well as the request, so a tap during the message
    // can't start another withdrawal.
    if (withdraw_.Held()) return;
    const std::string amount = withdrawAmtInput->Text(), upi = upiInput->Text();
    // The amount is looked at first, so with both fields empty only the amount's message shows.
    if (amount.empty()) {
        kit::ShowProblem(this, errorTxt, "Please enter amount");
        return;
    }
    if (upi.empty()) {
        kit::ShowProblem(this, errorTxt, "Please enter UPI");
        return;
    }
    // The transferType tells the server which way the money goes: "2" comes with a UPI id here,
    // "1" with an account number and IFSC code in the bank transfer. The callback empties both
    // fields, and HeldWithdrawal runs it only after a success.
    withdraw_.Send(this, errorTxt, withdrawBtn,
                   kit::JsonBody({{"amount", amount}, {"transferType", "2"}, {"upiId", upi}}),
                   [this] {
                       withdrawAmtInput->SetText("");
                       upiInput->SetText("");
                   });
}

// ---------------------------------------------------------------- bank transfer

WithdrawBankTransfer::WithdrawBankTransfer() : Screen("WithdrawBankTransfer") {}

void WithdrawBankTransfer::Init() {
    kit::FollowBalances(this, [this] {
        reddemableAmtTxt->SetOutsideText(kit::RecordFigure(&PlayerGameDetails::winning));
    });
    KeepOpenWhileHeld(this, withdraw_);
    // Has no label to write to, so a failure leaves the screen as it was, with isBankAccountFound
    // unset.
    kit::Send(this,
              {.method = Method::Get,
               .url = Url(L_RequestType::GetBankAccount),
               .texts = kQuietBankTexts,
               .check = [](const kit::Envelope& e) { return AccountOnFile(e) != nullptr; },
               .logTag = "bank account"},
              [this](const kit::Envelope& e) {
                  // The dereference relies on the check above: an answer lacking the account
                  // number or the IFSC code doesn't reach this handler. The same holds for the two
                  // MemberText results below.
                  const json::json& account = *AccountOnFile(e);
                  // Opens the way for WithdrawAmount, which otherwise stops at the request to add
                  // bank details.
                  isBankAccountFound = true;
                  accountNoTxt->SetOutsideText(*json::MemberText(account, "bankAccountNo"));
                  ifscTxt->SetOutsideText(*json::MemberText(account, "ifscCode"));
              });
}

void WithdrawBankTransfer::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        kit::DestroyScreen(S::WithdrawBankTransfer);
    } else if (buttonName == "withdraw") {
        WithdrawAmount();
    }
}

void WithdrawBankTransfer::WithdrawAmount() {
    if (withdraw_.Held()) return;
    const std::string amount = withdrawAmtInput->Text();
    const char* problem = nullptr;
    // The first matching case wins. A missing account comes before an empty amount, because
    // nothing typed on this screen could make up for it. With no match, problem stays null and
    // ShowProblem lets the request go on.
    if (!isBankAccountFound)
        problem = "Please add Bank Details from My Profile";
    else if (amount.empty())
        problem = "Please enter amount";
    else if (accountNoTxt->Text().empty())
        problem = "Please enter account no";
    else if (ifscTxt->Text().empty())
        problem = "Please enter ifsc code";
    if (kit::ShowProblem(this, errorTxt, problem)) return;
    // Sends the account exactly as the two labels show it. Only the amount is cleared after a
    // success; the account stays for the next transfer.
    withdraw_.Send(this, errorTxt, withdrawBtn,
                   kit::JsonBody({{"amount", amount},
                                  {"transferType", "1"},
                                  {"ifscCode", ifscTxt->Text()},
                                  {"bankAccountNo", accountNoTxt->Text()}}),
                   [this] { withdrawAmtInput->SetText(""); });
}

// ---------------------------------------------------------------- bank account

BankDetails::BankDetails() : Screen("BankDetails") {}

void BankDetails::Init() {
    // The filters turn letters into capitals while the player types, so Submit can send these two
    // fields as they stand.
    accountNameTxt->SetCharFilter(&wallet::HolderNameChar);
    ifscCodeTxt->SetCharFilter(&wallet::IfscChar);
    kit::Send(this,
              {.method = Method::Get,
               .url = Url(L_RequestType::GetBankAccount),
               .label = errorText,
               .texts = kGetBankTexts,
               .logTag = "bank account"},
              [this](const kit::Envelope& e) {
                  const json::json* data = e.Data();
                  // An answer without an account object is no failure: the form stays as it is,
                  // ready for a first entry, and the note uses the success tone.
                  if (!data || !data->is_object()) {
                      kit::ShowMessage(this, errorText, "Get bank details no data",
                                       kit::Tone::Success, 2.0);
                      return;
                  }
                  // A member the answer lacks empties its field, so the form shows nothing that
                  // the server didn't send.
                  auto fill = [data](ui::InputField* f, const char* member) {
                      f->SetText(json::MemberText(*data, member).value_or(""));
                  };
                  fill(accountNameTxt, "accountHolderName");
                  fill(accountNoTxt, "bankAccountNo");
                  fill(bankNameTxt, "bankName");
                  fill(ifscCodeTxt, "ifscCode");
                  fill(branchAddressTxt, "bankAddress");
              });
}

void BankDetails::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "close") {
        kit::DestroyScreen(S::BankDetails);
    } else if (buttonName == "submit") {
        Submit();
    }
}

void BankDetails::Submit() {
    // Two separate reasons to wait: Busy covers a save under way, and the disabled button covers
    // the time a problem message is on show, when no request is out.
    if (save_.Busy() || !submitBtn->IsInteractable()) return;
    // From here on, each way out has to give the button back: the end of the problem message, the
    // sent request that is handed the button, or the last line when nothing was sent.
    submitBtn->SetInteractable(false);
    const std::pair<ui::InputField*, const char*> checks[] = {
        {accountNameTxt, "Please enter account name"},
        {accountNoTxt, "Please enter Account No"},
        {bankNameTxt, "Please enter bank name"},
        {ifscCodeTxt, "Please enter IFSC code"},
        {branchAddressTxt, "Please enter branch address"}};
    // Stops at the first empty field in form order, so one message shows at a time. With bank name
    // and branch address both empty, only the bank name is asked for.
    for (const auto& [field, problem] : checks)
        if (field->Text().empty()) {
            // The button comes back through the callback when the message has had its time, not at
            // once, so repeated taps don't restart the message.
            kit::ShowProblem(this, errorText, problem, kit::kProblemSeconds,
                             [this] { submitBtn->SetInteractable(true); });
            return;
        }
    const bool sent =
        save_.Send(this,
                   {.method = Method::Post,
                    .url = Url(L_RequestType::AddBankAccount),
                    .body = kit::JsonBody({{"accountHolderName", accountNameTxt->Text()},
                                           {"bankName", bankNameTxt->Text()},
                                           {"bankAddress", branchAddressTxt->Text()},
                                           {"ifscCode", ifscCodeTxt->Text()},
                                           {"bankAccountNo", accountNoTxt->Text()}}),
                    .label = errorText,
                    .texts = kAddBankTexts,
                    .button = submitBtn,
                    // This answer nests its reason one level deeper than the others.
                    .refusalText = [](const kit::Envelope& e) -> std::optional<std::string> {
                        // Looks for the reason in the shape {"errorMessage": {"message": "..."}};
                        // when the path holds no text, the result is empty.
                        return json::PathText(*e.parsed, {"errorMessage", "message"});
                    },
                    .logTag = "bank account"},
                   [this](const kit::Envelope&) {
                       // The fields keep their contents, so the player still sees the account that
                       // was saved.
                       kit::ShowMessage(this, errorText, "Bank details added successfully.",
                                        kit::Tone::Success, 2.0);
                   });
    // No answer will come for a request that didn't go out, so nothing else would unlock the
    // button.
    if (!sent) submitBtn->SetInteractable(true);
}
