// The leaderboard's tabs and podium, and the history's two tabs with their
// dates, the won tournament's row and what a failed fetch leaves.
#include <cstdlib>
#include <fstream>

#include "engine/engine.h"
#include "lobby/game_history.h"
#include "lobby/leaderboard.h"
#include "lobby_fixture.h"
#include "match/match_record.h"
#include "support/temp_dir.h"
#include "ui/image.h"
#include "ui/list_view.h"

namespace lobby_test {
namespace {

// Checks the leaderboard and the history screens against a peer that answers in the server's
// place: a test sets the answer for a path, opens the screen from the dashboard, and reads back
// the rows and labels. An answer has to be set before the screen opens or its tab is tapped,
// because that is when the fetch goes out. Each fixture's Open() also stores the screen's
// instance, through which the tests reach its lists. Board() builds a leaderboard answer whose
// amounts fall by 100 per rank, so Board(2) holds P1 with 200 and P2 with 100.
json Board(int n, const std::string& who = "P") {
    json rows = json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back({{"rank", i + 1},
                        {"name", who + std::to_string(i + 1)},
                        {"amount", 100 * (n - i)},
                        {"gamePlayed", 3}});
    return Ok(rows);
}

// The pointer to the screen is null until Open() or the test itself sets it, so Podium() must not
// be called earlier. This Open() hides the base fixture's function of the same name, which returns
// the names of the open screens.
class LeaderboardTest : public LobbyTest {
  protected:
    void Open() {
        Start();
        app.Advance(1.0);
        TapAndSettle("Dashboard/**/leaderboard");
        b = Leaderboard::instance;
        ASSERT_NE(b, nullptr);
    }
    // Reads the three places whether they show or not; an empty place has two empty labels and
    // comes out as "/".
    std::vector<std::string> Podium() {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(b->top3Username[i]->Text() + "/" + b->top3Amount[i]->Text());
        return out;
    }
    // Which podium places show, "123" for all three.
    std::string PlacesShown() {
        std::string out;
        for (const char* p : {"1", "2", "3"})
            if (Shown(std::string("Leaderboard/**/Podium/Place") + p)) out += p;
        return out;
    }
    // Reads just the rows that exist as children. In a long list those are the ones near the view,
    // so a position in the result is not the player's index in the data.
    std::vector<std::string> Rows(ui::ListView* list) {
        std::vector<std::string> out;
        for (auto& row : list->Content()->Children()) {
            auto text = [&](const char* n) {
                return dynamic_cast<ui::Label*>(row->Find(n))->Text();
            };
            out.push_back(text("rankText") + " " + text("nameText") + " " +
                          text("gamesPlayedText") + " " + text("amountText"));
        }
        return out;
    }
    Leaderboard* b = nullptr;
};

TEST_F(LeaderboardTest, TwoEntriesFillTwoRowsAndTwoPodiumPlaces) {
    peer.Answer("/api/user/leaderboard/?type=daily", Board(2));
    Open();
    // Opening the screen asks for the daily board alone; the other two periods are not fetched
    // ahead.
    EXPECT_EQ(peer.Paths("/api/user/leaderboard"),
              std::vector<std::string>{"/api/user/leaderboard/?type=daily"});
    EXPECT_TRUE(Shown("Leaderboard/**/dailyParent"));
    EXPECT_FALSE(Shown("Leaderboard/**/weeklyParent"));
    EXPECT_EQ(Rows(b->contentDaily),
              (std::vector<std::string>{"1 P1 3 " + R + "200", "2 P2 3 " + R + "100"}));
    EXPECT_EQ(Podium(), (std::vector<std::string>{"P1/" + R + "200", "P2/" + R + "100", "/"}));
    EXPECT_EQ(PlacesShown(), "12") << "no empty third place";
    EXPECT_TRUE(Shown("Leaderboard/**/Columns"));
    EXPECT_FALSE(Shown("Leaderboard/noDataText"));
    EXPECT_EQ(b->dailyOptionText->Color(), b->optionOnTextColor);
    EXPECT_EQ(b->weeklyOptionText->Color(), b->optionOffTextColor);
}

TEST_F(LeaderboardTest, SwitchingTabsEmptiesThePodiumFirst) {
    peer.Answer("/api/user/leaderboard/?type=daily", Board(1, "D"));
    // Three weekly players fill the whole podium, so anything left over from them would show once
    // the monthly tab, with two, is chosen.
    peer.Answer("/api/user/leaderboard/?type=weekly", Board(3, "W"));
    Open();
    TapAndSettle("Leaderboard/**/weeklyOptionToggle");
    EXPECT_EQ(Podium()[2], "W3/" + R + "100");
    // The raw command is used here because it can hold the answer back for 300 ms, which leaves a
    // moment to look at the screen between the tap and the answer.
    ASSERT_EQ(peer.Command({{"op", "answer"},
                            {"method", "GET"},
                            {"path", "/api/user/leaderboard/?type=monthly"},
                            {"body", Board(2, "M").dump()},
                            {"delayMs", 300}}),
              "ok");
    // A plain tap, without settling, so that the podium is read while the monthly answer is still
    // on its way.
    Tap("Leaderboard/**/monthlyOptionToggle");
    EXPECT_EQ(Podium(), (std::vector<std::string>{"/", "/", "/"}));
    EXPECT_TRUE(Shown("Leaderboard/**/monthlyParent"));
    EXPECT_FALSE(Shown("Leaderboard/**/weeklyParent"));
    Settle();
    EXPECT_EQ(Podium(), (std::vector<std::string>{"M1/" + R + "200", "M2/" + R + "100", "/"}));
    EXPECT_EQ(b->monthlyOptionText->Color(), b->optionOnTextColor);
    EXPECT_EQ(b->weeklyOptionText->Color(), b->optionOffTextColor);
}

TEST_F(LeaderboardTest, AnAnswerForTheTabLeftBehindIsDropped) {
    Start();
    // The daily answer is slow, so it is still outstanding when the weekly tab is chosen.
    ASSERT_EQ(peer.Command({{"op", "answer"},
                            {"method", "GET"},
                            {"path", "/api/user/leaderboard/?type=daily"},
                            {"body", Board(3, "D").dump()},
                            {"delayMs", 300}}),
              "ok");
    peer.Answer("/api/user/leaderboard/?type=weekly", Board(1, "W"));
    app.Advance(1.0);
    Tap("Dashboard/**/leaderboard");
    // Open() is not used in this test because it settles after the tap, and the daily answer would
    // then arrive before the tab is switched.
    b = Leaderboard::instance;
    TapAndSettle("Leaderboard/**/weeklyOptionToggle");
    // Runs frames past the 300 ms delay, so the daily answer has had time to arrive before the
    // checks.
    FramesUntil([] { return false; }, 0.5);
    EXPECT_EQ(Podium(), (std::vector<std::string>{"W1/" + R + "100", "/", "/"}));
    // The late answer is dropped altogether: it neither changes the podium nor fills the hidden
    // daily list.
    EXPECT_TRUE(b->contentDaily->Content()->Children().empty());
}

TEST_F(LeaderboardTest, EveryBadAnswerShowsNoDataAndNoRows) {
    Open();
    // The cases run from a cut connection and text that is not JSON, through a missing code, a
    // code sent as a string and an error code, to data that is empty, not a list, or a list with
    // an entry that is not an object.
    for (std::string bad :
         {std::string("drop"), std::string("<html>"), std::string("{}"),
          std::string(R"({"code":"500"})"), std::string(R"({"code":500,"errorMessage":"Down"})"),
          std::string(R"({"code":200,"data":[]})"),
          std::string(R"({"code":200,"data":{"rank":1}})"),
          std::string(R"({"code":200,"data":[{"rank":1,"name":"A"},"B"]})")}) {
        SCOPED_TRACE(bad);
        // "drop" is a marker for the loop, not a body to send: the peer breaks off the request
        // instead of answering.
        if (bad == "drop")
            peer.Drop("/api/user/leaderboard/?type=weekly");
        else
            peer.Answer("/api/user/leaderboard/?type=weekly", bad);
        TapAndSettle("Leaderboard/**/weeklyOptionToggle");
        EXPECT_TRUE(Shown("Leaderboard/noDataText"));
        EXPECT_EQ(Text("Leaderboard/noDataText"), "No Data");
        // In the last case the first entry is an object, yet it gets no row either: one bad entry
        // rejects the whole answer.
        EXPECT_TRUE(b->contentWeekly->Content()->Children().empty());
        EXPECT_EQ(Podium(), (std::vector<std::string>{"/", "/", "/"}));
        EXPECT_EQ(PlacesShown(), "") << "no empty podium beside No Data";
        EXPECT_FALSE(Shown("Leaderboard/**/Columns")) << "no headings over an empty list";
        // Leaves the weekly tab, so that the next round's tap is a real change of tab and fetches
        // again.
        Tap("Leaderboard/**/dailyOptionToggle");
        Settle();
    }
}

// A long board makes only the rows in view; scrolled anywhere, each row shows its own player.
TEST_F(LeaderboardTest, ALongBoardShowsEachPlayerWhereverItIsScrolled) {
    constexpr int kPlayers = 5000;
    peer.Answer("/api/user/leaderboard/?type=daily", Board(kPlayers));
    Open();
    ui::ListView* list = b->contentDaily;
    EXPECT_EQ(list->Count(), static_cast<std::size_t>(kPlayers));
    EXPECT_EQ(Podium()[0], "P1/" + R + std::to_string(100 * kPlayers));
    // Both ends and two places between, in jumps rather than steps, so rows are taken over by
    // players far from the ones they showed before. The middle comes last because the check after
    // the loop relies on it.
    for (float to : {0.f, 0.37f, 1.f, 0.5f}) {
        list->SetNormalizedPosition(to);
        app.Frame();
        const auto rows = Rows(list);
        ASSERT_FALSE(rows.empty());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // The list says which player a child row stands for, since its place among the
            // children does not.
            const std::size_t i = list->IndexOf(list->Content()->ChildAt(k));
            // With i counted from 0, the first player has 100 * 5000 = 500000 and the last, at
            // 4999, has 100.
            EXPECT_EQ(rows[k], std::to_string(i + 1) + " P" + std::to_string(i + 1) + " 3 " + R +
                                   std::to_string(100 * (kPlayers - i)));
        }
    }
    // The list was left at 0.5, so the middle player must have a row now.
    EXPECT_NE(list->RowOf(kPlayers / 2), nullptr);
    // Counted after all four jumps: 5000 players are shown with fewer than 30 rows, which holds
    // only if rows are reused.
    EXPECT_LT(list->RowsMade(), 30u);
}

TEST_F(LeaderboardTest, CloseGoesToTheDashboard) {
    Open();
    TapAndSettle("Leaderboard/**/close");
    // The base name is spelled out because this fixture's own Open() hides it.
    EXPECT_EQ(LobbyTest::Open(), std::vector<std::string>{"Dashboard"});
}

// Runs with a data directory of its own, so the match records in it are the ones a test writes,
// and with the time zone fixed, so the expected local times hold on any machine.
class HistoryTest : public LobbyTest {
  protected:
    // The base class is constructed before the members, so the engine can be asked for its data
    // directory here.
    HistoryTest()
        : LobbyTest(testing_support::FreshTempDir("ludo_history_")),
          dir_(eng::Engine::Get().dataDir()) {}
    ~HistoryTest() override {
        std::error_code ec;
        // The overload with an error code is used because it reports a failed removal without
        // throwing, which a destructor must not do.
        std::filesystem::remove_all(dir_, ec);
    }
    void SetUp() override {
        LobbyTest::SetUp();
        const char* tz = std::getenv("TZ");
        // The value is copied before setenv() runs, since the pointer from getenv() may not stay
        // valid after it. An unset variable and an empty one would both be saved as "", so hadTz
        // tells them apart.
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        // India is at UTC+5:30 all year, so the expected times do not depend on the season, and
        // the half hour shows a conversion that handles whole hours alone.
        setenv("TZ", "Asia/Kolkata", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library must read the variable again, or later tests in the same process could go
        // on with the Indian zone.
        tzset();
        LobbyTest::TearDown();
    }
    void Open() {
        Start();
        app.Advance(1.0);
        TapAndSettle("Dashboard/**/game_history");
        g = GameHistory::instance;
        ASSERT_NE(g, nullptr);
    }
    // The labels of each row at the given child positions.
    static std::vector<std::string> Rows(ui::ListView* list, std::vector<int> positions) {
        std::vector<std::string> out;
        for (auto& row : list->Content()->Children()) {
            std::string line;
            for (int p : positions) {
                auto* l = dynamic_cast<ui::Label*>(row->ChildAt(p));
                line += (line.empty() ? "" : " | ") + (l ? l->Text() : "<none>");
            }
            out.push_back(line);
        }
        return out;
    }
    // A match record of the signed-in user on this phone.
    void Record(const std::string& matchId, const std::string& ended) {
        const auto dir = MatchRecorder::Directory(dir_);
        std::filesystem::create_directories(dir);
        // The id's characters from the fourth on end the file name's fraction, so 9001 and 9002
        // give ...000001Z and ...000002Z and do not overwrite each other. An id shorter than three
        // characters would make substr() throw. The file has one JSON object per line, and the
        // temporary stream closes it at the end of the statement, so it is complete before the
        // history is opened.
        std::ofstream(dir / ("20261224T000000.00000" + matchId.substr(3) + "Z-L.jsonl"))
            << R"({"t":0.000,"kind":"record","version":1,"client":"L_","started":")" << ended
            << "\"}\n"
            << R"({"t":0.100,"kind":"context","at":")" << ended
            << R"(","context":{"userId":"42","isClassicLudo":true,"gameAmount":"10","gameId":")"
            << matchId << R"(","gameIsCompleted":true}})"
            << "\n"
            << R"({"t":0.200,"kind":"out","event":"register","body":{}})"
            << "\n";
    }
    std::string savedTz;
    bool hadTz = false;
    GameHistory* g = nullptr;

  private:
    std::filesystem::path dir_;
};

