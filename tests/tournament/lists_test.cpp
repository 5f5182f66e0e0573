// The tournament list: the tabs and the filter rule, rows by status and list,
// the start countdown on the server's clock, registering, joining and the
// waiting panel.
#include "screen_check/screen_rules.h"
#include "tournament/tournament_time.h"
#include "tournament/tournaments.h"
#include "tournament_fixture.h"
#include "ui/layout.h"
#include "ui/list_view.h"

using nlohmann::json;
using tournament_test::TournamentApp;

namespace {

// List uses this server clock by default, and the start dates in the tests are picked relative to
// it: 11:00:00Z is one hour ahead and 09:55:00Z is five minutes past.
const char* kNow = "2026-12-24T10:00:00.000Z";

// Numbers travel as strings here, the status included. As the rows below show, "0" has yet to
// start, "1" is running, "2" has ended and "3" is cancelled. The table size is fixed at 8, so an
// entry with three registrations reads "3/8".
json Entry(const std::string& id, const std::string& playerType, const std::string& status,
           const std::string& scheduledDate, json registered = json::array()) {
    return {{"id", id},
            {"title", "Cup " + id},
            {"playerType", playerType},
            {"playerSize", "8"},
            {"winningAmount", "180"},
            {"entryFee", "25"},
            {"status", status},
            {"scheduledDate", scheduledDate},
            {"gameTypeId", "1"},
            {"registered_users", registered}};
}
json Reg(const std::string& user, const std::string& registration) {
    return {{"userId", user}, {"registrationId", registration}};
}
// The event's arguments are an array holding one object, with the three lists and the server's
// clock in it. The key "upcomming" is part of that payload and has to stay spelled this way for
// the rows to be built.
json List(json upcoming, json active = json::array(), json finished = json::array(),
          const char* now = kNow) {
    return json::array({{{"upcomming", upcoming},
                         {"active", active},
                         {"finished", finished},
                         {"currentTime", now}}});
}

struct ListTest : ::testing::Test {
    TournamentApp t;
    // Borrowed from the open screen, not owned. A test that leaves the list and opens it again
    // must fetch the instance afresh before it uses this pointer.
    Tournaments* screen = nullptr;
    void SetUp() override {
        t.Open(MainMenuScreens::Tournaments);
        screen = Tournaments::instance;
        ASSERT_NE(screen, nullptr);
    }
    std::size_t Rows(ui::ListView* list) const { return list->Count(); }
    // The cast gives null when the list has no made row at that index, and the tests dereference
    // the result directly. They therefore assert the row count first wherever a missing row is a
    // likely failure.
    TournamentsItem* Row(ui::ListView* list, std::size_t i) const {
        return dynamic_cast<TournamentsItem*>(list->RowOf(i));
    }
    // Goes through a tap instead of setting the state, so a toggle that cannot be reached fails
    // here. The ASSERT leaves just this helper; the calling test runs on.
    void Toggle(ui::Toggle* toggle) {
        auto r = ui::Tap(toggle);
        ASSERT_TRUE(r.ok) << r.reason;
    }
    // A list, and the frame that builds it.
    void TourneyList(const json& args) {
        t.Event("tourneyList", args);
        t.app.Frame();
    }
    // Counts what is still waiting in the client's queue, each match adding 1. Requests pile up
    // there, so a test clears the queue before the step whose requests it wants to count.
    std::size_t ListRequests() const {
        std::size_t n = 0;
        for (const auto& r : t.client->requestQueue) n += r.emitEvent == "getTourneyList";
        return n;
    }
};

TEST_F(ListTest, OpeningSwitchesTheClientOnAndAsksForTheList) {
    EXPECT_TRUE(t.client->IsOn());
    EXPECT_EQ(ListRequests(), 1u);
    EXPECT_TRUE(screen->upcomingToggle->IsOn());
    EXPECT_TRUE(screen->allToggle->IsOn());
    // The literal is split because a hex escape takes in every hex digit that follows it: joined
    // up, the digits of 1550 would become part of the last escape.
    EXPECT_EQ(t.Text("Tournaments/**/mainBalanceText"),
              "\xE2\x82\xB9"
              "1550");
}

TEST_F(ListTest, TheFilterKeepsTheTableSizeThatIsOn) {
    const json both = json::array({Entry("1", "2", "0", "2026-12-25T10:00:00Z"),
                                   Entry("2", "4", "0", "2026-12-25T10:00:00Z")});
    // Pointers to members let the table name the toggles without a screen at hand. The cases run
    // in order on one screen: "all" is on at opening, so it comes last, where tapping it is a real
    // change. Table size 2 keeps id 1 and size 4 keeps id 2, while the two winner tabs leave both
    // in.
    const struct {
        ui::Toggle* Tournaments::*tab;
        std::vector<std::string> ids;
    } cases[] = {{&Tournaments::players2Toggle, {"1"}},
                 {&Tournaments::players4Toggle, {"2"}},
                 {&Tournaments::singleWinnerToggle, {"1", "2"}},
                 {&Tournaments::multiWinnerToggle, {"1", "2"}},
                 {&Tournaments::allToggle, {"1", "2"}}};
    for (const auto& c : cases) {
        Toggle(screen->*c.tab);
        TourneyList(List(both));
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < Rows(screen->upcomingContent); ++i)
            ids.push_back(Row(screen->upcomingContent, i)->id);
        EXPECT_EQ(ids, c.ids) << (screen->*c.tab)->Name();
    }
}

