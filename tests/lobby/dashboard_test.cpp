// The dashboard: its cards from the game types, the online count, the
// profile refresh with what it stores, and where every button leads.
#include "lobby/dashboard.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "lobby/quick_ludo_selection.h"
#include "lobby_fixture.h"
#include "match/match_record.h"
#include "support/temp_dir.h"

namespace lobby_test {
namespace {

using DashboardTest = LobbyTest;

TEST_F(DashboardTest, ShowsTheUserTheBalanceTheOnlineCountAndEveryOfferedCard) {
    json user = StoredUser();
    user["wallet"] = "2000.5";
    user["profilePic"] = nullptr;
    // Set before Start(), because the dashboard asks for the profile while it opens.
    peer.Answer("/api/user/profile", Profile(user));
    Start();
    ASSERT_EQ(Open(), std::vector<std::string>{"Dashboard"});
    EXPECT_EQ(Text("Dashboard/**/nameText"), "Meera");
    // The chip's coin is the balance's rupee sign; the figure beside it has none of its own.
    EXPECT_EQ(Text("Dashboard/**/mainBalanceText"), "2000.5");
    EXPECT_EQ(Text("Dashboard/**/wallet/Coin/Sign"), R);
    EXPECT_EQ(RupeeSigns(Node("Dashboard/**/wallet")), 1);
    // The figure from the profile must reach three places: the label, the game manager's balance
    // and the stored player data. It differs from the stored 1550, so an old value can't pass for
    // it.
    EXPECT_EQ(gm->walletBalance, "2000.5");
    EXPECT_EQ(PrefsManager::GetPlayerData()->wallet, "2000.5");
    EXPECT_EQ(Text("Dashboard/**/onlinePlayersText"), "ONLINE PLAYERS : 12");
    EXPECT_EQ(Text("Dashboard/**/kyc/Text"), "KYC VERIFIED");
    for (const char* card : {"classicLudoObj", "quickLudoObj", "tournamentsObj"})
        EXPECT_TRUE(Shown(std::string("Dashboard/**/") + card)) << card;
    EXPECT_EQ(Text("Dashboard/**/classicLudoObj/Info/typeName"), "CLASSIC LUDO");
    EXPECT_EQ(Text("Dashboard/**/quickLudoObj/Info/typeDescription"), "Two home");
    EXPECT_EQ(Text("Dashboard/**/tournamentsObj/Info/typeId"), "3");
    // The profile is asked for once the game types are in.
    std::vector<std::string> order;
    // The peer lists its requests in the order they came, so comparing the two positions compares
    // the times of asking. A game type request that was never sent would be at end() and fail.
    for (const auto& r : peer.Requests()) order.push_back(r["path"]);
    auto types = std::find(order.begin(), order.end(), "/api/game/type");
    auto profile = std::find(order.begin(), order.end(), "/api/user/profile");
    EXPECT_LT(types, profile);
    // The bar slides in to its place.
    app.Advance(1.0);
    auto* bar = Node("Dashboard/bottomPanel");
    EXPECT_FLOAT_EQ(bar->alpha, 1.f);
    EXPECT_FLOAT_EQ(bar->rect.anchoredPosition.y, Dashboard::kBottomPanelY);
}

TEST_F(DashboardTest, ABalanceNotYetKnownShowsNoFigureRatherThanZero) {
    // A first sign-in keeps no figure; the profile that would bring it fails.
    peer.Answer("/api/user/profile", std::string("{}"), 500);
    PlayerGameDetails record = Record();
    // The record has no wallet at all here, which is different from a wallet of "0"; the label
    // must keep the two apart.
    record.wallet.reset();
    Start(record);
    ASSERT_EQ(Open(), std::vector<std::string>{"Dashboard"});
    EXPECT_EQ(Text("Dashboard/**/mainBalanceText"), "--");
}

TEST_F(DashboardTest, ACardAtStatusZeroStaysHidden) {
    json types = GameTypes();
    // Entry 1 is the quick game. The status is text here, so "0" is what hides the card.
    types["data"][1]["status"] = "0";
    peer.Answer("/api/game/type", types);
    Start();
    EXPECT_TRUE(Shown("Dashboard/**/classicLudoObj"));
    EXPECT_FALSE(Shown("Dashboard/**/quickLudoObj"));
    EXPECT_TRUE(Shown("Dashboard/**/tournamentsObj"));
    // The hidden card takes no room: the tournaments card closes up under the classic one.
    app.Frame();
    // Gives the top edge of a slot: its rectangle's corner taken to world coordinates, so that
    // slots can be compared whatever their parents are.
    const auto top = [this](const char* slot) {
        eng::Node* n = Node(std::string("Dashboard/**/") + slot);
        return n->WorldMatrix().Apply({n->LocalRect().x, n->LocalRect().y}).y;
    };
    // Y grows downward, so top plus height is the bottom edge.
    const float classicBottom =
        top("classicLudoObjSlot") + Node("Dashboard/**/classicLudoObjSlot")->Size().y;
    // The expected gap is 22. Had the quick card's slot kept its room, the distance would be
    // larger by its height and spacing; half a unit is left for rounding.
    EXPECT_NEAR(top("tournamentsObjSlot"), classicBottom + 22, 0.5f);
}

TEST_F(DashboardTest, FailedGameTypesStillRefreshTheProfileAndTheBalance) {
    json user = StoredUser();
    user["wallet"] = "77";
    peer.Answer("/api/user/profile", Profile(user));
    // The real list of games, but without the code around it: good data alone must not bring the
    // cards up.
    const std::string noCode = json{{"data", GameTypes()["data"]}}.dump();
    // The failures run from no answer at all, through a body that isn't JSON and replies with no
    // code or an error code, to a code of 200 whose data is a number instead of a list.
    for (std::string bad :
         {std::string("drop"), std::string("not json"), noCode, std::string(R"({"code":500})"),
          std::string(R"({"code":401,"errorMessage":"Unauthorised"})"),
          std::string(R"({"code":200,"data":7})")}) {
        SCOPED_TRACE(bad);
        // Clears the requests of the round before, which the count at the end of the loop relies
        // on, so the answers the round needs are set again after it.
        peer.Reset();
        peer.Answer("/api/user/profile", Profile(user));
        peer.Answer("/player-count", json{{"success", true}, {"count", 3}});
        if (bad == "drop")
            peer.Drop("/api/game/type");
        else
            peer.Answer("/api/game/type", std::string(bad));
        // Only the first round starts the app. Later ones show the dashboard again, which makes it
        // ask anew.
        if (!menu) {
            Start();
        } else {
            menu->ShowScreen(MainMenuScreens::Dashboard);
            Settle();
        }
        EXPECT_FALSE(Shown("Dashboard/**/classicLudoObj"));
        EXPECT_EQ(Text("Dashboard/**/mainBalanceText"), "77");
        // Exactly one: the failure path must still ask for the profile, but not a second time.
        EXPECT_EQ(peer.Paths("/api/user/profile").size(), 1u);
    }
}

// Without the game types the cards' place says so and offers to ask again: one request per tap.
TEST_F(DashboardTest, WithoutTheGamesALineSaysSoAndRetryAsksOnceMore) {
    peer.Drop("/api/game/type");
    Start();
    ASSERT_TRUE(Shown("Dashboard/**/noGames"));
    EXPECT_EQ(Text("Dashboard/**/noGamesText"), "Could not load the games");
    // A good answer in which no game is open. It gets a line of its own, so the player can tell it
    // from a failed load.
    json none = GameTypes();
    for (json& t : none["data"]) t["status"] = "0";
    peer.Answer("/api/game/type", none);
    TapAndSettle("Dashboard/**/retry");
    EXPECT_TRUE(Shown("Dashboard/**/noGames"));
    EXPECT_EQ(Text("Dashboard/**/noGamesText"), "No games are open right now");
    // The delay keeps the request out long enough for the second tap below to fall while it is
    // pending.
    ASSERT_EQ(peer.Command({{"op", "answer"},
                            {"method", "GET"},
                            {"path", "/api/game/type"},
                            {"body", GameTypes().dump()},
                            {"delayMs", 300}}),
              "ok");
    Tap("Dashboard/**/retry");
    // TryTap reports whether the tap went through instead of failing the test, which suits a
    // button expected to refuse.
    EXPECT_FALSE(TryTap("Dashboard/**/retry").ok) << "no second request while one is out";
    Settle();
    EXPECT_FALSE(Shown("Dashboard/**/noGames"));
    for (const char* card : {"classicLudoObj", "quickLudoObj", "tournamentsObj"})
        EXPECT_TRUE(Shown(std::string("Dashboard/**/") + card)) << card;
    // Three in all: the dropped one from Start(), the retry that found no open games and the
    // delayed retry. The refused tap adds none.
    EXPECT_EQ(peer.Paths("/api/game/type").size(), 3u);
}

TEST_F(DashboardTest, AKycOnlyChangeFromTheProfileScreenIsNotStored) {
    Start();
    json user = StoredUser();
    user["kyc"] = "No";
    peer.Answer("/api/user/profile", Profile(user));
    Dashboard::instance->GetProfile("myprofile");
    Settle();
    // The record in memory follows the profile at once, while the stored copy still has the old
    // text. A test that read only one of them would miss the difference.
    EXPECT_EQ(User().kyc, "No");
    EXPECT_EQ(PrefsManager::GetPlayerData()->kyc, "Yes");
    // A counted change is stored, with the kyc text beside it.
    user["bonus"] = "60";
    peer.Answer("/api/user/profile", Profile(user));
    Dashboard::instance->GetProfile("myprofile");
    Settle();
    EXPECT_EQ(PrefsManager::GetPlayerData()->bonus, "60");
    EXPECT_EQ(PrefsManager::GetPlayerData()->kyc, "No");
}

// A name saved on the profile screen (which has the dashboard fetch the profile) greets the
// player on the dashboard beneath it, not the name it was opened with.
TEST_F(DashboardTest, ANameChangedOnTheProfileShowsOnTheDashboard) {
    Start();
    EXPECT_EQ(Text("Dashboard/**/nameText"), "Meera");
    json user = StoredUser();
    user["name"] = "Meera Rao";
    peer.Answer("/api/user/profile", Profile(user));
    // The dashboard isn't shown again between this call and the check, so the label must be
    // updated by the profile's answer itself.
    Dashboard::instance->GetProfile("myprofile");
    Settle();
    EXPECT_EQ(Text("Dashboard/**/nameText"), "Meera Rao");
}

TEST_F(DashboardTest, TheProfileTableCopiesWhatDiffers) {
    Start();
    // One answer mixes fields to copy, to clear and to leave alone, so a bad field must not stop
    // the good ones beside it from being taken.
    json user = StoredUser();
    user["username"] = "meera2";
    user.erase("name");              // always compared: the record loses it
    user["email"] = nullptr;         // null e-mail: left as it is
    user.erase("referralCode");      // absent: left as it is
    user["winning"] = 1200.25;       // numbers read as their text
    user["bonus"] = json::object();  // the wrong kind: skipped
    peer.Answer("/api/user/profile", Profile(user));
    Dashboard::instance->GetProfile("myprofile");
    Settle();
    const PlayerGameDetails& r = User();
    EXPECT_EQ(r.userName, "meera2");
    // The name is the exception among the missing fields: its absence clears it, while a missing
    // referral code keeps the old one.
    EXPECT_FALSE(r.name.has_value());
    EXPECT_EQ(r.emailId, "m@example.com");
    EXPECT_EQ(r.referralCode, "R42");
    EXPECT_EQ(r.winning, "1200.25");
    // Still the figure from before, since an object can't be read as an amount.
    EXPECT_EQ(r.bonus, "50");
    EXPECT_EQ(PrefsManager::GetPlayerData()->userName, "meera2");
}

TEST_F(DashboardTest, BadProfileAnswersChangeNothing) {
    Start();
    // The last answer holds a well-formed wallet under code 201, so it would show as 1 if the code
    // were not checked. Another has code 200 but text where the user's object belongs.
    for (std::string bad :
         {std::string("drop"), std::string("<html>"), std::string("{\"data\":{}}"),
          std::string("{\"code\":401,\"errorMessage\":\"Unauthorised\"}"),
          std::string("{\"code\":200,\"data\":{\"userData\":\"x\"}}"),
          std::string("{\"code\":200}"),
          std::string(R"({"code":"201","data":{"userData":{"wallet":1}}})")}) {
        SCOPED_TRACE(bad);
        if (bad == "drop")
            peer.Drop("/api/user/profile");
        else
            peer.Answer("/api/user/profile", bad);
        Dashboard::instance->GetProfile("dashboard");
        Settle();
        // One run serves the whole loop, so a value let in by one bad answer would still be seen
        // in the rounds after it.
        EXPECT_EQ(Text("Dashboard/**/mainBalanceText"), "1550");
        EXPECT_EQ(User().wallet, "1550");
        EXPECT_EQ(User().name, "Meera");
    }
}

TEST_F(DashboardTest, AnOnlineCountWithoutSuccessLeavesTheLabel) {
    // Both parts are needed: a count with success false, a count with no success and a success
    // with no count are each turned down.
    for (std::string bad : {std::string(R"({"success":false,"count":99})"), std::string("drop"),
                            std::string("<html>"), std::string(R"({"success":true})"),
                            std::string(R"({"count":5})"), std::string("[1,2]")}) {
        SCOPED_TRACE(bad);
        if (bad == "drop")
            peer.Drop("/player-count");
        else
            peer.Answer("/player-count", bad);
        if (!menu) {
            Start();
        } else {
            menu->ShowScreen(MainMenuScreens::Dashboard);
            Settle();
        }
        // The dash is what the label shows before any count has come. A figure here would mean
        // that a bad answer was used.
        EXPECT_EQ(Text("Dashboard/**/onlinePlayersText"), "ONLINE PLAYERS : -");
    }
}

TEST_F(DashboardTest, EveryButtonOpensItsScreen) {
    Start();
    // Pairs the name of each button's node with the screen it must open. The names are part of the
    // layout, so renaming a node there breaks this table.
    const std::pair<const char*, MainMenuScreens> routes[] = {
        {"tournaments", MainMenuScreens::Tournaments},
        {"wallet", MainMenuScreens::Wallet},
        {"profile", MainMenuScreens::Profile},
        {"settings", MainMenuScreens::Settings},
        {"leaderboard", MainMenuScreens::Leaderboard},
        {"helpdesk", MainMenuScreens::HelpDesk},
        {"how_to_play", MainMenuScreens::GamePlayInstruction},
        {"referNEarn", MainMenuScreens::ReferAndEarn},
        {"game_history", MainMenuScreens::GameHistory},
        {"kyc", MainMenuScreens::KYC},
    };
    for (auto [button, screen] : routes) {
        SCOPED_TRACE(button);
        // The tap of the round before left another screen open, so each round goes back to the
        // dashboard first.
        menu->ShowScreen(MainMenuScreens::Dashboard);
        Settle();
        app.Advance(1.0);  // the bar is in
        Tap(std::string("Dashboard/**/") + button);
        EXPECT_TRUE(menu->IsScreenActive(screen));
    }
}

TEST_F(DashboardTest, TheGameCardsOpenTheSelectionInTheirMode) {
    Start();
    // The flag stands for the classic game. The type is the id the server gave the game, kept as
    // text, and the selection must be opened with both.
    for (auto [button, classic, type] :
         {std::tuple{"classic_ludo", true, "1"}, std::tuple{"quick_ludo", false, "2"}}) {
        SCOPED_TRACE(button);
        menu->ShowScreen(MainMenuScreens::Dashboard);
        Settle();
        app.Advance(1.0);
        Tap(std::string("Dashboard/**/") + button);
        auto* s = QuickLudoSelection::instance;
        // Stops the test before the pointer is used, should the tap not have opened the selection.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->mode, classic ? MatchMode::Classic : MatchMode::Quick);
        EXPECT_EQ(s->gameTypeId, type);
        // The mode and type are checked right after the tap; the title is read once the screen has
        // settled.
        Settle();
        EXPECT_EQ(Text("QuickLudoSelection/**/titleText"), classic ? "CLASSIC LUDO" : "QUICK LUDO");
    }
}

// A match the app was seated at when it last stopped (killed while the table was open): the
// first dashboard of the next run takes the player back to it, and only to such a match.
class ResumeTest : public LobbyTest {
  protected:
    // Each test gets a data folder of its own, so a record written by one can't be found by the
    // next.
    ResumeTest() : LobbyTest(testing_support::FreshTempDir("ludo_resume_")) {}
    ~ResumeTest() override {
        // With an error code remove_all reports a failure instead of throwing, which matters in a
        // destructor. This body runs before the base fixture is torn down.
        std::error_code ec;
        std::filesystem::remove_all(eng::Engine::Get().dataDir(), ec);
    }
    // The wall clock `ago` seconds back, as the record writes it.
    static std::string Ago(int ago) {
        // Times are counted from now, because whether a match is taken up depends on how long ago
        // it was last heard of.
        const std::time_t t = std::chrono::system_clock::to_time_t(
            std::chrono::system_clock::now() - std::chrono::seconds(ago));
        char buf[32];
        std::tm tm{};
        // UTC, to match the Z that the format writes. The text is 20 characters long, so the
        // buffer has room to spare.
        gmtime_r(&t, &tm);
        std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
        return buf;
    }
    // A record of user `user` at match 777 (seat 42), last heard of `ago` seconds back; `tail`
    // adds lines after the match began.
    void WriteRecord(const std::string& clientName, const std::string& user, int ago,
                     const std::string& tail = "") {
        // The folder comes from the recorder itself, so the record lies where the app will look
        // for it.
        const auto dir = MatchRecorder::Directory(eng::Engine::Get().dataDir());
        // The data folder is new, so the record's folder may not exist yet, and opening the file
        // would not create it.
        std::filesystem::create_directories(dir);
        // The file's name ends in the first letter of the client's name: "L_" gives "-L.jsonl".
        // The times inside agree with each other: with ago 20 the record started 80 seconds back,
        // and its context line at t 60 is 20 seconds back. The stream is a temporary, so the file
        // is written and closed when this statement ends, before the app starts.
        std::ofstream(dir / ("20270103T000000.000000Z-" + clientName.substr(0, 1) + ".jsonl"))
            << R"({"t":0.000,"kind":"record","version":1,"client":")" << clientName
            << R"(","started":")" << Ago(ago + 60) << "\"}\n"
            << R"({"t":0.100,"kind":"out","event":"register","body":{}})"
            << "\n"
            << R"({"t":0.200,"kind":"in","event":"playerAdded","args":[{"playerId":"42"}]})"
            << "\n"
            << R"({"t":60.000,"kind":"context","at":")" << Ago(ago) << R"(","context":{"userId":")"
            << user << R"(","isQuickLudo":true,"gameAmount":"50","gameId":"777",)"
            << R"("gameIsCompleted":false,"result":""}})"
            << "\n"
            << tail;
    }
};

