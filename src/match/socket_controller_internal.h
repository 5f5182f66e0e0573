#pragma once
// What the files of SocketControllerCore share and no user of it needs. The client is written in
// five files: socket_controller_core.cpp (the connection: activation, connecting, closing and
// the quit guard), socket_controller_queues.cpp (the send and receive pumps and the requests),
// socket_controller_recovery.cpp (a lost connection found and made again, the rejoin),
// socket_controller_events.cpp (the server's events, checked and handed on, and the match
// record) and socket_controller_state.cpp (log lines and the console's JSON); the table state
// is l_socket_game_object.cpp.
#include "engine/engine.h"

namespace socket_controller {

inline bool Reachable() {
    return eng::Engine::Get().device().IsReachable();
}

inline double Now() {
    return eng::Engine::Get().clock().Time();
}

}  // namespace socket_controller
