#pragma once
// What the match connection needs from the screens above it. Each screen
// implements its listener and publishes itself in the listener's `instance`
// while it lives (set when created, cleared when destroyed); the connection
// tests that pointer before every call, so an event for a screen that is not
// open is simply dropped. Keeping these narrow lets src/match stay below the
// lobby and table folders.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "match/match_setup.h"
#include "match/match_standings.h"
#include "ui/texts.h"

// One chat message of a match.
struct Chat {
    std::string senderId;
    std::string text;
    std::string gameId;
    bool isEmoji = false;
};

// The game-selection screen (QuickLudoSelection).
struct GameSelectionListener {
    static inline GameSelectionListener* instance = nullptr;
    virtual ~GameSelectionListener() = default;
    // The server accepted "register": the screen opens PlayerFinding.
    virtual void OnPlayerAddedReceived() = 0;
    // The server refused: show the text in red for 2 s, then make "play" usable again.
    virtual void OnGameError(const std::string& message) = 0;
    // Called right after the screen was opened again from the result screen,
    // before it starts: the mode and game type to come back to.
    virtual void PrepareMode(MatchMode mode, const std::string& gameTypeId) = 0;
};

// The player-finding screen (PlayerFinding).
struct PlayerFindingListener {
    static inline PlayerFindingListener* instance = nullptr;
    virtual ~PlayerFindingListener() = default;
    virtual void OnGameStart(const std::string& gameId) = 0;
    // The seated players: an array of {"playerId","playerName","image","winningAmount"}.
    virtual void OnPlayerName(const nlohmann::json& players) = 0;
    // Shows the countdown (`timerObj`).
    virtual void ShowCountdownTimer() = 0;
    // The countdown label (`timer2`), "mm:ss".
    virtual void SetCountdownText(const std::string& text) = 0;
};

// The match table (ClassicLudoGamePlay; the tournament table registers its own).
struct MatchTableListener {
    static inline MatchTableListener* instance = nullptr;
    virtual ~MatchTableListener() = default;
    // The match clock label (`gameTimerText`).
    virtual void SetGameTimerText(const std::string& text) = 0;
    // The own panel's message label (`selfPanelMsgText`), in red for `seconds`.
    virtual void ShowSelfPanelMessage(const std::string& text, double seconds) = 0;
    // The first visible of the four dice views rolls and stops on `value`
    // (1 to 6); nothing when none is visible.
    virtual void AnimateDice(int value) = 0;
    virtual void PlayInvalidMoveSound() = 0;
    // The server confirmed the leave: hide `hidePanelWhenBack`, make `backButton` tappable.
    virtual void OnRemovePlayer() = 0;

    // --- what the table-state handler drives, in the order it uses them.
    // Seats are panel positions (3 = the signed-in player); colours are
    // colour indexes (0 red, 1 yellow, 2 green, 3 blue).
    virtual void SetRoomCodeText(const std::string& /*gameId*/) {}
    virtual void SetGameTypeText(const ui::AppText& /*text*/) {}
    // Build the walk lists for a classic / any other match.
    virtual void OnClickClassicLudo() {}
    virtual void OnClickQuickLudo() {}
    virtual void IdleGameTimerFunc() {}
    virtual void SetWinAmountText(const std::string& /*text*/) {}
    virtual void SetSkipTurnInteractable(bool /*on*/) {}
    // Hides the three small preserved-value dice of the own panel.
    virtual void HideDice6Options() {}
    // Shows small dice `place` (0..2) with face `value`.
    virtual void ShowDice6Option(int /*place*/, int /*value*/) {}
    virtual void HidePlayerPanel(int /*seat*/) {}
    virtual void HidePlayers(int /*color*/) {}
    virtual void ShowPlayers(int /*color*/) {}
    // Token k of the colour back on its yard spot (a player who left).
    virtual void PutTokensInYard(int /*color*/) {}
    virtual void SetTempInfoText(const std::string& /*text*/) {}
    // First state: the token takes its position without walking.
    virtual void SetTokenPosition(int /*color*/, int /*token*/, int /*pos*/) {}
    // Later state: the token records the new position and distance and walks
    // there (the quick walk when `quick`).
    virtual void MoveToken(int /*color*/, int /*token*/, int /*pos*/, int /*distance*/,
                           int /*knockouts*/, int /*chipsLost*/, bool /*quick*/) {}
    virtual void HideOptions(int /*color*/) {}
    virtual void RotateBoard(const std::string& /*loginPlayerToggleColor*/,
                             const std::string& /*serverMyColor*/, int /*serverMyPlayerIndex*/) {}
    // Quick match, first state: the token stands on its start cell `pos`.
    virtual void PlaceTokenOnCell(int /*color*/, int /*token*/, int /*pos*/) {}
    // Shows the seat's panel with the name, fills its card and records the player.
    virtual void SeatPlayer(int /*seat*/, const std::string& /*playerId*/,
                            const std::string& /*playerName*/) {}
    virtual void SetPlayerImageFromPlayerIdAndUserImageList() {}
    virtual void SetPlayerImageFromURLAndIndex(const std::string& /*url*/, int /*seat*/) {}
    virtual void SetScoreText(int /*seat*/, const std::string& /*text*/) {}
    virtual void ShowDice(int /*seat*/) {}
    virtual void ShowIdleDots(int /*seat*/) {}
    virtual void HideIdleDot(int /*seat*/, int /*dot*/) {}
    virtual void IdleTimerFunc(int /*seat*/) {}
    virtual void HighlightKukriAnimation(int /*color*/) {}
    // The match connection dropped and is being made again (true), or a table state came
    // back (false).
    virtual void SetReconnecting(bool /*on*/) {}
};

// The chat panel of the table.
struct ChatPanelListener {
    static inline ChatPanelListener* instance = nullptr;
    virtual ~ChatPanelListener() = default;
    // Appends to `chatList`.
    virtual void AddToChatList(const Chat& chat) = 0;
    // Rebuilds the history from `chatList`; `data` is the received message object.
    virtual void OnGetMessageSet(const nlohmann::json& data) = 0;
    // Floats a chat bubble above the sender.
    virtual void OnGetChatMessageAnimationSet(const Chat& chatData) = 0;
};

// The emoji panel of the table.
struct EmojiPanelListener {
    static inline EmojiPanelListener* instance = nullptr;
    virtual ~EmojiPanelListener() = default;
    // The JSON text of the "emojisList" event's argument.
    virtual void OnGetEmojisListSet(const std::string& str) = 0;
    // Floats an emoji above the sender.
    virtual void OnGetMessageSet(const Chat& data) = 0;
};

// The result screen of a classic or quick match (Winner).
struct ResultScreenListener {
    static inline ResultScreenListener* instance = nullptr;
    virtual ~ResultScreenListener() = default;
    // The outcome, and the prize as text in its shortest decimal form ("40", "37.5").
    virtual void SelfWinner(bool isSelfWinner, const std::string& amount) = 0;
    // Every seat's place, the winner first (match_standings.h).
    virtual void ShowStandings(const std::vector<MatchStanding>& /*rows*/, bool /*quick*/) {}
};
