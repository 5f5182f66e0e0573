#include "engine/log.h"
#include "match/l_socket_controller.h"

// The table state. The table is brought into line with it here; until the
// table exists this only keeps the rule that a finished match takes no
// further states.
void L_SocketController::OnGameObject(const nlohmann::json& /*state*/) {
    if (gameIsCompleted) return;
    eng::Log::Debug("match: table state received");
}
