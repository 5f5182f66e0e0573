// A lost connection: found in the per-frame check, made again by the reconnect cycle, and the
// rejoin that seats the player at the match again.
#include "match/match_screens.h"
#include "match/socket_controller_core.h"
#include "match/socket_controller_internal.h"
#include "net/socketio.h"

using nlohmann::json;
using nlohmann::ordered_json;
using socket_controller::Now;
using socket_controller::Reachable;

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
    if (!reachable && IsOpen(GamePlayScreen()) && !IsOpen(MainMenuScreens::NoInternet))
        ShowScreen(MainMenuScreens::NoInternet);
}
