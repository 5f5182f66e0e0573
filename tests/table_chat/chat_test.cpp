// The table's chat and emoji, tapped through their nodes: sending, the phrases, messages that
// float above their sender's seat for a second, emoji from the server's list, and the history
// rebuilt from what the server delivered.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lobby/lobby_fixture.h"
#include "support/screen_driver.h"
#include "table/chat_panel.h"
#include "table/table_fixture.h"
#include "ui/input.h"
#include "ui/input_field.h"

using namespace table_test;

namespace {

using testing_support::kFrame;
// The UTF-8 bytes of U+1F600, the character that the message code "0001F600" in these tests stands
// for.
const std::string kGrin = "\xF0\x9F\x98\x80";

// Works on both ends of the chat in memory: incoming messages go straight into the client's event
// handler, and outgoing ones are read back from its request queue.
class TableChat : public ::testing::Test, public testing_support::ScreenDriver {
  protected:
    // Runs before SetUp, so the address is already in the environment when TableApp is created;
    // the last argument, 1, replaces a value set earlier.
    TableChat() {
        setenv("LUDO_BASE_URL", ("http://" + testing_support::OwnLoopback()).c_str(), 1);
    }
    void SetUp() override {
        // A fatal failure in SetUp also keeps the test body from running, so the tests can use t
        // and both panels without checking them again.
        ASSERT_TRUE(peer.Ok()) << peer.startLine;
        t = std::make_unique<TableApp>();
        // The player is blue in seat 3, Meera (55) red.
        StateSpec s;
        s.seats[3] = AtStart(3, "7", "You", false);
        s.seats[0] = AtStart(0, "55", "Meera", false);
        s.turn = 3;
        t->Send(MakeState(s));
        chat = dynamic_cast<ChatPanel*>(ChatPanelListener::instance);
        emoji = dynamic_cast<EmojiPanel*>(EmojiPanelListener::instance);
        ASSERT_NE(chat, nullptr);
        ASSERT_NE(emoji, nullptr);
    }
    // A message, and the frame that shows it.
    void Receive(const std::string& sender, const std::string& text) {
        // Event arguments come as an array, here with a single object in it.
        t->client->HandleEvent("getMessage", json::array({{{"senderId", sender}, {"text", text}}}));
        t->app.Frame();
    }
    // Reads the queue without emptying it, so a later call also returns the messages of earlier
    // sends that are still queued. The request body is stored as JSON text and is parsed to reach
    // its text member.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& r : t->client->requestQueue)
            if (r.emitEvent == "sendMessage")
                out.push_back(json::parse(r.requestDataStructure)["text"]);
        return out;
    }
    // The seat anchor of a seated player's bubbles or emoji.
    eng::Node* Anchor(const std::string& playerId, bool forEmoji) {
        // Texts and emoji hang from different nodes of the same seat, hence the flag. An id
        // without a seat record gives null.
        for (const auto& rec : t->Table()->playerIdAndUserImageListItem)
            if (rec.playerId == playerId)
                return forEmoji ? rec.transformForEmoji : rec.transformForChatAnim;
        return nullptr;
    }
    // Every floating element on the table, by name.
    int Floating(const std::string& name) {
        int n = 0;
        // Adds at most 1 for an anchor, however many elements of that name hang there: three
        // bubbles over one seat still give 1. The result is the number of anchors in use, from 0
        // to 8.
        for (std::size_t s = 0; s < 4; ++s)
            for (auto* a : {t->Table()->allPlayersEmojiTransform[s],
                            t->Table()->allPlayersChatAnimTransform[s]})
                if (a) n += a->Child(name) ? 1 : 0;
        return n;
    }
    std::vector<ChatPanelItem*> History() {
        std::vector<ChatPanelItem*> out;
        // Children that are not rows fail the cast and are left out. The child order is kept, so
        // the tests read the front as the oldest row and the back as the newest.
        for (const auto& c : chat->chatContent->Children())
            if (auto* i = dynamic_cast<ChatPanelItem*>(c.get())) out.push_back(i);
        return out;
    }
    // Declared before t, so it is constructed first and destroyed last: the app is gone before the
    // peer is.
    lobby_test::RestPeer peer;
    std::unique_ptr<TableApp> t;
    ChatPanel* chat = nullptr;
    EmojiPanel* emoji = nullptr;
};

