// What the client shows of itself: JSON for log lines (masked, never a hostile payload walked)
// and the console's "state" of the connection and the match.
#include <ostream>

#include "match/socket_controller_core.h"
#include "match/socket_controller_internal.h"
#include "net/redact.h"
#include "net/socketio.h"

using nlohmann::json;
using nlohmann::ordered_json;
using socket_controller::Now;
using socket_controller::Reachable;

// Neither masks nor measures anything: it only wraps the value, and the stream operator below does
// that work if the line gets written.
LoggedJson SocketControllerCore::ForLog(const json& j) {
    return {j};
}

// Masked and dumped only when the line is written.
std::ostream& operator<<(std::ostream& os, const LoggedJson& j) {
    // Measured before it is masked, so a huge or deeply nested payload leaves only its type in the
    // log, such as "(a large array, not shown)".
    if (!SocketControllerCore::IsSmall(j.value))
        return os << "(a large " << j.value.type_name() << ", not shown)";
    return os << net::RedactedValue{j.value, 500};
}

// Walks the tree with its own stack instead of recursion, so deep nesting cannot exhaust the call
// stack. It gives up at the first limit passed, which bounds the work by maxValues and not by the
// payload's size. The root counts as value 1 at depth 1.
bool SocketControllerCore::IsSmall(const json& j, std::size_t maxValues) {
    constexpr std::size_t kMaxDepth = 32;
    std::vector<std::pair<const json*, std::size_t>> todo{{&j, 1}};
    std::size_t seen = 0;
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (++seen > maxValues || depth > kMaxDepth) return false;
        // A string or number counts as one value, whatever its length.
        if (!v->is_structured()) continue;
        for (const auto& child : *v) {
            // Visited and waiting values are counted together, so the stack never grows past the
            // limit. With maxValues 3, an array of two numbers passes (1 + 2 values); a third
            // number finds 1 + 2 >= 3 and is refused.
            if (seen + todo.size() >= maxValues) return false;
            todo.push_back({&child, depth + 1});
        }
    }
    return true;
}

json SocketControllerCore::StateJson() const {
    json j;
    // "closed" stands for whatever is neither open nor opening; "absent" means there is no
    // connection object at all.
    j["socketManager"] = socketManager
                             ? (socketManager->IsOpen()                               ? "open"
                                : socketManager->State() == net::SocketState::Opening ? "opening"
                                                                                      : "closed")
                             : "absent";
    json resp = json::array();
    // A braced list of pairs that each begin with a string becomes a JSON object, so each queue
    // entry is an object and the queue an array in its own order.
    for (const auto& r : responseQueue)
        resp.push_back({{"eventType", SocketEventsName(r.eventType)}, {"data", r.data}});
    json req = json::array();
    for (const auto& r : requestQueue)
        req.push_back(
            {{"emitEvent", r.emitEvent}, {"requestDataStructure", r.requestDataStructure}});
    // Only the three keys built from this prefix vary; the others are fixed names.
    const std::string prefix = RecordPrefix();
    j[prefix + "SocketResponse"] = resp;
    j[prefix + "SocketRequest"] = req;
    j[prefix + "SocketState"] = SocketStateName(socketState);
    j["TABLE_ID"] = TABLE_ID;
    // Null when nothing is being recorded, which keeps it apart from a recording at time 0.
    j["recordTime"] = recorder.Recording() ? json(recorder.Elapsed(Now())) : json();
    j["replaying"] = replaying;
    j["IsSocketConnected"] = IsSocketConnected;
    j["IsScocketConnectedOnce"] = IsScocketConnectedOnce;
    j["isCheckForInternet"] = true;  // the network is always watched
    j["isCalledRejoinOnce"] = isCalledRejoinOnce;
    j["isPreocedureRunning"] = isPreocedureRunning;
    j["gameIsCompleted"] = gameIsCompleted;
    j["isRegisterSend"] = isRegisterSend;
    j["isClose"] = isClose;
    // Both flags are derived from the one mode, so they can never both be true.
    j["isClassicLudo"] = mode == MatchMode::Classic;
    j["isQuickLudo"] = mode == MatchMode::Quick;
    j["gameTypeId"] = gameTypeId;
    j["gameVarientId"] = gameVarientId;
    j["gameAmount"] = gameAmount;
    j["selectedGotiColor"] = selectedGotiColor;
    j["gameId"] = gameId;
    j["gamePlayerId"] = gamePlayerId;
    j["gamePlayerToken"] = gamePlayerToken.empty() ? "" : "(set)";  // a session secret: never shown
    j["diceValue"] = diceValue;
    j["firstDiceAnimate"] = firstDiceAnimate_;
    j["onPlayerNameData"] = onPlayerNameData;
    j["timeRemaining"] = timeRemaining;
    j["isStartTime"] = isStartTime;
    j["isGameObjectFirstTime"] = isGameObjectFirstTime;
    j["playerTurnIndex"] = playerTurnIndex;
    j["lastPlayerTurnIndex"] = lastPlayerTurnIndex;
    j["waitingForMove"] = waitingForMove;
    j["posiblePos"] = posiblePos;
    j["posiblePosDest"] = posiblePosDest;
    j["throwsLeft"] = throwsLeft;
    j["myColor"] = myColor;
    j["myPlayerIndex"] = myPlayerIndex;
    j["swapIndex"] = swapIndex;
    j["myPreservedMoves"] = myPreservedMoves;
    j["pickAwaitingAnswer"] = pickAwaitingAnswer;
    j["btnClickRecordWhenDiceValue6"] = {btnClickRecordWhenDiceValue6[0],
                                         btnClickRecordWhenDiceValue6[1],
                                         btnClickRecordWhenDiceValue6[2]};
    j["idleTimeout"] = idleTimeout;
    // Both branches are made json so that the conditional has one type; a missing time shows as
    // null.
    j["gameTime"] = gameTime ? json(*gameTime) : json(nullptr);
    j["oneTokenOpenPos"] = -1;  // no longer tracked; the console's readers expect it
    j["active"] = IsActiveSelf();
    j["reConnectCount"] = reConnectCount;
    j["rejoinCount"] = rejoinCount;
    return j;
}
