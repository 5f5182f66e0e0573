#include "match/socket_controller_core.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "core/deployment_settings.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "match/match_screens.h"
#include "net/json_util.h"
#include "net/redact.h"
#include "net/socketio.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

bool Reachable() {
    return eng::Engine::Get().device().IsReachable();
}

double Now() {
    return eng::Engine::Get().clock().Time();
}

}  // namespace

const char* SocketEventsName(SocketEvents e) {
    switch (e) {
        case SocketEvents::CONNECT:
            return "CONNECT";
        case SocketEvents::DISCONNECT:
            return "DISCONNECT";
        case SocketEvents::RECONNECT_ATTEMPT:
            return "RECONNECT_ATTEMPT";
        case SocketEvents::NULL_:
            return "NULL";
    }
    return "NULL";
}

const char* SocketStateName(SocketState s) {
    switch (s) {
        case SocketState::Connecting:
            return "Connecting";
        case SocketState::Connected:
            return "Connected";
        case SocketState::WaitingForOpponent:
            return "WaitingForOpponent";
        case SocketState::Game_Running:
            return "Game_Running";
        case SocketState::ReConnecting:
            return "ReConnecting";
        case SocketState::NULL_:
            return "NULL";
    }
    return "NULL";
}

SocketControllerCore::SocketControllerCore(std::string name) : eng::Node(std::move(name)) {}

SocketControllerCore::~SocketControllerCore() = default;

void SocketControllerCore::OnDestroy() {
    if (socketManager) {
        socketManager->OffAll();
        socketManager->Close();
    }
}

// ---------------------------------------------------------------- lifecycle

void SocketControllerCore::Activate() {
    if (IsActiveSelf() && activatedOnce_) return;  // already on: nothing changes
    auto& engine = eng::Engine::Get();
    SetActive(true);
    if (!activatedOnce_) {
        activatedOnce_ = true;
        isCalledRejoinOnce = false;
        IsScocketConnectedOnce = false;
        OnFirstActivation();
        engine.device().SetRunInBackground(true);
        socketState = SocketState::NULL_;
        RegisterQuitGuard();
    }
    engine.SetVSync(false);
    engine.SetTargetFrameRate(30);
    if (recordMatch && !recorder.Recording())
        recorder.Begin(MatchRecorder::Directory(engine.dataDir()), RecordPrefix(), Now());
    isCalledRejoinOnce = false;
    EnableUpdate(true);
    Connect(false);
}

void SocketControllerCore::BeginReplay() {
    recordMatch = false;
    replaying = true;
    OnFirstActivation();
}

void SocketControllerCore::Deactivate() {
    // Routines do not stop with an inactive node: stop the pumps, the
    // reconnect cycles and the rejoin wait here.
    StopAllRoutines();
    receivePump_ = {};
    sendPump_ = {};
    EnableUpdate(false);
    isCalledRejoinOnce = false;
    isPreocedureRunning = false;
    recorder.End();
    SetActive(false);
}

void SocketControllerCore::Connect(bool isReconnecting) {
    ResetConnection(isReconnecting);
    socketState = SocketState::Connecting;
    StartPumps();
    ReConnect();
}

