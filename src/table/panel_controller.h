#pragma once
// Panel_Controller: the table screen's controller. It owns the board (cells,
// walk lists, tokens, dice), the four player panels addressed by seat (3 =
// the signed-in player at the bottom), the header texts, the own buttons and
// the turn timer and highlights; the match client drives it through
// MatchTableListener and the taps call back into the client. The tournament
// table is the same controller with its own TablePolicy.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "match/match_screens.h"
#include "table/table_policy.h"

class SocketControllerCore;
class GameManager;
class WayPointPathPrent;
class OptionPanel_Controller;
class Players;
class WayPoints;
namespace ui {
class Animator;
class Button;
class Image;
class Label;
}  // namespace ui

// One seated player's elements, found again by player id (chat, emoji, pictures).
struct PlayerIdAndPlayerImageBGListItem {
    std::string playerId;
    eng::Node* transformForEmoji = nullptr;
    eng::Node* transformForChatAnim = nullptr;
    ui::Image* playerImage = nullptr;
};

// A seat's missed-turn dots.
struct IdleTimerDotsChildReference {
    std::vector<ui::Image*> gChild;
};
struct IdleTimerDotsReference {
    eng::Node* gParent = nullptr;
    std::array<IdleTimerDotsChildReference, 4> seats;
};

class Panel_Controller : public eng::Node, public MatchTableListener {
  public:
    static inline Panel_Controller* instance = nullptr;
    explicit Panel_Controller(std::unique_ptr<TablePolicy> policy);
    const char* TypeName() const override { return "Panel_Controller"; }

    // --- per seat
    std::array<eng::Node*, 4> allUsersPanel{};
    std::array<ui::Label*, 4> allPlayersName{};
    std::array<eng::Node*, 4> allPlayersEmojiTransform{}, allPlayersChatAnimTransform{};
    std::array<ui::Image*, 4> allPlayersImage{};
    std::array<eng::Node*, 4> userInfoPanel{};
    std::array<ui::Label*, 4> userInfoPanelPlayersNames{}, userInfoPanelGamePlayed{},
        userInfoPanelGameWon{}, userInfoPanelGameLost{};
    ui::Button* userInfoClosePanel = nullptr;
    std::array<eng::Node*, 3> blueUserDiceWhen6{};
    std::array<ui::Image*, 4> timerImages{};
    std::array<ui::Label*, 4> timerTexts{};
    std::array<ui::Label*, 4> scoreTextArr{};
    IdleTimerDotsReference idleTimeDots;
    // Per colour index.
    std::array<ui::Animator*, 4> highlightPanelAnims{};

    // --- the match
    ui::Label* roomCodeText = nullptr;
    ui::Label* gameTypeText = nullptr;
    ui::Label* tempInfoTMP = nullptr;
    ui::Label* winAmountTMP = nullptr;
    ui::Label* gameTimerText = nullptr;
    ui::Label* selfPanelMsgText = nullptr;
    eng::Node* hidePanelWhenBack = nullptr;
    ui::Button* backButton = nullptr;
    ui::Button* selfTurnSkipBtn = nullptr;
    // "Reconnecting…" over the board while the connection is down and the table waits for
    // the server's state again.
    eng::Node* reconnectingBadge = nullptr;
    // Where the short bursts of a capture, a home and a six are drawn, above the board.
    eng::Node* effectsLayer = nullptr;

    // --- board turning and token pictures (a picture is the colour it is drawn in)
    eng::Node* boardImage = nullptr;
    eng::Node* boardParent = nullptr;
    int redPlayersSprite = 0, yellowPlayersSprite = 1, greenPlayersSprite = 2,
        bluePlayersSprite = 3;

    std::vector<PlayerIdAndPlayerImageBGListItem> playerIdAndUserImageListItem;

    GameManager* gameManager = nullptr;
    WayPointPathPrent* wayPointPathPrent = nullptr;
    OptionPanel_Controller* optionPanel = nullptr;

    // --- buttons
    void OnClickOnButton(const std::string& buttonName);
    void OnClickOnUserInfoButton(int buttonIndex);
    void OnClickCloseUserInfoPanel();

    // --- operations
    void ShowPlayers(std::array<Players*, 4>& playerPiece);
    void HidePlayers(std::array<Players*, 4>& playerPiece);
    void ShowBackButtonAndPanel();
    void StopIdleTimerFunc();
    void ToeknAnimOff();
    void GetPlayerDetails(const std::string& playerId, int playerIndex);
    void SetPlayerIdAndImageBGInList(const std::string& playerId, int playerImgArryIndex);
    void RotateAllPlayerTokenPosition(float zRotation);
    void RotateAllWaypoints(float zRotation);
    void ChangePlayerSprite(std::array<Players*, 4>& currentPlayer, int changeSprite);
    eng::Routine IdleTimer(int playerTurn);
    bool IdleTimerRunning() const;

