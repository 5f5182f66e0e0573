// Whole matches against the local backend's bot, end to end: the ludo binary driven through
// its automation console, tapping what a person taps, from the fee to the result screen and
// back to the lobby; the classic one loses its connection on the way and rejoins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/console_app.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::LocalBackend;

namespace {

const char* kDemoPassword = "E2e-match-pass1";
const std::string R = "\xE2\x82\xB9";
const std::string T = "ClassicLudoGamePlay";
constexpr int kMatchSeconds = 20;

// The wallet figure the dashboard shows (its sign stands beside it), as a number of rupees.
double Rupees(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return text.empty() || *end ? -1 : v;
}

class MatchE2E : public testing_support::BackendE2E {
  protected:
    MatchE2E()
        : BackendE2E(kDemoPassword, "match",
                     {"--admin", "--match-seconds", std::to_string(kMatchSeconds)}) {}

    // Ends once the dashboard's answers are in: until the profile's has come (in real time,
    // while game time moves only by "wait") a first sign-in shows the wallet as 0.
    void LogIn() {
        LogInDemo();
        ASSERT_TRUE(app->WaitFor([&] {
            return app->State("engine")["requests"] == 0 &&
                   Rupees(app->Text("Dashboard/**/mainBalanceText")) >= 0;
        })) << app->Text("Dashboard/**/mainBalanceText")
            << " " << app->State("engine").dump();
        app->Ok("wait 1");  // the button bar slides in
    }

    // With LUDO_SHOT_DIR set, a frame kept for a look.
    void Shot(const std::string& name) {
        if (const char* d = std::getenv("LUDO_SHOT_DIR"))
            app->Ok("shot " + (fs::path(d) / ("match-e2e-" + name + ".png")).string());
    }
};

TEST_F(MatchE2E, AClassicMatchLosesItsConnectionRejoinsOnceAndEndsOnTheDashboard) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const double before = Rupees(app->Text("Dashboard/**/mainBalanceText"));
    StartFirstFeeMatch("classic_ludo", "GreenToggle");
    EXPECT_EQ(app->Text(T + "/**/gameTypeText"), "CLASSIC");

    int reconnectsBefore = 0;
    auto dropped = [&] {
        reconnectsBefore = app->State()["reConnectCount"];
        EXPECT_EQ(LocalBackend::Post("/admin/drop-user", R"({"userId":1})"), 200);
        // The drop is seen within a frame; the new connection rejoins the running match.
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["rejoinCount"] == 1; }, 20));
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }, 20));
    };
    Played p = PlayToTheResult(kMatchSeconds + 40, dropped);
    ASSERT_TRUE(app->WaitFor([&] { return !app->Text("Winner/**/youWonTMP").empty(); }));
    json s = app->State();
    EXPECT_GT(p.rolls, 0);
    EXPECT_GT(p.moves, 0);
    EXPECT_GT(s["reConnectCount"].get<int>(), reconnectsBefore);
    EXPECT_EQ(s["rejoinCount"], 1) << "one rejoin for one drop";
    EXPECT_TRUE(app->Visible(T)) << "the result opens over the table";

    const bool won = app->Text("Winner/**/youWonTMP") == "You Won";
    Shot("classic-result");
    EXPECT_EQ(app->Text("Winner/**/amountTMP"), R + "18");
    EXPECT_EQ(app->Visible("Winner/**/congratulationText"), won);

    app->Ok("tap Winner/**/home");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    EXPECT_TRUE(app->WaitFor([&] { return app->State()["active"] == false; }))
        << "the server's answer closes the match";
    // Fee paid, and the prize credited exactly when the screen said so.
    const double expected = before - 10 + (won ? 18 : 0);
    EXPECT_TRUE(app->WaitFor([&] {
        return Rupees(app->Text("Dashboard/**/mainBalanceText")) == expected;
    })) << app->Text("Dashboard/**/mainBalanceText")
        << " expected " << expected;
}

// The quick match goes offline on the way: the no-connection dialog covers the table, and
// its "reconnect" (once the network is back) rejoins the match.
TEST_F(MatchE2E, AQuickMatchGoesOfflineReconnectsAndPlaysAgainInQuickMode) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const double before = Rupees(app->Text("Dashboard/**/mainBalanceText"));
    StartFirstFeeMatch("quick_ludo", "RedToggle");
    EXPECT_EQ(app->Text(T + "/**/gameTypeText"), "QUICK");
    auto offline = [&] {
        app->Ok("net offline");
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible("NoInternet/**/reconnect"); }));
        Shot("no-internet");
        app->Ok("net online");
        app->Ok("tap NoInternet/**/reconnect");
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["rejoinCount"] == 1; }, 20));
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }, 20));
        EXPECT_FALSE(app->Visible("NoInternet"));
    };
    Played p = PlayToTheResult(kMatchSeconds + 40, offline);
    ASSERT_TRUE(app->WaitFor([&] { return !app->Text("Winner/**/youWonTMP").empty(); }));
    EXPECT_GT(p.rolls, 0);
    const std::string outcome = app->Text("Winner/**/youWonTMP");
    Shot("quick-result");
    ASSERT_TRUE(outcome == "You Won" || outcome == "You Lose") << outcome;
    EXPECT_EQ(app->Text("Winner/**/amountTMP"), R + "18");

    app->Ok("tap Winner/**/play_again");
    ASSERT_TRUE(app->WaitForScreens(json::array({"QuickLudoSelection"}), 20))
        << app->Screens().dump();
    // The selection takes its mode on its first frame.
    EXPECT_TRUE(app->WaitFor([&] {
        return app->Text("QuickLudoSelection/**/titleText") == "QUICK LUDO";
    })) << app->Text("QuickLudoSelection/**/titleText");
    // Back to the dashboard: the fee paid, and the prize credited exactly when the screen said
    // so.
    app->Ok("tap QuickLudoSelection/**/close");
    ASSERT_TRUE(app->WaitForScreens(json::array({"Dashboard"})));
    const double expected = before - 10 + (outcome == "You Won" ? 18 : 0);
    EXPECT_TRUE(app->WaitFor([&] {
        return Rupees(app->Text("Dashboard/**/mainBalanceText")) == expected;
    })) << app->Text("Dashboard/**/mainBalanceText")
        << " expected " << expected;
}

}  // namespace
