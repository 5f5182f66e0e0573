// The match client's connection: activation, connecting and closing, the state it forgets
// between matches, and the quit guard.
#include "match/socket_controller_core.h"

#include <charconv>

#include "core/deployment_settings.h"
#include "core/player_manager.h"
#include "engine/log.h"
#include "match/socket_controller_internal.h"
#include "net/socketio.h"

using nlohmann::json;
using nlohmann::ordered_json;
using socket_controller::Now;
using socket_controller::Reachable;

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
    // Reached only by a value outside the enum, for example one made by a cast.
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
        // The handlers capture this, so they are detached before the close; otherwise closing
        // could call back into a node that is being destroyed.
        socketManager->OffAll();
        socketManager->Close();
    }
}

void SocketControllerCore::Activate() {
    if (IsActiveSelf() && activatedOnce_) return;  // already on: nothing changes
    auto& engine = eng::Engine::Get();
    SetActive(true);
    // Setup that must happen once per node. Later activations skip it, so they keep the
    // IsScocketConnectedOnce left by the last run unless SocketClose cleared it.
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
    // A record still open is continued; Deactivate ends it, so the next activation begins a new
    // one.
    if (recordMatch && !recorder.Recording())
        recorder.Begin(MatchRecorder::Directory(engine.dataDir()), RecordPrefix(), Now());
    // A value left at true would keep SendSocketRequest from sending anything on the new
    // connection.
    isCalledRejoinOnce = false;
    EnableUpdate(true);
    // Comes last because it can bring in events at once: the recorder and the per-frame update are
    // already set up by then.
    Connect(false);
}

void SocketControllerCore::BeginReplay() {
    recordMatch = false;
    replaying = true;
    OnFirstActivation();
}

// Stops the activity of the client but leaves the socket itself alone. SocketClose closes the
// connection first and then calls this.
void SocketControllerCore::Deactivate() {
    // Routines do not stop with an inactive node: stop the pumps, the
    // reconnect cycles and the rejoin wait here.
    StopAllRoutines();
    receivePump_ = {};
    sendPump_ = {};
    EnableUpdate(false);
    // WaitForReconnect and RejoinWait clear these two flags on their last lines, which a stopped
    // routine does not reach. Left set, they would block the send pump and the next reconnect
    // cycle.
    isCalledRejoinOnce = false;
    isPreocedureRunning = false;
    recorder.End();
    SetActive(false);
}

// Starts from empty queues. The state is set after ResetConnection, which puts it back to NULL_ on
// a fresh connect, and it has to be Connecting for the CONNECT event to move it on to Connected.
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

void SocketControllerCore::SetUpMatch(const MatchSetup& setup) {
    mode = setup.mode;
    gameTypeId = setup.gameTypeId;
    gameVarientId = setup.gameVarientId;
    gameAmount = setup.gameAmount;
    selectedGotiColor = setup.colour;
    tableSeats = setup.tableSeats;
}

bool SocketControllerCore::IsSocketOpen() const {
    return socketManager && socketManager->IsOpen();
}

// Order matters: the connection is closed while the client is still active, and
// IsScocketConnectedOnce is cleared so that the drop check does not treat the deliberate close as
// a lost connection at the next activation.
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
    isRegisterSend = false;
    posiblePos.clear();
    posiblePosDest.clear();
    winnersSeen_ = false;
}

void SocketControllerCore::RegisterQuitGuard() {
    // A second registration would leave two vetoes and two quit handlers on the engine for one
    // client.
    if (quitGuardRegistered_) return;
    quitGuardRegistered_ = true;
    auto& engine = eng::Engine::Get();
    // Each game-server client holds its own veto while it lives.
    Own(engine.AddQuitVeto([this] { return isClose; }));
    // The app is quitting through its own handling: record it, so the veto
    // lets this request through.
    Own(engine.OnQuitRequested([this] { isClose = true; }));
}

std::optional<std::int64_t> SocketControllerCore::NumberOf(const std::string& text) {
    std::int64_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [ptr, ec] = std::from_chars(b, e, v);
    // The whole text must be consumed: "12" gives 12 and "-3" gives -3, but "12a", " 12", "+5" and
    // a value too big for 64 bits give nothing.
    if (text.empty() || ec != std::errc() || ptr != e) return std::nullopt;
    return v;
}

bool SocketControllerCore::IsOpen(MainMenuScreens screen) {
    auto* menu = MainMenuController::instance;
    // Without a menu controller no screen counts as open, so callers that test first then skip
    // their dialogs.
    return menu && menu->IsScreenActive(screen);
}

void SocketControllerCore::ShowScreen(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->ShowScreen(screen);
}
