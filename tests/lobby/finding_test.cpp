// The waiting screen: the seats for two and four players, the prize, the
// room code, the countdown as the match client runs it, and the way back.
#include "lobby/player_finding.h"
#include "lobby_fixture.h"
#include "table/quit_confirm.h"

namespace lobby_test {
namespace {

// Drives the waiting screen through the running client and menu: a test hands the client an event
// as the server would send it, then reads the labels and the visibility of the areas on the
// screen. SetUp() leaves the client active and the screen open with no players seated, so each
// test starts from there. Player lists go in through Seat(), built from Entry(). The entry with id
// 42 is the signed-in user and lands in the self slot; the others fill the opponent slots in list
// order.
class FindingTest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        Start();
        client->Activate();  // as the selection left it
        menu->ShowScreen(MainMenuScreens::PlayerFinding);
    }
    static json Entry(const std::string& id, const std::string& name, bool image = false) {
        json e{{"playerId", id}, {"playerName", name}, {"winningAmount", 18}};
        if (image) e["image"] = "http://127.0.0.1:9/none.png";
        return e;
    }
    // An event's arguments come as an array, and the list of players is its first argument, hence
    // the extra array around it.
    void Seat(const json& list) { client->HandleEvent("playerName", json::array({list})); }
};

TEST_F(FindingTest, ShowsTheUsersNameAtOnce) {
    // No player list has come yet, so this is the name the client already holds; a list later
    // replaces it with the server's spelling, "Meera P" in the next test.
    EXPECT_EQ(Text("PlayerFinding/**/selfName"), "meera");
    EXPECT_FALSE(Shown("PlayerFinding/**/timerObj"));
}

TEST_F(FindingTest, TwoPlayersFillTheSelfAndFirstOpponentSlotsOnly) {
    Seat(json::array({Entry("42", "Meera P"), Entry("7", "Aarav")}));
    EXPECT_EQ(Text("PlayerFinding/**/selfName"), "Meera P");
    EXPECT_EQ(Text("PlayerFinding/**/opponentName"), "Aarav");
    // The bytes are the rupee sign in UTF-8. The literal is split because a hex escape takes in
    // every hex digit after it, so "18" would otherwise become part of the last byte.
    EXPECT_EQ(Text("PlayerFinding/**/priceMoney"),
              "\xE2\x82\xB9"
              "18");
    // Shown as it came in either language, never looked up as one of the app's texts.
    EXPECT_FALSE(dynamic_cast<ui::Label*>(Node("PlayerFinding/**/priceMoney"))->IsAppText());
    EXPECT_FALSE(Shown("PlayerFinding/**/opponent3Parent"));
    EXPECT_FALSE(Shown("PlayerFinding/**/opponent4Parent"));
    EXPECT_FALSE(Shown("PlayerFinding/**/thirdPlayerBGParent"));
}

TEST_F(FindingTest, FourPlayersWithTheUserThirdGoToTheirSlots) {
    // The user's own entry is passed over without using up an opponent slot: entries 1, 2 and 4 go
    // to the first, third and fourth seats' labels.
    Seat(json::array({Entry("1", "Aarav"), Entry("2", "Diya"), Entry("42", "Meera", true),
                      Entry("4", "Vivaan")}));
    EXPECT_EQ(Text("PlayerFinding/**/opponentName"), "Aarav");
    EXPECT_EQ(Text("PlayerFinding/**/opponent3Name"), "Diya");
    EXPECT_EQ(Text("PlayerFinding/**/opponent4Name"), "Vivaan");
    EXPECT_EQ(Text("PlayerFinding/**/selfName"), "Meera");
    for (const char* area : {"opponent3Parent", "opponent4Parent", "thirdPlayerBGParent"})
        EXPECT_TRUE(Shown(std::string("PlayerFinding/**/") + area)) << area;
    // A list that comes again is seated again from the first slot.
    Seat(json::array({Entry("42", "Meera"), Entry("9", "Kabir")}));
    EXPECT_EQ(Text("PlayerFinding/**/opponentName"), "Kabir");
    // The shorter list reseats the players but does not take away the seats a longer one opened.
    EXPECT_TRUE(Shown("PlayerFinding/**/opponent3Parent"));
}

// A table of four (as the game lookup said) shows all four seats from the start, the empty
// ones searching, and the players take them as they come.
TEST_F(FindingTest, ATableOfFourShowsEverySeatFromTheStart) {
    // SetUp() showed the screen before this was set, so it is shown again to lay out its seats for
    // four.
    client->tableSeats = 4;
    menu->ShowScreen(MainMenuScreens::PlayerFinding);
    for (const char* area : {"opponent3Parent", "opponent4Parent", "thirdPlayerBGParent"})
        EXPECT_TRUE(Shown(std::string("PlayerFinding/**/") + area)) << area;
    for (const char* name : {"opponentName", "opponent3Name", "opponent4Name"})
        EXPECT_EQ(Text(std::string("PlayerFinding/**/") + name), "Searching...") << name;
    Seat(json::array({Entry("42", "Meera"), Entry("7", "Aarav")}));
    EXPECT_EQ(Text("PlayerFinding/**/opponentName"), "Aarav");
    EXPECT_EQ(Text("PlayerFinding/**/opponent3Name"), "Searching...");
    Seat(json::array({Entry("42", "Meera"), Entry("7", "Aarav"), Entry("8", "Diya")}));
    EXPECT_EQ(Text("PlayerFinding/**/opponent3Name"), "Diya");
    EXPECT_EQ(Text("PlayerFinding/**/opponent4Name"), "Searching...");
}

