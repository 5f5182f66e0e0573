/*
 * Turns the match server's events into calls on whichever screen is listening, and the player's
 * actions into requests. A match runs from register through playerAdded, which supplies the player
 * id, and gameStart, which supplies the game id; rolling needs the first and rejoining the second.
 * Screens are reached through their static instance pointers and may be absent, so handlers store
 * what must outlast a screen before they look for one. The waiting countdown is kept here as well
 * and advanced frame by frame. The shared connection, queue and table handling come from
 * SocketControllerCore.
 */
#include "match/l_socket_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "match/match_screens.h"
#include "net/json_util.h"

using nlohmann::json;
using nlohmann::ordered_json;

L_SocketController::L_SocketController() : SocketControllerCore("L_SocketController") {}

// Each pointer is cleared only while it still names this object, so destroying an old client does
// not unhook one that has taken its place. The base class cleans up last.
void L_SocketController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (auto* gm = GlobalGameManager::instance; gm && gm->socketController == this)
        gm->socketController = nullptr;
    SocketControllerCore::OnDestroy();
}

L_SocketController* CreateMatchClient(GlobalGameManager& manager) {
    auto* c = manager.Add<L_SocketController>();
    // Inactive from the start: instance is set on the first activation, so until then the client
    // is reachable only through the manager's socketController.
    c->SetActive(false);
    manager.socketController = c;
    return c;
}

std::string L_SocketController::SocketAddress() const {
    return GameConstant::SOCKET_URL + "/socket.io/";
}

const std::vector<MatchEvent>& L_SocketController::Events() const {
    using C = L_SocketController;
    // Built on the first call and kept for the life of the program. The payload kind is part of
    // the contract with the handler: OnGameStart takes its payload's text for granted, so its row
    // has to stay Text.
    static const std::vector<MatchEvent> rows = WithSharedEvents({
        {"countdown", PayloadKind::Object, &OnEvent<&C::OnCountdown>},
        {"gameStart", PayloadKind::Text, &OnEvent<&C::OnGameStart>},
        {"playerAdded", PayloadKind::Object, &OnEvent<&C::OnPlayerAdded>},
        {"playerName", PayloadKind::Array, &OnEvent<&C::OnPlayerName>},
        {"gameObject", PayloadKind::Object, &OnEvent<&C::OnGameObject>},
        {"gameError", PayloadKind::Any, &OnEvent<&C::OnGameError>},
        {"removePlayer", PayloadKind::None, &OnEvent<&C::OnRemovePlayer>},
    });
    return rows;
}

bool L_SocketController::IsRejoinScreenOpen() const {
    return IsOpen(MainMenuScreens::PlayerFinding) || IsOpen(MainMenuScreens::ClassicLudoGamePlay);
}

MatchTableListener* L_SocketController::TableListener() const {
    return MatchTableListener::instance;
}
ChatPanelListener* L_SocketController::ChatListener() const {
    return ChatPanelListener::instance;
}
EmojiPanelListener* L_SocketController::EmojiListener() const {
    return EmojiPanelListener::instance;
}

// ---------------------------------------------------------------- requests

void L_SocketController::RequestRegisterForGame(const std::string& gameIdText,
                                                const std::string& varientId) {
    // Both ids are kept as text but go out as numbers, so they are converted before anything is
    // queued. If either fails, isRegisterSend stays as it was.
    auto game = NumberOf(gameIdText);
    auto user = NumberOf(SignedInUserId());
    if (!game || !user) {
        eng::Log::Error("match: register not sent: game id '", gameIdText, "' or user id '",
                        SignedInUserId(), "' is not a number");
        return;
    }
    ordered_json body;
    body["gameId"] = *game;
    body["varient"] = varientId;
    body["userId"] = *user;
    QueueRequest("register", std::move(body));
    isRegisterSend = true;
}