// Two games without an id, with their times in UTC. The type's name sits two levels down, under
// "game" and then "game_type".
json Games() {
    return Ok(json::array({{{"betAmount", 10},
                            {"winAmount", 18},
                            {"createdAt", "2026-12-24T00:00:00.000Z"},
                            {"game", {{"game_type", {{"name", "CLASSIC LUDO"}}}}}},
                           {{"betAmount", 50},
                            {"winAmount", 0},
                            {"createdAt", "2026-12-24T13:05:00.000Z"},
                            {"game", {{"game_type", {{"name", "QUICK LUDO"}}}}}}}));
}

TEST_F(HistoryTest, GamesShowTheirTypeFeesAndTheLocalTimeWithAmPm) {
    peer.Answer("/api/game/history", Games());
    Open();
    EXPECT_TRUE(Shown("GameHistory/**/gameHistoryPanel"));
    EXPECT_FALSE(Shown("GameHistory/**/tournamentHistoryPanel"));
    // 00:00 UTC is 05:30 in the morning in India, and 13:05 UTC is 18:35, shown as 06:35 PM. The
    // numbers are the labels' child positions within a row.
    EXPECT_EQ(
        Rows(g->scrollContent, {1, 2, 3, 4}),
        (std::vector<std::string>{"CLASSIC LUDO | " + R + "10 | " + R + "18 | 12/24/2026 05:30 AM",
                                  "QUICK LUDO | " + R + "50 | " + R + "0 | 12/24/2026 06:35 PM"}));
    EXPECT_FALSE(Shown("GameHistory/noDataTextObject"));
}