// A burst of lists before a frame costs one list: the newest, built in that frame.
TEST_F(ListTest, OfTheListsBeforeAFrameOnlyTheNewestIsBuilt) {
    // The ids tell which list a row came from: the first list holds 10, the second 20 and 21, the
    // third 30 to 32. Three rows from "30" to "32" thus prove that nothing of the older lists was
    // built or mixed in.
    for (int n = 1; n <= 3; ++n) {
        json upcoming = json::array();
        for (int i = 0; i < n; ++i)
            upcoming.push_back(Entry(std::to_string(10 * n + i), "2", "0", "2026-12-25T10:00:00Z"));
        t.Event("tourneyList", List(upcoming));
    }
    EXPECT_EQ(Rows(screen->upcomingContent), 0u) << "built in the next frame";
    t.app.Frame();
    ASSERT_EQ(Rows(screen->upcomingContent), 3u);
    EXPECT_EQ(Row(screen->upcomingContent, 0)->id, "30");
    EXPECT_EQ(Row(screen->upcomingContent, 2)->id, "32");
}

TEST_F(ListTest, SwitchingTheTopTabWith4PlayersOnTurnsAllOnAndReloadsOnce) {
    Toggle(screen->players4Toggle);
    TourneyList(List(json::array({Entry("2", "4", "0", "2026-12-25T10:00:00Z")})));
    // Drops the requests made by opening and by the first toggle. The tab switch also turns "all"
    // on, and that change must not ask for the list a second time, so exactly one request may
    // follow.
    t.client->requestQueue.clear();
    Toggle(screen->joinedToggle);
    EXPECT_TRUE(screen->allToggle->IsOn());
    EXPECT_FALSE(screen->players4Toggle->IsOn());
    EXPECT_EQ(ListRequests(), 1u);
    EXPECT_EQ(Rows(screen->upcomingContent), 0u);
    EXPECT_TRUE(t.Shown("Tournaments/**/joinedScrollView"));
    EXPECT_FALSE(t.Shown("Tournaments/**/upcomingScrollView"));
}

