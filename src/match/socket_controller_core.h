#pragma once
// The machinery both game-server clients share: one Socket.IO connection,
// a send queue and a receive queue drained by two timed pumps, reconnect
// cycles, per-frame drop detection, the rejoin wait and the quit guard.
// The classic client (L_SocketController) and the tournament client differ
// only at the protected policy points below.
//
// Engine routines keep running on an inactive node, so Activate() and
// Deactivate() start and stop everything explicitly.
//
// Its code is in a file per concern (socket_controller_internal.h names them).
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/main_menu_controller.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "match/match_record.h"
#include "match/match_setup.h"
#include "ui/texts.h"

namespace net {
class SocketIoClient;
}
struct MatchTableListener;
struct TableState;
struct ChatPanelListener;
struct EmojiPanelListener;

// One queued outgoing message.
struct SocketRequest {
    std::optional<nlohmann::ordered_json> jsonDataToBeSend;
    std::optional<std::string> plainDataToBeSend;
    std::string emitEvent;
    std::string requestDataStructure;  // the JSON text, for the log
};

// `NULL` is a macro in C++, so the last value is spelt NULL_ (shown as "NULL").
enum class SocketEvents { CONNECT = 0, DISCONNECT = 1, RECONNECT_ATTEMPT = 2, NULL_ = 3 };

// One queued transport event.
struct SocketResponse {
    SocketEvents eventType = SocketEvents::NULL_;
    std::string data;
};

enum class SocketState {
    Connecting = 0,
    Connected = 1,
    WaitingForOpponent = 2,
    Game_Running = 3,
    ReConnecting = 4,
    NULL_ = 5
};

const char* SocketEventsName(SocketEvents e);
const char* SocketStateName(SocketState s);

class SocketControllerCore;

// A value on its way into a log line (SocketControllerCore::ForLog).
struct LoggedJson {
    const nlohmann::json& value;
};
std::ostream& operator<<(std::ostream& os, const LoggedJson& j);

// What element 0 of an event's argument list must be before the event's handler, or a log
// line, sees it. `None`: the handler gets the whole argument list and reads nothing of it.
enum class PayloadKind { None, Text, Object, Array, Any };

// One row of a client's event table: the event's name, its payload's kind and its handler,
// which receives the checked payload; a row without a handler is only logged.
struct MatchEvent {
    std::string_view name;
    PayloadKind payload = PayloadKind::None;
    void (*handle)(SocketControllerCore& client, const nlohmann::json& payload) = nullptr;
    // A whole list that replaces the one before (the tournaments, the emoji): of those that
    // arrive before the next frame only the newest is handled, then.
    bool newestOnly = false;
};

// A table row's handler from a member function of the client class (private ones too, when
// the row is written inside the class): {"move", PayloadKind::None, &OnEvent<&C::OnMove>}.
template <class>
struct EventHandlerClass;
template <class T>
struct EventHandlerClass<void (T::*)(const nlohmann::json&)> {
    using type = T;
};
template <auto Method>
void OnEvent(SocketControllerCore& client, const nlohmann::json& payload) {
    using T = typename EventHandlerClass<decltype(Method)>::type;
    (static_cast<T&>(client).*Method)(payload);
}

class SocketControllerCore : public eng::Node {
  public:
    static constexpr double REQUEST_SEND_DELAY = 0.1;   // send pump period
    static constexpr double RESPONSE_READ_DELAY = 0.2;  // receive pump period

    explicit SocketControllerCore(std::string name);
    ~SocketControllerCore() override;

    // --- connection state
    std::unique_ptr<net::SocketIoClient> socketManager;
    std::deque<SocketResponse> responseQueue;
    std::deque<SocketRequest> requestQueue;
    SocketState socketState = SocketState::NULL_;
    std::string TABLE_ID;
    bool IsSocketConnected = false;
    bool IsScocketConnectedOnce = false;
    bool isCalledRejoinOnce = false;
    bool isPreocedureRunning = false;
    bool gameIsCompleted = false;
    bool isRegisterSend = false;
    bool isClose = false;

