// The servers' events: the event table both clients share, each payload checked before it is
// handled, the events that arrive too fast taken newest only, and the match record.
#include <algorithm>

#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "match/match_screens.h"
#include "match/socket_controller_core.h"
#include "match/socket_controller_internal.h"
#include "net/json_util.h"
#include "net/socketio.h"

using nlohmann::json;
using nlohmann::ordered_json;
using socket_controller::Now;
using socket_controller::Reachable;

// Dispatch starts this when a newest-only event comes in. Waiting one frame lets later events of
// the same burst replace the stored arguments before any handler sees them.
eng::Routine SocketControllerCore::HandleNewestLists() {
    co_await eng::NextFrame();
    // The entries are moved into a local first, so a handler that causes another list to be stored
    // cannot disturb the vector being walked.
    auto lists = std::move(newestLists_);
    newestLists_.clear();
    // Entries run in the order in which their events first arrived, because a newer payload takes
    // over the slot of the older one.
    for (auto& [event, args] : lists) Handle(*event, args);
}

namespace {

// Looks only at the outer JSON kind; the members are left to the handler. Text also takes numbers
// and booleans, so 4 and "4" both pass, while null fits none of Text, Object and Array.
bool Fits(const json& payload, PayloadKind kind) {
    switch (kind) {
        case PayloadKind::None:
        case PayloadKind::Any:
            return true;
        case PayloadKind::Text:
            return payload.is_string() || payload.is_number() || payload.is_boolean();
        case PayloadKind::Object:
            return payload.is_object();
        case PayloadKind::Array:
            return payload.is_array();
    }
    return false;
}

// What a refused argument list held, without writing it out.
std::string Described(const json& args) {
    if (!args.is_array()) return std::string("an argument list of kind ") + args.type_name();
    if (args.empty()) return "no argument";
    // Only the first argument is described, the one a handler would get. For [[1,2,3]] the result
    // is "a payload of kind array with 3 members".
    const json& p = args[0];
    std::string d = std::string("a payload of kind ") + p.type_name();
    if (p.is_array() || p.is_object()) d += " with " + std::to_string(p.size()) + " members";
    return d;
}

}  // namespace

const std::vector<MatchEvent>& SocketControllerCore::SharedEvents() {
    using C = SocketControllerCore;
    // A row without a handler makes the event known, so Dispatch logs it as information and
    // HandleEvent does not warn. The trailing true on emojisList sends it through newestLists_
    // instead of handling it at once.
    static const std::vector<MatchEvent> rows = {
        {"reconnect", PayloadKind::None, nullptr},
        {"reconnecting", PayloadKind::None, nullptr},
        {"reconnect_failed", PayloadKind::None, nullptr},
        {"reconnect_attempt", PayloadKind::None, &OnEvent<&C::OnReconnectAttempt>},
        {"move", PayloadKind::None, nullptr},
        {"register", PayloadKind::None, nullptr},
        {"rejoin", PayloadKind::None, nullptr},
        {"gamestop", PayloadKind::None, nullptr},
        {"animateDice", PayloadKind::Text, &OnEvent<&C::OnAnimateDice>},
        {"GAME_TIME_LEFT", PayloadKind::Text, &OnEvent<&C::OnGameTimeLeft>},
        {"INVALID", PayloadKind::None, &OnEvent<&C::OnInvalid>},
        {"getMessage", PayloadKind::Object, &OnEvent<&C::OnGetMessage>},
        {"emojisList", PayloadKind::Object, &OnEvent<&C::OnEmojisList>, true},
        {"gameCompleted", PayloadKind::None, &OnEvent<&C::OnGameCompleted>},
    };
    return rows;
}

// The client's own rows go in front. HandleEvent stops at the first match, so in a table built
// here an own row takes precedence over a shared row of the same name.
std::vector<MatchEvent> SocketControllerCore::WithSharedEvents(std::vector<MatchEvent> own) {
    const auto& shared = SharedEvents();
    own.insert(own.end(), shared.begin(), shared.end());
    return own;
}

void SocketControllerCore::HandleEvent(std::string_view event, const json& args) {
    for (const MatchEvent& e : Events()) {
        if (e.name == event) {
            Dispatch(e, args);
            return;
        }
    }
    eng::Log::Warn(LogTag(), ": unhandled event ", event);
}

// The context is written before the message, so the record shows the state in which the request
// went out. Without a recording it returns before any JSON is built.
void SocketControllerCore::Record(std::string_view event, const std::string& bodyJson) {
    if (!recorder.Recording()) return;
    recorder.Context(RecordContext(), Now());
    recorder.Sent(event, bodyJson, Now());
}

// The member names must match those ApplyRecordContext reads. A mode that is neither Classic nor
// Quick is written as two false flags.
json SocketControllerCore::RecordContext() const {
    return {{"userId", SignedInUserId()},
            {"isClassicLudo", mode == MatchMode::Classic},
            {"isQuickLudo", mode == MatchMode::Quick},
            {"gameTypeId", gameTypeId},
            {"gameVarientId", gameVarientId},
            {"gameAmount", gameAmount},
            {"selectedGotiColor", selectedGotiColor},
            {"gameId", gameId},
            {"gamePlayerId", gamePlayerId},
            {"gameIsCompleted", gameIsCompleted},
            {"result", matchResult}};
}

