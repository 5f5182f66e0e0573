// The table state ("gameObject"): after every change at the table the server
// sends the whole state, and the table is brought into line with it. Both game
// clients handle it here; the tournament's differences are the policy points
// of SocketControllerCore.
#include <cmath>
#include <exception>
#include <limits>

#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "match/l_socket_controller.h"
#include "match/match_screens.h"
#include "match/table_state.h"
#include "net/json_util.h"

using nlohmann::json;

namespace {

// Start position of chip 0 on the first state names the colour: the yard
// spot 0/4/8/12 in a classic match, the start cell in a quick one.
int ColorOfStartPosition(int pos, bool classic) {
    static constexpr int kClassic[4] = {0, 4, 8, 12};
    static constexpr int kQuick[4] = {16, 29, 42, 55};
    for (int c = 0; c < 4; ++c)
        if (pos == (classic ? kClassic[c] : kQuick[c])) return c;
    return -1;
}

const char* OwnColorLine(int color) {
    static constexpr const char* kLines[4] = {"Your color is Red", "Your color is yellow",
                                              "Your color is green", "Your color is blue"};
    return kLines[color];
}

bool SoundOn() {
    auto* sm = SoundManager::instance;
    return sm && sm->isSound;
}

}  // namespace

int SocketControllerCore::IndexSwapForTableRotation(const std::string& myColor,
                                                    int playerTurnIndex) {
    return ::IndexSwapForTableRotation(myColor, playerTurnIndex);
}

void SocketControllerCore::HideDice6OptionsSelfPanel() {
    if (auto* table = TableListener()) table->HideDice6Options();
    for (int& used : btnClickRecordWhenDiceValue6) used = 0;
}

void SocketControllerCore::SwapForIdleTurnCount(const json& data, const std::string& color) {
    auto* table = TableListener();
    if (!table || !data.is_array()) return;
    for (std::size_t i = 0; i < data.size() && i < 4; ++i) {
        const json& p = data[i];
        if (!p.is_object() || p.empty()) continue;
        const json* idle = net::json::Member(p, "turnsIdle");
        if (!idle || !idle->is_number_integer()) continue;
        const auto n = idle->get<long long>();
        const int seat = IndexSwapForTableRotation(color, static_cast<int>(i));
        if (n == 0)
            table->ShowIdleDots(seat);
        else if (n >= 1 && n <= 3)
            table->HideIdleDot(seat, static_cast<int>(n - 1));
    }
}

void SocketControllerCore::OnGameObject(const json& state) {
    // A finished match takes no further states.
    if (gameIsCompleted) return;
    // Held here: what a step sets off may bring the next state.
    const std::shared_ptr<const TableState> read = ReadTableStateOf(state);
    if (!read) return;
    const TableState& s = *read;
    const bool first = isGameObjectFirstTime == 0;
    if (first) SetUpTable(s);
    // The table the first state opened, if it did.
    MatchTableListener* table = TableListener();
    FollowTurn(s, first, table);
    // A winner: the end sequence starts beside the rest of this state.
    if (!s.winners.empty()) {
        winnersSeen_ = true;
        StartMatchEnd(s.winners);
    }
    RemovePlayersWhoLeft(s, table);
    PlaceTokens(s, first, table);
    if (table && SkipButtonAfterTokens())
        table->SetSkipTurnInteractable(playerTurnIndex == myPlayerIndex);
    // Not the own turn: the own option bubbles close.
    if (playerTurnIndex != myPlayerIndex && table) {
        const int own = ColorIndexOf(myColor);
        if (own >= 0) table->HideOptions(own);
    }
    if (first && table) SeatPlayers(s, table);
    swapIndex = IndexSwapForTableRotation(myColor, playerTurnIndex);
    if (table) ShowScores(s, table);
    const bool rollPrompt = PromptRoll(s, table);
    if (const json* players = net::json::Member(state, "players"))
        SwapForIdleTurnCount(*players, myColor);
    StartTurnTimer(s, rollPrompt, table);
    // The server waits for a token pick: the movable tokens pulse.
    if (waitingForMove && table) table->HighlightKukriAnimation(playerTurnIndex);
    // The table is in line with the server again (after a drop, too).
    if (table) table->SetReconnecting(false);
}

