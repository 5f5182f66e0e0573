/*
 * Sends a screen's requests and turns each answer into an accepted callback or a failure text.
 * Send splits the request: what the transport needs is taken out, and the rest travels in the
 * completion callback, which restores the button, reads the envelope and lets Accepted judge it.
 * Fetch and FetchList skip that judging and hand over the envelope or its reader. RestCall wraps
 * Send with a busy flag that its own answer hook clears.
 */
#include "kit/rest_call.h"

#include "core/web_services.h"
#include "engine/log.h"
#include "engine/node.h"
#include "kit/message.h"
#include "net/json_parse.h"
#include "net/json_util.h"
#include "ui/button.h"

namespace kit {

namespace json = net::json;

const json::json* Envelope::Data() const {
    return parsed ? json::Member(*parsed, "data") : nullptr;
}

namespace {

// Text that is not JSON leaves `parsed` null. JSON that is no object, such as a bare list, is kept
// in `parsed` but yields neither code nor message.
Envelope EnvelopeOf(json::json parsed) {
    Envelope e;
    if (!parsed.is_discarded()) e.parsed = std::make_shared<const json::json>(std::move(parsed));
    if (e.parsed && e.parsed->is_object()) {
        e.code = json::MemberText(*e.parsed, "code");
        e.message = json::MemberText(*e.parsed, "errorMessage");
    }
    return e;
}

}  // namespace

Envelope ReadEnvelope(const std::string& serverResponse) {
    return EnvelopeOf(net::ParseJson(serverResponse));
}

Envelope ReadEnvelope(const std::string& serverResponse, const DataEntries& entries) {
    // Without `each` nobody would take the entries, so the answer is read whole and "data" stays
    // filled.
    if (!entries.each) return ReadEnvelope(serverResponse);
    return EnvelopeOf(net::ParseJsonStreaming(
        serverResponse, "data", [&entries](json::json&& entry) { entries.each(entry); },
        entries.reset));
}

bool Envelope::Ok() const {
    return parsed && json::IsSuccess(*parsed);
}

std::string JsonBody(std::initializer_list<std::pair<const char*, std::string>> members) {
    // The ordered type keeps insertion order, where plain json would sort the members by name. A
    // name given twice keeps its first place and takes the last value.
    json::ordered_json body = json::ordered_json::object();
    for (const auto& [name, value] : members) body[name] = value;
    return json::Dump(body);
}

namespace {

// A call without a label fails quietly: the log has it, the screen shows nothing. `Text` is
// const char* for one of the app's texts (shown in the player's language) and std::string for
// the server's words (shown as they came).
template <class Text>
void Show(eng::Node* owner, ui::Label* label, const char* logTag, const Text& text,
          double seconds) {
    if (label)
        ShowMessage(owner, label, text, Tone::Failure, seconds);
    else
        eng::Log::Info(logTag, ": ", text);
}

void Show(eng::Node* owner, ui::Label* label, const char* logTag, const TimedText& t) {
    if (t.text) Show(owner, label, logTag, t.text, t.seconds);
}

// True when the answer was accepted; otherwise shows the call's text.
bool Accepted(eng::Node* owner, const Request& r, const Envelope& e) {
    const FailureTexts& t = r.texts;
    if (e.Ok()) {
        // Checked before anything changes, so a short answer leaves the screen as it was.
        if (!r.check || r.check(e)) return true;
        Show(owner, r.label, r.logTag, t.noCode);
        return false;
    }
    // Runs from the most specific text to the least. With code "400" and the message "Low balance"
    // the player sees "Low balance"; with the code alone and neither hook set, texts.refused. An
    // answer that is no JSON has no message and no code, so it ends in the second branch.
    if (t.showServerMessage && e.message && !e.message->empty()) {
        Show(owner, r.label, r.logTag, *e.message, t.serverMessageSeconds);
    } else if (!e.code) {
        eng::Log::Warn(r.logTag, ": answer without code");
        Show(owner, r.label, r.logTag, t.noCode);
    } else if (auto text = r.refusalText ? r.refusalText(e) : std::nullopt) {
        Show(owner, r.label, r.logTag, *text, t.serverMessageSeconds);
    } else if (const char* own = r.refusedText ? r.refusedText(e) : nullptr) {
        // `own` is a const char*, so it takes the translating overload, unlike the std::string in
        // the branch above.
        Show(owner, r.label, r.logTag, own, t.serverMessageSeconds);
    } else {
        Show(owner, r.label, r.logTag, t.refused);
    }
    return false;
}

}  // namespace

eng::RoutineHandle Send(eng::Node* owner, Request request, OnAccepted onAccepted) {
    auto* web = WebServices::instance;
    if (!web || !owner) return {};
    if (request.button) request.button->SetInteractable(false);
    // Moved into the callback; the method and address are read first.
    const Method method = request.method;
    // These two are copied because `request` itself moves into the callback below. The fields,
    // files and progress hook are not used there, so they can be moved out.
    std::string url = request.url, body = request.body;
    auto fields = std::move(request.fields);
    auto files = std::move(request.files);
    const bool httpErrorIsError = request.httpErrorIsError;
    auto onProgress = std::move(request.onProgress);
    WebServices::Callback done = [owner, request = std::move(request),
                                  onAccepted = std::move(onAccepted)](
                                     std::string serverResponse, bool isError, std::string error) {
        // Button and hook come before any outcome, so success and failure both leave the screen
        // ready for another call. This also lets `onAccepted` send again through the same
        // RestCall, whose flag is already down.
        if (request.button) request.button->SetInteractable(true);
        if (request.onAnswered) request.onAnswered();
        if (isError) {
            // A handler of the caller's takes over completely: no label is touched and no fixed
            // text is shown.
            if (request.onFailedTransfer) {
                eng::Log::Warn(request.logTag, ": ", error);
                request.onFailedTransfer(error);
                return;
            }
            const char* text = request.texts.failedTransfer.text;
            eng::Log::Warn(request.logTag, ": ", text ? text : "no response", ": ", error);
            ui::Label* label =
                request.failedTransferLabel ? request.failedTransferLabel : request.label;
            // Show would log when there is no label, and the warning above has already done so.
            if (label) Show(owner, label, request.logTag, request.texts.failedTransfer);
            return;
        }
        Envelope e = ReadEnvelope(serverResponse, request.dataEntries);
        if (Accepted(owner, request, e) && onAccepted) onAccepted(e);
    };
    switch (method) {
        case Method::Get:
            return owner->StartRoutine(web->GETRequestData(std::move(url), std::move(done)));
        case Method::Post:
            return owner->StartRoutine(
                web->POSTRequestData(std::move(url), std::move(body), std::move(done)));
        case Method::Put:
            return owner->StartRoutine(
                web->PUTRequestData(std::move(url), std::move(body), std::move(done)));
        case Method::Form: {
            std::vector<WebServices::FormFile> parts;
            for (auto& f : files)
                parts.push_back({std::move(f.name), std::move(f.fileName), std::move(f.contentType),
                                 std::move(f.data)});
            return owner->StartRoutine(web->POSTFormData(std::move(url), std::move(fields),
                                                         std::move(parts), std::move(done),
                                                         httpErrorIsError, std::move(onProgress)));
        }
    }
    // Reached only by a value outside the enum.
    return {};
}

bool CanSend() {
    return WebServices::instance != nullptr;
}

eng::RoutineHandle FetchList(eng::Node* owner, std::string url,
                             std::function<void(const ReadAnswer&)> onAnswer, const char* logTag) {
    auto* web = WebServices::instance;
    if (!web || !owner) return {};
    return owner->StartRoutine(web->GETRequestData(
        std::move(url), [onAnswer = std::move(onAnswer), logTag](std::string serverResponse,
                                                                 bool isError, std::string error) {
            if (isError) eng::Log::Warn(logTag, ": no answer: ", error);
            // Captures this callback's locals by reference, which is why it must not be kept. The
            // answer is parsed when the reader is called, and again on each further call.
            const ReadAnswer read = [&](const DataEntries& entries) {
                Envelope e;
                if (isError)
                    e.transferError = error;
                else
                    e = ReadEnvelope(serverResponse, entries);
                return e;
            };
            if (onAnswer) onAnswer(read);
        }));
}

eng::RoutineHandle Fetch(eng::Node* owner, std::string url,
                         std::function<void(const Envelope&)> onAnswer, const char* logTag) {
    return FetchList(
        owner, std::move(url),
        [onAnswer = std::move(onAnswer)](const ReadAnswer& read) {
            // The empty braces make a DataEntries without `each`, so the envelope keeps "data"
            // whole.
            if (onAnswer) onAnswer(read({}));
        },
        logTag);
}

bool RestCall::Send(eng::Node* owner, Request request, OnAccepted onAccepted) {
    // Tests the same conditions as kit::Send before raising the flag; if kit::Send returned early
    // after that, no answer would come to lower it.
    if (busy_ || !WebServices::instance || !owner) return false;
    busy_ = true;
    auto answered = std::move(request.onAnswered);
    // The hook writes through `this`, so the RestCall has to live as long as the request can
    // answer; a member of `owner` does, as the routine stops with its owner. The flag drops before
    // the caller's own hook runs, so that hook may already send again.
    request.onAnswered = [this, answered = std::move(answered)] {
        busy_ = false;
        if (answered) answered();
    };
    kit::Send(owner, std::move(request), std::move(onAccepted));
    return true;
}

}  // namespace kit
