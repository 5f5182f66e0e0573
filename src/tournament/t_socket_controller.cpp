#include "tournament/t_socket_controller.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "kit/wallet_balance.h"
#include "match/match_screens.h"
#include "match/table_state.h"
#include "net/json_util.h"
#include "table/leave_match.h"
#include "tournament/tournament_join.h"
#include "tournament/tournament_player_finding.h"
#include "tournament/tournament_rounds.h"
#include "tournament/tournaments.h"

namespace js = net::json;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A missing sound manager counts as sound off, so a caller that got true may dereference
// SoundManager::instance without another check.
bool SoundOn() {
    auto* sm = SoundManager::instance;
    return sm && sm->isSound;
}

}  // namespace

T_SocketController::T_SocketController() : SocketControllerCore("T_SocketController") {}

void T_SocketController::OnDestroy() {
    // The shared pointers are cleared only while they still name this object, so destroying an
    // older client cannot unhook one that has replaced it.
    if (instance == this) instance = nullptr;
    if (auto* gm = GlobalGameManager::instance; gm && gm->tournamentSocketController == this)
        gm->tournamentSocketController = nullptr;
    SocketControllerCore::OnDestroy();
}

T_SocketController* CreateTournamentClient(GlobalGameManager& manager) {
    auto* c = manager.Add<T_SocketController>();
    c->SetActive(false);
    manager.tournamentSocketController = c;
    // The leave question's "yes" reaches the tournament server once the client has been on.
    c->Own(leave_match::OnTournamentRemoval([] {
        if (auto* t = T_SocketController::instance) t->SendRemovePlayer();
    }));
    // The no-connection dialog's "reconnect" at the tournament table.
    c->Own(leave_match::OnTournamentReconnect([] {
        if (auto* t = T_SocketController::instance) t->onInternetConnected();
    }));
    c->Own(leave_match::OnTournamentEntryFee([]() -> std::string {
        auto* t = T_SocketController::instance;
        if (!t || t->gameIsCompleted || !t->tournamentSelected) return "";
        return t->tournamentSelected->entryFee;
    }));
    return c;
}

void T_SocketController::SwitchOff() {
    IsScocketConnectedOnce = false;
    Deactivate();
}

std::string T_SocketController::SocketAddress() const {
    return GameConstant::TOURNAMENT_SOCKET_URL + "/socket.io/";
}

bool T_SocketController::IsRejoinScreenOpen() const {
    return IsOpen(MainMenuScreens::TournamentGamePlay) ||
           IsOpen(MainMenuScreens::TournamentPlayerFinding);
}

const std::vector<MatchEvent>& T_SocketController::Events() const {
    using C = T_SocketController;
    static const std::vector<MatchEvent> rows = WithSharedEvents({
        {"tourneyList", PayloadKind::Object, &OnEvent<&C::OnTourneyList>, true},
        {"playerAdded", PayloadKind::Object, &OnEvent<&C::OnPlayerAdded>},
        {"userJoined", PayloadKind::Object, &OnEvent<&C::OnUserJoined>},
        {"gameError", PayloadKind::None, &OnEvent<&C::OnGameError>},
        {"playerName", PayloadKind::Array, &OnEvent<&C::OnPlayerName>},
        {"gameStart", PayloadKind::Text, &OnEvent<&C::OnGameStart>},
        {"gameObject", PayloadKind::Object, &OnEvent<&C::OnGameObject>},
        {"waitingforPlayers", PayloadKind::None, &OnEvent<&C::OnWaitingForPlayers>},
        {"tournamentStatus", PayloadKind::Object, &OnEvent<&C::OnTournamentStatus>},
        // The tournament server confirms a leave with it; the player stays where they are.
        {"removePlayer", PayloadKind::None, nullptr},
    });
    return rows;
}

// ---------------------------------------------------------------- requests

ordered_json T_SocketController::BareId(const std::string& text) {
    // Only the plain decimal form travels as a number: "007" or "+7" sent as 7 would name
    // another id.
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    // "42" and "-5" pass. "007" fails on its leading zero, "+7" on its sign, and "-" because
    // nothing is left after the prefix. "0" passes through the one-digit exception, while "-0" is
    // excluded because as a number it would lose its sign.
    const bool plain = !digits.empty() &&
                       digits.find_first_not_of("0123456789") == std::string_view::npos &&
                       (digits[0] != '0' || digits.size() == 1) && text != "-0";
    if (plain)
        if (auto n = NumberOf(text)) return *n;
    // Also reached by a plain decimal that NumberOf gives no number for, so its digits still go
    // out unchanged as a string.
    return text;
}

void T_SocketController::SendGetTourneyList() {
    QueueRequest("getTourneyList", ordered_json::object());
}

void T_SocketController::SendTournamentRegister(const std::string& tournamentId) {
    ordered_json body;
    body["userId"] = BareId(SignedInUserId());
    body["tourneyId"] = BareId(tournamentId);
    QueueRequest("registerTournament", std::move(body));
}

