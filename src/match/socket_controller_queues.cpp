// The match client's queues: the send pump (one request every 0.1 s), the receive pump (one
// event every 0.2 s) and the requests the table makes.
#include <algorithm>

#include "core/player_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "match/socket_controller_core.h"
#include "net/json_util.h"
#include "net/redact.h"
#include "net/socketio.h"

using nlohmann::json;
using nlohmann::ordered_json;

// Each pump is started only if it is not running, so calling this again neither doubles the pace
// nor restarts a pump.
void SocketControllerCore::StartPumps() {
    auto& sched = eng::Engine::Get().scheduler();
    if (!sched.IsRunning(receivePump_))
        receivePump_ = InvokeRepeating([this] { HandleSocketResponse(); }, RESPONSE_READ_DELAY,
                                       RESPONSE_READ_DELAY);
    if (!sched.IsRunning(sendPump_))
        sendPump_ = InvokeRepeating([this] { SendSocketRequest(); }, REQUEST_SEND_DELAY,
                                    REQUEST_SEND_DELAY);
}

// Only the pumps stop. Both queues keep their entries, which are taken up again after the next
// StartPumps.
void SocketControllerCore::StopPumps() {
    StopRoutine(receivePump_);
    StopRoutine(sendPump_);
    receivePump_ = {};
    sendPump_ = {};
}

void SocketControllerCore::HandleSocketResponse() {
    if (responseQueue.empty()) return;
    SocketResponse r = std::move(responseQueue.front());
    // Taken off before it is handled, so StartReconnectProcedure meets a queue without the
    // disconnect that led to it.
    responseQueue.pop_front();
    switch (r.eventType) {
        case SocketEvents::CONNECT:
            // A connect that is read in any other state leaves that state alone.
            if (socketState == SocketState::Connecting) socketState = SocketState::Connected;
            break;
        case SocketEvents::DISCONNECT:
            StartReconnectProcedure();
            break;
        case SocketEvents::RECONNECT_ATTEMPT:
            break;
        default:
            eng::Log::Error(LogTag(), ": unexpected response kind ", SocketEventsName(r.eventType));
            break;
    }
}

void SocketControllerCore::SendSocketRequest() {
    if (requestQueue.empty()) return;
    // The Socket.IO client drops what is emitted on a closed connection; a pick made while the
    // connection is down waits for the next connection object instead of being lost.
    if (!socketManager || socketManager->State() == net::SocketState::Closed) return;
    // After a drop the rejoin goes first: it seats the new connection at the table again, so
    // the server's answer to a held pick (the dice, the next state) reaches it.
    if (isCalledRejoinOnce) return;
    // Removed only after all the checks above, so a held request keeps its place at the front.
    SocketRequest r = std::move(requestQueue.front());
    requestQueue.pop_front();
    // A copy is kept because the connection is not open yet; PickQueued goes on counting a move in
    // it as waiting.
    if (socketManager->State() == net::SocketState::Opening) sentWhileOpening_.push_back(r);
    // Dispatch matches a gameError to the oldest entry, so entries must be added in sending order.
    // Other requests, such as getEmojis, are not tracked here.
    if (r.emitEvent == "move" || r.emitEvent == "sendMessage")
        answersDue_.push_back(r.emitEvent == "move" ? Due::Pick : Due::Chat);
    // Plain text takes precedence if a request carries both forms.
    if (r.plainDataToBeSend) {
        eng::Log::Debug(LogTag(), ": send ", r.emitEvent, " ", net::Redacted{*r.plainDataToBeSend});
        Record(r.emitEvent, net::json::Dump(json(*r.plainDataToBeSend)));
        socketManager->Emit(r.emitEvent, json(*r.plainDataToBeSend));
    } else if (r.jsonDataToBeSend) {
        eng::Log::Debug(LogTag(), ": send ", r.emitEvent, " ",
                        net::Redacted{r.requestDataStructure});
        Record(r.emitEvent, r.requestDataStructure);
        socketManager->EmitOrdered(r.emitEvent, *r.jsonDataToBeSend);
    } else {
        eng::Log::Warn(LogTag(), ": empty request \"", r.emitEvent, "\" dropped");
    }
}