TEST_F(HistoryTest, OnlyTheRowsWhoseMatchThisPhoneRecordedOfferAReplay) {
    // This record is 30 seconds after the first row's creation time, close enough to be matched by
    // time alone.
    Record("9001", "2026-12-24T00:00:30Z");  // the first row's time, no id in the history
    // The third row was created 22 hours after this record, so their times cannot link them and
    // the shared id has to.
    Record("9002", "2026-12-23T10:00:00Z");  // the third row's id
    json games = Games();
    games["data"].push_back({{"matchId", "9002"},
                             {"betAmount", 10},
                             {"winAmount", 0},
                             {"createdAt", "2026-12-24T08:00:00.000Z"},
                             {"game", {{"game_type", {{"name", "CLASSIC LUDO"}}}}}});
    peer.Answer("/api/game/history", games);
    Open();
    std::vector<bool> offered;
    for (auto& row : g->scrollContent->Content()->Children()) {
        auto* replay = row->Child("replay");
        // A row with no replay button at all counts as not offering one.
        offered.push_back(replay && replay->IsVisible());
    }
    EXPECT_EQ(offered, (std::vector<bool>{true, false, true}));
    // The labels stay where they were.
    EXPECT_EQ(Rows(g->scrollContent, {1, 2})[0], "CLASSIC LUDO | " + R + "10");
}