// Takes back only the mode and the choices made for the match; the ids, the completion flag and
// the result stay as they are. A member that is missing or unreadable leaves its field unchanged.
void SocketControllerCore::ApplyRecordContext(const json& c) {
    auto text = [&](const char* name, std::string& out) {
        if (auto v = net::json::MemberText(c, name)) out = *v;
    };
    auto flag = [&](const char* name, bool& out) {
        if (const json* v = net::json::Member(c, name); v && v->is_boolean()) out = v->get<bool>();
    };
    // A record names the mode as two flags.
    bool classic = mode == MatchMode::Classic, quick = mode == MatchMode::Quick;
    flag("isClassicLudo", classic);
    flag("isQuickLudo", quick);
    // Both flags start from the current mode, so a record without them keeps Classic or Quick. If
    // both end up true, Classic wins.
    mode = classic ? MatchMode::Classic : quick ? MatchMode::Quick : MatchMode::None;
    text("gameTypeId", gameTypeId);
    text("gameVarientId", gameVarientId);
    text("gameAmount", gameAmount);
    text("selectedGotiColor", selectedGotiColor);
}

bool SocketControllerCore::KnowsEvent(std::string_view event) const {
    for (const MatchEvent& e : Events())
        if (e.name == event) return true;
    return false;
}

// The order matters: the size check, the record, the bookkeeping of answers, then the payload
// check. An event with an unfit payload is therefore still recorded and still counts as an answer,
// while one that is too large does neither.
void SocketControllerCore::Dispatch(const MatchEvent& e, const json& args) {
    // No handler, log line or copy ever walks a document bigger than any the servers send.
    if (!IsSmall(args, MaxEventValues())) {
        eng::Log::Warn(LogTag(), ": ", e.name, " with ", Described(args), " too large, skipped");
        return;
    }
    if (recorder.Recording()) {
        recorder.Context(RecordContext(), Now());
        recorder.Received(e.name, args, Now());
    }
    // The server answers a pick with the next state, or refuses it. While one still waits in
    // the queue (held through a drop), what arrives answers something else: the rejoin, or a
    // move before it.
    bool answersPick = e.name == "gameObject" || e.name == "INVALID";
    bool rejoinRefused = false;
    if (e.name == "gameObject" || e.name == "waitingforPlayers" || e.name == "tournamentStatus")
        AnswerArrived(Due::Rejoin);  // seated again, or told where the player stands
    if (answersPick) {
        AnswerArrived(Due::Pick);
    } else if (e.name == "gameError") {
        // A refusal answers the oldest request out.
        const Due front = answersDue_.empty() ? Due::Pick : answersDue_.front();
        // With answersDue_ holding Chat then Pick, a gameError removes Chat and the pick goes on
        // waiting. With nothing due, the refusal is taken to be for a pick.
        if (!answersDue_.empty()) answersDue_.pop_front();
        answersPick = front == Due::Pick;
        rejoinRefused = front == Due::Rejoin;
    } else if (e.name == "getMessage" && args.is_array() && !args.empty() &&
               net::json::MemberText(args[0], "senderId") == SignedInUserId()) {
        AnswerArrived(Due::Chat);  // the own chat message, taken
    }
    // A move still in requestQueue or sentWhileOpening_ keeps the flag set, since this answer
    // cannot belong to it.
    if (answersPick && !PickQueued()) pickAwaitingAnswer = false;
    if (!e.handle) {
        eng::Log::Info(LogTag(), ": ", e.name, " ", ForLog(args));
        return;
    }
    // The order of the tests protects args[0], which is read only once args is known to be a
    // filled array. Rows of kind None skip the check, as their handlers get the whole argument
    // list.
    if (e.payload != PayloadKind::None &&
        (!args.is_array() || args.empty() || !Fits(args[0], e.payload))) {
        eng::Log::Warn(LogTag(), ": ", e.name, " with ", Described(args), " skipped");
        return;
    }
    // Entries are found by the address of their table row, so the rows must stay in place until
    // the next frame. Three emojisList events in one frame leave one entry with the third payload.
    if (e.newestOnly) {
        // Built once, in the next frame: a burst of lists costs one list.
        auto it = std::find_if(newestLists_.begin(), newestLists_.end(),
                               [&e](const auto& p) { return p.first == &e; });
        if (it == newestLists_.end())
            newestLists_.emplace_back(&e, args);
        else
            it->second = args;
        // The first event of a burst starts the routine; later ones find it running and only
        // update the stored arguments.
        if (!eng::Engine::Get().scheduler().IsRunning(listsDue_))
            listsDue_ = StartRoutine(HandleNewestLists());
        return;
    }
    Handle(e, args, rejoinRefused);
}