void L_SocketController::RollDice() {
    // This is the id playerAdded brought, not the signed-in user's id that registering and
    // rejoining send.
    auto player = NumberOf(gamePlayerId);
    if (!player) {
        eng::Log::Error("match: roll not sent: player id '", gamePlayerId, "' is not a number");
        return;
    }
    QueueRoll(*player, std::nullopt);
}

void L_SocketController::RemovePlayerFromGame() {
    ordered_json body;
    // Here the key is "userid" and the value stays text, while register sends a number under
    // "userId".
    body["userid"] = SignedInUserId();
    // Sent on a closed connection it would be lost and the leave question would wait for an
    // answer that never comes; queued, it goes out after the rejoin, once.
    if (socketManager && !IsSocketOpen()) {
        eng::Log::Info(LogTag(), ": connection down, \"removePlayer\" waits for the rejoin");
        QueueRequest("removePlayer", std::move(body));
    } else {
        EmitDirect("removePlayer", body, true);
    }
    // The board's loop stops at once, whether the request went out or is still queued.
    if (auto* sm = SoundManager::instance; sm && sm->isSound)
        sm->StopLoopSound(SoundType::BoardGamePlaySound, this);
}

// Asks to be let back into the game named by gameStart. It is emitted directly because queued
// requests wait for the rejoin, so queuing this one would leave it waiting for itself. rejoinCount
// rises only when the request is handed over, not on the early returns.
void L_SocketController::SendRejoin() {
    if (gameId.empty()) {
        eng::Log::Info("match: no game yet, rejoin not sent");
        return;
    }
    auto user = NumberOf(SignedInUserId());
    if (!user) {
        eng::Log::Error("match: rejoin not sent: user id '", SignedInUserId(), "' is not a number");
        return;
    }
    ordered_json body;
    body["playerId"] = *user;
    body["gameId"] = gameId;
    EmitDirect("rejoin", body, false);
    ++rejoinCount;
}

// ---------------------------------------------------------------- events

void L_SocketController::OnCountdown(const json& p) {
    auto text = net::json::MemberText(p, "countDown");
    auto c = text ? NumberOf(*text) : std::nullopt;
    if (!c) {
        eng::Log::Warn("match: countdown without a whole \"countDown\" skipped: ", ForLog(p));
        return;
    }
    // Without a waiting screen the figure is dropped and a countdown already running is left
    // alone.
    if (auto* finding = PlayerFindingListener::instance) {
        finding->ShowCountdownTimer();
        // The label shows up to 99:59: a server's figure is held within that many seconds either
        // way before it is counted on (below zero shows 00:00).
        timeRemaining =
            static_cast<float>(std::clamp<std::int64_t>(*c, -kMaxCountdown, kMaxCountdown) + 1);
        isStartTime = true;
    }
}

void L_SocketController::OnGameStart(const json& p) {
    // OnGameObject ignores every state while this is set, so a new game has to clear it before its
    // first state comes.
    gameIsCompleted = false;
    gameId = *net::json::AsText(&p);
    if (auto* finding = PlayerFindingListener::instance) finding->OnGameStart(gameId);
}

void L_SocketController::OnPlayerAdded(const json& p) {
    // The registration stands even when a member is missing: keep what came,
    // so the waiting screen still opens, and say what was missing.
    auto player = net::json::MemberText(p, "playerId");
    auto token = net::json::MemberText(p, "token");
    if (player)
        gamePlayerId = *player;
    else
        eng::Log::Warn("match: playerAdded without \"playerId\"");
    if (token)
        gamePlayerToken = *token;
    else
        eng::Log::Warn("match: playerAdded without \"token\"");
    if (auto* selection = GameSelectionListener::instance) selection->OnPlayerAddedReceived();
}

void L_SocketController::OnPlayerName(const json& p) {
    // Kept even when no waiting screen is there to take it, and the screen is given the stored
    // copy.
    onPlayerNameData = p;
    if (auto* finding = PlayerFindingListener::instance) finding->OnPlayerName(onPlayerNameData);
}

