#pragma once
// The table's chat and emoji: the chat sheet with the history of received messages, the ready
// phrases and the input, the emoji sheet with the server's list, and the bubbles and emoji that
// float up for a second above the seat of whoever sent them. Both tables (classic and
// tournament) build the same panels; each publishes them where its game client looks.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/node.h"
#include "kit/rest_call.h"
#include "match/match_screens.h"

class Panel_Controller;
namespace ui {
class Button;
class InputField;
class Label;
class ListView;
class GridLayout;
class VerticalLayout;
}  // namespace ui

// One history item: the signed-in player's messages on the right, everyone else's on the left.
class ChatPanelItem : public eng::Node {
  public:
    ChatPanelItem();
    const char* TypeName() const override { return "ChatPanelItem"; }
    eng::Node* selfParent = nullptr;
    ui::Label *selfChatTxt = nullptr, *selfDateTxt = nullptr, *selfName = nullptr;
    eng::Node* selfImg = nullptr;
    eng::Node* otherParent = nullptr;
    ui::Label *otherChatTxt = nullptr, *otherDateTxt = nullptr, *otherName = nullptr;
    eng::Node* otherImg = nullptr;

    // Shows one side with the text (an emoji decoded from its "\U" code, in font size 24) and
    // sizes the item to it.
    void Set(bool self, const std::string& name, const Chat& chat);
};

class ChatPanel : public eng::Node, public ChatPanelListener {
  public:
    explicit ChatPanel(Panel_Controller* table);
    const char* TypeName() const override { return "ChatPanel"; }

    eng::Node* chatPanelParent = nullptr;
    ui::VerticalLayout* chatContent = nullptr;
    ui::InputField* chatInputTMP = nullptr;
    ui::Label* loadingAndNoChatTMP = nullptr;
    eng::Node* chatTempaltePanel = nullptr;
    // The phrase list; its items hang under its content, the node named "chatTemplateContent".
    ui::ListView* chatTemplateContent = nullptr;
    ui::Button* sendButton = nullptr;
    std::vector<Chat> chatList;

    // Where the game client finds the panel; cleared again when the panel goes.
    void PublishIn(ChatPanelListener*& slot);

    void ActiveChatPanel();
    void DeActiveChatPanel();
    void ClearChatTemplatePanel();
    void SetSendButtonHighlighted(bool isHighlighted);
    void OnSendChatClick();
    void GetChatTemplate();

    // --- ChatPanelListener
    void AddToChatList(const Chat& chat) override;
    void OnGetMessageSet(const nlohmann::json& data) override;
    void OnGetChatMessageAnimationSet(const Chat& chatData) override;

    // The most characters a typed message may have.
    static constexpr int kInputLimit = 120;
    // A phrase item of the phrase panel, and one filled for phrase `index`: a tap puts the phrase
    // into the input.
    static eng::Node* MakePhrase(eng::Node* content);
    void FillPhrase(eng::Node* item, std::size_t index);

    // A long match keeps only the latest messages, as a chat does.
    static constexpr std::size_t kHistoryLimit = 100;

    // What arrived since the last frame shows once per frame: a row appended for each new
    // message, the rows past the limit gone, and one bubble per sender.
    void Update() override;
    double UpdateDueIn() const override { return kOnChange; }

  protected:
    void OnDestroy() override;

  private:
    ChatPanelItem* AddItem(bool self, const std::string& name, const Chat& chat);
    void ShowNewMessages();
    std::vector<std::string> phrases_;
    std::string SenderName(const std::string& senderId) const;
    Panel_Controller* table_;
    ChatPanelListener** slot_ = nullptr;
    kit::RestCall phrasesCall_;
    // The history's rows in order, each with the number of the message it shows (messages are
    // numbered as they arrive); the player's own sent lines, shown until the next message
    // comes, have none.
    static constexpr std::uint64_t kSent = ~std::uint64_t{0};
    struct Row {
        ChatPanelItem* item;
        std::uint64_t number;
    };
    std::deque<Row> rows_;
    std::uint64_t received_ = 0;
    bool historyChanged_ = false;
    // The newest bubble text of each sender since the last frame.
    std::map<std::string, std::string> bubbles_;
};

class EmojiPanel : public eng::Node, public EmojiPanelListener {
  public:
    explicit EmojiPanel(Panel_Controller* table, ChatPanel* chat);
    const char* TypeName() const override { return "EmojiPanel"; }

    eng::Node* emojiPanelParent = nullptr;
    ui::GridLayout* listScrollViewContent = nullptr;

    void PublishIn(EmojiPanelListener*& slot);
    // Empties the list and asks the server for it (the builder calls it).
    void Init();

    void ActiveEmojiPanel();
    void CloseEmojiPanel();

    // --- EmojiPanelListener
    void OnGetEmojisListSet(const std::string& str) override;
    void OnGetMessageSet(const Chat& data) override;

    void Update() override;
    double UpdateDueIn() const override { return kOnChange; }

  protected:
    void OnDestroy() override;

  private:
    // An entry of the list; a tap sends its code.
    void AddEntry(int index, const std::string& code, const std::string& shown);
    void Send(const std::string& code);
    Panel_Controller* table_;
    ChatPanel* chat_;
    EmojiPanelListener** slot_ = nullptr;
    // The newest emoji of each sender since the last frame.
    std::map<std::string, std::string> emoji_;
};

// What an emoji code looks like on screen: "0001F600" becomes the grinning face. Nothing for a
// code that is not eight hexadecimal digits of a character.
std::string EmojiFromCode(const std::string& code);

// Floats `text` up from `anchor` for 1 s (a chat bubble, or a large emoji), then removes it.
// A seat shows a few at a time: a new one takes the place of the oldest.
void FloatAbove(eng::Node* anchor, const std::string& text, bool isEmoji);
inline constexpr std::size_t kFloatingPerSeat = 3;

// Builds the chat and emoji buttons, sheets and their controllers onto the table.
struct TableChat {
    ChatPanel* chat = nullptr;
    EmojiPanel* emoji = nullptr;
};
TableChat BuildTableChat(Panel_Controller* table);