void T_SocketController::SendTournamentJoin(const std::string& registrationId,
                                            const std::string& tournamentId) {
    ordered_json body;
    body["registartionId"] = BareId(registrationId);
    body["userId"] = BareId(SignedInUserId());
    body["tourneyId"] = BareId(tournamentId);
    knockedOut = false;
    tournamentWon = false;
    QueueRequest("joinTournament", std::move(body));
}

void T_SocketController::SendRejoinTournament() {
    if (!tournamentSelected || tournamentSelected->registrationId.empty()) {
        eng::Log::Info("tournament: no registration, rejoin not sent");
        return;
    }
    ordered_json body;
    body["registartionId"] = BareId(tournamentSelected->registrationId);
    body["playerId"] = BareId(SignedInUserId());
    EmitDirect("rejoinTournament", body, false);
    ++rejoinCount;
}

void T_SocketController::SendRemovePlayer() {
    if (tournamentSelected) {
        ordered_json body;
        body["registartionId"] = BareId(tournamentSelected->registrationId);
        QueueRequest("removePlayer", std::move(body));
    }
    // Outside the check above, so the loop sound is stopped on leaving even when no tournament is
    // selected.
    if (SoundOn()) SoundManager::instance->StopLoopSound(SoundType::BoardGamePlaySound, this);
}

// The id comes from playerAdded or userJoined, so one of them has to have named the player before
// a roll makes sense.
void T_SocketController::RollDice() {
    QueueRoll(BareId(gamePlayerId), 0);
}

// ---------------------------------------------------------------- events

void T_SocketController::OnTourneyList(const json& list) {
    if (auto* screen = Tournaments::instance) screen->OnTournamentListStatusChange(list);
}

void T_SocketController::OnPlayerAdded(const json& p) {
    if (auto player = js::MemberText(p, "playerId")) gamePlayerId = *player;
    auto* screen = Tournaments::instance;
    if (!screen) return;
    const std::string registration = js::MemberText(p, "registartionId").value_or("");
    if (registration.empty()) {
        screen->PlayerAddedReturn("Some problem in Registration");
    } else {
        screen->isRegisterResponseSuccess = true;
        screen->PlayerAddedReturn("Registration Success");
        // The place took its entry fee: every balance on show follows the server's figures.
        kit::RefreshBalances(this, nullptr, "tournament entry fee");
    }
}

void T_SocketController::OnUserJoined(const json& p) {
    // The join stands even when a member is missing: the finding screen still opens. The
    // tournament seats the player under their user id, which stands in for a missing one.
    if (auto player = js::MemberText(p, "playerId")) {
        gamePlayerId = *player;
    } else {
        eng::Log::Warn("tournament: userJoined without \"playerId\"");
        if (gamePlayerId.empty()) gamePlayerId = SignedInUserId();
    }
    gamePlayerToken = js::MemberText(p, "token").value_or("");
    gameIsCompleted = false;
    roundsPlayed = 0;
    roundGameId_.clear();
    if (auto* join = TournamentJoin::instance) join->OnPlayerAddedReceived();
}

// Works on the whole argument list, so ["INVALID"] is matched through its first element. That
// notice does not end the handling: the list's text still goes to one screen, the tournament list
// if it exists, otherwise the join screen.
void T_SocketController::OnGameError(const json& args) {
    const json* first = args.is_array() && !args.empty() ? &args[0] : nullptr;
    if (first && first->is_string() && first->get_ref<const std::string&>() == "INVALID") {
        if (auto* table = TableListener()) table->ShowSelfPanelMessage("Invalid Move", 2.0);
    }
    const std::string text = js::Dump(args);
    if (auto* list = Tournaments::instance)
        list->GameErrorReturn(text);
    else if (auto* join = TournamentJoin::instance)
        join->GameErrorReturn(text);
}

void T_SocketController::OnPlayerName(const json& p) {
    // Stored before the screen is looked up, so the names are kept even when no finding screen is
    // alive.
    onPlayerNameData = p;
    if (auto* finding = TournamentPlayerFinding::instance) finding->OnPlayerName(onPlayerNameData);
}

void T_SocketController::OnGameStart(const json& p) {
    gameIsCompleted = false;
    knockedOut = false;
    tournamentWon = false;
    gameId = *js::AsText(&p);
    if (auto* finding = TournamentPlayerFinding::instance) finding->OnGameStart(gameId);
    // OpenRoundScreen zeroes it too, so both the start and the end of a round reset it.
    isGameObjectFirstTime = 0;
    // A table still shown from the round before is built anew.
    if (IsOpen(MainMenuScreens::TournamentGamePlay))
        ShowScreen(MainMenuScreens::TournamentGamePlay);
}

// Being told to wait for players counts as having qualified. The screen opens at once, without the
// pause that ShowRoundResult puts before it.
void T_SocketController::OnWaitingForPlayers(const json&) {
    OpenRoundScreen(true);
}