void L_SocketController::OnGameError(const json& p) {
    // A text as it is; anything else as its JSON, so the screen still gets its answer.
    std::optional<std::string> message = net::json::AsText(&p);
    if (!message) {
        // Checked before the dump, so a large payload is neither turned into text nor shown as a
        // message.
        if (!IsSmall(p)) {
            eng::Log::Warn("match: gameError with a large ", p.type_name(), " skipped");
            return;
        }
        message = net::json::Dump(p);
    }
    // The selection screen, when there is one, gets every message. Otherwise only the exact text
    // "INVALID" is shown, for two seconds at the table, and other messages end here.
    if (auto* selection = GameSelectionListener::instance) {
        selection->OnGameError(*message);
    } else if (*message == "INVALID") {
        if (auto* table = MatchTableListener::instance)
            table->ShowSelfPanelMessage("Invalid Move", 2.0);
    }
}

// The table hears of it first, then the connection closes, and only then do the screens change.
// From the result screen the way leads to the selection with the same game type; from the waiting
// screen or the table it leads to the dashboard.
void L_SocketController::OnRemovePlayer(const json&) {
    if (auto* table = MatchTableListener::instance) table->OnRemovePlayer();
    SocketClose();
    if (IsOpen(MainMenuScreens::Winner)) {
        ShowScreen(MainMenuScreens::QuickLudoSelection);
        if (auto* selection = GameSelectionListener::instance)
            selection->PrepareMode(
                mode == MatchMode::Classic ? MatchMode::Classic : MatchMode::Quick, gameTypeId);
    }
    if (IsOpen(MainMenuScreens::PlayerFinding) || IsOpen(MainMenuScreens::ClassicLudoGamePlay))
        ShowScreen(MainMenuScreens::Dashboard);
}

// ---------------------------------------------------------------- countdown

void L_SocketController::FrameExtra() {
    if (PlayerFindingListener::instance && isStartTime) StartTimer();
}

// Tells how many seconds may pass before the next frame is needed: with 10.25 left it is 0.25. At
// or below zero it asks for a frame at once, because StartTimer needs one more run to clear
// isStartTime.
double L_SocketController::FrameDueIn() const {
    if (!PlayerFindingListener::instance || !isStartTime) return kOnChange;
    // The countdown's text changes as the time left passes a whole second.
    return timeRemaining > 0 ? timeRemaining - std::floor(timeRemaining) : 0;
}

// Takes one frame's time off and writes the rest as minutes and seconds: 75.4 gives 1 and 15, so
// "01:15". The frame that crosses zero skips that text and writes "00:00" at the end; the next one
// finds no time left and stops the countdown.
void L_SocketController::StartTimer() {
    auto* finding = PlayerFindingListener::instance;
    if (!finding) return;
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(eng::Engine::Get().clock().DeltaTime());
        const double t = timeRemaining;
        if (t >= 0) {
            const int minutes = static_cast<int>(std::floor(t / 60));
            const int seconds = static_cast<int>(std::floor(t - 60.0 * minutes));
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
            finding->SetCountdownText(buf);
        }
    } else {
        isStartTime = false;
    }
    // Outside the branches, so it covers both the frame that passes zero and a countdown that
    // began below it.
    if (timeRemaining < 0) finding->SetCountdownText("00:00");
}

// ---------------------------------------------------------------- state

void L_SocketController::ClearVariable() {
    SocketControllerCore::ClearVariable();
    // The prize is written only when a first state carries a usable one, so without this reset the
    // last match's amount would remain.
    winAmount = 0;
    // Lets the end sequence, which runs once per match, start again for the next one.
    matchEndStarted_ = false;
}

json L_SocketController::StateJson() const {
    json j = SocketControllerCore::StateJson();
    j["winAmount"] = winAmount;
    return j;
}