TEST_F(ResumeTest, AMatchUnfinishedWhenTheAppStoppedIsJoinedAgain) {
    // Must come before Start(), as the record is looked for when the first dashboard opens.
    WriteRecord("L_", "42", 20);
    Start();
    ASSERT_TRUE(client->IsActivated()) << "the match client is on, for the rejoin";
    // The checks from here on compare the client with the record written above: match 777, seat
    // 42, a quick game for 50, not completed.
    EXPECT_EQ(client->gameId, "777");
    EXPECT_EQ(client->gamePlayerId, "42");
    EXPECT_EQ(client->mode, MatchMode::Quick);
    EXPECT_EQ(client->gameAmount, "50");
    EXPECT_FALSE(client->gameIsCompleted);
}

struct ResumeCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from row to row.
    const char* name;
    const char* client;
    const char* user;
    // Seconds since the match was last heard of.
    int ago;
    // Lines added after the context line, at t 61, one second later; empty when the row differs in
    // some other way.
    const char* tail;
};
// Each row departs in one respect from the record that is resumed above (client "L_", user 42, 20
// seconds ago, no tail), so a failure points to the check that is missing. The first three end the
// match: won, over without a result, or left by the player. The others are an hour old, another
// user's, or a tournament's. The age limit itself isn't pinned: it lies somewhere between 20 and
// 3600 seconds.
const ResumeCase kNotResumed[] = {
    {"Won", "L_", "42", 20,
     R"({"t":61.000,"kind":"context","context":{"gameIsCompleted":true,"result":"won"}})"
     "\n"},
    {"Over", "L_", "42", 20,
     R"({"t":61.000,"kind":"context","context":{"gameIsCompleted":true}})"
     "\n"},
    {"Left", "L_", "42", 20,
     R"({"t":61.000,"kind":"out","event":"removePlayer","body":{"userid":"42"}})"
     "\n"},
    {"LongAgo", "L_", "42", 3600, ""},
    {"AnotherUsers", "L_", "43", 20, ""},
    {"ATournaments", "T_", "42", 20, ""},
};

// Takes the record writing from the fixture above and adds the parameter, which TEST_P needs.
class NotResumedTest : public ResumeTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(NotResumedTest, NoOtherMatchIsTakenUp) {
    const ResumeCase& k = GetParam();
    WriteRecord(k.client, k.user, k.ago, k.tail);
    Start();
    // Start() must end on a client that was never switched on; one that joined and then left would
    // not be told apart here.
    EXPECT_FALSE(client->IsActivated());
    EXPECT_EQ(client->gameId, "");
}
// Names the runs after their rows, as in Records/NotResumedTest.NoOtherMatchIsTakenUp/Won, instead
// of by number.
INSTANTIATE_TEST_SUITE_P(Records, NotResumedTest, ::testing::ValuesIn(kNotResumed),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lobby_test