void SocketControllerCore::QueueRequest(const std::string& event, ordered_json body) {
    SocketRequest r;
    // The text for log and record must be made before the next line moves the body away.
    r.requestDataStructure = net::json::Dump(body);
    r.jsonDataToBeSend = std::move(body);
    r.emitEvent = event;
    requestQueue.push_back(std::move(r));
}

// Goes around the queue: it overtakes waiting requests, is not held for the rejoin and adds
// nothing to answersDue_. Without a connection object the request is dropped, not kept for later.
void SocketControllerCore::EmitDirect(const std::string& event, const ordered_json& body,
                                      bool withAck) {
    if (!socketManager) {
        eng::Log::Warn(LogTag(), ": no connection, \"", event, "\" not sent");
        return;
    }
    const std::string text = net::json::Dump(body);
    eng::Log::Debug(LogTag(), ": send ", event, " ", net::Redacted{text});
    Record(event, text);
    net::SocketIoClient::ArgsHandler ack;
    if (withAck) {
        // Captures copies of the tag and the event name instead of this, so the acknowledgement
        // can arrive late without touching the controller.
        ack = [tag = std::string(LogTag()), event](const json& args) {
            eng::Log::Info(tag, ": ", event, " acknowledged ", ForLog(args));
        };
    }
    socketManager->EmitOrdered(event, body, std::move(ack));
}

void SocketControllerCore::PlayerMove(int tokenCurrentPos, int number) {
    ordered_json body;
    body["gameId"] = gameId;
    body["playerId"] = gamePlayerId;
    body["pos"] = tokenCurrentPos;
    body["number"] = number;
    body["chipsToMove"] = 1;
    QueueRequest("move", std::move(body));
    // Set when the move is queued, not when it is sent, so the wait covers the time in the queue.
    // Dispatch clears it once an answer arrives and PickQueued finds no move.
    pickAwaitingAnswer = true;
}

// Sent as "move", so it is held, tracked and answered just like a token move. Without a number the
// member is left out altogether, not sent as null.
void SocketControllerCore::QueueRoll(ordered_json playerId, std::optional<int> number) {
    ordered_json body;
    body["gameId"] = gameId;
    body["playerId"] = std::move(playerId);
    body["pos"] = 92;
    if (number) body["number"] = *number;
    body["chipsToMove"] = 1;
    QueueRequest("move", std::move(body));
    pickAwaitingAnswer = true;
}

// Looks in both places: with requestQueue empty and one move in sentWhileOpening_ it still returns
// true, and Dispatch leaves pickAwaitingAnswer set.
bool SocketControllerCore::PickQueued() const {
    auto isMove = [](const SocketRequest& r) { return r.emitEvent == "move"; };
    return std::any_of(requestQueue.begin(), requestQueue.end(), isMove) ||
           std::any_of(sentWhileOpening_.begin(), sentWhileOpening_.end(), isMove);
}

// Sent at once with an acknowledgement that is only logged; pickAwaitingAnswer is not touched.
void SocketControllerCore::SendSkipTurn() {
    ordered_json body;
    body["gameId"] = gameId;
    EmitDirect("skipTurn", body, true);
}

void SocketControllerCore::SendMessages(const std::string& chatTxt) {
    ordered_json body;
    // Dispatch compares this id with the sender of an incoming getMessage to recognise the own
    // message and settle the chat entry in answersDue_.
    body["senderId"] = SignedInUserId();
    body["tableId"] = gameId;
    body["text"] = chatTxt;
    QueueRequest("sendMessage", std::move(body));
}

void SocketControllerCore::SendGetEmojiList() {
    // An explicit empty object, since a default ordered_json would be sent as null.
    QueueRequest("getEmojis", ordered_json::object());
}