// A long history makes only the rows in view; the one at the end shows the last game.
TEST_F(HistoryTest, ALongHistoryShowsEachGameWhereverItIsScrolled) {
    constexpr int kGames = 3000;
    json games = json::array();
    // Each value follows from the index, so a reused row with old text is caught: game 3 is QUICK
    // LUDO with bet 3 and win 6, game 4 is CLASSIC LUDO with bet 4 and win 0.
    for (int i = 0; i < kGames; ++i)
        games.push_back(
            {{"betAmount", i},
             {"winAmount", i % 3 ? 0 : 2 * i},
             {"createdAt", "2026-12-24T00:00:00.000Z"},
             {"game", {{"game_type", {{"name", i % 2 ? "QUICK LUDO" : "CLASSIC LUDO"}}}}}});
    peer.Answer("/api/game/history", Ok(games));
    Open();
    ui::ListView* list = g->scrollContent;
    EXPECT_EQ(list->Count(), static_cast<std::size_t>(kGames));
    for (float to : {0.f, 1.f, 0.5f}) {
        list->SetNormalizedPosition(to);
        app.Frame();
        for (const auto& row : list->Content()->Children()) {
            const std::size_t i = list->IndexOf(row.get());
            const auto label = [&](const char* n) { return row->FindAs<ui::Label>(n); };
            EXPECT_EQ(label("gameType")->Text(), i % 2 ? "QUICK LUDO" : "CLASSIC LUDO") << i;
            EXPECT_EQ(label("betAmount")->Text(), R + std::to_string(i)) << i;
            EXPECT_EQ(label("winAmount")->Text(), R + std::to_string(i % 3 ? 0 : 2 * i)) << i;
            // No match was recorded in this test's data directory, so a replay button showing here
            // would be left over or wrongly matched.
            EXPECT_FALSE(row->Child("replay")->IsActiveSelf()) << i;
        }
    }
    EXPECT_NE(list->RowOf(kGames / 2), nullptr);
    // The same bound as for the leaderboard: 3000 games, three positions, fewer than 30 rows made.
    EXPECT_LT(list->RowsMade(), 30u);
}