void SocketControllerCore::ReConnect() {
    ++reConnectCount;
    retired_.clear();
    if (socketManager && socketManager->State() != net::SocketState::Open) {
        // Never opened: what it was holding goes out on the next connection, in order.
        requestQueue.insert(requestQueue.begin(),
                            std::make_move_iterator(sentWhileOpening_.begin()),
                            std::make_move_iterator(sentWhileOpening_.end()));
    }
    sentWhileOpening_.clear();
    answersDue_.clear();  // what was out on the old connection is answered on none
    if (socketManager) {
        // Nothing the old object does afterwards reaches us.
        socketManager->OffAll();
        socketManager->Close();
        retired_.push_back(std::move(socketManager));
    }
    const auto& settings = DeploymentSettings::Get();
    net::SocketIoOptions options;
    options.autoConnect = false;
    options.connectTimeout = 4.0;
    options.eioVersion = settings.engineIoVersion;
    options.caFile = settings.caFile;
    std::string address = socketAddressOverride.empty() ? SocketAddress() : socketAddressOverride;
    socketManager = std::make_unique<net::SocketIoClient>(address, options);
    auto& s = *socketManager;

    s.OnConnect([this] {
        eng::Log::Info(LogTag(), ": connected");
        IsScocketConnectedOnce = true;
        sentWhileOpening_.clear();  // written out as the connection opened
        recorder.Connection(true, Now());
        responseQueue.push_back({SocketEvents::CONNECT, ""});
    });
    s.OnDisconnect([this](const std::string& reason) {
        eng::Log::Info(LogTag(), ": disconnected (", reason, ")");
        recorder.Connection(false, Now());
        responseQueue.push_back({SocketEvents::DISCONNECT, ""});
    });
    s.OnError([this](const std::string& message) {
        eng::Log::Warn(LogTag(), ": socket error: ", message);
        if (message.find("Connection timed out") != std::string::npos) ReConnect();
    });
    // Rows live as long as the program (static tables), so a handler may keep one.
    for (const MatchEvent& e : Events())
        s.On(std::string(e.name), [this, &e](const json& args) { Dispatch(e, args); });
    s.Open();
}

void SocketControllerCore::ResetConnection(bool isReconnecting) {
    // An object still opening is closed too, so a closed match never hears
    // from a connection that completes later.
    if (socketManager && socketManager->State() != net::SocketState::Closed) socketManager->Close();
    requestQueue.clear();
    responseQueue.clear();
    sentWhileOpening_.clear();
    pickAwaitingAnswer = false;
    if (!isReconnecting) {
        newestLists_.clear();
        StopPumps();
        if (socketState != SocketState::NULL_) socketState = SocketState::NULL_;
    }
}

bool SocketControllerCore::IsSocketOpen() const {
    return socketManager && socketManager->IsOpen();
}

void SocketControllerCore::SocketClose() {
    ClearVariable();
    ResetConnection(false);
    IsScocketConnectedOnce = false;
    Deactivate();
}

void SocketControllerCore::ClearVariable() {
    matchResult.clear();
    myPlayerIndex = -1;
    isGameObjectFirstTime = 0;
    TABLE_ID.clear();
    gamePlayerId.clear();
    gamePlayerToken.clear();
    myColor.clear();
    gameVarientId.clear();
    gameAmount.clear();
    selectedGotiColor.clear();
    idleTimeout.clear();
    gameId.clear();
    diceValue.clear();
    playerTurnIndex = 0;
    lastPlayerTurnIndex = -1;
    oneTokenOpenPos = -1;
    isRegisterSend = false;
    posiblePos.clear();
    posiblePosDest.clear();
    winnersSeen_ = false;
}

// ---------------------------------------------------------------- pumps

void SocketControllerCore::StartPumps() {
    auto& sched = eng::Engine::Get().scheduler();
    if (!sched.IsRunning(receivePump_))
        receivePump_ = InvokeRepeating([this] { HandleSocketResponse(); }, RESPONSE_READ_DELAY,
                                       RESPONSE_READ_DELAY);
    if (!sched.IsRunning(sendPump_))
        sendPump_ = InvokeRepeating([this] { SendSocketRequest(); }, REQUEST_SEND_DELAY,
                                    REQUEST_SEND_DELAY);
}

void SocketControllerCore::StopPumps() {
    StopRoutine(receivePump_);
    StopRoutine(sendPump_);
    receivePump_ = {};
    sendPump_ = {};
}