TEST_F(ListTest, UpcomingRowsRegisterUnlessRegisteredOrAboutToStart) {
    // One row for each case: an hour ahead, an hour ahead but already registered by user 42, 0.9
    // seconds ahead, an hour past, and a date that cannot be read. Only the first can be
    // registered for. The third shows that less than one whole second left counts as no time left.
    TourneyList(List(json::array({Entry("1", "2", "0", "2026-12-24T11:00:00Z"),
                                  Entry("2", "2", "0", "2026-12-24T11:00:00Z", {Reg("42", "9")}),
                                  Entry("3", "2", "0", "2026-12-24T10:00:00.900Z"),
                                  Entry("4", "2", "0", "2026-12-24T09:00:00Z"),
                                  Entry("5", "2", "0", "not a date")})));
    ASSERT_EQ(Rows(screen->upcomingContent), 5u);
    auto* open = Row(screen->upcomingContent, 0);
    EXPECT_EQ(open->regButtonTMP->Text(), "REGISTER");
    EXPECT_EQ(open->startsLabel->Text(), "STARTS");
    EXPECT_EQ(open->tournyNameTMP->Text(), "Cup 1");
    EXPECT_EQ(open->playersTMP->Text(), "2 PLAYERS");
    EXPECT_EQ(open->playersOutOfTMP->Text(), "0/8");
    EXPECT_EQ(open->enterAmountTMP->Text(),
              "ENTRY AMOUNT \xE2\x82\xB9"
              "25");
    // The trailing space belongs to the text. The day part appears only when there is a day to
    // show, as in the countdown test further down.
    EXPECT_EQ(open->startsTMP->Text(), "01H 00M 00S ");
    // A registered row has its button disabled, whereas the three rows after it are checked for
    // having no action behind the button. These are two different ways of not registering.
    EXPECT_FALSE(Row(screen->upcomingContent, 1)->regButton->IsInteractable());
    for (std::size_t i : {2u, 3u, 4u}) {
        auto* row = Row(screen->upcomingContent, i);
        EXPECT_EQ(row->startsTMP->Text(), "") << row->id;
        EXPECT_FALSE(row->regButton->Click()) << row->id << ": no tap action";
    }

    // The open one registers through the waiting panel.
    t.client->requestQueue.clear();
    ASSERT_TRUE(ui::Tap(open->regButton).ok);
    EXPECT_TRUE(t.Shown("Tournaments/waitingParent"));
    EXPECT_FALSE(t.Shown("Tournaments/topParent"));
    // The ids are held as strings in the list, but the request carries them as numbers.
    EXPECT_EQ(t.Queued(),
              std::vector<std::string>{R"(registerTournament {"userId":42,"tourneyId":1})"});
    t.Event("playerAdded",
            json::array({{{"playerId", 42}, {"tourneyId", "1"}, {"registartionId", "10"}}}));
    // Success hangs on the answer's registration id being filled in; an empty one is the failure
    // case tested further down. The numeric player id 42 is kept by the client as text.
    EXPECT_TRUE(screen->isRegisterResponseSuccess);
    EXPECT_EQ(t.Text("Tournaments/**/waitingParentMsgText"), "Registration Success");
    EXPECT_EQ(t.client->gamePlayerId, "42");
    // Clears the queue so that the one list request counted below can come only from closing the
    // panel.
    t.client->requestQueue.clear();
    ASSERT_TRUE(t.TryTap("Tournaments/**/close_waiting").ok);
    EXPECT_FALSE(screen->isRegisterResponseSuccess);
    EXPECT_FALSE(t.Shown("Tournaments/waitingParent"));
    EXPECT_EQ(t.Text("Tournaments/**/waitingParentMsgText"), "Please wait");
    EXPECT_EQ(ListRequests(), 1u) << "closing the panel reloads the list";
}