std::shared_ptr<const TableState> SocketControllerCore::ReadTableStateOf(const json& state) {
    std::string why;
    TableReadOptions read;
    read.quick = mode != MatchMode::Classic;
    for (const std::string& id : {std::string(gamePlayerId), SignedInUserId()})
        if (!id.empty()) read.ownIds.push_back(id);
    auto parsed = ParseTableState(state, &why, read);
    if (!parsed) {
        eng::Log::Warn(LogTag(), ": table state skipped (", why, "): ", ForLog(state));
        return nullptr;
    }
    if (IsStaleState(*parsed)) {
        eng::Log::Info(LogTag(), ": the last state of a round already over, skipped");
        return nullptr;
    }
    lastTableState_ = std::make_shared<const TableState>(std::move(*parsed));
    eng::Log::Debug(LogTag(), ": table state received");
    if (!lastTableState_->oddValues.empty()) {
        std::string odd;
        for (const auto& line : lastTableState_->oddValues) odd += (odd.empty() ? "" : "; ") + line;
        eng::Log::Warn(LogTag(), ": table state read with fallbacks (", odd, ")");
    }
    return lastTableState_;
}

void SocketControllerCore::SetUpTable(const TableState& s) {
    isGameObjectFirstTime = 1;
    winnersSeen_ = false;  // a tournament's next round is a new match
    for (auto& stats : seatStats_) stats = {};
    OpenTableOnFirstState(s);
    if (SoundOn()) SoundManager::instance->PlayLoopSound(SoundType::BoardGamePlaySound, this);
    if (auto* table = TableListener()) {
        if (mode == MatchMode::Classic)
            table->OnClickClassicLudo();
        else
            table->OnClickQuickLudo();
        table->SetGameTypeText(GameTypeText());
    }
    try {
        if (s.counter) {
            gameTime = *s.counter;
            if (auto* table = TableListener()) table->IdleGameTimerFunc();
        }
    } catch (const std::exception& e) {
        eng::Log::Error(LogTag(), ": match time not read: ", e.what());
    }
    try {
        ReadPrizeOnFirstState(s);
    } catch (const std::exception& e) {
        eng::Log::Error(LogTag(), ": prize not read: ", e.what());
    }
}

void SocketControllerCore::FollowTurn(const TableState& s, bool first, MatchTableListener* table) {
    lastPlayerTurnIndex = playerTurnIndex;
    playerTurnIndex = s.playerTurn;
    waitingForMove = s.waitingForMove;
    posiblePos = s.posiblePos;
    posiblePosDest = s.posiblePosDest;
    if (table && !SkipButtonAfterTokens())
        table->SetSkipTurnInteractable(playerTurnIndex == myPlayerIndex);
    if (s.throwsLeft) throwsLeft = *s.throwsLeft;
    // The turn passed on: the own preserved values are gone.
    if (!first && playerTurnIndex != myPlayerIndex) {
        myPreservedMoves.clear();
        HideDice6OptionsSelfPanel();
    }
}

void SocketControllerCore::RemovePlayersWhoLeft(const TableState& s, MatchTableListener* table) {
    for (int i = 0; i < 4; ++i) {
        const auto& p = s.players[static_cast<std::size_t>(i)];
        if (!p || !p->left || !table) continue;
        table->HidePlayerPanel(IndexSwapForTableRotation(myColor, i));
        table->HidePlayers(p->colorIndex);
        table->PutTokensInYard(p->colorIndex);
    }
}

void SocketControllerCore::PlaceTokens(const TableState& s, bool first, MatchTableListener* table) {
    for (int i = 0; i < 4; ++i) {
        const auto& p = s.players[static_cast<std::size_t>(i)];
        if (!p) continue;
        const int c = p->colorIndex;
        // A count that could not be read keeps its last value.
        SeatStats& stats = seatStats_[static_cast<std::size_t>(c)];
        if (p->knockouts) stats.knockouts = *p->knockouts;
        if (p->chipsLost) stats.chipsLost = *p->chipsLost;
        if (first) {
            // The seat's own "color" names it. (Chip 0's start position names the same
            // colour at the start of a match; a table opened in a running match finds
            // chip 0 elsewhere, or on another colour's start cell.)
            if (table) table->ShowPlayers(c);
            if (p->playerId == gamePlayerId) {
                myColor = ColorNameOf(c);
                myPlayerIndex = c;
                if (table)
                    table->SetTempInfoText(OwnColorLine(ShownOwnColorIndex(selectedGotiColor, c)));
            }
        }
        for (int k = 0; k < 4; ++k) {
            // A token whose cell could not be: it stays where it stood.
            const auto& chip = p->chips[static_cast<std::size_t>(k)];
            if (!chip || !table) continue;
            if (first)
                table->SetTokenPosition(c, k, chip->pos);
            else
                table->MoveToken(c, k, chip->pos, chip->distance, stats.knockouts, stats.chipsLost,
                                 mode != MatchMode::Classic);
        }
        if (playerTurnIndex == myPlayerIndex && p->playerId == gamePlayerId) {
            if (p->preservedMoves) {
                myPreservedMoves = *p->preservedMoves;
                HideDice6OptionsSelfPanel();
                if (table)
                    for (std::size_t j = 0; j < myPreservedMoves.size() && j < 3; ++j)
                        table->ShowDice6Option(static_cast<int>(j), myPreservedMoves[j]);
            } else if (!myPreservedMoves.empty()) {
                // The held values are used up while the turn stayed (a bonus throw, or states
                // missed during a drop): a stale value would go with every pick, and be refused.
                myPreservedMoves.clear();
                HideDice6OptionsSelfPanel();
            }
        }
    }
}