void SocketControllerCore::HandleSocketResponse() {
    if (responseQueue.empty()) return;
    SocketResponse r = std::move(responseQueue.front());
    responseQueue.pop_front();
    switch (r.eventType) {
        case SocketEvents::CONNECT:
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
    SocketRequest r = std::move(requestQueue.front());
    requestQueue.pop_front();
    if (socketManager->State() == net::SocketState::Opening) sentWhileOpening_.push_back(r);
    if (r.emitEvent == "move" || r.emitEvent == "sendMessage")
        answersDue_.push_back(r.emitEvent == "move" ? Due::Pick : Due::Chat);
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
    r.requestDataStructure = net::json::Dump(body);
    r.jsonDataToBeSend = std::move(body);
    r.emitEvent = event;
    requestQueue.push_back(std::move(r));
}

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
        ack = [tag = std::string(LogTag()), event](const json& args) {
            eng::Log::Info(tag, ": ", event, " acknowledged ", ForLog(args));
        };
    }
    socketManager->EmitOrdered(event, body, std::move(ack));
}

// ---------------------------------------------------------------- recovery

void SocketControllerCore::StartReconnectProcedure() {
    if (isPreocedureRunning || !Reachable()) return;
    StartRoutine(WaitForReconnect());
}

eng::Routine SocketControllerCore::WaitForReconnect() {
    if (!Reachable()) co_return;
    isPreocedureRunning = true;
    socketState = SocketState::ReConnecting;
    // The drop detection may have brought the connection back (and sent the
    // rejoin on it) before this cycle began: an open connection is kept.
    if (!IsSocketOpen()) ReConnect();
    int counter = 0;
    const int maxCount = 30;
    const int reInitialisationCount = 3;
    do {
        co_await eng::Wait(1.0);
        if (IsSocketOpen())
            counter = maxCount;
        else if (counter % reInitialisationCount == 0)
            ReConnect();
        ++counter;
    } while (counter < maxCount);
    // Still down: the next cycle starts at once (and runs with the flag
    // cleared, since it is cleared after the start).
    if (!IsSocketOpen()) StartRoutine(WaitForReconnect());
    isPreocedureRunning = false;
}

void SocketControllerCore::callRejoinGame() {
    if (isCalledRejoinOnce) return;
    StartRoutine(RejoinWait());
}

eng::Routine SocketControllerCore::RejoinWait() {
    isCalledRejoinOnce = true;
    while (!IsSocketConnected) {
        co_await eng::Wait(0.1);
        if (!Reachable()) break;
    }
    if (!gameIsCompleted) {
        const int sent = rejoinCount;
        SendRejoinRequest();
        // It goes out before anything held in the queue, so its answer comes first.
        if (rejoinCount > sent) answersDue_.push_back(Due::Rejoin);
    }
    isCalledRejoinOnce = false;
}

void SocketControllerCore::onInternetConnected() {
    if (!Reachable() || isCalledRejoinOnce) return;
    ReConnect();
    callRejoinGame();
}

eng::Routine SocketControllerCore::HandleNewestLists() {
    co_await eng::NextFrame();
    auto lists = std::move(newestLists_);
    newestLists_.clear();
    for (auto& [event, args] : lists) Handle(*event, args);
}

void SocketControllerCore::Update() {
    retired_.clear();
    FrameExtra();
    if (socketManager) {
        switch (socketManager->State()) {
            case net::SocketState::Open:
                IsSocketConnected = true;
                break;
            case net::SocketState::Closed:
            case net::SocketState::Opening:
                IsSocketConnected = false;
                break;
        }
    }
    const bool reachable = Reachable();
    if (IsScocketConnectedOnce && !IsSocketConnected && socketManager && reachable &&
        !isCalledRejoinOnce) {
        if (ForgetConnectionOnDrop()) IsScocketConnectedOnce = false;
        if (auto* table = TableListener()) table->SetReconnecting(true);
        // A connection object that is still opening (a reconnect cycle's) is
        // left to finish: replacing it in every frame would never let one
        // come up while no rejoin wait holds this rule back.
        if (socketManager->State() != net::SocketState::Opening) ReConnect();
        if (IsRejoinScreenOpen()) callRejoinGame();
    }
    // Opened once while the network is gone: a dialog made again every frame would take no
    // tap and forget what was typed over it.
    if (isCheckForInternet && !reachable && IsOpen(GamePlayScreen()) &&
        !IsOpen(MainMenuScreens::NoInternet))
        ShowScreen(MainMenuScreens::NoInternet);
}

