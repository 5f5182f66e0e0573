#pragma once
// The classic and quick match client: the connection to the match server
// (port 3003) with the match protocol's requests and events.
//
//   auto* c = GlobalGameManager::instance->socketController;
//   c->Activate();                          // the game-selection screen opens
//   c->RequestRegisterForGame("1", "1");    // "play"
#include <string>
#include <vector>

#include "match/socket_controller_core.h"

class GlobalGameManager;

class L_SocketController : public SocketControllerCore {
  public:
    static inline L_SocketController* instance = nullptr;

    L_SocketController();
    const char* TypeName() const override { return "L_SocketController"; }

    float winAmount = 0;  // the prize, from the first table state

    // --- requests
    void RequestRegisterForGame(const std::string& gameId, const std::string& varientId);
    void RollDice();
    void RemovePlayerFromGame();
    void SendRejoin();

    // --- events
    // The longest countdown the finding screen shows (99:59), in seconds.
    static constexpr std::int64_t kMaxCountdown = 99 * 60 + 59;
    // One frame of the countdown on the player-finding screen.
    void StartTimer();
    // The match-end sequence for a state's "winners": 2 s later the result screen opens over
    // the table with the outcome and the prize. Once per match.
    void ShowWinLoseScreen(const nlohmann::json& data);
    // Whether "winners" names the signed-in player (its element 0 is the own colour index).
    bool IsSelfWinner(const nlohmann::json& data) const;
    // A prize in its shortest decimal form: 40 as "40", 37.5 as "37.5".
    static std::string AmountText(float amount);

    void ClearVariable() override;
    nlohmann::json StateJson() const override;

  protected:
    std::string SocketAddress() const override;
    const std::vector<MatchEvent>& Events() const override;
    bool ForgetConnectionOnDrop() const override { return false; }
    bool IsRejoinScreenOpen() const override;
    void SendRejoinRequest() override { SendRejoin(); }
    MainMenuScreens GamePlayScreen() const override { return MainMenuScreens::ClassicLudoGamePlay; }
    void FrameExtra() override;
    double FrameDueIn() const override;
    void OnFirstActivation() override { instance = this; }
    MatchTableListener* TableListener() const override;
    ChatPanelListener* ChatListener() const override;
    EmojiPanelListener* EmojiListener() const override;
    const char* LogTag() const override { return "match"; }
    const char* RecordPrefix() const override { return "L_"; }
    void OpenTableOnFirstState(const TableState& s) override;
    void ReadPrizeOnFirstState(const TableState& s) override;
    void StartMatchEnd(const nlohmann::json& winners) override { ShowWinLoseScreen(winners); }
    void OnDestroy() override;

  private:
    eng::Routine WinLoseSequence(nlohmann::json data);
    bool matchEndStarted_ = false;

    void OnCountdown(const nlohmann::json& message);
    void OnGameStart(const nlohmann::json& id);
    void OnPlayerAdded(const nlohmann::json& player);
    void OnPlayerName(const nlohmann::json& players);
    void OnGameError(const nlohmann::json& message);
    void OnRemovePlayer(const nlohmann::json& args);
};

// Adds the match client under the manager, inactive, as its socketController.
L_SocketController* CreateMatchClient(GlobalGameManager& manager);
