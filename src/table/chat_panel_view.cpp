// The chat and emoji sheets of the table, their buttons, history items and floating bubbles,
// on the 720 x 1280 reference layout.
#include <algorithm>
#include <cmath>

#include "core/main_menu_controller.h"
#include "engine/tween.h"
#include "engine/utf8.h"
#include "kit/screen.h"
#include "table/chat_panel.h"
#include "table/panel_controller.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"

namespace th = ui::theme;
using eng::Color;
using eng::Rect;

namespace {

// What a history line and a bubble keep of a long message.
constexpr std::size_t kHistoryChars = 280;
constexpr std::size_t kBubbleChars = 60;
// An item is 680 wide, the 720 sheet less 20 on either side. A bubble leaves 70 on its avatar's
// side: the 56 disc and a gap of 14.
constexpr float kItemW = 680, kBubbleW = 460;
// Shared by MakePhrase and the list that holds the phrases, so the drawn item and the list's row
// height cannot drift apart.
constexpr float kPhraseH = 76;

const Color kInk = Color::Rgb(0x1B, 0x14, 0x46);

// A message label: outside text, never markup; an emoji decoded from its "\U" code.
void SetMessage(ui::Label* l, const Chat& chat, std::size_t maxChars) {
    l->SetRichText(false);
    l->SetOutsideText(chat.isEmoji ? eng::DecodeCodepointEscapes(chat.text) : chat.text, maxChars);
}

// The height of a wrapped label's text at its width, or a fair guess without fonts.
float TextHeight(const ui::Label* l, std::size_t chars) {
    // A height of 0 means the text could not be measured. The guess takes 0.52 of the font size
    // per character and 1.3 per line: at size 22 and width 252 that is 22 characters a line, so 60
    // characters make 3 lines, or 85.8.
    const float h = l->TextSize().y;
    if (h > 0) return h;
    // At least one character per line, so a very narrow label cannot cause a division by zero
    // below. Empty text likewise counts as one character and gets one line.
    const float perLine = std::max(1.f, std::floor(l->Size().x / (l->FontSize() * 0.52f)));
    return std::ceil(static_cast<float>(std::max<std::size_t>(chars, 1)) / perLine) *
           l->FontSize() * 1.3f;
}

ui::Button* IconButton(eng::Node* parent, const std::string& name, const std::string& icon,
                       const Rect& box) {
    auto* b = parent->Add<ui::Button>(name);
    ui::Place(b, box);
    b->SetColors(th::kCardLight);
    // Half the height as radius makes a square box a disc and a wider one a pill.
    b->SetCornerRadius(box.h / 2);
    b->SetBorder(th::kGold, 3);
    b->SetCaption(icon)->SetFontSize(box.h * 0.45f);
    return b;
}

// A bottom sheet over the table, `height` tall at the foot of the screen, whatever its height,
// over a dimmed backdrop that closes it. Returns the sheet's column: its head (grip, title and
// close button), then what the caller adds; `*bodyOut` takes the height the rest leaves.
ui::VerticalLayout* Sheet(eng::Node* parent, const std::string& name, const std::string& title,
                          float height, const std::string& closeName, std::function<void()> close,
                          eng::Node** bodyOut) {
    // The order of adding is the stacking order: dimming, then the full-size backdrop button, then
    // the card. Taps beside the card fall on the backdrop and close the sheet.
    auto* sheet = parent->Add<eng::Node>(name);
    ui::Stretch(sheet);
    th::MakeBlocker(sheet, "Dim", Color{0, 0, 0, 0.45f});
    auto* backdrop = sheet->Add<ui::Button>(closeName + "_backdrop");
    ui::Stretch(backdrop);
    backdrop->SetColors(Color{0, 0, 0, 0});
    backdrop->SetOnClick(close);
    auto* card = th::MakePanel(sheet, "Card", {0, 1280 - height, 720, height}, th::kCard, 32);
    // The y above is worked out for a 1280 tall screen, 470 for a sheet of 810; this keeps the
    // card at the foot on other heights.
    th::KeepToBottom(card);
    card->SetBorder(th::kCardBorder, 2);
    // Without this, a tap on an empty part of the card would go through to the backdrop and close
    // the sheet.
    card->blocksInput = true;
    auto* column = card->Add<ui::VerticalLayout>("Column");
    ui::Stretch(column);
    auto* head = column->Add<eng::Node>("Head");
    ui::Place(head, {0, 0, 720, 100});
    th::MakePanel(head, "Grip", {320, 12, 80, 8}, th::kCardBorder, 4);
    th::MakeLabel(head, "Title", title, {30, 28, 500, 56}, 34, th::kGold, ui::TextAlign::Left)
        ->SetBold(true);
    auto* x =
        th::MakeButton(head, closeName, "\xC3\x97", {630, 26, 64, 64}, ui::ButtonStyle::Secondary);
    x->SetCornerRadius(32);
    x->SetOnClick(close);
    auto* body = column->Add<eng::Node>("Body");
    ui::Place(body, {0, 0, 720, 0});
    // The body starts with no height and takes what the other parts of the column leave. In the
    // chat sheet the head's 100 and the input bar's 140 leave 570 of the 810, before any spacing.
    column->fill = body;
    *bodyOut = body;
    sheet->SetActive(false);
    return column;
}

// A list in the body of a sheet, 20 in from its sides, `bottom` above its foot.
ui::VerticalLayout* SheetList(eng::Node* body, const std::string& name, float top, float bottom,
                              ui::ScrollView** scrollOut = nullptr) {
    ui::ScrollView* sv = nullptr;
    // The 100 is a placeholder height; StretchBelow sets the real one from the body.
    auto* list = th::MakeScrollList(body, name, {20, top, 680, 100}, 14, &sv);
    ui::StretchBelow(sv, top, bottom, 20);
    if (scrollOut) *scrollOut = sv;
    return list;
}

}  // namespace