void T_SocketController::OnTournamentStatus(const json& p) {
    auto winner = js::MemberText(p, "winnerId");
    if (!winner || !tournamentSelected) return;
    if (*winner != SignedInUserId() || js::MemberText(p, "id") != tournamentSelected->id) return;
    knockedOut = false;
    tournamentWon = true;
    ShowScreen(MainMenuScreens::TournamentWinning);
}

// ---------------------------------------------------------------- table states

void T_SocketController::OpenTableOnFirstState(const TableState& s) {
    if (auto* menu = MainMenuController::instance) {
        if (menu->IsScreenActive(MainMenuScreens::TournamentNextRound))
            menu->DestroyScreen(MainMenuScreens::TournamentNextRound);
        else if (menu->IsScreenActive(MainMenuScreens::TournamentPlayerFinding))
            menu->DestroyScreen(MainMenuScreens::TournamentPlayerFinding);
    }
    ShowScreen(MainMenuScreens::TournamentGamePlay);
    if (s.gameId) gameId = *s.gameId;
    // A round is counted once, however often its table is built again (a rejoin).
    if (roundsPlayed == 0 || gameId != roundGameId_) {
        ++roundsPlayed;
        roundGameId_ = gameId;
    }
    if (auto* table = TableListener()) table->SetRoomCodeText(gameId);
}

ui::AppText T_SocketController::GameTypeText() const {
    return ui::Fmt("TOURNAMENT \u00B7 ROUND {0}", {std::to_string(std::max(roundsPlayed, 1))});
}

void T_SocketController::ReadPrizeOnFirstState(const TableState&) {
    // The tournament's prize, not the state's "info"; only a whole number is shown, anything
    // else leaves the label as the table was built.
    auto value = NumberOf(gameAmount);
    // gameAmount is text set by the join screen. "500" gives winAmount 500 and the label ₹500,
    // while 2147483648 is one past INT32_MAX and returns here, which keeps the cast below from
    // changing the value.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return;
    winAmount = static_cast<std::int32_t>(*value);
    if (auto* table = TableListener())
        table->SetWinAmountText("\u20B9" + std::to_string(winAmount));
}

// ---------------------------------------------------------------- rounds

void T_SocketController::OpenRoundScreen(bool qualified) {
    isGameObjectFirstTime = 0;
    // The final's result can come before the pause after its last state is over: the
    // winner keeps the result rather than being told of a next round.
    if (tournamentWon && IsOpen(MainMenuScreens::TournamentWinning)) {
        if (SoundOn()) SoundManager::instance->StopLoopSound(SoundType::BoardGamePlaySound, this);
        return;
    }
    // Set before the screen opens, so code that runs during the opening reads this round's
    // outcome.
    knockedOut = !qualified;
    ShowScreen(MainMenuScreens::TournamentNextRound);
    if (SoundOn()) SoundManager::instance->StopLoopSound(SoundType::BoardGamePlaySound, this);
    auto* round = TournamentNextRound::instance;
    if (!round) return;
    // With no tournament selected, the screen is filled from a default-constructed one.
    const TournamentSelected ts = tournamentSelected.value_or(TournamentSelected{});
    if (qualified)
        round->SetWinData(ts);
    else
        round->SetLoseData(ts);
    if (SoundOn())
        SoundManager::instance->PlaySound(qualified ? SoundType::WonSound : SoundType::LoseSound,
                                          this);
}

bool T_SocketController::IsStaleState(const TableState& s) const {
    // A rejoin after the round's end brings its last state again: the round screen (or the
    // result) is up already, and handling it as the first state of a round would rebuild the
    // table over them.
    return isGameObjectFirstTime == 0 && !s.winners.empty() && !roundEndedGameId_.empty() &&
           s.gameId.value_or(gameId) == roundEndedGameId_;
}

void T_SocketController::ShowRoundResult(const json& winners) {
    roundEndedGameId_ = gameId;
    const json* first = winners.is_array() && !winners.empty() ? &winners[0] : nullptr;
    const bool qualified = first && js::AsText(first) == std::to_string(myPlayerIndex);
    StartRoutine(RoundResultAfterPause(qualified));
}

eng::Routine T_SocketController::RoundResultAfterPause(bool qualified) {
    co_await eng::Wait(0.2);
    // The player may have left the table meanwhile ("waitingforPlayers" can bring the round
    // screen first, and its Home leads away): the round's end is not forced over the lobby.
    if (!IsOpen(MainMenuScreens::TournamentGamePlay)) co_return;
    OpenRoundScreen(qualified);
}

// ---------------------------------------------------------------- state

void T_SocketController::ClearVariable() {
    SocketControllerCore::ClearVariable();
    winAmount = 0;
    roundEndedGameId_.clear();
}

json T_SocketController::StateJson() const {
    json j = SocketControllerCore::StateJson();
    j["winAmount"] = winAmount;
    j["knockedOut"] = knockedOut;
    j["tournamentWon"] = tournamentWon;
    j["tournamentSelected"] = tournamentSelected ? tournamentSelected->ToJson() : json(nullptr);
    return j;
}
