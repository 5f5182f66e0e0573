#include "match/l_socket_controller.h"

#include <cmath>
#include <cstdio>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "match/match_screens.h"
#include "net/json_util.h"

using nlohmann::json;
using nlohmann::ordered_json;

L_SocketController::L_SocketController() : SocketControllerCore("L_SocketController") {}

void L_SocketController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (auto* gm = GlobalGameManager::instance; gm && gm->socketController == this)
        gm->socketController = nullptr;
    SocketControllerCore::OnDestroy();
}

L_SocketController* CreateMatchClient(GlobalGameManager& manager) {
    auto* c = manager.Add<L_SocketController>();
    c->SetActive(false);
    manager.socketController = c;
    return c;
}

std::string L_SocketController::SocketAddress() const {
    return GameConstant::SOCKET_URL + "/socket.io/";
}

const std::vector<std::string>& L_SocketController::ProtocolEvents() const {
    static const std::vector<std::string> events = {
        "gameStart",   "gamestop",      "move",      "playerAdded",    "gameObject",
        "animateDice", "removePlayer",  "gameError", "GAME_TIME_LEFT", "INVALID",
        "rejoin",      "register",      "countdown", "getMessage",     "emojisList",
        "playerName",  "gameCompleted",
    };
    return events;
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
    auto game = NumberOf(gameIdText);
    auto user = NumberOf(UserIdText());
    if (!game || !user) {
        eng::Log::Error("match: register not sent: game id '", gameIdText, "' or user id '",
                        UserIdText(), "' is not a number");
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
    auto player = NumberOf(gamePlayerId);
    if (!player) {
        eng::Log::Error("match: roll not sent: player id '", gamePlayerId, "' is not a number");
        return;
    }
    ordered_json body;
    body["gameId"] = gameId;
    body["playerId"] = *player;
    body["pos"] = 92;  // not a cell: the request to roll
    body["chipsToMove"] = 1;
    QueueRequest("move", std::move(body));
}

void L_SocketController::RemovePlayerFromGame() {
    ordered_json body;
    body["userid"] = UserIdText();
    EmitDirect("removePlayer", body, true);
    if (auto* sm = SoundManager::instance; sm && sm->isSound)
        sm->StopLoopSound(SoundType::BoardGamePlaySound, this);
}

void L_SocketController::SendRejoin() {
    if (gameId.empty()) {
        eng::Log::Info("match: no game yet, rejoin not sent");
        return;
    }
    auto user = NumberOf(UserIdText());
    if (!user) {
        eng::Log::Error("match: rejoin not sent: user id '", UserIdText(), "' is not a number");
        return;
    }
    ordered_json body;
    body["playerId"] = *user;
    body["gameId"] = gameId;
    EmitDirect("rejoin", body, false);
}

// ---------------------------------------------------------------- events

void L_SocketController::HandleEvent(const std::string& event, const json& args) {
    if (event == "countdown") {
        const json* p = PayloadOf(args, event);
        if (!p) return;
        auto text = net::json::MemberText(*p, "countDown");
        auto c = text ? NumberOf(*text) : std::nullopt;
        if (!c) {
            eng::Log::Warn("match: countdown without a whole \"countDown\" skipped: ",
                           ForLog(args));
            return;
        }
        if (auto* finding = PlayerFindingListener::instance) {
            finding->ShowCountdownTimer();
            timeRemaining = static_cast<float>(*c + 1);
            isStartTime = true;
        }
        return;
    }
    if (event == "gameStart") {
        const json* p = PayloadOf(args, event);
        if (!p) return;
        auto id = net::json::AsText(p);
        if (!id) {
            eng::Log::Warn("match: gameStart without a game id skipped: ", ForLog(args));
            return;
        }
        gameIsCompleted = false;
        gameId = *id;
        if (auto* finding = PlayerFindingListener::instance) finding->OnGameStart(gameId);
        return;
    }
    if (event == "playerAdded") {
        const json* p = PayloadOf(args, event);
        if (!p) return;
        auto player = net::json::MemberText(*p, "playerId");
        auto token = net::json::MemberText(*p, "token");
        if (!player || !token) {
            eng::Log::Warn("match: playerAdded without \"playerId\" and \"token\" skipped");
            return;
        }
        gamePlayerId = *player;
        gamePlayerToken = *token;
        if (auto* selection = GameSelectionListener::instance) selection->OnPlayerAddedReceived();
        return;
    }
    if (event == "playerName") {
        const json* p = PayloadOf(args, event);
        if (!p) return;
        if (!p->is_array()) {
            eng::Log::Warn("match: playerName without a player list skipped: ", ForLog(args));
            return;
        }
        onPlayerNameData = *p;
        if (auto* finding = PlayerFindingListener::instance)
            finding->OnPlayerName(onPlayerNameData);
        return;
    }
    if (event == "gameObject") {
        const json* p = PayloadOf(args, event);
        if (!p) return;
        if (!p->is_object()) {
            eng::Log::Warn("match: gameObject without a table state skipped");
            return;
        }
        OnGameObject(*p);
        return;
    }
    if (event == "gameError") {
        const json* p = PayloadOf(args, event);
        if (!p) return;
        // A text as it is; anything else as its JSON, so the screen still gets its answer.
        std::string message = net::json::AsText(p).value_or(net::json::Dump(*p));
        if (auto* selection = GameSelectionListener::instance) {
            selection->OnGameError(message);
        } else if (message == "INVALID") {
            if (auto* table = MatchTableListener::instance)
                table->ShowSelfPanelMessage("Invalid Move", 2.0);
        }
        return;
    }
    if (event == "removePlayer") {
        OnRemovePlayer();
        return;
    }
    if (event == "gameCompleted") {
        gameIsCompleted = true;
        if (IsOpen(MainMenuScreens::ClassicLudoGamePlay))
            ShowScreen(MainMenuScreens::GameCompleted);
        return;
    }
    SocketControllerCore::HandleEvent(event, args);
}

void L_SocketController::OnRemovePlayer() {
    if (auto* table = MatchTableListener::instance) table->OnRemovePlayer();
    SocketClose();
    if (IsOpen(MainMenuScreens::Winner)) {
        ShowScreen(MainMenuScreens::QuickLudoSelection);
        if (auto* selection = GameSelectionListener::instance)
            selection->PrepareMode(isClassicLudo, !isClassicLudo, gameTypeId);
    }
    if (IsOpen(MainMenuScreens::PlayerFinding) || IsOpen(MainMenuScreens::ClassicLudoGamePlay))
        ShowScreen(MainMenuScreens::Dashboard);
}

// ---------------------------------------------------------------- countdown

void L_SocketController::FrameExtra() {
    if (PlayerFindingListener::instance && isStartTime) StartTimer();
}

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
    if (timeRemaining < 0) finding->SetCountdownText("00:00");
}

// ---------------------------------------------------------------- state

void L_SocketController::ClearVariable() {
    SocketControllerCore::ClearVariable();
    winAmount = 0;
}

json L_SocketController::StateJson() const {
    json j = SocketControllerCore::StateJson();
    j["L_SocketResponse"] = std::move(j["socketResponse"]);
    j["L_SocketRequest"] = std::move(j["socketRequest"]);
    j["L_SocketState"] = std::move(j["socketState"]);
    j.erase("socketResponse");
    j.erase("socketRequest");
    j.erase("socketState");
    j["winAmount"] = winAmount;
    return j;
}