// ---------------------------------------------------------------- history items

ChatPanelItem::ChatPanelItem() : eng::Node("ChatPanelItem") {
    // Both sides are built once and start hidden; Set then shows one of them, so an item can be
    // given a message from either side without rebuilding.
    rect.sizeDelta = {kItemW, 100};
    auto side = [this](const char* prefix, bool self, ui::Label** txt, ui::Label** date,
                       ui::Label** name, eng::Node** img) {
        auto* parent = Add<eng::Node>(std::string(prefix) + "Parent");
        ui::Stretch(parent);
        // At full width an own bubble runs from 150 to 610 and its avatar starts at 624; on the
        // other side the avatar ends at 56 and the bubble starts at 70. Set works out the same
        // positions again when it narrows the bubble.
        const float bubbleX = self ? kItemW - kBubbleW - 70 : 70;
        const float avatarX = self ? kItemW - 56 : 0;
        auto* avatar = th::MakePanel(parent, std::string(prefix) + "Img", {avatarX, 30, 56, 56},
                                     self ? th::kGold : th::kPlayer[3], 28);
        auto* initial =
            th::MakeLabel(avatar, "Initial", "", {0, 0, 56, 56}, 28, self ? kInk : th::kWhite);
        initial->SetRichText(false);
        initial->SetBold(true);
        *img = avatar;
        *name = th::MakeLabel(parent, std::string(prefix) + "Name", "", {bubbleX, 0, kBubbleW, 28},
                              20, th::kMuted, self ? ui::TextAlign::Right : ui::TextAlign::Left);
        (*name)->SetRichText(false);
        auto* bubble = th::MakePanel(parent, "Bubble", {bubbleX, 30, kBubbleW, 60},
                                     self ? th::kGold : th::kCardLight, 22);
        *txt =
            th::MakeLabel(bubble, std::string(prefix) + "ChatTxt", "", {20, 10, kBubbleW - 40, 40},
                          26, self ? kInk : th::kWhite, ui::TextAlign::Left);
        (*txt)->SetWrap(true);
        *date =
            th::MakeLabel(parent, std::string(prefix) + "DateTxt", "", {bubbleX, 92, kBubbleW, 20},
                          16, th::kMuted, self ? ui::TextAlign::Right : ui::TextAlign::Left);
        parent->SetActive(false);
        return parent;
    };
    selfParent = side("self", true, &selfChatTxt, &selfDateTxt, &selfName, &selfImg);
    otherParent = side("other", false, &otherChatTxt, &otherDateTxt, &otherName, &otherImg);
}