    // --- match fields the messages fill
    // Set by SetUpMatch from the screen that starts the match; kept for the way back to it.
    MatchMode mode = MatchMode::None;
    std::string gameTypeId, gameVarientId, gameAmount;
    // Seats at the table the player registered for, when the game lookup said (0: not known).
    int tableSeats = 0;
    std::string selectedGotiColor;
    std::string gameId;
    std::string gamePlayerId, gamePlayerToken;
    std::string diceValue;
    nlohmann::json onPlayerNameData = nlohmann::json::array();
    float timeRemaining = 0;
    bool isStartTime = false;

    // --- table-state fields (read and written by the table-state handler)
    int isGameObjectFirstTime = 0;
    std::int32_t playerTurnIndex = 0;
    std::int32_t lastPlayerTurnIndex = -1;
    bool waitingForMove = false;
    std::vector<int> posiblePos, posiblePosDest;
    std::int32_t throwsLeft = 0;
    std::string myColor;
    std::int32_t myPlayerIndex = -1;
    std::int32_t swapIndex = 0;
    std::vector<int> myPreservedMoves;
    // A roll or a token move is queued or out and its answer (the next state, or a refusal)
    // has not come yet: a second tap meanwhile would send the pick again.
    bool pickAwaitingAnswer = false;
    int btnClickRecordWhenDiceValue6[3] = {0, 0, 0};
    std::string idleTimeout;
    std::optional<std::string> gameTime;

    // --- test hooks: how many connection objects were made, and an address
    // that replaces the server's (a local peer on a free port).
    int reConnectCount = 0;
    int rejoinCount = 0;  // "rejoin" requests sent
    std::string socketAddressOverride;

    // Each activation's traffic goes to a match record in the data directory (off for a
    // replay, which must not write).
    bool recordMatch = true;
    MatchRecorder recorder;
    // Set while a replay drives this client: nothing it does may reach a server.
    bool replaying = false;
    // A replay takes this client over: it records nothing, sends nothing, and is published as
    // its class's instance (a replayed table finds its client there, as the live one does).
    void BeginReplay();
    // The match's outcome for the record: "won", "lost" or "" before the result.
    std::string matchResult;
    // The match fields the handlers read besides the events (a record's "context" lines).
    nlohmann::json RecordContext() const;
    // Writes a context line when the fields changed since the last one.
    void NoteRecordContext();
    // A replay puts a record's context back.
    void ApplyRecordContext(const nlohmann::json& context);

    // --- lifecycle (enable / disable of the component)
    void Activate();
    void Deactivate();
    bool IsActivated() const { return IsActiveSelf(); }

    // The game the player chose, before the request to play goes out.
    void SetUpMatch(const MatchSetup& setup);

    void Connect(bool isReconnecting);
    void ReConnect();
    void ResetConnection(bool isReconnecting);
    bool IsSocketOpen() const;
    SocketState GetSocketState() const { return socketState; }
    void SetSocketState(SocketState state) { socketState = state; }
    void SetTableId(const std::string& tableIdToAssign) { TABLE_ID = tableIdToAssign; }
    const std::string& GetTableID() const { return TABLE_ID; }

    void StartReconnectProcedure();
    void callRejoinGame();
    void onInternetConnected();
    // Resets the match, closes the connection and deactivates the client.
    void SocketClose();
    virtual void ClearVariable();

    // --- requests both servers take the same way
    void PlayerMove(int tokenCurrentPos, int number);
    void SendSkipTurn();
    void SendMessages(const std::string& chatTxt);
    void SendGetEmojiList();

    // --- the table state ("gameObject"), handled the same way by both clients
    // `state` is the event's first argument; it is checked whole before any of it is applied.
    void OnGameObject(const nlohmann::json& state);
    // The last table state handled, as read (null before the first).
    std::shared_ptr<const TableState> LastTableState() const { return lastTableState_; }
    // Hides the own panel's preserved-value dice and forgets which were used.
    void HideDice6OptionsSelfPanel();
    // The missed-turn dots from a state's "players".
    void SwapForIdleTurnCount(const nlohmann::json& data, const std::string& myColor);
    static int IndexSwapForTableRotation(const std::string& myColor, int playerTurnIndex);

    // A named server event with its argument list, as the connection delivers it (public for
    // tests): found in Events(), its payload checked, then handled; unknown names are logged.
    void HandleEvent(std::string_view event, const nlohmann::json& args);
    // Whether the event table has a row of that name.
    bool KnowsEvent(std::string_view event) const;