// A long list makes only the rows in view. A row that comes into view later shows its own
// tournament: its countdown where the server's clock stands by now, and its own tap.
TEST_F(ListTest, ALongListShowsEachTournamentWhereverItIsScrolled) {
    constexpr int kTournaments = 500;
    json upcoming = json::array();
    // Pads to two digits, as the date format needs. The last tournament, 499, starts 502 seconds
    // after the clock, at 10:08:22, so minutes and seconds are enough and the hour never changes.
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    for (int i = 0; i < kTournaments; ++i) {
        // Tournament i starts i + 3 seconds after the server's clock; every third is running.
        const std::string start =
            "2026-12-24T10:" + two((i + 3) / 60) + ":" + two((i + 3) % 60) + "Z";
        // The id equals the index in the list, which lets the loop below check any row against the
        // place it stands in, whichever row object shows it.
        upcoming.push_back(Entry(std::to_string(i), "2", i % 3 ? "0" : "1", start));
    }
    TourneyList(List(upcoming));
    ui::ListView* list = screen->upcomingContent;
    EXPECT_EQ(Rows(list), static_cast<std::size_t>(kTournaments));
    EXPECT_LT(list->RowsMade(), 20u);
    EXPECT_EQ(Row(list, 1)->startsTMP->Text(), "00H 00M 04S ");

    t.app.Advance(10.5);  // the first eight have started meanwhile
    // Visits both ends and then the middle. The frame after each move is what brings the rows in
    // line with the new position.
    for (float to : {0.f, 1.f, 0.5f}) {
        list->SetNormalizedPosition(to);
        t.app.Frame();
        for (const auto& child : list->Content()->Children()) {
            auto* row = dynamic_cast<TournamentsItem*>(child.get());
            ASSERT_NE(row, nullptr);
            const int i = static_cast<int>(list->IndexOf(row));
            SCOPED_TRACE(i);
            EXPECT_EQ(row->id, std::to_string(i));
            EXPECT_EQ(row->tournyNameTMP->Text(), "Cup " + std::to_string(i));
            EXPECT_EQ(row->regButtonTMP->Text(), i % 3 ? "REGISTER" : "JOIN");
            // Of the 10.5 seconds passed, ten whole ones count. Tournament 8 starts 11 seconds
            // after the clock and has 1 left, so it shows "00H 00M 01S "; tournament 7 has 0 left
            // and shows nothing.
            const int left = i + 3 - 10;
            EXPECT_EQ(row->startsTMP->Text(),
                      left >= 1 ? ui::English(tournament::SpanText(left)) : "")
                << "the countdown on the server's clock, none once started";
            // Emptied for each row, so that the queue compared below holds just this row's own
            // request and a row left with another tournament's tap would show up.
            t.client->requestQueue.clear();
            const bool taps = row->regButton->Click();
            // The running rows read JOIN, but no entry here carries a registration, so their click
            // is expected to do nothing.
            EXPECT_EQ(taps, i % 3 != 0 && left >= 1) << "registers while ahead, its own id";
            if (taps) {
                EXPECT_EQ(t.Queued(), std::vector<std::string>{
                                          R"(registerTournament {"userId":42,"tourneyId":)" +
                                          std::to_string(i) + "}"});
                // Registering brought up the waiting panel; it is put away before the next row is
                // tried.
                screen->HideWaitingScreen();
            }
        }
    }
    // The scrolling ended in the middle, so row 250 has to exist. The number of rows made is still
    // under 20 after three places, which shows that it does not grow with the distance scrolled.
    EXPECT_NE(list->RowOf(kTournaments / 2), nullptr);
    EXPECT_LT(list->RowsMade(), 20u);
}