TEST_F(HistoryTest, TournamentsShowUtcTimeAndTheWonRowOpaque) {
    // The answer is set for the path without its query, while the request itself must carry the
    // user's id, as checked below. The winner's id comes once as a number and once as a string.
    peer.Answer("/api/game/tournament-history",
                Ok(json::array({{{"title", "Diwali Cup"},
                                 {"entryFee", 20},
                                 {"winningAmount", 500},
                                 {"winner_name", "Meera"},
                                 {"winnerId", 42},
                                 {"scheduledDate", "2026-12-24T05:30:00+05:30"}},
                                {{"title", "Friday Night"},
                                 {"entryFee", 10},
                                 {"winningAmount", 100},
                                 {"winner_name", "Aarav"},
                                 {"winnerId", "7"},
                                 {"scheduledDate", "not a date"}}})));
    Open();
    TapAndSettle("GameHistory/**/tournamentHistoryToggle");
    EXPECT_EQ(peer.Paths("/api/game/tournament-history"),
              std::vector<std::string>{"/api/game/tournament-history?userId=42"});
    EXPECT_TRUE(Shown("GameHistory/**/tournamentHistoryPanel"));
    EXPECT_FALSE(Shown("GameHistory/**/gameHistoryPanel"));
    // 05:30 at +05:30 is midnight UTC, shown as 12:00 AM; in the fixture's local zone it would
    // read 05:30 AM, so the two tabs differ on purpose here. A date that cannot be parsed is shown
    // as it came.
    EXPECT_EQ(Rows(g->tournamentScrollContent, {0, 1, 2, 3, 4}),
              (std::vector<std::string>{
                  "Diwali Cup | " + R + "20 | " + R + "500 | Meera | 12/24/2026 12:00 AM",
                  "Friday Night | " + R + "10 | " + R + "100 | Aarav | not a date"}));
    const auto& rows = g->tournamentScrollContent->Content()->Children();
    // The first tournament was won by user 42, the signed-in one, so its row's background is fully
    // opaque; the other keeps the usual alpha.
    EXPECT_FLOAT_EQ(dynamic_cast<ui::Image*>(rows[0].get())->Color().a, 1.f);
    EXPECT_FLOAT_EQ(dynamic_cast<ui::Image*>(rows[1].get())->Color().a, GameHistory::kRowAlpha);
}

