/*
 * Sends referral codes to the backend, fetches the sign-up amount and the referral history, and
 * shares the invitation. Each request goes through its screen's own kit::RestCall, which gets the
 * address, the failure texts and a label, and hands a successful answer to a callback. The
 * player's id and code are read from kit::Record() at the moment of use, and a missing record
 * gives empty text. The Init methods use the screen's label and list pointers, so a builder has to
 * set those first.
 */
#include "referral/referral.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "core/deployment_settings.h"
#include "core/game_constant.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/message.h"
#include "kit/screen.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"

namespace json = net::json;
using S = MainMenuScreens;

namespace {

// How long the server's success message and the amount and history failures stay up. The fixed
// submit failures below use 1.5 instead.
constexpr double kServerSeconds = 2.0;

// The wording differs only in its exclamation marks, so their number tells on screen which kind of
// failure occurred.
constexpr kit::FailureTexts kSubmitTexts{{"Error in submit referral", 1.5},
                                         {"Error in submit referral!", 1.5},
                                         {"Error in submit referral!!", 1.5},
                                         kServerSeconds};
// No response shows the REST client's own text instead (onFailedTransfer).
constexpr kit::FailureTexts kAmountTexts{{nullptr, 0},
                                         {"Error in Referral Amount.", kServerSeconds},
                                         {"Error in Referral Amount!", kServerSeconds},
                                         kServerSeconds};
constexpr kit::FailureTexts kHistoryTexts{{nullptr, 0},
                                          {"Error in get referral history.", kServerSeconds},
                                          {"Error in get referral history!", kServerSeconds},
                                          kServerSeconds};

// Takes the field as a member pointer, so one null check on the record serves every caller.
// Without a record the result is an empty string.
std::string RecordText(OptText PlayerGameDetails::*field) {
    const PlayerGameDetails* r = kit::Record();
    return r ? TextOf(r->*field) : std::string();
}

// A decimal integer that reads back exactly as written ("42", "-7"; not "042", "+4", "4.0").
bool IsPlainInteger(const std::string& text, long long* value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, *value);
    // Three checks, each for a different case: ec rejects empty text and overflow, p == end
    // rejects a tail as in "4.0", and printing the number back rejects "042", which parses to 42.
    // *value may be written even when the result is false.
    return ec == std::errc() && p == end && std::to_string(*value) == text;
}

}  // namespace

std::string ReferralBody(const std::string& userId, const std::string& referralCode) {
    // The ordered type keeps the members as inserted, so "user_id" comes before "referral_code" in
    // the body.
    json::ordered_json body;
    // The id "42" is sent as 42. "042" stays the string "042", because as a number it would lose
    // its zero and name another id.
    if (long long id = 0; IsPlainInteger(userId, &id))
        body["user_id"] = id;
    else
        body["user_id"] = userId;
    body["referral_code"] = referralCode;
    return json::Dump(body);
}

std::string InvitationText(const std::string& appDownloadUrl, const std::string& referralCode) {
    // In the player's language: the friends they share it with mostly read the same.
    return ui::Tr(
        ui::Fmt("Hi, \nDownload the Velmora Ludo Game from here: {0}\nand use my "
                "referral code \n{1}",
                {appDownloadUrl, referralCode}));
}

// ---------------------------------------------------------------- the question

void ReferralConfirm::OnClickYes() {
    kit::PlayButtonSound();
    kit::ShowScreen(S::ReferralInput);
}

void ReferralConfirm::OnClickNo() {
    kit::PlayButtonSound();
    kit::SwitchScreen(S::ReferralConfirm, S::Dashboard);
}

// ---------------------------------------------------------------- code entry

void ReferralInput::Leave() {
    // Any origin other than "Wallet", an empty one included, leads to the dashboard. Both skipping
    // and a successful submission end here.
    kit::SwitchScreen(S::ReferralInput, isComeFrom == "Wallet" ? S::Wallet : S::Dashboard);
}

