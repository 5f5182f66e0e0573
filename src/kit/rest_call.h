#pragma once
// REST calls from a screen: the server's answer envelope, the call's three fixed
// failure texts, and the button held off until the answer is in.
//
//   // in the controller (a kit::Screen), one RestCall per kind of call:
//   kit::RestCall withdraw_;
//   // no response, refused without "errorMessage", answer without "code":
//   constexpr kit::FailureTexts kWithdrawTexts{
//       {"Error in Withdraw", 1.5}, {"Error in Withdraw!", 2.0}, {"Error in Withdraw!!", 2.0}};
//
//   void WithdrawAmount::Withdraw() {
//       if (withdraw_.Busy()) return;
//       const std::string amount = amountInput->Text();
//       if (kit::ShowProblem(this, errorText, kit::AmountProblem(amount))) return;
//       withdraw_.Send(this,
//                      {.method = kit::Method::Post,
//                       .url = GameConstant::GAME_URLS[L_RequestType::WithdrawRequest],
//                       .body = kit::JsonBody({{"amount", amount}}),
//                       .label = errorText,
//                       .texts = kWithdrawTexts,
//                       .button = withdrawBtn},
//                      [this](const kit::Envelope& answer) { /* "code" was "200" */ });
//   }
//
// The request routine belongs to `owner` (the screen): when the screen closes first, the
// transfer is cancelled and nothing runs. A refusal that carries "errorMessage" shows that
// text instead of the fixed one.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.h"

namespace eng {
class Node;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kit {

// A fixed text and how long it stays; a null text shows nothing.
struct TimedText {
    const char* text = nullptr;
    double seconds = 0;
};

// What a call shows for its three kinds of failure.
struct FailureTexts {
    TimedText failedTransfer;  // no answer at all
    TimedText refused;         // "code" other than "200" and no "errorMessage"
    TimedText noCode;          // an answer without "code" (or one the screen's check refused)
    double serverMessageSeconds = 2.0;  // a refusal's own "errorMessage"
    // Off for the calls whose refusals always show the fixed text.
    bool showServerMessage = true;
};

// The server's envelope: "code" (read as text from an object only), "data", "errorMessage".
// Read one with net/json_util.h.
struct Envelope {
    std::shared_ptr<const nlohmann::json> parsed;  // null when the answer is no JSON
    std::optional<std::string> code, message;
    // Set when no answer came (kit::Fetch): the transport's error text.
    std::optional<std::string> transferError;
    // The success test: "code" whose text is "200" (net::json::IsSuccess).
    bool Ok() const;
    // "data", or null when absent.
    const nlohmann::json* Data() const;
};

Envelope ReadEnvelope(const std::string& serverResponse);

// A long list's entries as an answer is read: `each` gets every entry of "data" (when it is a
// list) one at a time, and that list stays empty in the envelope, so 100 000 entries never sit
// in memory as one document. What `each` made is the screen's only once the answer is accepted;
// `reset` drops it when "data" comes again (the last one counts).
struct DataEntries {
    std::function<void(const nlohmann::json& entry)> each;
    std::function<void()> reset;
};
Envelope ReadEnvelope(const std::string& serverResponse, const DataEntries& entries);

// A request body whose members go out in the given order, every value escaped.
std::string JsonBody(std::initializer_list<std::pair<const char*, std::string>> members);

// Post sends `body` as JSON; Form sends a multipart form of `fields` then `files`.
enum class Method { Get, Post, Put, Form };

// A file of a multipart form.
struct FilePart {
    std::string name;         // the form field
    std::string fileName;     // sent exactly as given
    std::string contentType;  // empty: application/octet-stream
    std::string data;         // the file's bytes
};

struct Request {
    Method method = Method::Get;
    std::string url;
    std::string body;  // POST and PUT
    // Form: the text fields, then the files, each in order.
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<FilePart> files;
    // Form: an HTTP status of 400 or more counts as a failed transfer, its body unread.
    bool httpErrorIsError = false;
    // Form: the bytes sent so far and in all, while the body goes out.
    std::function<void(std::uint64_t sent, std::uint64_t total)> onProgress;
    ui::Label* label = nullptr;  // where a failure shows
    FailureTexts texts;
    ui::Button* button = nullptr;  // held off while the call is out
    // A further test of an accepted answer, run before anything else happens; false shows
    // texts.noCode.
    std::function<bool(const Envelope&)> check;
    // A refusal without a plain "errorMessage" text shows this text, read from the answer (a
    // reason nested deeper), for texts.serverMessageSeconds; unset or nullopt: the next.
    std::function<std::optional<std::string>(const Envelope&)> refusalText;
    // Else one of the screen's own texts chosen by the answer (a text that depends on the
    // code), in the player's language, for texts.serverMessageSeconds; unset or null:
    // texts.refused.
    std::function<const char*(const Envelope&)> refusedText;
    // Reads the entries of "data" one by one as the answer is read (DataEntries).
    DataEntries dataEntries;
    // Runs after every answer (once the button is back), before the outcome.
    std::function<void()> onAnswered;
    // Replaces texts.failedTransfer: gets the transport's error text.
    std::function<void(const std::string& error)> onFailedTransfer;
    const char* logTag = "rest";
    // Where a failed transfer shows, when not on `label`.
    ui::Label* failedTransferLabel = nullptr;
};

using OnAccepted = std::function<void(const Envelope&)>;

// Sends `request` as a routine of `owner`; `onAccepted` runs once its answer was accepted, a
// failure shows the call's text and changes nothing else. Does nothing without a REST client.
// Returns the request's routine, so that `owner->StopRoutine(handle)` drops a call no longer
// wanted (its callback never runs, its button stays as it is).
eng::RoutineHandle Send(eng::Node* owner, Request request, OnAccepted onAccepted = nullptr);

// Whether a request can go out: false without a REST client (a screen built alone in a test).
bool CanSend();

// The quiet form, for what a screen loads by itself and reads in its own way: a GET that shows
// nothing. `onAnswer` gets every answer, whatever its "code" (Ok() tells success), and a failed
// transfer as an envelope whose `transferError` says why (logged under `logTag`). Returns the
// request's routine; an empty handle without a REST client, when nothing goes out.
eng::RoutineHandle Fetch(eng::Node* owner, std::string url,
                         std::function<void(const Envelope&)> onAnswer,
                         const char* logTag = "rest");
// The same for a long list read entry by entry: `onAnswer` gets the answer's reader, which makes
// its envelope while handing the entries of "data" to the DataEntries it is given (a failed
// transfer's envelope reads nothing). The reader is valid while `onAnswer` runs.
using ReadAnswer = std::function<Envelope(const DataEntries& entries)>;
eng::RoutineHandle FetchList(eng::Node* owner, std::string url,
                             std::function<void(const ReadAnswer& read)> onAnswer,
                             const char* logTag = "rest");

// One kind of call of a screen, at most one out at a time (so one press sends one request).
class RestCall {
  public:
    bool Busy() const { return busy_; }
    // Returns false and sends nothing while the previous call is out.
    bool Send(eng::Node* owner, Request request, OnAccepted onAccepted = nullptr);

  private:
    bool busy_ = false;
};

}  // namespace kit
