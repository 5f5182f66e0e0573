/*
 * Runs the table's chat and emoji panels between the game client and the widgets. The client's
 * message callbacks store data, and Update turns it into history rows and floating nodes on the
 * next frame, so a burst of messages costs one rebuild. A sent line is shown at once as a
 * temporary row and gives way to the received messages at the next rebuild. The emoji list is
 * requested by Init, filled when the answer comes, and a tapped entry goes out through the same
 * client call as typed text. The builder sets the widget pointers after construction, which is why
 * methods test them before use.
 */
#include "table/chat_panel.h"

#include <algorithm>

#include "core/game_constant.h"
#include "core/player_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/utf8.h"
#include "kit/screen.h"
#include "match/socket_controller_core.h"
#include "net/json_util.h"
#include "table/panel_controller.h"
#include "ui/button.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"

namespace json = net::json;

namespace {

// No failure shows: the phrase list simply stays empty.
constexpr kit::FailureTexts kNoTexts{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}, 0, false};

// A userName that is unset and one that is set but empty both fall back to the name field. Without
// a player record the result is empty.
std::string OwnName() {
    const PlayerGameDetails* r = kit::Record();
    if (!r) return {};
    return r->userName && !r->userName->empty() ? *r->userName : TextOf(r->name);
}

// The loop ends because Destroy takes the child out of Children() at once; a deferred removal
// would make it spin for ever.
void DestroyChildren(eng::Node* n) {
    if (!n) return;
    while (!n->Children().empty()) n->Children().back()->Destroy();
}

// The seats of a sender: every record of the table with that player id.
template <class F>
void ForSeatsOf(Panel_Controller* table, const std::string& senderId, F&& f) {
    // An empty sender id matches nobody, so a message without a sender cannot float over seats
    // whose record has no id. The callback may run more than once if several records carry the id.
    if (!table || senderId.empty()) return;
    for (const auto& rec : table->playerIdAndUserImageListItem)
        if (rec.playerId == senderId) f(rec);
}

}  // namespace

// Eight hexadecimal digits are exactly 32 bits, so with the length checked first the sum below
// cannot overflow char32_t.
std::string EmojiFromCode(const std::string& code) {
    if (code.size() != 8) return {};
    char32_t cp = 0;
    for (char c : code) {
        const int v = eng::HexValue(c);
        if (v < 0) return {};
        // For "0001F600" the value runs 0, 0, 0, 1, 31, 502, 8032, 128512, and the last is
        // 0x1F600.
        cp = cp * 16 + static_cast<char32_t>(v);
    }
    // Refuses values past the end of Unicode, surrogates, which have no valid UTF-8 form, and
    // control characters. Other characters pass, emoji or not: "00000041" gives "A".
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0x20 || eng::IsHiddenControl(cp))
        return {};
    std::string out;
    eng::AppendUtf8(out, cp);
    return out;
}

// ---------------------------------------------------------------- chat

ChatPanel::ChatPanel(Panel_Controller* table) : eng::Node("ChatPanel"), table_(table) {
    if (eng::Engine::TryGet()) EnableUpdate(true);
}

// The slot's address is kept for OnDestroy, so the slot has to outlive the panel.
void ChatPanel::PublishIn(ChatPanelListener*& slot) {
    slot = this;
    slot_ = &slot;
}

void ChatPanel::OnDestroy() {
    // Another panel may have published itself in the slot since; its pointer must be left alone.
    if (slot_ && *slot_ == this) *slot_ = nullptr;
}

void ChatPanel::ActiveChatPanel() {
    if (!chatPanelParent) return;
    chatPanelParent->SetActive(true);
    if (table_) table_->SyncTurnBadge();
    // The scroll position is a fraction of the content's height, so the relayout has to come
    // first. The content is tested again because this runs later than the call.
    RunAfter(0.1, [this] {
        if (!chatContent) return;
        chatContent->Relayout();
        if (auto* sv = dynamic_cast<ui::ScrollView*>(chatContent->Parent()))
            sv->SetNormalizedPosition(1);
    });
}

void ChatPanel::DeActiveChatPanel() {
    if (chatPanelParent) chatPanelParent->SetActive(false);
    ClearChatTemplatePanel();
}

// Drops the typed draft as well as the phrases. Closing the chat and opening the emoji sheet both
// come through here.
void ChatPanel::ClearChatTemplatePanel() {
    if (chatTempaltePanel && chatTempaltePanel->IsActiveSelf()) chatTempaltePanel->SetActive(false);
    if (chatInputTMP && !chatInputTMP->Text().empty()) chatInputTMP->SetText("");
    SetSendButtonHighlighted(false);
}