TEST_F(HistoryTest, AFailedFetchKeepsTheLastRowsAndShowsTheEmptyLine) {
    struct Tab {
        const char* path;
        const char* toggle;
        const char* other;
        json good;
    };
    // The fees, winner's name and date are left out on purpose of the count: such an entry still
    // makes a row.
    const json tournaments = Ok(json::array({{{"title", "Cup"}, {"winnerId", 7}}}));
    for (const Tab& tab :
         {Tab{"/api/game/history", "gameHistoryToggle", "tournamentHistoryToggle", Games()},
          Tab{"/api/game/tournament-history", "tournamentHistoryToggle", "gameHistoryToggle",
              tournaments}}) {
        SCOPED_TRACE(tab.path);
        peer.Answer(tab.path, tab.good);
        // The screen is opened on the first pass, after its good answer is set; the second pass
        // goes on with the same screen.
        if (!menu) Open();
        const std::string toggle = std::string("GameHistory/**/") + tab.toggle;
        const std::string other = std::string("GameHistory/**/") + tab.other;
        auto* list = std::string(tab.toggle) == "gameHistoryToggle" ? g->scrollContent
                                                                    : g->tournamentScrollContent;
        // Shows the tab afresh: away and back.
        auto reload = [&] {
            // Tapping the other tab first makes the second tap a change of tab, which is what
            // sends the fetch.
            TapAndSettle(other);
            TapAndSettle(toggle);
        };
        reload();
        // Two rows for the games and one for the tournaments; this is the number each failure
        // below must leave standing.
        const std::size_t rows = tab.good["data"].size();
        ASSERT_EQ(list->Content()->Children().size(), rows);
        // The list with empty data but no code counts as a failure, not as an empty history, and
        // so does a code of 200 without data.
        for (std::string bad :
             {std::string("drop"), std::string("oops"), std::string(R"({"data":[]})"),
              std::string(R"({"code":401,"errorMessage":"Unauthorised"})"),
              std::string(R"({"code":"500"})"), std::string(R"({"code":200})"),
              std::string(R"({"code":200,"data":{"title":"x"}})"),
              std::string(R"({"code":200,"data":[{"betAmount":1},3]})")}) {
            SCOPED_TRACE(bad);
            if (bad == "drop")
                peer.Drop(tab.path);
            else
                peer.Answer(tab.path, bad);
            reload();
            // Unlike the leaderboard, which clears its rows on a bad answer, the history keeps the
            // last good ones and shows the empty line as well.
            EXPECT_EQ(list->Content()->Children().size(), rows);
            EXPECT_TRUE(Shown("GameHistory/noDataTextObject"));
        }
        // An empty list empties the tab.
        peer.Answer(tab.path, Ok(json::array()));
        reload();
        EXPECT_TRUE(list->Content()->Children().empty());
        EXPECT_TRUE(Shown("GameHistory/noDataTextObject"));
    }
}

TEST_F(HistoryTest, CloseClosesOnlyTheHistory) {
    Open();
    TapAndSettle("GameHistory/**/close");
    // The dashboard is the one screen left open, so closing the history did not take it down too.
    EXPECT_EQ(LobbyTest::Open(), std::vector<std::string>{"Dashboard"});
}

}  // namespace
}  // namespace lobby_test