TEST_F(TableChat, EmptySendSendsNothingAndATappedPhraseWaitsInTheInputForSend) {
    peer.Answer("/api/user/get-chat-template",
                json{{"code", 200},
                     {"data", {{{"title", "Hi, good luck!"}}, {{"title", "Well played!"}}}}});
    Tap("ClassicLudoGamePlay/**/chat");
    EXPECT_TRUE(chat->chatPanelParent->IsVisible());
    Tap("ClassicLudoGamePlay/**/send");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(History().empty());

    Tap("ClassicLudoGamePlay/**/chat_template");
    Settle();
    EXPECT_TRUE(chat->chatTempaltePanel->IsVisible());
    Tap("ClassicLudoGamePlay/**/chatTemplateItem[1]");
    EXPECT_EQ(chat->chatInputTMP->Text(), "Well played!");
    EXPECT_FALSE(chat->chatTempaltePanel->IsVisible());
    EXPECT_TRUE(Sent().empty()) << "a phrase goes out only with send";

    Tap("ClassicLudoGamePlay/**/send");
    EXPECT_EQ(Sent(), std::vector<std::string>{"Well played!"});
    EXPECT_EQ(chat->chatInputTMP->Text(), "");
    // A typed message gets its row at once, before anything comes back from the server.
    ASSERT_EQ(History().size(), 1u);
    EXPECT_TRUE(History()[0]->selfParent->IsActiveSelf());

    // The history then shows exactly what the server delivered.
    Receive("55", "Thanks!");
    // Still 1, though a message has arrived: the row added by send gives way to the first
    // delivered one. The player's own text makes the second row only when it is delivered too.
    ASSERT_EQ(History().size(), 1u);
    EXPECT_TRUE(History()[0]->otherParent->IsActiveSelf());
    EXPECT_EQ(History()[0]->otherChatTxt->Text(), "Thanks!");
    Receive("42", "Well played!");
    ASSERT_EQ(History().size(), 2u);
    EXPECT_TRUE(History()[1]->selfParent->IsActiveSelf());
    EXPECT_FALSE(chat->loadingAndNoChatTMP->IsActiveSelf());
}

TEST_F(TableChat, AnOpponentsTextFloatsAboveTheirSeatForOneSecond) {
    Receive("55", "Hello there");
    eng::Node* anchor = Anchor("55", false);
    ASSERT_NE(anchor, nullptr);
    auto* bubble = anchor->Child("chatBubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->FindAs<ui::Label>("Text")->Text(), "Hello there");
    EXPECT_EQ(Floating("chatBubble"), 1);
    // Stops one frame short of the second; the two frames advanced next end at 1.0 + kFrame, just
    // past it. Checking both sides pins down how long the bubble lives.
    t->app.Advance(1.0 - kFrame);
    ASSERT_EQ(anchor->Child("chatBubble"), bubble);
    EXPECT_LT(bubble->rect.anchoredPosition.y, -90.f) << "it rises as it goes";
    t->app.Advance(2 * kFrame);
    EXPECT_EQ(anchor->Child("chatBubble"), nullptr);
    ASSERT_EQ(History().size(), 1u);
    EXPECT_TRUE(History()[0]->otherParent->IsActiveSelf());
    EXPECT_EQ(History()[0]->otherName->Text(), "Meera");
}

TEST_F(TableChat, AnEmojiCodeFloatsAsTheEmojiAndShowsSmallInTheHistory) {
    Receive("55", "0001F600");
    eng::Node* anchor = Anchor("55", true);
    ASSERT_NE(anchor, nullptr);
    // The floating emoji is itself the label, while a text bubble holds its label in a child named
    // Text.
    auto* face = dynamic_cast<ui::Label*>(anchor->Child("floatingEmoji"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->DisplayedUtf8(), kGrin);
    EXPECT_EQ(Floating("chatBubble"), 0);
    ASSERT_EQ(History().size(), 1u);
    EXPECT_EQ(History()[0]->otherChatTxt->DisplayedUtf8(), kGrin);
    EXPECT_EQ(History()[0]->otherChatTxt->FontSize(), 24);
    t->app.Advance(1.0 + kFrame);
    EXPECT_EQ(anchor->Child("floatingEmoji"), nullptr);
}

TEST_F(TableChat, ASenderWhoIsNotSeatedFloatsNowhereButIsInTheHistory) {
    Receive("999", "Who am I?");
    Receive("999", "0001F600");
    EXPECT_EQ(Floating("chatBubble") + Floating("floatingEmoji"), 0);
    EXPECT_EQ(History().size(), 2u);
}

// Each message adds its own row; the rows already shown stay as they are, and past the limit
// the oldest goes, as in any chat.
TEST_F(TableChat, AMessageAppendsOneRowAndTheHistoryKeepsTheLatest) {
    Receive("55", "first");
    Receive("55", "second");
    // Kept as pointers, so that the checks below can tell a row left in place from one rebuilt
    // with the same text.
    const std::vector<ChatPanelItem*> before = History();
    ASSERT_EQ(before.size(), 2u);
    Receive("7", "third");
    std::vector<ChatPanelItem*> after = History();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2]->otherChatTxt->Text(), "third");

    t->app.Advance(1.0 + kFrame);  // the bubbles so far are gone

    // A burst within one frame: every message counted, the latest rows shown, in order.
    const std::size_t limit = ChatPanel::kHistoryLimit;
    // No frame runs inside the loop, so all 3 * limit messages wait for the single Frame after it.
    // Messages 2 * limit to 3 * limit - 1 remain: with a limit of 10 that would be burst 20 to
    // burst 29, and the three rows from before are gone too.
    for (std::size_t i = 0; i < 3 * limit; ++i)
        t->client->HandleEvent(
            "getMessage",
            json::array({{{"senderId", "55"}, {"text", "burst " + std::to_string(i)}}}));
    t->app.Frame();
    after = History();
    ASSERT_EQ(after.size(), limit);
    for (std::size_t i = 0; i < limit; ++i)
        EXPECT_EQ(after[i]->otherChatTxt->Text(), "burst " + std::to_string(2 * limit + i));
    ASSERT_EQ(chat->chatList.size(), limit);
    EXPECT_EQ(chat->chatList.back().text, "burst " + std::to_string(3 * limit - 1));
    eng::Node* anchor = Anchor("55", false);
    // Relies on the advance past one second above, which cleared the bubbles of the earlier
    // messages from this seat.
    ASSERT_EQ(anchor->ChildCount(), 1u) << "one bubble for the sender's burst: the newest";
    EXPECT_EQ(anchor->ChildAt(0)->FindAs<ui::Label>("Text")->Text(),
              "burst " + std::to_string(3 * limit - 1));

    Receive("55", "one more");
    const auto last = History();
    ASSERT_EQ(last.size(), limit);
    // The list moves up by one: the row that was at index 1 is now first, and is the same object.
    EXPECT_EQ(last[0], after[1]) << "only the oldest row went";
    EXPECT_EQ(last.back()->otherChatTxt->Text(), "one more");
}