void SocketControllerCore::SeatPlayers(const TableState& s, MatchTableListener* table) {
    table->RotateBoard(selectedGotiColor, myColor, myPlayerIndex);
    const std::string userId = SignedInUserId();
    for (int i = 0; i < 4; ++i) {
        const auto& p = s.players[static_cast<std::size_t>(i)];
        if (!p) continue;
        // A quick match starts with every token on its start cell; a token that is elsewhere
        // already (a table opened in a running match) stays on the cell the state gave it, and
        // no other colour's tokens are touched.
        if (mode != MatchMode::Classic)
            for (int k = 0; k < 4; ++k) {
                const auto& chip = p->chips[static_cast<std::size_t>(k)];
                if (chip && ColorOfStartPosition(chip->pos, false) == p->colorIndex)
                    table->PlaceTokenOnCell(p->colorIndex, k, chip->pos);
            }
        const int seat = p->playerId == userId ? 3 : IndexSwapForTableRotation(myColor, i);
        table->SeatPlayer(seat, p->playerId, p->playerName);
        if (PicturesFromFirstState() && !p->image.empty())
            table->SetPlayerImageFromURLAndIndex(p->image, seat);
    }
    if (!PicturesFromFirstState()) table->SetPlayerImageFromPlayerIdAndUserImageList();
}

void SocketControllerCore::ShowScores(const TableState& s, MatchTableListener* table) {
    const std::string userId = SignedInUserId();
    for (int i = 0; i < 4; ++i) {
        const auto& p = s.players[static_cast<std::size_t>(i)];
        if (!p || !p->totalDistance) continue;
        const int seat = p->playerId == userId ? 3 : IndexSwapForTableRotation(myColor, i);
        table->SetScoreText(seat, *p->totalDistance);
    }
}

bool SocketControllerCore::PromptRoll(const TableState& s, MatchTableListener* table) {
    const bool rollPrompt = !waitingForMove && s.throwsLeft && *s.throwsLeft > 0;
    if (!rollPrompt) return false;
    if (table) table->ShowDice(swapIndex);
    if (playerTurnIndex == myPlayerIndex) {
        if (auto* sm = SoundManager::instance) {
            if (sm->isVibrate) sm->PlayVibrate();
            if (sm->isSound) sm->PlaySound(SoundType::YourTurnSound, this);
        }
    }
    return true;
}

void SocketControllerCore::StartTurnTimer(const TableState& s, bool rollPrompt,
                                          MatchTableListener* table) {
    try {
        if (s.idleTimeout) {
            idleTimeout = *s.idleTimeout;
            if (rollPrompt && table) table->IdleTimerFunc(swapIndex);
        }
    } catch (const std::exception& e) {
        eng::Log::Error(LogTag(), ": turn timer not started: ", e.what());
    }
}

// ---------------------------------------------------------------- classic policy

void L_SocketController::OpenTableOnFirstState(const TableState& /*s*/) {
    ShowScreen(MainMenuScreens::ClassicLudoGamePlay);
    if (auto* table = TableListener()) table->SetRoomCodeText(gameId);
}

void L_SocketController::ReadPrizeOnFirstState(const TableState& s) {
    if (!s.winnigAmount) return;
    if (auto* table = TableListener()) table->SetWinAmountText("\u20B9" + *s.winnigAmount);
    char* end = nullptr;
    const double v = std::strtod(s.winnigAmount->c_str(), &end);
    // Beyond a float's range it is no prize (the label shows the text as it came).
    if (end && *end == '\0' && end != s.winnigAmount->c_str() && std::isfinite(v) &&
        std::fabs(v) <= std::numeric_limits<float>::max())
        winAmount = static_cast<float>(v);
}
