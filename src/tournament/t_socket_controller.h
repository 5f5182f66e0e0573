#pragma once
// The tournament client: the connection to the tournament server (port 3004)
// with the tournament's requests and events. The machinery is the match
// client's (SocketControllerCore); what differs is stated at its policy points.
//
//   auto* t = GlobalGameManager::instance->tournamentSocketController;
//   t->SwitchOn();                    // the tournament list opens
//   t->SendGetTourneyList();
//   t->SendTournamentRegister("3");   // REGISTER on an upcoming row
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/socket_controller_core.h"
#include "tournament/tournament_selected.h"

class GlobalGameManager;

// What the tournament table publishes while it lives (the classic table has its own).
struct T_TableListeners {
    static inline MatchTableListener* table = nullptr;
    static inline ChatPanelListener* chat = nullptr;
    static inline EmojiPanelListener* emoji = nullptr;
};

class T_SocketController : public SocketControllerCore {
  public:
    static inline T_SocketController* instance = nullptr;

    T_SocketController();
    const char* TypeName() const override { return "T_SocketController"; }

    std::int32_t winAmount = 0;  // the tournament's prize, when it is a whole number
    std::optional<TournamentSelected> tournamentSelected;
    // The last round put the player out; a new round, a new join or the win clears it. The
    // result screen then shows the player's own outcome rather than the winner's.
    bool knockedOut = false;
    // The server named the player the winner of the selected tournament; a new round or a
    // new join clears it.
    bool tournamentWon = false;
    // The rounds this player has sat down to since joining the tournament (the server does
    // not number them); the table's header shows the count.
    int roundsPlayed = 0;

    // On: connects afresh when it was off; nothing when it is on already.
    void SwitchOn() { Activate(); }
    // Off: forgets the connection was ever open and stops the pumps and routines; the
    // connection itself stays until the next switch-on replaces it.
    void SwitchOff();
    bool IsOn() const { return IsActivated(); }

    // --- requests
    void SendGetTourneyList();
    void SendTournamentRegister(const std::string& tournamentId);
    void SendTournamentJoin(const std::string& registrationId, const std::string& tournamentId);
    void SendRemovePlayer();
    void RollDice();
    void SendRejoinTournament();

    // An id as the server wants it: a decimal whole number travels as a JSON number; any other
    // text as a JSON string, so the message stays well formed.
    static nlohmann::ordered_json BareId(const std::string& text);

    void ClearVariable() override;
    nlohmann::json StateJson() const override;

    // The round-end display: 0.2 s after a table state names the round's winner.
    void ShowRoundResult(const nlohmann::json& winners);

  protected:
    std::string SocketAddress() const override;
    const std::vector<MatchEvent>& Events() const override;
    bool ForgetConnectionOnDrop() const override { return true; }
    bool IsRejoinScreenOpen() const override;
    void SendRejoinRequest() override { SendRejoinTournament(); }
    MainMenuScreens GamePlayScreen() const override { return MainMenuScreens::TournamentGamePlay; }
    void OnFirstActivation() override { instance = this; }
    MatchTableListener* TableListener() const override { return T_TableListeners::table; }
    ChatPanelListener* ChatListener() const override { return T_TableListeners::chat; }
    EmojiPanelListener* EmojiListener() const override { return T_TableListeners::emoji; }
    const char* LogTag() const override { return "tournament"; }
    const char* RecordPrefix() const override { return "T_"; }
    // A tournament list of some thousand tournaments with their registrations.
    std::size_t MaxEventValues() const override { return std::size_t{1} << 18; }
    // The table state differs at these points: the round or finding screen gives way to a
    // fresh table, the prize is the tournament's whole number, the skip button follows the
    // tokens, a winner ends the round, and the seat pictures come with the state.
    void OpenTableOnFirstState(const TableState& s) override;
    void ReadPrizeOnFirstState(const TableState& s) override;
    bool SkipButtonAfterTokens() const override { return true; }
    void StartMatchEnd(const nlohmann::json& winners) override { ShowRoundResult(winners); }
    bool PicturesFromFirstState() const override { return true; }
    // "TOURNAMENT" and the round instead of the rules.
    ui::AppText GameTypeText() const override;
    bool IsStaleState(const TableState& s) const override;
    void OnDestroy() override;

  private:
    void OnTourneyList(const nlohmann::json& list);
    void OnPlayerAdded(const nlohmann::json& player);
    void OnUserJoined(const nlohmann::json& player);
    void OnGameError(const nlohmann::json& args);
    void OnPlayerName(const nlohmann::json& players);
    void OnGameStart(const nlohmann::json& id);
    void OnWaitingForPlayers(const nlohmann::json& args);
    void OnTournamentStatus(const nlohmann::json& status);

    // The round screen over the table, qualified or out.
    void OpenRoundScreen(bool qualified);
    // The game whose round end was shown last.
    std::string roundEndedGameId_;
    eng::Routine RoundResultAfterPause(bool qualified);
    // The game of the round counted last.
    std::string roundGameId_;
};

// Adds the tournament client under the manager, switched off, as its tournamentSocketController.
T_SocketController* CreateTournamentClient(GlobalGameManager& manager);