// ---------------------------------------------------------------- quit guard

void SocketControllerCore::RegisterQuitGuard() {
    if (quitGuardRegistered_) return;
    quitGuardRegistered_ = true;
    auto& engine = eng::Engine::Get();
    // Each game-server client holds its own veto while it lives.
    Own(engine.AddQuitVeto([this] { return isClose; }));
    // The app is quitting through its own handling: record it, so the veto
    // lets this request through.
    Own(engine.OnQuitRequested([this] { isClose = true; }));
}

// ---------------------------------------------------------------- requests

void SocketControllerCore::PlayerMove(int tokenCurrentPos, int number) {
    ordered_json body;
    body["gameId"] = gameId;
    body["playerId"] = gamePlayerId;
    body["pos"] = tokenCurrentPos;
    body["number"] = number;
    body["chipsToMove"] = 1;
    QueueRequest("move", std::move(body));
    pickAwaitingAnswer = true;
}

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

bool SocketControllerCore::PickQueued() const {
    auto isMove = [](const SocketRequest& r) { return r.emitEvent == "move"; };
    return std::any_of(requestQueue.begin(), requestQueue.end(), isMove) ||
           std::any_of(sentWhileOpening_.begin(), sentWhileOpening_.end(), isMove);
}

void SocketControllerCore::SendSkipTurn() {
    ordered_json body;
    body["gameId"] = gameId;
    EmitDirect("skipTurn", body, true);
}

void SocketControllerCore::SendMessages(const std::string& chatTxt) {
    ordered_json body;
    body["senderId"] = UserIdText();
    body["tableId"] = gameId;
    body["text"] = chatTxt;
    QueueRequest("sendMessage", std::move(body));
}

void SocketControllerCore::SendGetEmojiList() {
    QueueRequest("getEmojis", ordered_json::object());
}

// ---------------------------------------------------------------- events

namespace {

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
    const json& p = args[0];
    std::string d = std::string("a payload of kind ") + p.type_name();
    if (p.is_array() || p.is_object()) d += " with " + std::to_string(p.size()) + " members";
    return d;
}

}  // namespace

const std::vector<MatchEvent>& SocketControllerCore::SharedEvents() {
    using C = SocketControllerCore;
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

void SocketControllerCore::Record(std::string_view event, const std::string& bodyJson) {
    if (!recorder.Recording()) return;
    recorder.Context(RecordContext(), Now());
    recorder.Sent(event, bodyJson, Now());
}

json SocketControllerCore::RecordContext() const {
    return {{"userId", UserIdText()},
            {"isClassicLudo", isClassicLudo},
            {"isQuickLudo", isQuickLudo},
            {"gameTypeId", gameTypeId},
            {"gameVarientId", gameVarientId},
            {"gameAmount", gameAmount},
            {"selectedGotiColor", selectedGotiColor},
            {"gameId", gameId},
            {"gameIsCompleted", gameIsCompleted},
            {"result", matchResult}};
}

void SocketControllerCore::ApplyRecordContext(const json& c) {
    auto text = [&](const char* name, std::string& out) {
        if (auto v = net::json::MemberText(c, name)) out = *v;
    };
    auto flag = [&](const char* name, bool& out) {
        if (const json* v = net::json::Member(c, name); v && v->is_boolean()) out = v->get<bool>();
    };
    flag("isClassicLudo", isClassicLudo);
    flag("isQuickLudo", isQuickLudo);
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
        if (!answersDue_.empty()) answersDue_.pop_front();
        answersPick = front == Due::Pick;
        rejoinRefused = front == Due::Rejoin;
    } else if (e.name == "getMessage" && args.is_array() && !args.empty() &&
               net::json::MemberText(args[0], "senderId") == UserIdText()) {
        AnswerArrived(Due::Chat);  // the own chat message, taken
    }
    if (answersPick && !PickQueued()) pickAwaitingAnswer = false;
    if (!e.handle) {
        eng::Log::Info(LogTag(), ": ", e.name, " ", ForLog(args));
        return;
    }
    if (e.payload != PayloadKind::None &&
        (!args.is_array() || args.empty() || !Fits(args[0], e.payload))) {
        eng::Log::Warn(LogTag(), ": ", e.name, " with ", Described(args), " skipped");
        return;
    }
    if (e.newestOnly) {
        // Built once, in the next frame: a burst of lists costs one list.
        auto it = std::find_if(newestLists_.begin(), newestLists_.end(),
                               [&e](const auto& p) { return p.first == &e; });
        if (it == newestLists_.end())
            newestLists_.emplace_back(&e, args);
        else
            it->second = args;
        if (!eng::Engine::Get().scheduler().IsRunning(listsDue_))
            listsDue_ = StartRoutine(HandleNewestLists());
        return;
    }
    Handle(e, args, rejoinRefused);
}