// The order matters: font size and text first, then the width from an unwrapped measure, then the
// height from a wrapped one at that width. Measuring earlier would size the bubble for the
// previous content.
void ChatPanelItem::Set(bool self, const std::string& name, const Chat& chat) {
    selfParent->SetActive(self);
    otherParent->SetActive(!self);
    ui::Label* txt = self ? selfChatTxt : otherChatTxt;
    (self ? selfName : otherName)->SetOutsideText(name, 40);
    (self ? selfDateTxt : otherDateTxt)->SetText("");
    txt->SetFontSize(chat.isEmoji ? 24 : 26);
    SetMessage(txt, chat, kHistoryChars);
    // One short line gets a bubble of its own width.
    txt->SetWrap(false);
    // Measured with wrapping off, so this is the length of the whole text on one line; it is 0
    // when the text cannot be measured, and the bubble then takes its full width.
    const float oneLine = txt->TextSize().x;
    txt->SetWrap(true);
    const float w = oneLine > 0 ? std::min(kBubbleW, oneLine + 44) : kBubbleW;
    ui::Place(txt, {20, 10, w - 40, 40});
    // The label must have its final width by now, because both the measured and the guessed height
    // depend on it.
    const float h = TextHeight(txt, eng::Utf8Length(txt->Text()));
    ui::Place(txt, {20, 10, w - 40, h + 4});
    // An own bubble keeps its right edge at 610 however narrow it is: 144 wide, it starts at 466.
    // The height adds 24 to the text: 10 above, 10 below and the label's 4 of slack.
    if (auto* bubble = txt->Parent())
        ui::Place(bubble, {self ? kItemW - w - 70 : 70, 30, w, h + 24});
    if (auto* initial = (self ? selfImg : otherImg)->FindAs<ui::Label>("Initial")) {
        // Decoded to code points first, since taking the first byte would cut a letter outside
        // ASCII in half. An empty name shows "?".
        const std::u32string letters = eng::DecodeUtf8(name);
        initial->SetOutsideText(letters.empty() ? "?" : eng::EncodeUtf8(letters.substr(0, 1)));
    }
    // The bubble starts at 30 and is h + 24 tall, so h + 64 leaves 10 beneath it. A text height of
    // 120 gives 184; short messages keep the minimum of 100.
    rect.sizeDelta = {kItemW, std::max(100.f, h + 64)};
}

// ---------------------------------------------------------------- floating

void FloatAbove(eng::Node* anchor, const std::string& text, bool isEmoji) {
    if (!anchor) return;
    const char* name = isEmoji ? "floatingEmoji" : "chatBubble";
    // Gathered into a list of its own first, because destroying a node changes the children being
    // walked. The name keeps bubbles and emoji apart, so each kind has its own limit per seat.
    std::vector<eng::Node*> shown;
    for (const auto& c : anchor->Children())
        if (c->Name() == name) shown.push_back(c.get());
    // Leaves room for the new node: with three shown, the first goes and two stay; with two, none
    // goes. Adding to i, rather than subtracting from the size, avoids wrapping below zero when
    // fewer are shown.
    for (std::size_t i = 0; i + kFloatingPerSeat <= shown.size(); ++i) shown[i]->Destroy();
    eng::Node* node;
    if (isEmoji) {
        auto* l = th::MakeLabel(anchor, name, "", {0, 0, 120, 120}, 80);
        l->SetRichText(false);
        l->SetOutsideText(eng::DecodeCodepointEscapes(text), 4);
        node = l;
    } else {
        auto* bubble = th::MakePanel(anchor, name, {0, 0, 280, 60}, th::kWhite, 22);
        bubble->SetBorder(th::kGold, 2);
        auto* l = th::MakeLabel(bubble, "Text", "", {14, 8, 252, 44}, 22, kInk);
        l->SetRichText(false);
        l->SetWrap(true);
        l->SetOutsideText(text, kBubbleChars);
        // Capped at 90 so that a long message cannot grow a tall bubble over the table. The bubble
        // adds 20: 8 above, 8 below and the label's 4 of slack.
        const float h = std::min(TextHeight(l, eng::Utf8Length(l->Text())), 90.f);
        ui::Place(l, {14, 8, 252, h + 4});
        bubble->rect.sizeDelta = {280, h + 20};
        node = bubble;
    }
    // Centred on the anchor but kept on the screen, then up by 100 over a second.
    const float half = node->rect.sizeDelta.x / 2 + 10;
    const float x = anchor->WorldPosition().x;
    // A shift, not a position. A bubble 280 wide has half = 150, so an anchor at x = 60 gives dx =
    // 90 and one at 700 gives -130; an anchor between 150 and 570 gives 0.
    const float dx = std::clamp(x, half, 720 - half) - x;
    node->rect.anchorMin = node->rect.anchorMax = {0.5f, 0.5f};
    node->rect.anchoredPosition = {dx, 0};
    // The target keeps the same dx, so the node rises straight up; y grows downwards, hence -100.
    eng::TweenAnchoredPosition(node, {dx, -100}, 1.0, eng::Ease::Linear,
                               [node] { node->Destroy(); });
}

