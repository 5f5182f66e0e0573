#pragma once
// What the match connection needs from the screens above it. Each screen
// implements its listener and publishes itself in the listener's `instance`
// while it lives (set when created, cleared when destroyed); the connection
// tests that pointer before every call, so an event for a screen that is not
// open is simply dropped. Keeping these narrow lets src/match stay below the
// lobby and table folders.
#include <nlohmann/json.hpp>
#include <string>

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
    virtual void PrepareMode(bool isClassicLudo, bool isQuickLudo,
                             const std::string& gameTypeId) = 0;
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
};