// The event's own handler runs before OnRejoinRefused ends the match. Reading args[0] relies on
// Dispatch having checked the list.
void SocketControllerCore::Handle(const MatchEvent& e, const json& args, bool rejoinRefused) {
    e.handle(*this, e.payload == PayloadKind::None ? args : args[0]);
    if (rejoinRefused) OnRejoinRefused();
    // What the event changed (the match id, its completion) is in the record at once, with the
    // wall clock, so a history row can find this record.
    NoteRecordContext();
}

// Removes only the oldest entry of this kind and keeps the others in order, so two picks sent need
// two answers. Nothing happens when none is due.
void SocketControllerCore::AnswerArrived(Due what) {
    auto it = std::find(answersDue_.begin(), answersDue_.end(), what);
    if (it != answersDue_.end()) answersDue_.erase(it);
}

// Ends the match the same way as the gameCompleted event; that handler ignores its payload, so an
// empty one will do.
void SocketControllerCore::OnRejoinRefused() {
    eng::Log::Info(LogTag(), ": rejoin refused, the match is over for the server");
    OnGameCompleted(json());
}

void SocketControllerCore::NoteRecordContext() {
    if (recorder.Recording()) recorder.Context(RecordContext(), Now());
}

// Goes through the response queue, where HandleSocketResponse takes it off without further action.
void SocketControllerCore::OnReconnectAttempt(const json&) {
    responseQueue.push_back({SocketEvents::RECONNECT_ATTEMPT, ""});
}

void SocketControllerCore::OnAnimateDice(const json& p) {
    auto text = net::json::AsText(&p);
    auto value = text ? NumberOf(*text) : std::nullopt;
    // Only 1 to 6 pass: "4" is stored in diceValue and animated as 4, while 0, 7 or text without a
    // number is logged and changes nothing.
    if (!value || *value < 1 || *value > 6) {
        eng::Log::Warn(LogTag(), ": animateDice without a dice value skipped: ", ForLog(p));
        return;
    }
    diceValue = *text;
    firstDiceAnimate_ = true;
    if (auto* table = TableListener()) table->AnimateDice(static_cast<int>(*value));
}

void SocketControllerCore::OnGameTimeLeft(const json& p) {
    // Dereferenced without a test because the table row demands kind Text, so Dispatch lets only a
    // string, number or boolean get here.
    const std::string text = *net::json::AsText(&p);
    if (auto* table = TableListener()) table->SetGameTimerText(text);
    auto* sm = SoundManager::instance;
    // The match is on the exact text, so the sound belongs to the updates "00:10" and "00:05". It
    // does not depend on a table listening.
    if (sm && sm->isSound && (text == "00:10" || text == "00:05"))
        sm->PlaySound(SoundType::TimeOutSound, this);
}

void SocketControllerCore::OnInvalid(const json&) {
    if (auto* table = TableListener()) {
        // The no-break space keeps the last two words on one line.
        table->ShowSelfPanelMessage("kill 1 opponent\u00A0token", 2.0);
        if (auto* sm = SoundManager::instance; sm && sm->isSound) table->PlayInvalidMoveSound();
    }
}

void SocketControllerCore::OnGetMessage(const json& p) {
    auto* chatPanel = ChatListener();
    // Without a chat panel the whole message is dropped, emojis included.
    if (!chatPanel) return;
    auto sender = net::json::MemberText(p, "senderId");
    if (!sender) {
        eng::Log::Warn(LogTag(), ": getMessage without a sender skipped: ", ForLog(p));
        return;
    }
    Chat chat;
    chat.senderId = *sender;
    chat.gameId = gameId;
    std::string text = net::json::MemberText(p, "text").value_or("");
    // This rfind tests for a leading "000". The text "0001F600" becomes a backslash, a U and those
    // digits, still plain characters and not yet the emoji itself.
    if (text.rfind("000", 0) == 0) {
        chat.text = "\\U" + text;
        chat.isEmoji = true;
        if (auto* emoji = EmojiListener()) emoji->OnGetMessageSet(chat);
    } else {
        chat.text = text;
        chatPanel->OnGetChatMessageAnimationSet(chat);
    }
    chatPanel->AddToChatList(chat);
    chatPanel->OnGetMessageSet(p);
}

// Called from HandleNewestLists, not straight from Dispatch; the listener gets the list as JSON
// text.
void SocketControllerCore::OnEmojisList(const json& p) {
    if (auto* emoji = EmojiListener()) emoji->OnGetEmojisListSet(net::json::Dump(p));
}

void SocketControllerCore::OnGameCompleted(const json&) {
    // Set even when no dialog is shown, so that the record context written after the handler
    // carries the completion.
    gameIsCompleted = true;
    // After a state that named the winner the result screen follows; the bare "match over"
    // dialog would only stand in front of the table until it comes.
    if (!winnersSeen_ && IsOpen(GamePlayScreen())) ShowScreen(MainMenuScreens::GameCompleted);
}