// ---------------------------------------------------------------- lists

eng::Node* ChatPanel::MakePhrase(eng::Node* content) {
    // Static, so it knows no panel: the caption is made empty and the tap handler is left to
    // FillPhrase, which has both the panel and the phrase. Rich text is off because the phrases
    // come from the server.
    auto* b = th::MakeButton(content, "chatTemplateItem", "", {0, 0, 640, kPhraseH},
                             ui::ButtonStyle::Secondary);
    b->SetCornerRadius(kPhraseH / 2);
    b->SetBorder(th::kCardBorder, 2);
    auto* l = b->SetCaption("");
    l->SetRichText(false);
    l->SetFontSize(24);
    return b;
}

// The item must be a button from MakePhrase, since the cast is unchecked, and index must be below
// phrases_.size(), which GetChatTemplate ensures through SetCount. Name, text and handler are set
// together, so an item can be filled again for another phrase.
void ChatPanel::FillPhrase(eng::Node* item, std::size_t index) {
    auto* b = static_cast<ui::Button*>(item);
    b->SetName("chatTemplateItem[" + std::to_string(index) + "]");
    ui::Label* l = b->Caption();
    l->SetOutsideText(phrases_[index], 60);
    // Reads the caption at the moment of the tap, so the input gets what the item shows. Nothing
    // is sent yet; the player can still edit the text.
    b->SetOnClick([this, l] {
        if (chatInputTMP) chatInputTMP->SetText(l->Text());
        if (chatTempaltePanel) chatTempaltePanel->SetActive(false);
    });
}

void EmojiPanel::AddEntry(int index, const std::string& code, const std::string& shown) {
    auto* b = listScrollViewContent->Add<ui::Button>("emojiEntry[" + std::to_string(index) + "]");
    b->SetColors(Color{1, 1, 1, 0.06f});
    b->SetCornerRadius(20);
    b->SetCaption(shown)->SetFontSize(56);
    // The code is captured by value because the handler runs long after the reference passed in
    // has ended.
    b->SetOnClick([this, code] { Send(code); });
}

// ---------------------------------------------------------------- building