void ReferralInput::OnClickSkip() {
    kit::PlayButtonSound();
    Leave();
}

void ReferralInput::OnClickSubmit() {
    kit::PlayButtonSound();
    // A tap while a request is under way plays the sound but sends nothing, so one code is not
    // submitted twice.
    if (submit_.Busy()) return;
    // Switched off before the empty check, so repeated taps cannot pile up messages. On that path
    // the message's callback switches it back on.
    if (submitBtn) submitBtn->SetInteractable(false);
    const std::string code = referralCodeInput ? referralCodeInput->Text() : std::string();
    if (code.empty()) {
        kit::ShowMessage(this, errorText, "Please enter referral code", kit::Tone::Failure,
                         kit::kProblemSeconds, [this] {
                             if (submitBtn) submitBtn->SetInteractable(true);
                         });
        return;
    }
    submit_.Send(this,
                 {.method = kit::Method::Post,
                  .url = GameConstant::GAME_URLS[L_RequestType::AddUserReferral],
                  .body = ReferralBody(RecordText(&PlayerGameDetails::userId), code),
                  .label = errorText,
                  .texts = kSubmitTexts,
                  .button = submitBtn,
                  .logTag = "referral"},
                 [this](const kit::Envelope& e) {
                     // Stays off until the screen has gone.
                     if (submitBtn) submitBtn->SetInteractable(false);
                     const json::json* d = e.Data();
                     // A missing message becomes an empty string. The callback still runs then, so
                     // the player leaves the screen either way.
                     std::string message =
                         d ? json::MemberText(*d, "message").value_or("") : std::string();
                     kit::ShowMessage(this, errorText, message, kit::Tone::Success, kServerSeconds,
                                      [this] { Leave(); });
                 });
}

// ---------------------------------------------------------------- sharing

shareBttn::shareBttn() : eng::Node("shareBttn") {
    // The newest button takes over as the instance.
    instance = this;
    // Without an engine isFocus keeps its initial true, and the wait in Share ends at once instead
    // of hanging.
    if (auto* engine = eng::Engine::TryGet())
        Own(engine->OnFocusChanged([this](bool focused) { isFocus = focused; }));
}

void shareBttn::OnDestroy() {
    // A newer button may have registered itself before this one goes. Clearing without the check
    // would drop that one's pointer.
    if (instance == this) instance = nullptr;
}

void shareBttn::ShareText(const std::string& msg) {
    if (isProcessing) return;
    // Set before the routine starts, so a second tap is refused from this moment on. Share clears
    // it at its end.
    isProcessing = true;
    StartRoutine(Share(msg));
}

// Taken by value so that the coroutine holds its own copy. The caller's string is a temporary in
// OnClickInviteButton and does not outlive that call.
eng::Routine shareBttn::Share(std::string msg) {
    const std::string text = InvitationText(DeploymentSettings::Get().appDownloadUrl, msg);
    auto* engine = eng::Engine::TryGet();
    if (engine) {
        engine->device().ShareText("Velmora Ludo", text);
        // Without a share sheet nothing takes the focus; say where the text went.
        if (engine->device().ShareGoesToClipboard())
            kit::ShowMessage(this, noticeText,
                             "Invitation copied. Paste it into any chat to share.",
                             kit::Tone::Success, 2.5);
    }
    // The sheet takes the focus a moment after it is started.
    co_await eng::NextFrame();
    // Without the frame's wait above, isFocus would still be true from before the sheet opened and
    // the share would count as finished at once. When nothing takes the focus, as with the
    // clipboard, this passes straight away.
    co_await eng::WaitUntil([this] { return isFocus; });
    isProcessing = false;
}

// ---------------------------------------------------------------- refer and earn