    // --- MatchTableListener
    void SetGameTimerText(const std::string& text) override;
    void ShowSelfPanelMessage(const std::string& text, double seconds) override;
    void AnimateDice(int value) override;
    void PlayInvalidMoveSound() override;
    void OnRemovePlayer() override;
    void SetRoomCodeText(const std::string& gameId) override;
    void SetGameTypeText(const ui::AppText& text) override;
    void OnClickClassicLudo() override;
    void OnClickQuickLudo() override;
    void IdleGameTimerFunc() override {}
    void SetWinAmountText(const std::string& text) override;
    void SetSkipTurnInteractable(bool on) override;
    void HideDice6Options() override;
    void ShowDice6Option(int place, int value) override;
    void HidePlayerPanel(int seat) override;
    void HidePlayers(int color) override;
    void ShowPlayers(int color) override;
    void PutTokensInYard(int color) override;
    void SetTempInfoText(const std::string& text) override;
    void SetTokenPosition(int color, int token, int pos) override;
    void MoveToken(int color, int token, int pos, int distance, int knockouts, int chipsLost,
                   bool quick) override;
    void HideOptions(int color) override;
    void RotateBoard(const std::string& loginPlayerToggleColor, const std::string& serverMyColor,
                     int serverMyPlayerIndex) override;
    void PlaceTokenOnCell(int color, int token, int pos) override;
    void SeatPlayer(int seat, const std::string& playerId, const std::string& playerName) override;
    void SetPlayerImageFromPlayerIdAndUserImageList() override;
    void SetPlayerImageFromURLAndIndex(const std::string& url, int seat) override;
    void SetScoreText(int seat, const std::string& text) override;
    void ShowDice(int seat) override;
    void ShowIdleDots(int seat) override;
    void HideIdleDot(int seat, int dot) override;
    void IdleTimerFunc(int seat) override;
    void HighlightKukriAnimation(int color) override;
    void SetReconnecting(bool on) override;

    // How long the face of a roll that left no move stays after its spin, seconds.
    static constexpr double kNoMoveHold = 1.0;
    // The seat whose rolled dice is still shown with "No move" (-1: none).
    int HeldDiceSeat() const { return holdSeat_; }
    // A capture at a cell, a token home, a six on a dice: a short burst there.
    void PlayCaptureEffect(eng::Node* cell);
    void PlayHomeEffect(eng::Node* cell);
    void PlaySixEffect(eng::Node* dice);
    // The turn clocks stop and hide (the result card covers the table).
    void HideTurnClocks();

    // --- for the tokens and dice
    const TablePolicy& Policy() const { return *policy_; }
    SocketControllerCore* Client() const { return policy_->Client(); }
    // A replayed table fetches no player card or picture.
    bool Online() const;
    void PlaySound(int soundType);
    void PlayStepSound();
    void PlayRollSound();
    // The colour a server colour is drawn in (after recolouring).
    int DisplayColor(int color) const { return (color + recolor_ + 4) % 4; }
    // The seat of a colour index for the current own colour.
    int SeatOfColor(int color) const;
    int ColorOfSeat(int seat) const;
    bool IsQuick() const { return quick_; }
    // The own ring and seconds over the rules page and the chat and emoji sheets while the own
    // clock runs (the sheets call it as they open).
    void SyncTurnBadge();

  protected:
    void OnDestroy() override;

  private:
    Players* Token(int color, int k) const;
    // The rolled dice of `seat` stays, with "No move", until its hold runs out.
    void HoldRolledDice(int seat);
    void EndDiceHold();
    eng::Routine DiceHold(int seat, double until);
    // The own turn has started: the chat and emoji sheets make way for the dice.
    void ClearTheWayForTheTurn();
    std::unique_ptr<TablePolicy> policy_;
    eng::RoutineHandle idleTimer_;
    bool idleTimerStarted_ = false;
    int idleTimerSeat_ = -1;
    int recolor_ = 0;
    bool quick_ = false;
    eng::RoutineHandle messageRoutine_;
    std::array<bool, 4> cardFilled_{};
    // The last roll: its seat (-1 once a pick showed it had a move), value and time.
    int rolledSeat_ = -1, rolledValue_ = 0;
    double rolledAt_ = 0;
    int holdSeat_ = -1;
    int shownDiceSeat_ = -1;
    eng::RoutineHandle holdRoutine_;
};

// The table's view and controller for a policy (the classic or the tournament table).
std::unique_ptr<eng::Node> BuildTableScreen(std::unique_ptr<TablePolicy> policy);
// Builds the classic table screen (ClassicLudoGamePlay) and publishes its instances.
std::unique_ptr<eng::Node> BuildClassicLudoGamePlayScreen();
