// The end of a classic or quick match: the result screen after a state names the winner.
#include <charconv>
#include <cmath>

#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "match/l_socket_controller.h"
#include "match/match_screens.h"
#include "match/match_standings.h"
#include "match/table_state.h"
#include "net/json_util.h"

using nlohmann::json;

void L_SocketController::ShowWinLoseScreen(const json& data) {
    // Every state after the winning one names the winner again until the server closes the
    // match; one result screen is enough.
    if (matchEndStarted_) return;
    matchEndStarted_ = true;
    StartRoutine(WinLoseSequence(data));
}

eng::Routine L_SocketController::WinLoseSequence(json data) {
    co_await eng::Wait(2.0);
    ShowScreen(MainMenuScreens::Winner);
    auto* sm = SoundManager::instance;
    const bool sound = sm && sm->isSound;
    if (sound) sm->StopLoopSound(SoundType::BoardGamePlaySound, this);
    const bool won = IsSelfWinner(data);
    matchResult = won ? "won" : "lost";
    NoteRecordContext();
    eng::Log::Info("match: result ", won ? "won" : "lost", ", prize ", AmountText(winAmount));
    if (auto* result = ResultScreenListener::instance) {
        result->SelfWinner(won, AmountText(winAmount));
        if (auto last = LastTableState()) {
            // The winner's colour index, as IsSelfWinner reads it.
            int winner = -1;
            for (int c = 0; c < 4; ++c)
                if (data.is_array() && !data.empty() &&
                    net::json::AsText(&data[0]) == std::to_string(c))
                    winner = c;
            result->ShowStandings(MatchStandings(*last, winner, {gamePlayerId, SignedInUserId()},
                                                 mode != MatchMode::Classic, AmountText(winAmount)),
                                  mode != MatchMode::Classic);
        }
        if (sound) sm->PlaySound(won ? SoundType::WonSound : SoundType::LoseSound, this);
    }
}

bool L_SocketController::IsSelfWinner(const json& data) const {
    if (!data.is_array() || data.empty()) return false;
    auto first = net::json::AsText(&data[0]);
    return first && *first == std::to_string(myPlayerIndex);
}

std::string L_SocketController::AmountText(float amount) {
    if (!std::isfinite(amount)) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}