TEST_F(ListTest, RegistrationAnswersAndErrorsInTheWaitingPanel) {
    screen->ShowWaitingScreen();
    // An empty registration id means the registration failed. The panel stays open with the
    // failure text, ready for the errors that follow; each step below relies on the state the one
    // before it left.
    t.Event("playerAdded", json::array({{{"playerId", 42}, {"registartionId", ""}}}));
    EXPECT_FALSE(screen->isRegisterResponseSuccess);
    EXPECT_EQ(t.Text("Tournaments/**/waitingParentMsgText"), "Some problem in Registration");
    // The server's words, shown as they came: markup in them reads as typed.
    t.Event("gameError", json::array({{{"message", "This tournament is <b>full</b>"}}}));
    EXPECT_TRUE(t.Shown("Tournaments/waitingParent"));
    EXPECT_EQ(t.As<ui::Label>("Tournaments/**/waitingParentMsgText")->DisplayedUtf8(),
              "This tournament is <b>full</b>");
    t.Event("gameError", json::array({"INVALID"}));  // no "message": the panel closes
    EXPECT_FALSE(t.Shown("Tournaments/waitingParent"));
    t.Event("gameError", json::array({{{"message", "late"}}}));  // panel closed: nothing
    // Closing put the standard text back, and the late message did not replace it, so the next
    // registration does not open with an old error.
    EXPECT_EQ(t.Text("Tournaments/**/waitingParentMsgText"), "Please wait");
}

TEST_F(ListTest, TheCountdownRunsOnTheServersClockAndEndsWithoutAnAction) {
    Toggle(screen->joinedToggle);
    // The start lies 90061 seconds after the clock: 86400 + 3600 + 60 + 1, one of each unit, so
    // that a mistake in any part of the text shows.
    TourneyList(List(json::array(), json::array({Entry("3", "2", "0", "2026-12-25T11:01:01Z",
                                                       {Reg("42", "17")})})));
    ASSERT_EQ(Rows(screen->joinedContent), 1u);
    auto* row = Row(screen->joinedContent, 0);
    EXPECT_EQ(row->startsTMP->Text(), "01D 01H 01M 01S ");
    EXPECT_FALSE(row->regButton->IsInteractable()) << "registered and not started";
    t.app.Advance(1.0);
    EXPECT_EQ(row->startsTMP->Text(), "01D 01H 01M 00S ");
    // A day in which only the countdown moves: one-second frames, so it still ticks each second.
    t.app.AdvanceInFramesOf(90061.0 - 1.0 - 0.5, 1.0);
    // One second had passed before and half a second is held back, so 0.5 seconds remain and the
    // text still reads one second. It reads zero at the start itself and goes blank just after it.
    EXPECT_EQ(row->startsTMP->Text(), "00H 00M 01S ");
    t.app.Advance(0.5);
    EXPECT_EQ(row->startsTMP->Text(), "00H 00M 00S ");
    t.app.Advance(0.1);
    EXPECT_EQ(row->startsTMP->Text(), "");
    // Running out does not turn the row into a JOIN row, since its status is still "0". That takes
    // a new list from the server.
    EXPECT_EQ(row->regButtonTMP->Text(), "REGISTER");
    EXPECT_FALSE(row->regButton->Click());
}

TEST_F(ListTest, RegisteredRowsOnePerOwnRegistrationAndJoinOpensTheJoinScreen) {
    Toggle(screen->joinedToggle);
    // User 42 holds two registrations in tournament 5 and gets two rows, "20" and "22". Tournament
    // 6 has only user 7 and gives none, and the cancelled tournament 7 gives one, which makes
    // three.
    TourneyList(
        List(json::array(),
             json::array({Entry("5", "4", "1", "2026-12-24T09:55:00Z",
                                {Reg("42", "20"), Reg("7", "21"), Reg("42", "22")}),
                          Entry("6", "4", "1", "2026-12-24T09:55:00Z", {Reg("7", "23")}),
                          Entry("7", "4", "3", "2026-12-24T09:55:00Z", {Reg("42", "24")})})));
    ASSERT_EQ(Rows(screen->joinedContent), 3u);
    auto* first = Row(screen->joinedContent, 0);
    EXPECT_EQ(first->tournamentSelected.registrationId, "20");
    EXPECT_EQ(Row(screen->joinedContent, 1)->tournamentSelected.registrationId, "22");
    EXPECT_EQ(first->regButtonTMP->Text(), "JOIN");
    EXPECT_EQ(first->startsLabel->Text(), "RUNNING");
    // All registrations count here, those of other users and repeated ones too: 20, 21 and 22 make
    // 3 of 8.
    EXPECT_EQ(first->playersOutOfTMP->Text(), "3/8");
    EXPECT_EQ(first->gameTypeId, "1");
    EXPECT_EQ(Row(screen->joinedContent, 2)->startsLabel->Text(), "CANCEL");

    ASSERT_TRUE(ui::Tap(first->regButton).ok);
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::Tournaments));
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentJoin));
    EXPECT_EQ(t.Text("TournamentJoin/**/tournamentNameTMP"), "Cup 5");
    EXPECT_EQ(t.Text("TournamentJoin/**/playersTMP"), "3/8");
    // A list that arrives now has no screen to go to.
    TourneyList(List(json::array({Entry("1", "2", "0", "2026-12-25T10:00:00Z")})));
    EXPECT_TRUE(t.IsOpen(MainMenuScreens::TournamentJoin));
    EXPECT_FALSE(t.IsOpen(MainMenuScreens::Tournaments));
}