    // The fields of the connection and the match, for the automation console.
    virtual nlohmann::json StateJson() const;

    void Update() override;
    // What Update follows changes only with what runs a frame anyway (an answer, a pump, a
    // tap, the network's state read by the pumps' frames): a table at rest is not drawn 30
    // times a second for it. The finding countdown asks for the frame of its next second.
    double UpdateDueIn() const override { return FrameDueIn(); }

    // A decimal whole number, or nothing (then the request is not sent).
    static std::optional<std::int64_t> NumberOf(const std::string& text);
    // JSON for a log line, secrets masked, written only when the line is; a document too deep
    // or too large to be worth a line is described instead, so logging never walks a hostile
    // payload.
    static LoggedJson ForLog(const nlohmann::json& j);
    // Whether `j` is small enough to be written out (walked without recursion).
    // A table state is a few hundred values a handful of levels deep.
    static constexpr std::size_t kEventValues = 4096;
    static bool IsSmall(const nlohmann::json& j, std::size_t maxValues = kEventValues);

  protected:
    // --- policy points
    virtual std::string SocketAddress() const = 0;
    // The client's event table: its own rows followed by SharedEvents().
    virtual const std::vector<MatchEvent>& Events() const = 0;
    // Drop detection: whether to forget the "connected once" flag first (so
    // the rule fires once per lost connection), and whether a screen that
    // asks for a rejoin is open.
    virtual bool ForgetConnectionOnDrop() const = 0;
    virtual bool IsRejoinScreenOpen() const = 0;
    virtual void SendRejoinRequest() = 0;
    // The table screen over which NoInternet opens when the network is gone.
    virtual MainMenuScreens GamePlayScreen() const = 0;
    // Per-frame work of one client only (the finding countdown), and when it next needs a
    // frame of its own.
    virtual void FrameExtra() {}
    virtual double FrameDueIn() const { return kOnChange; }
    // First activation: publish the instance.
    virtual void OnFirstActivation() {}
    virtual MatchTableListener* TableListener() const = 0;
    virtual ChatPanelListener* ChatListener() const = 0;
    virtual EmojiPanelListener* EmojiListener() const = 0;
    virtual const char* LogTag() const = 0;
    // How many values an event may hold before it is skipped unread.
    virtual std::size_t MaxEventValues() const { return kEventValues; }
    // "L_" or "T_": the queues and the state carry it in StateJson.
    virtual const char* RecordPrefix() const = 0;
    // Table state: the first state of a match opens the table and shows the room code.
    virtual void OpenTableOnFirstState(const TableState& s) = 0;
    // The prize on the first state.
    virtual void ReadPrizeOnFirstState(const TableState& /*s*/) {}
    // Whether the skip button follows the tokens loop (so the first state
    // already knows the own colour) instead of the turn.
    virtual bool SkipButtonAfterTokens() const { return false; }
    // A state with winners: the end of the match (or of the round).
    virtual void StartMatchEnd(const nlohmann::json& /*winners*/) {}
    // Seat pictures straight from the first state's "image" instead of the
    // "playerName" list.
    virtual bool PicturesFromFirstState() const { return false; }
    // The table's header on the first state of a match: its rules ("CLASSIC", "QUICK").
    virtual ui::AppText GameTypeText() const {
        return {mode == MatchMode::Classic ? "CLASSIC" : "QUICK", {}};
    }
    // A state this client has no use for: the last state of a round whose end it has shown
    // already (a rejoin brings it again).
    virtual bool IsStaleState(const TableState& /*s*/) const { return false; }

    // The events both servers send alike.
    static const std::vector<MatchEvent>& SharedEvents();
    static std::vector<MatchEvent> WithSharedEvents(std::vector<MatchEvent> own);

    // Queued through the send pump / emitted at once.
    void QueueRequest(const std::string& event, nlohmann::ordered_json body);
    void EmitDirect(const std::string& event, const nlohmann::ordered_json& body, bool withAck);
    // The roll request: "pos" 92 is no cell but the request to roll; `number` only where the
    // server wants one.
    void QueueRoll(nlohmann::ordered_json playerId, std::optional<int> number);
    static bool IsOpen(MainMenuScreens screen);
    void ShowScreen(MainMenuScreens screen);
    void OnDestroy() override;