void ReferAndEarn::Init() {
    // The code comes from the local record, so it shows at once and does not depend on the request
    // below.
    if (referralCode) referralCode->SetOutsideText(RecordText(&PlayerGameDetails::referralCode));
    amount_.Send(this,
                 {.method = kit::Method::Get,
                  .url = GameConstant::GAME_URLS[L_RequestType::GetReferralAmount],
                  .label = errorText,
                  .texts = kAmountTexts,
                  .onFailedTransfer =
                      [this](const std::string& error) {
                          // Shows the transfer's own error text, as kAmountTexts has no wording
                          // for this case.
                          kit::ShowMessage(this, errorText, error, kit::Tone::Failure,
                                           kServerSeconds);
                      },
                  .logTag = "referral"},
                 [this](const kit::Envelope& e) {
                     const json::json* d = e.Data();
                     // Without an amount there is nothing to say: "/- for each sign-up" alone reads
                     // wrong.
                     const auto amount = d ? json::MemberText(*d, "referral_amount") : std::nullopt;
                     if (!amount || !referralAmount) return;
                     // An amount of "50" reads "50/- for each sign-up". When the amount is
                     // missing, the return above leaves the label as it was.
                     referralAmount->SetText(ui::Fmt("{0}/- for each sign-up", {*amount}));
                 });
}

void ReferAndEarn::OnClickInviteButton() {
    kit::PlayButtonSound();
    if (share) share->ShareText(RecordText(&PlayerGameDetails::referralCode));
}

void ReferAndEarn::OnClickCloseButton() {
    kit::PlayButtonSound();
    kit::ShowScreen(S::Dashboard);
}

// ---------------------------------------------------------------- history

void ReferralHistory::OnClickClose() {
    kit::PlayButtonSound();
    kit::DestroyScreen(S::ReferralHistory);
}

void ReferralHistory::Init() {
    // The entries are read as the answer is, each with its place in the server's list.
    struct Read {
        int positions = 0;
        std::vector<Entry> entries;
    };
    // Shared by the entry reader, its reset and the final callback, which all run after Init has
    // returned. The reset empties it, so a list that is read again starts at position 1.
    auto read = std::make_shared<Read>();
    history_.Send(
        this,
        {.method = kit::Method::Get,
         .url = GameConstant::GAME_URLS[L_RequestType::GetReferralHistory] +
                net::EncodePathSegment(RecordText(&PlayerGameDetails::userId)),
         .label = errorText,
         .texts = kHistoryTexts,
         .dataEntries = {[read](const json::json& item) {
                             // Counted before the type check, so a skipped entry still uses up its
                             // place. An object, a bare string and another object give rows 1 and
                             // 3.
                             const int position = ++read->positions;
                             if (!item.is_object()) {
                                 eng::Log::Warn("referral: history entry skipped: ",
                                                item.type_name());
                                 return;
                             }
                             // A missing name or bonus becomes empty text, and the entry keeps its
                             // row.
                             read->entries.push_back(
                                 {position, json::MemberText(item, "name").value_or(""),
                                  json::MemberText(item, "referralUserBonus").value_or("")});
                         },
                         [read] { *read = Read{}; }},
         .logTag = "referral"},
        [this, read](const kit::Envelope& e) {
            const json::json* d = e.Data();
            if (!d || !d->is_array()) {
                kit::ShowMessage(this, errorText, "Referral history no data", kit::Tone::Success,
                                 kServerSeconds);
                return;
            }
            // Tests the positions, not the kept entries. If the server sent one entry and it was
            // skipped, positions is 1 and the "no data" node stays hidden.
            const bool none = read->positions == 0;
            if (noData) noData->SetActive(none);
            if (auto* columns = Child("Columns")) columns->SetActive(!none);
            // The rows read their data from this member whenever they are bound, long after the
            // shared reading state has gone.
            entries_ = std::move(read->entries);
            if (!content) return;
            // Set before SetCount, and after entries_ has been filled, because the count is what
            // makes the list ask for rows. The count equals entries_.size(), which keeps i in
            // range.
            content->bindRow = [this](eng::Node* row, std::size_t i) { FillRow(row, entries_[i]); };
            content->SetCount(entries_.size());
        });
}