// The tag on a registered card stands on its top edge: on the first card too it shows whole,
// not cut off by the top of the list.
TEST_F(ListTest, TheRegisteredTagOfTheFirstCardShowsWhole) {
    const json mine = Entry("2", "4", "0", "2026-12-24T11:00:00Z", {Reg("42", "31")});
    TourneyList(List(json::array({mine})));
    auto* badge = Row(screen->upcomingContent, 0)->registeredBadge;
    // Checked before the boxes are compared, because the place of a hidden tag would say nothing
    // about what the player sees.
    ASSERT_TRUE(badge->IsVisible());
    const eng::Rect tag = screen_check::WorldBox(*badge);
    const eng::Rect view = screen_check::WorldBox(*screen->upcomingScrollView);
    EXPECT_TRUE(screen_check::Inside(tag, view, 0))
        << screen_check::Box(tag) << " in " << screen_check::Box(view);
}

// A registration shows on its card; when its tournament starts (the list is asked again once
// the start is due), a prompt over the list names it with JOIN; LATER puts it aside.
TEST_F(ListTest, ARegistrationShowsOnItsCardAndItsStartBringsAPromptWithJoin) {
    const json mine = Entry("2", "4", "0", "2026-12-24T10:00:05Z", {Reg("42", "31")});
    // The registered tournament is sent as upcoming and as active at once. With status "0" it
    // brings up no prompt, even from the active list.
    TourneyList(List(json::array({Entry("1", "4", "0", "2026-12-24T11:00:00Z"), mine}),
                     json::array({mine})));
    EXPECT_FALSE(Row(screen->upcomingContent, 0)->registeredBadge->IsVisible());
    auto* row = Row(screen->upcomingContent, 1);
    EXPECT_TRUE(row->registeredBadge->IsVisible());
    EXPECT_EQ(row->regButtonTMP->Text(), "REGISTER");
    EXPECT_FALSE(row->regButton->IsInteractable());
    EXPECT_FALSE(t.Shown("Tournaments/**/startedPrompt"));

    t.client->requestQueue.clear();
    // The start is 5 seconds after the clock. At 5 seconds nothing is asked yet, and by 7 seconds
    // exactly one request has gone out, so waiting past the start does not repeat it.
    t.app.Advance(5.0);
    EXPECT_EQ(ListRequests(), 0u);
    t.app.Advance(2.0);
    EXPECT_EQ(ListRequests(), 1u) << "asked again once the start is due";
    json running = mine;
    running["status"] = "1";
    TourneyList(List(json::array(), json::array({running})));
    ASSERT_TRUE(t.Shown("Tournaments/**/startedPrompt"));
    EXPECT_EQ(t.Text("Tournaments/**/startedPromptText"), "Cup 2 has started");
    ASSERT_TRUE(t.TryTap("Tournaments/**/startedPrompt/**/later").ok);
    EXPECT_FALSE(t.Shown("Tournaments/**/startedPrompt"));
    // The same running tournament arrives again: lists keep coming while it runs, and LATER has to
    // hold across them.
    TourneyList(List(json::array(), json::array({running})));
    EXPECT_FALSE(t.Shown("Tournaments/**/startedPrompt")) << "put aside";

    // Another one starts: JOIN goes to its join screen.
    json other = Entry("3", "2", "1", "2026-12-24T09:59:00Z", {Reg("42", "32")});
    // Tournament 2 is still in the list but was put aside, so the prompt has to name tournament 3.
    // That one is already running when it is first seen, which is enough to bring the prompt up.
    TourneyList(List(json::array(), json::array({running, other})));
    ASSERT_TRUE(t.Shown("Tournaments/**/startedPrompt"));
    EXPECT_EQ(t.Text("Tournaments/**/startedPromptText"), "Cup 3 has started");
    ASSERT_TRUE(t.TryTap("Tournaments/**/startedPrompt/**/join").ok);
    ASSERT_TRUE(t.IsOpen(MainMenuScreens::TournamentJoin));
    EXPECT_EQ(t.Text("TournamentJoin/**/tournamentNameTMP"), "Cup 3");
}