void ChatPanel::SetSendButtonHighlighted(bool isHighlighted) {
    if (!sendButton) return;
    const eng::Color gold{0.9568f, 0.7254f, 0.04313f, 1};
    const eng::Color violet = eng::Color::Rgb(0x4B, 0x3A, 0xA8);
    sendButton->SetColors(isHighlighted ? gold : violet);
    if (auto* icon = sendButton->Caption())
        icon->SetColor(isHighlighted ? eng::Color::Rgb(0x1B, 0x14, 0x46) : gold);
}

// Records hold no seat number, so the seat is found by comparing the record's chat anchor with the
// four seats' anchors, and the name is read off that seat's label. A sender with no record at the
// table gives an empty name.
std::string ChatPanel::SenderName(const std::string& senderId) const {
    std::string name;
    ForSeatsOf(table_, senderId, [&](const PlayerIdAndPlayerImageBGListItem& rec) {
        for (std::size_t s = 0; s < 4; ++s)
            if (table_->allPlayersChatAnimTransform[s] == rec.transformForChatAnim &&
                table_->allPlayersName[s])
                name = table_->allPlayersName[s]->Text();
    });
    return name;
}

ChatPanelItem* ChatPanel::AddItem(bool self, const std::string& name, const Chat& chat) {
    if (!chatContent) return nullptr;
    auto* item = chatContent->Add<ChatPanelItem>();
    item->Set(self, name, chat);
    return item;
}

void ChatPanel::OnSendChatClick() {
    kit::PlayButtonSound();
    if (!chatInputTMP) return;
    const std::string text = chatInputTMP->Text();
    if (text.empty()) return;
    Chat mine;
    mine.senderId = SignedInUserId();
    mine.text = text;
    // The line is not added to chatList; the kSent mark lets ShowNewMessages remove it once a
    // message is received, so it does not stand beside the server's copy.
    if (auto* item = AddItem(true, OwnName(), mine)) rows_.push_back({item, kSent});
    if (auto* client = table_ ? table_->Client() : nullptr) client->SendMessages(text);
    chatInputTMP->SetText("");
    if (chatContent) chatContent->Relayout();
    SetSendButtonHighlighted(false);
}

void ChatPanel::GetChatTemplate() {
    kit::PlayButtonSound();
    // FillPhrase indexes phrases_ with the list's row number, so the list's count must match the
    // vector's size. Both are emptied here, before the request.
    phrases_.clear();
    if (chatTemplateContent) chatTemplateContent->SetCount(0);
    if (chatTempaltePanel) chatTempaltePanel->SetActive(true);
    SetSendButtonHighlighted(true);
    phrasesCall_.Send(this,
                      {.method = kit::Method::Get,
                       .url = GameConstant::GAME_URLS[L_RequestType::GetChatTemplate],
                       .texts = kNoTexts,
                       .logTag = "chat"},
                      [this](const kit::Envelope& e) {
                          const json::json* d = e.Data();
                          if (!d || !d->is_array() || !chatTemplateContent) return;
                          for (const auto& entry : *d) {
                              auto title = entry.is_object() ? json::MemberText(entry, "title")
                                                             : std::nullopt;
                              if (title && !title->empty()) phrases_.push_back(*title);
                          }
                          // The count is taken from the phrases kept, not from the array: five
                          // entries of which two lack a title give three rows.
                          chatTemplateContent->SetCount(phrases_.size());
                      });
}

// received_ counts messages over the whole match, while chatList keeps the latest 100, so the
// entry at index k has the number received_ - size + k. The max keeps the count from falling below
// the list's size if chatList was filled directly. Rows appear only after OnGetMessageSet sets the
// flag.
void ChatPanel::AddToChatList(const Chat& chat) {
    chatList.push_back(chat);
    received_ = std::max<std::uint64_t>(received_ + 1, chatList.size());
    if (chatList.size() > kHistoryLimit)
        chatList.erase(chatList.begin(),
                       chatList.begin() + static_cast<long>(chatList.size() - kHistoryLimit));
}

void ChatPanel::OnGetMessageSet(const nlohmann::json&) {
    historyChanged_ = true;
}

void ChatPanel::OnGetChatMessageAnimationSet(const Chat& chatData) {
    bubbles_[chatData.senderId] = chatData.text;
}

void ChatPanel::Update() {
    if (historyChanged_) ShowNewMessages();
    for (const auto& [sender, text] : bubbles_)
        ForSeatsOf(table_, sender, [&, &said = text](const PlayerIdAndPlayerImageBGListItem& rec) {
            FloatAbove(rec.transformForChatAnim, said, false);
        });
    // Emptied after showing, or the same bubbles would float again at the next update.
    bubbles_.clear();
}