// Bubbles from a sender who types fast stand a few at a time above the seat.
TEST_F(TableChat, ASeatFloatsAFewBubblesAtATime) {
    const auto shown = [](eng::Node* anchor, const char* name) {
        std::size_t n = 0;
        for (const auto& c : anchor->Children()) n += c->Name() == name;
        return n;
    };
    // Each Receive runs its own frame, so the ten messages are not merged into one bubble as a
    // burst within a frame is.
    for (int i = 0; i < 10; ++i) Receive("55", "quick " + std::to_string(i));
    EXPECT_EQ(shown(Anchor("55", false), "chatBubble"), kFloatingPerSeat);
    for (int i = 0; i < 10; ++i) Receive("55", "0001F600");
    EXPECT_EQ(shown(Anchor("55", true), "floatingEmoji"), kFloatingPerSeat);
}

TEST_F(TableChat, ALongOrMarkedUpTextIsShownAsTextAndCut) {
    const std::string tags = "<color=#FF0000><size=200>BIG</size></color>";
    Receive("55", tags);
    auto* bubble = Anchor("55", false)->Child("chatBubble");
    ASSERT_NE(bubble, nullptr);
    // The opening tag is exactly 15 characters long. Finding it in the displayed text shows that
    // the markup was not interpreted; the bubble is compared by this prefix only, the history row
    // in full.
    EXPECT_EQ(bubble->FindAs<ui::Label>("Text")->DisplayedUtf8().substr(0, 15), "<color=#FF0000>");
    EXPECT_EQ(History()[0]->otherChatTxt->DisplayedUtf8(), tags);

    Receive("55", std::string(10000, 'x'));
    auto* history = History().back()->otherChatTxt;
    EXPECT_LE(eng::Utf8Length(history->Text()), 281u);
    EXPECT_LT(History().back()->rect.sizeDelta.y, 700.f) << "the item stays within the panel";
}

TEST_F(TableChat, TheServersEmojiListIsShownInColourAndATapSendsTheCode) {
    t->client->HandleEvent("emojisList", json::array({{{"emojisList",
                                                        {{{"unicode_text", "0001F600"}},
                                                         {{"unicode_text", "nope"}},
                                                         {{"unicode_text", "0001F44D"}}}}}}));
    t->app.Frame();
    Tap("ClassicLudoGamePlay/**/emoji");
    EXPECT_TRUE(emoji->emojiPanelParent->IsVisible());
    auto* first = emoji->listScrollViewContent->FindAs<ui::Button>("emojiEntry[0]");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Caption()->DisplayedUtf8(), kGrin);
    // Usable entries are numbered without gaps: of the three received, the first and the third
    // become [0] and [1].
    EXPECT_NE(emoji->listScrollViewContent->FindAs<ui::Button>("emojiEntry[1]"), nullptr);
    EXPECT_EQ(emoji->listScrollViewContent->FindAs<ui::Button>("emojiEntry[2]"), nullptr)
        << "an entry without a usable code is skipped";
    t->app.Frame();
    Tap("ClassicLudoGamePlay/**/emojiEntry[0]");
    // What travels is the code from the list, not the character drawn on the button.
    EXPECT_EQ(Sent(), std::vector<std::string>{"0001F600"});
    EXPECT_FALSE(emoji->emojiPanelParent->IsVisible());
    EXPECT_TRUE(History().empty()) << "a sent emoji waits for the server";
}

}  // namespace