TEST_F(ListTest, DatesWithLongFractionsOrNoSecondsStillJoinRegisterAndCountDown) {
    // All three clocks stand at 10:00 UTC give or take a fraction of a second; 15:30 at +05:30 is
    // the same moment. Each start is written in the same form, so every pass expects exactly one
    // hour.
    const std::pair<const char*, const char*> clocks[] = {
        // the server's clock, and the upcoming start one hour on in the same form
        {"2026-12-24T10:00:00.123456Z", "2026-12-24T11:00:00.123456Z"},
        {"2026-12-24T15:30:00.1234567+05:30", "2026-12-24T16:30:00.1234567+05:30"},
        {"2026-12-24T10:00Z", "2026-12-24T11:00Z"}};
    for (const auto& [now, start] : clocks) {
        // The pass before ended on the join screen, so the list is opened again and the pointer
        // fetched anew.
        t.Open(MainMenuScreens::Tournaments);
        screen = Tournaments::instance;
        TourneyList(
            List(json::array({Entry("1", "2", "0", start)}), json::array(), json::array(), now));
        ASSERT_EQ(Rows(screen->upcomingContent), 1u) << now;
        auto* upcoming = Row(screen->upcomingContent, 0);
        EXPECT_EQ(upcoming->regButtonTMP->Text(), "REGISTER") << now;
        EXPECT_EQ(upcoming->startsTMP->Text(), "01H 00M 00S ") << now;

        Toggle(screen->joinedToggle);
        TourneyList(List(
            json::array(),
            json::array({Entry("5", "4", "1", "2026-12-24T09:55:00.123456Z", {Reg("42", "20")})}),
            json::array(), now));
        ASSERT_EQ(Rows(screen->joinedContent), 1u) << now;
        ASSERT_TRUE(ui::Tap(Row(screen->joinedContent, 0)->regButton).ok) << now;
        EXPECT_TRUE(t.IsOpen(MainMenuScreens::TournamentJoin)) << now;
    }
}