  private:
    void Record(std::string_view event, const std::string& bodyJson);
    void Dispatch(const MatchEvent& event, const nlohmann::json& args);
    void Handle(const MatchEvent& event, const nlohmann::json& args, bool rejoinRefused = false);
    void OnReconnectAttempt(const nlohmann::json& args);
    void OnAnimateDice(const nlohmann::json& value);
    void OnGameTimeLeft(const nlohmann::json& text);
    // The steps of a table state, in the order OnGameObject takes them. `table` is the table
    // after the first state opened it (null when none is open).
    // The state read whole and kept as the last one; null when it is skipped (and logged).
    std::shared_ptr<const TableState> ReadTableStateOf(const nlohmann::json& state);
    // First state of a match: opens and sets up the table, the match clock and the prize.
    void SetUpTable(const TableState& s);
    // Turn, what the server waits for, the allowed moves, the skip button; the own preserved
    // values go once the turn has passed on.
    void FollowTurn(const TableState& s, bool first, MatchTableListener* table);
    // Players who left: their panel and tokens go.
    void RemovePlayersWhoLeft(const TableState& s, MatchTableListener* table);
    // The tokens where the state has them (placed on the first state, walked after), the own
    // colour on the first, the capture counts and the own preserved values.
    void PlaceTokens(const TableState& s, bool first, MatchTableListener* table);
    // First state: the board turned, the players seated and named, their pictures.
    void SeatPlayers(const TableState& s, MatchTableListener* table);
    void ShowScores(const TableState& s, MatchTableListener* table);
    // The player on turn must roll: the dice shows (and the own turn is heard); false when the
    // state asks for no roll.
    bool PromptRoll(const TableState& s, MatchTableListener* table);
    void StartTurnTimer(const TableState& s, bool rollPrompt, MatchTableListener* table);
    void OnInvalid(const nlohmann::json& args);
    void OnGetMessage(const nlohmann::json& message);
    void OnEmojisList(const nlohmann::json& list);
    void OnGameCompleted(const nlohmann::json& args);

    // Whether a roll or a token move waits in the queue, or in a connection still opening.
    bool PickQueued() const;
    void HandleSocketResponse();
    void SendSocketRequest();
    void StartPumps();
    void StopPumps();
    void RegisterQuitGuard();
    eng::Routine WaitForReconnect();
    eng::Routine RejoinWait();

    // The newest argument list of each newest-only event, handled in the next frame.
    eng::Routine HandleNewestLists();
    std::vector<std::pair<const MatchEvent*, nlohmann::json>> newestLists_;
    eng::RoutineHandle listsDue_;

    eng::RoutineHandle receivePump_, sendPump_;
    // A dice animation arrived (shown by the console).
    bool firstDiceAnimate_ = false;
    // A state of this match named the winner: its result screen is on the way.
    bool winnersSeen_ = false;
    // Per colour, the last readable capture counts of the match.
    struct SeatStats {
        int knockouts = 0, chipsLost = 0;
    };
    SeatStats seatStats_[4];
    std::shared_ptr<const TableState> lastTableState_;
    bool activatedOnce_ = false;
    bool quitGuardRegistered_ = false;
    // Connection objects replaced while one of their handlers may still be on the stack.
    std::vector<std::unique_ptr<net::SocketIoClient>> retired_;
    // Queued requests emitted while the current connection was still opening: the Socket.IO
    // client holds them until it is open and loses them if it never opens, so they go back to
    // the front of the queue when that connection is replaced before it opened.
    std::vector<SocketRequest> sentWhileOpening_;
    // The requests on this connection the server may answer with "gameError", oldest first. A
    // refusal answers the oldest: a refused chat message never frees the pick that waits behind
    // it, and a refused rejoin means the server has no match left to seat the player at.
    enum class Due { Pick, Chat, Rejoin };
    std::deque<Due> answersDue_;
    void AnswerArrived(Due what);
    // The server refused the rejoin: for it the match is over, so the player is told so and
    // leaves from there instead of waiting at a table that gets no more states.
    void OnRejoinRefused();
};