TableChat BuildTableChat(Panel_Controller* table) {
    // The buttons' node is added before the panels, which puts it beneath them. The chat panel
    // comes before the emoji panel, whose constructor takes a pointer to it.
    auto* buttons = table->Add<eng::Node>("chatButtons");
    ui::Stretch(buttons);
    auto* chat = table->Add<ChatPanel>(table);
    ui::Stretch(chat);
    auto* emoji = table->Add<EmojiPanel>(table, chat);
    ui::Stretch(emoji);

    // The two buttons, in the corners below the own panels, under both sheets.
    auto* openChat = IconButton(buttons, "chat", "\xF0\x9F\x92\xAC", {14, 1204, 70, 70});
    openChat->SetOnClick([chat] {
        kit::PlayButtonSound();
        chat->ActiveChatPanel();
    });
    auto* openEmoji = IconButton(buttons, "emoji", "\xF0\x9F\x98\x80", {636, 1204, 70, 70});
    openEmoji->SetOnClick([emoji] { emoji->ActiveEmojiPanel(); });

    // The chat sheet: history, status line, phrases, input and send.
    eng::Node* body = nullptr;
    auto* column = Sheet(
        chat, "chatPanelParent", "Chat", 810, "chat_close", [chat] { chat->DeActiveChatPanel(); },
        &body);
    // The column's parent is the card and the card's parent the whole sheet, so switching this
    // node also switches the dimming and the backdrop.
    chat->chatPanelParent = column->Parent()->Parent();
    chat->chatContent = SheetList(body, "chatScroll", 0, 10);
    chat->chatContent->SetName("chatContent");
    chat->loadingAndNoChatTMP = th::MakeLabel(body, "loadingAndNoChatTMP", "No Data",
                                              {20, 0, 680, 50}, th::kBodySize, th::kMuted);
    ui::StretchBelow(chat->loadingAndNoChatTMP, 0, 0, 20);
    // Added after the body, so the column places it at the foot, while the body takes the height
    // in between.
    auto* bar = th::MakePanel(column, "InputBar", {0, 0, 720, 140}, th::kBackgroundTop, 0);
    auto* phrases = IconButton(bar, "chat_template", "\xE2\x9C\xA8", {20, 26, 84, 84});
    phrases->SetOnClick([chat] { chat->GetChatTemplate(); });
    chat->chatInputTMP =
        th::MakeInput(bar, "chatInputTMP", "Say something nice", {118, 26, 456, 84});
    chat->chatInputTMP->SetCharacterLimit(ChatPanel::kInputLimit);
    chat->sendButton = IconButton(bar, "send", "SEND", {590, 26, 110, 84});
    chat->sendButton->Caption()->SetFontSize(24);
    chat->sendButton->Caption()->SetBold(true);
    chat->sendButton->SetCornerRadius(42);
    chat->sendButton->SetOnClick([chat] { chat->OnSendChatClick(); });
    // Sets the resting colours, violet with a gold caption, in place of those IconButton gave.
    chat->SetSendButtonHighlighted(false);

    // The phrases, over the history while they are open.
    auto* tpl = th::MakePanel(body, "chatTempaltePanel", {20, 0, 680, 100}, th::kBackgroundTop, 24);
    ui::StretchBelow(tpl, 0, 10, 20);
    tpl->SetBorder(th::kGold, 2);
    // Keeps taps on the phrase panel from reaching the history that lies under it.
    tpl->blocksInput = true;
    th::MakeLabel(tpl, "Title", "Quick phrases", {24, 12, 500, 48}, th::kSmallSize, th::kGold,
                  ui::TextAlign::Left)
        ->SetBold(true);
    chat->chatTemplateContent =
        th::MakeList(tpl, "chatTemplateScroll", {20, 66, 640, 490}, kPhraseH, 12);
    ui::StretchBelow(chat->chatTemplateContent, 66, 14, 20);
    chat->chatTemplateContent->Content()->SetName("chatTemplateContent");
    chat->chatTemplateContent->makeRow = &ChatPanel::MakePhrase;
    // MakePhrase builds an item without data and this fills it for row i; the panel pointer is
    // captured here because makeRow is a static function.
    chat->chatTemplateContent->bindRow = [chat](eng::Node* row, std::size_t i) {
        chat->FillPhrase(row, i);
    };
    tpl->SetActive(false);
    chat->chatTempaltePanel = tpl;

    // The emoji sheet: the server's list in a grid.
    eng::Node* ebody = nullptr;
    auto* ecolumn = Sheet(
        emoji, "emojiPanelParent", "Emoji", 490, "emoji_close",
        [emoji] { emoji->CloseEmojiPanel(); }, &ebody);
    emoji->emojiPanelParent = ecolumn->Parent()->Parent();
    auto* esv = ebody->Add<ui::ScrollView>("emojiScroll");
    ui::StretchBelow(esv, 0, 10, 20);
    emoji->listScrollViewContent = esv->MakeGridContent({104, 104}, {8, 8});
    emoji->listScrollViewContent->SetName("listScrollViewContent");
    // Six cells of 104 and five gaps of 8 take 664, which fits the 680 between the sheet's side
    // margins; a seventh column would not.
    emoji->listScrollViewContent->columns = 6;
    // Has to follow the grid's creation, since Init empties it and the answer is dropped while the
    // pointer is null.
    emoji->Init();
    // The back key closes an open sheet, back to the table.
    if (auto* menu = MainMenuController::instance) {
        // Returning false for a closed sheet reports that there was nothing to close, and true
        // that the key was used. The active test matters because the panel itself stays in the
        // tree while its sheet is hidden.
        chat->Own(menu->CloseOnBack([chat] {
            if (!chat->chatPanelParent || !chat->chatPanelParent->IsActiveSelf()) return false;
            chat->DeActiveChatPanel();
            return true;
        }));
        emoji->Own(menu->CloseOnBack([emoji] {
            if (!emoji->emojiPanelParent || !emoji->emojiPanelParent->IsActiveSelf()) return false;
            emoji->CloseEmojiPanel();
            return true;
        }));
    }
    return {chat, emoji};
}