void SocketControllerCore::Handle(const MatchEvent& e, const json& args, bool rejoinRefused) {
    e.handle(*this, e.payload == PayloadKind::None ? args : args[0]);
    if (rejoinRefused) OnRejoinRefused();
    // What the event changed (the match id, its completion) is in the record at once, with the
    // wall clock, so a history row can find this record.
    NoteRecordContext();
}

void SocketControllerCore::AnswerArrived(Due what) {
    auto it = std::find(answersDue_.begin(), answersDue_.end(), what);
    if (it != answersDue_.end()) answersDue_.erase(it);
}

void SocketControllerCore::OnRejoinRefused() {
    eng::Log::Info(LogTag(), ": rejoin refused, the match is over for the server");
    OnGameCompleted(json());
}

void SocketControllerCore::NoteRecordContext() {
    if (recorder.Recording()) recorder.Context(RecordContext(), Now());
}

void SocketControllerCore::OnReconnectAttempt(const json&) {
    responseQueue.push_back({SocketEvents::RECONNECT_ATTEMPT, ""});
}

void SocketControllerCore::OnAnimateDice(const json& p) {
    auto text = net::json::AsText(&p);
    auto value = text ? NumberOf(*text) : std::nullopt;
    if (!value || *value < 1 || *value > 6) {
        eng::Log::Warn(LogTag(), ": animateDice without a dice value skipped: ", ForLog(p));
        return;
    }
    diceValue = *text;
    firstDiceAnimate = true;
    if (auto* table = TableListener()) table->AnimateDice(static_cast<int>(*value));
}

void SocketControllerCore::OnGameTimeLeft(const json& p) {
    const std::string text = *net::json::AsText(&p);
    if (auto* table = TableListener()) table->SetGameTimerText(text);
    auto* sm = SoundManager::instance;
    if (sm && sm->isSound && (text == "00:10" || text == "00:05"))
        sm->PlaySound(SoundType::TimeOutSound, this);
}

void SocketControllerCore::OnInvalid(const json&) {
    if (auto* table = TableListener()) {
        table->ShowSelfPanelMessage("kill 1 opponent\u00A0token", 2.0);
        if (auto* sm = SoundManager::instance; sm && sm->isSound) table->PlayInvalidMoveSound();
    }
}

void SocketControllerCore::OnGetMessage(const json& p) {
    auto* chatPanel = ChatListener();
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

void SocketControllerCore::OnEmojisList(const json& p) {
    if (auto* emoji = EmojiListener()) emoji->OnGetEmojisListSet(net::json::Dump(p));
}

void SocketControllerCore::OnGameCompleted(const json&) {
    gameIsCompleted = true;
    // After a state that named the winner the result screen follows; the bare "match over"
    // dialog would only stand in front of the table until it comes.
    if (!winnersSeen_ && IsOpen(GamePlayScreen())) ShowScreen(MainMenuScreens::GameCompleted);
}

// ---------------------------------------------------------------- helpers

LoggedJson SocketControllerCore::ForLog(const json& j) {
    return {j};
}

// Masked and dumped only when the line is written.
std::ostream& operator<<(std::ostream& os, const LoggedJson& j) {
    if (!SocketControllerCore::IsSmall(j.value))
        return os << "(a large " << j.value.type_name() << ", not shown)";
    return os << net::RedactedValue{j.value, 500};
}

bool SocketControllerCore::IsSmall(const json& j, std::size_t maxValues) {
    constexpr std::size_t kMaxDepth = 32;
    std::vector<std::pair<const json*, std::size_t>> todo{{&j, 1}};
    std::size_t seen = 0;
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (++seen > maxValues || depth > kMaxDepth) return false;
        if (!v->is_structured()) continue;
        for (const auto& child : *v) {
            if (seen + todo.size() >= maxValues) return false;
            todo.push_back({&child, depth + 1});
        }
    }
    return true;
}