void ChatPanel::ShowNewMessages() {
    historyChanged_ = false;
    // The history shows exactly the messages received: the own lines go (the server sends
    // them back), and so do the rows of messages past the limit.
    const std::uint64_t first = received_ - std::min<std::uint64_t>(received_, chatList.size());
    // With 130 received and 100 kept, first is 30: rows numbered 0 to 29 go, along with the sent
    // lines. kSent is the largest 64-bit value, so the comparison with first would not catch it
    // and it needs its own test.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->number == kSent || it->number < first) {
            it->item->Destroy();
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    // The sent rows must be gone by now: kSent + 1 would wrap round to 0.
    std::uint64_t next = rows_.empty() ? first : std::max(first, rows_.back().number + 1);
    const std::string me = SignedInUserId();
    for (; next < received_; ++next) {
        // Message numbers map to list places by subtracting first: with first at 30, number 30 is
        // chatList[0] and 129 is chatList[99].
        const Chat& chat = chatList[static_cast<std::size_t>(next - first)];
        const bool self = !me.empty() && chat.senderId == me;
        if (auto* item = AddItem(self, self ? OwnName() : SenderName(chat.senderId), chat))
            rows_.push_back({item, next});
    }
    if (loadingAndNoChatTMP) {
        loadingAndNoChatTMP->SetActive(chatList.empty());
        loadingAndNoChatTMP->SetText("No Data");
    }
    if (!chatContent) return;
    chatContent->Relayout();
    if (auto* sv = dynamic_cast<ui::ScrollView*>(chatContent->Parent()))
        sv->SetNormalizedPosition(1);
}

// ---------------------------------------------------------------- emoji

EmojiPanel::EmojiPanel(Panel_Controller* table, ChatPanel* chat)
    : eng::Node("EmojiPanel"), table_(table), chat_(chat) {
    if (eng::Engine::TryGet()) EnableUpdate(true);
}

void EmojiPanel::PublishIn(EmojiPanelListener*& slot) {
    slot = this;
    slot_ = &slot;
}

void EmojiPanel::OnDestroy() {
    if (slot_ && *slot_ == this) *slot_ = nullptr;
}

void EmojiPanel::Init() {
    DestroyChildren(listScrollViewContent);
    if (auto* client = table_ ? table_->Client() : nullptr) client->SendGetEmojiList();
}

void EmojiPanel::ActiveEmojiPanel() {
    kit::PlayButtonSound();
    if (chat_) chat_->ClearChatTemplatePanel();
    if (emojiPanelParent) emojiPanelParent->SetActive(true);
    if (table_) table_->SyncTurnBadge();
}

void EmojiPanel::CloseEmojiPanel() {
    if (emojiPanelParent) emojiPanelParent->SetActive(false);
}

void EmojiPanel::OnGetEmojisListSet(const std::string& str) {
    if (!listScrollViewContent) return;
    auto parsed = json::Parse(str);
    const json::json* list = parsed ? json::Member(*parsed, "emojisList") : nullptr;
    if (!list || !list->is_array()) {
        eng::Log::Warn("chat: emoji list without \"emojisList\" skipped");
        return;
    }
    // The old entries go only once the new list has proved readable; a malformed answer leaves the
    // grid as it was.
    DestroyChildren(listScrollViewContent);
    int i = 0;
    for (const auto& entry : *list) {
        auto code = entry.is_object() ? json::MemberText(entry, "unicode_text") : std::nullopt;
        const std::string shown = code ? EmojiFromCode(*code) : std::string();
        if (shown.empty()) {
            eng::Log::Warn("chat: emoji entry without a usable code skipped");
            continue;
        }
        // The counter moves on only for entries that are added, so node names stay consecutive
        // past a skipped one. The raw code is what a tap sends, the decoded text what the button
        // shows.
        AddEntry(i++, *code, shown);
    }
    listScrollViewContent->Relayout();
}

void EmojiPanel::OnGetMessageSet(const Chat& data) {
    emoji_[data.senderId] = data.text;
}

void EmojiPanel::Update() {
    for (const auto& [sender, text] : emoji_)
        ForSeatsOf(table_, sender, [&, &sent = text](const PlayerIdAndPlayerImageBGListItem& rec) {
            FloatAbove(rec.transformForEmoji, sent, true);
        });
    emoji_.clear();
}

// Nothing floats from here; the emoji appears when a message reaches OnGetMessageSet.
void EmojiPanel::Send(const std::string& code) {
    kit::PlayButtonSound();
    if (auto* client = table_ ? table_->Client() : nullptr) client->SendMessages(code);
    CloseEmojiPanel();
}