TEST_F(ListTest, FinishedRowsOnePerRegistrationCaptionedByStatus) {
    Toggle(screen->finishedToggle);
    // Tournament 8 was finished without user 42 and gives no row. The other two differ by status
    // on the button, "2" as FINISH and "3" as CANCEL, while the label reads ENDED for both. In the
    // joined list a cancelled one carries CANCEL on the label instead.
    TourneyList(List(json::array(), json::array(),
                     json::array({Entry("6", "2", "2", "2026-12-24T07:00:00Z", {Reg("42", "2")}),
                                  Entry("7", "4", "3", "2026-12-23T10:00:00Z", {Reg("42", "3")}),
                                  Entry("8", "4", "2", "2026-12-23T10:00:00Z", {Reg("7", "4")})})));
    ASSERT_EQ(Rows(screen->finishedContent), 2u);
    auto* ended = Row(screen->finishedContent, 0);
    auto* cancelled = Row(screen->finishedContent, 1);
    EXPECT_EQ(ended->regButtonTMP->Text(), "FINISH");
    EXPECT_EQ(ended->startsLabel->Text(), "ENDED");
    EXPECT_EQ(cancelled->regButtonTMP->Text(), "CANCEL");
    EXPECT_EQ(cancelled->startsLabel->Text(), "ENDED");
    EXPECT_EQ(cancelled->startsTMP->Text(), "");
    EXPECT_FALSE(cancelled->regButton->Click());
}

TEST_F(ListTest, AnEmptyListLeavesTheRowsAndAnUnreadableClockLeavesThemWithoutActions) {
    TourneyList(List(json::array({Entry("1", "2", "0", "2026-12-25T10:00:00Z")})));
    // All three lists are empty here, and the row already shown stays.
    TourneyList(List(json::array()));
    EXPECT_EQ(Rows(screen->upcomingContent), 1u);
    TourneyList(List(json::array({Entry("1", "2", "0", "2026-12-25T10:00:00Z")}), json::array(),
                     json::array(), "yesterday"));
    // The row is still built although the clock cannot be read. Without a clock there is no time
    // left to work out, so it gets neither a countdown nor a tap.
    ASSERT_EQ(Rows(screen->upcomingContent), 1u);
    EXPECT_EQ(Row(screen->upcomingContent, 0)->startsTMP->Text(), "");
    EXPECT_FALSE(Row(screen->upcomingContent, 0)->regButton->Click());
}

// A tab with nothing to show says so in its own words; rows take the line away.
TEST_F(ListTest, ATabWithoutRowsShowsItsEmptyLine) {
    const json registeredElsewhere =
        json::array({Entry("4", "2", "1", "2026-12-24T09:00:00Z", json::array({Reg("7", "3")}))});
    TourneyList(
        List(json::array({Entry("1", "2", "0", "2026-12-25T10:00:00Z")}), registeredElsewhere));
    EXPECT_FALSE(t.Shown("Tournaments/**/noTournamentText"));
    Toggle(screen->joinedToggle);
    // The active list is not empty, but its only registration belongs to user 7. What counts for
    // the empty line is the rows this user gets, not the entries that arrive.
    TourneyList(List(json::array(), registeredElsewhere));
    EXPECT_EQ(Rows(screen->joinedContent), 0u);
    EXPECT_TRUE(t.Shown("Tournaments/**/noTournamentText"));
    EXPECT_EQ(t.Text("Tournaments/**/noTournamentText"), "No registered tournaments yet");
    Toggle(screen->finishedToggle);
    TourneyList(List(json::array()));
    EXPECT_EQ(t.Text("Tournaments/**/noTournamentText"), "No finished tournaments yet");
    Toggle(screen->upcomingToggle);
    TourneyList(List(json::array({Entry("1", "2", "0", "2026-12-25T10:00:00Z")})));
    EXPECT_FALSE(t.Shown("Tournaments/**/noTournamentText"));
}

TEST_F(ListTest, BackSwitchesTheClientOffAndOpeningAgainReconnects) {
    // The classic connection is activated first so that Back has something to close. The reconnect
    // count is read after the fixture's own opening, so the second opening must add exactly one.
    t.classic->Activate();
    const int made = t.client->reConnectCount;
    ASSERT_TRUE(t.TryTap("Tournaments/**/back").ok);
    EXPECT_FALSE(t.client->IsOn());
    EXPECT_FALSE(t.classic->IsActivated()) << "leaving the list closes the classic connection";
    t.Open(MainMenuScreens::Tournaments);
    EXPECT_EQ(t.client->reConnectCount, made + 1);
}

}  // namespace