std::string SocketControllerCore::UserIdText() {
    auto* pm = PlayerManager::instance;
    auto* record = pm ? pm->GetPlayerGameData() : nullptr;
    return record ? TextOf(record->userId) : std::string();
}

std::optional<std::int64_t> SocketControllerCore::NumberOf(const std::string& text) {
    std::int64_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [ptr, ec] = std::from_chars(b, e, v);
    if (text.empty() || ec != std::errc() || ptr != e) return std::nullopt;
    return v;
}

bool SocketControllerCore::IsOpen(MainMenuScreens screen) {
    auto* menu = MainMenuController::instance;
    return menu && menu->IsScreenActive(screen);
}

void SocketControllerCore::ShowScreen(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->ShowScreen(screen);
}

json SocketControllerCore::StateJson() const {
    json j;
    j["socketManager"] = socketManager
                             ? (socketManager->IsOpen()                               ? "open"
                                : socketManager->State() == net::SocketState::Opening ? "opening"
                                                                                      : "closed")
                             : "absent";
    json resp = json::array();
    for (const auto& r : responseQueue)
        resp.push_back({{"eventType", SocketEventsName(r.eventType)}, {"data", r.data}});
    json req = json::array();
    for (const auto& r : requestQueue)
        req.push_back(
            {{"emitEvent", r.emitEvent}, {"requestDataStructure", r.requestDataStructure}});
    const std::string prefix = RecordPrefix();
    j[prefix + "SocketResponse"] = resp;
    j[prefix + "SocketRequest"] = req;
    j[prefix + "SocketState"] = SocketStateName(socketState);
    j["TABLE_ID"] = TABLE_ID;
    j["recordTime"] = recorder.Recording() ? json(recorder.Elapsed(Now())) : json();
    j["replaying"] = replaying;
    j["IsSocketConnected"] = IsSocketConnected;
    j["IsScocketConnectedOnce"] = IsScocketConnectedOnce;
    j["isCheckForInternet"] = isCheckForInternet;
    j["isCalledRejoinOnce"] = isCalledRejoinOnce;
    j["isPreocedureRunning"] = isPreocedureRunning;
    j["gameIsCompleted"] = gameIsCompleted;
    j["isRegisterSend"] = isRegisterSend;
    j["isClose"] = isClose;
    j["isClassicLudo"] = isClassicLudo;
    j["isQuickLudo"] = isQuickLudo;
    j["gameTypeId"] = gameTypeId;
    j["gameVarientId"] = gameVarientId;
    j["gameAmount"] = gameAmount;
    j["selectedGotiColor"] = selectedGotiColor;
    j["gameId"] = gameId;
    j["gamePlayerId"] = gamePlayerId;
    j["gamePlayerToken"] = gamePlayerToken.empty() ? "" : "(set)";  // a session secret: never shown
    j["diceValue"] = diceValue;
    j["firstDiceAnimate"] = firstDiceAnimate;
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
    j["gameTime"] = gameTime ? json(*gameTime) : json(nullptr);
    j["oneTokenOpenPos"] = oneTokenOpenPos;
    j["active"] = IsActiveSelf();
    j["reConnectCount"] = reConnectCount;
    j["rejoinCount"] = rejoinCount;
    return j;
}