TEST_F(FindingTest, PicturesStayTheDefaultWithoutAnImageOrWhenTheLoadFails) {
    // The picture is compared by its address, so an equal copy would not pass. The third seat is
    // held to the same pointer because the seats share one default picture.
    auto* before = As<ui::Image>("PlayerFinding/**/opponentImage")->Picture().get();
    Seat(json::array({Entry("42", "Meera"), Entry("7", "Aarav", true), Entry("8", "Diya")}));
    // The condition never holds, so frames run for the whole time, which gives the picture load
    // time to fail.
    FramesUntil([] { return false; }, 0.3);
    EXPECT_EQ(As<ui::Image>("PlayerFinding/**/opponentImage")->Picture().get(), before);
    EXPECT_EQ(As<ui::Image>("PlayerFinding/**/opponent3Image")->Picture().get(), before);
}

TEST_F(FindingTest, MalformedEntriesAreSkipped) {
    // The 7 and the empty array take no seat and do not count towards the table's size: four
    // elements still make a table of two.
    Seat(json::array({7, Entry("42", "Meera"), json::array(), Entry("7", "Aarav")}));
    EXPECT_EQ(Text("PlayerFinding/**/opponentName"), "Aarav");
    EXPECT_FALSE(Shown("PlayerFinding/**/opponent3Parent"));
}

// Names come from other players: hidden direction marks go, and a long one is cut to fit its seat.
TEST_F(FindingTest, PlayersNamesAreCleanedAndCutForTheirSeats) {
    const std::string longName = "Venkatanarasimha Rajuvaripeta Subramanyam";
    // The three bytes in the middle are U+202E, the right-to-left override.
    Seat(json::array({Entry("42", longName), Entry("7", "Aa\xE2\x80\xAErav")}));
    EXPECT_EQ(Text("PlayerFinding/**/opponentName"), "Aarav");
    const std::string self = Text("PlayerFinding/**/selfName");
    // The exact cut is left open; at least the first 16 bytes, the whole first word, must stay.
    EXPECT_EQ(self.substr(0, 16), longName.substr(0, 16));
    EXPECT_LT(self.size(), longName.size());
    // The ellipsis is one character but three bytes in UTF-8, so the last three bytes are
    // compared.
    EXPECT_EQ(self.substr(self.size() - 3), "\xE2\x80\xA6") << self;
}

TEST_F(FindingTest, TheRoomCodeComesWithGameStart) {
    client->HandleEvent("gameStart", json::array({"1798096489"}));
    EXPECT_EQ(Text("PlayerFinding/**/roomCode"), "ROOM CODE : 1798096489");
}

TEST_F(FindingTest, ACountdownOfThirtyRunsToZeroAndStays) {
    client->HandleEvent("countdown", json::array({{{"countDown", 30}}}));
    EXPECT_TRUE(Shown("PlayerFinding/**/timerObj"));
    // The label is read after a frame, while the timer area is expected as soon as the event is
    // handled.
    app.Frame();
    EXPECT_EQ(Text("PlayerFinding/**/timer2"), "00:30");
    app.Advance(30.0);
    EXPECT_EQ(Text("PlayerFinding/**/timer2"), "00:00");
    app.Advance(5.0);
    EXPECT_EQ(Text("PlayerFinding/**/timer2"), "00:00");
}

TEST_F(FindingTest, ACountdownBeyondWhatTheLabelShowsIsHeldToIt) {
    // Numbers from the server are held to 00:00 .. 99:59 before they are converted.
    const std::pair<json, const char*> cases[] = {
        {json(std::numeric_limits<std::int64_t>::max()), "99:59"},
        {json(std::int64_t{100000000000000000}), "99:59"},
        {json("9223372036854775807"), "99:59"},
        {json(std::numeric_limits<std::int64_t>::min()), "00:00"},
        {json(-5), "00:00"},
        {json(65), "01:05"},
    };
    // 65 seconds read as 01:05, and the top of the range, 99:59, is 5999 seconds. A number sent as
    // a string is held to the same range.
    for (const auto& [value, shown] : cases) {
        client->HandleEvent("countdown", json::array({{{"countDown", value}}}));
        app.Frame();
        EXPECT_EQ(Text("PlayerFinding/**/timer2"), shown) << value.dump();
        // Lets each countdown run on for a second, so the next one has to replace a countdown
        // already under way.
        app.Advance(1.0);
    }
}

TEST_F(FindingTest, BackAsksWhetherToLeave) {
    Tap("PlayerFinding/**/back");
    EXPECT_TRUE(menu->IsScreenActive(MainMenuScreens::QuitConfirm));
    // The question opens over the waiting screen, which stays active beneath it.
    EXPECT_TRUE(menu->IsScreenActive(MainMenuScreens::PlayerFinding));
    ASSERT_NE(QuitConfirm::instance, nullptr);
    EXPECT_FALSE(QuitConfirm::instance->isQuitApp) << "a leave-match question, not the app's exit";
}

}  // namespace
}  // namespace lobby_test
