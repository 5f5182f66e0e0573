// The leave question, the no-connection dialog and how each reads on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/sdl_renderer.h"
#include "match_end/match_end_fixture.h"
#include "table/quit_confirm.h"
#include "table/winner_looser.h"
#include "ui/label.h"
#include "ui/theme.h"

using match_end_test::EndApp;
using nlohmann::json;

namespace {

bool IsQuitApp() {
    return QuitConfirm::instance && QuitConfirm::instance->isQuitApp;
}

// The device's back key asks the exit question: on the dashboard "yes" quits and sends
// nothing; on a table or a waiting screen it sends the removal first.
TEST(LeaveQuestion, BackKeyAsksTheExitQuestion) {
    for (auto where : {MainMenuScreens::Dashboard, MainMenuScreens::ClassicLudoGamePlay,
                       MainMenuScreens::PlayerFinding}) {
        EndApp a;
        a.client->Activate();
        a.Open(where);
        a.app.E().PressBackKey();
        a.app.Frame();
        ASSERT_TRUE(a.IsOpen(MainMenuScreens::QuitConfirm)) << MainMenuScreensName(where);
        EXPECT_TRUE(IsQuitApp());
        ASSERT_TRUE(a.Tap(MainMenuScreens::QuitConfirm, "yes"));
        EXPECT_EQ(a.Removals(), where == MainMenuScreens::Dashboard ? 0 : 1);
        EXPECT_TRUE(a.app.E().Quitting()) << MainMenuScreensName(where);
    }
}

// The table's back button asks the leave question: "yes" sends the removal once and keeps
// the app running; "no" closes the question and gives the table its back button back.
TEST(LeaveQuestion, TheTablesBackButtonAsksTheLeaveQuestion) {
    EndApp a;
    a.client->Activate();
    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    eng::Node* table = a.Screen(MainMenuScreens::ClassicLudoGamePlay);
    auto* back = dynamic_cast<ui::Button*>(table->Find("back"));
    eng::Node* blocker = table->Find("hidePanelWhenBack");
    ASSERT_TRUE(back && blocker);

    ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, "back"));
    ASSERT_TRUE(a.IsOpen(MainMenuScreens::QuitConfirm));
    EXPECT_FALSE(IsQuitApp());
    auto* title =
        dynamic_cast<ui::Label*>(a.Screen(MainMenuScreens::QuitConfirm)->Find("titleText"));
    EXPECT_EQ(title->Text(), "Leave Match");
    EXPECT_FALSE(back->IsInteractable());
    EXPECT_TRUE(blocker->IsVisible());
    ASSERT_TRUE(a.Tap(MainMenuScreens::QuitConfirm, "no"));
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::QuitConfirm));
    EXPECT_TRUE(back->IsInteractable());
    EXPECT_FALSE(blocker->IsVisible());
    EXPECT_EQ(a.Removals(), 0);

    ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, "back"));
    ASSERT_TRUE(a.Tap(MainMenuScreens::QuitConfirm, "yes"));
    EXPECT_FALSE(a.Tap(MainMenuScreens::QuitConfirm, "yes")) << "one answer";
    EXPECT_EQ(a.Removals(), 1);
    EXPECT_FALSE(a.app.E().Quitting());
    a.client->HandleEvent("removePlayer", json::parse(R"([{"userid":"42"}])"));
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::Dashboard));
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::QuitConfirm));
}

// The waiting screen's back button asks the same leave question.
TEST(LeaveQuestion, TheWaitingScreensBackButtonAsksTheLeaveQuestion) {
    EndApp a;
    a.client->Activate();
    a.Open(MainMenuScreens::PlayerFinding);
    ASSERT_TRUE(a.Tap(MainMenuScreens::PlayerFinding, "back"));
    ASSERT_TRUE(a.IsOpen(MainMenuScreens::QuitConfirm));
    EXPECT_FALSE(IsQuitApp());
    ASSERT_TRUE(a.Tap(MainMenuScreens::QuitConfirm, "yes"));
    EXPECT_EQ(a.Removals(), 1);
    EXPECT_FALSE(a.app.E().Quitting());
    a.client->HandleEvent("removePlayer", json::parse(R"([{"userid":"42"}])"));
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::Dashboard));
}

// Offline during a match the dialog covers the table; "reconnect" (back online) makes a new
// connection and starts the rejoin wait, "lobby" sends the removal; both remove the dialog.
TEST(NoConnection, TheDialogReconnectsOrLeaves) {
    for (const char* button : {"reconnect", "lobby"}) {
        EndApp a;
        auto* c = a.client;
        c->Activate();
        c->gameId = "1700000000";
        a.Open(MainMenuScreens::ClassicLudoGamePlay);
        a.app.device->reachable = false;
        a.app.Frame();
        ASSERT_TRUE(a.IsOpen(MainMenuScreens::NoInternet));
        a.app.device->reachable = true;
        const int connections = c->reConnectCount;
        ASSERT_TRUE(a.Tap(MainMenuScreens::NoInternet, button));
        EXPECT_FALSE(a.IsOpen(MainMenuScreens::NoInternet));
        if (std::string(button) == "reconnect") {
            EXPECT_EQ(c->reConnectCount, connections + 1);
            EXPECT_TRUE(c->isCalledRejoinOnce);
            EXPECT_EQ(a.Removals(), 0);
        } else {
            EXPECT_EQ(a.Removals(), 1);
        }
        EXPECT_TRUE(a.IsOpen(MainMenuScreens::ClassicLudoGamePlay));
    }
}

// Every pop-up draws over the table: the backdrop dims it, the card and the gold button
// stand out. With LUDO_SHOT_DIR set the frames are kept as PNGs for a look.
TEST(ExitScreensLook, EachPopUpDrawsItsCardOverADimmedTable) {
    EndApp a;
    auto renderer = std::make_unique<eng::SdlRenderer>(nullptr);
    ASSERT_TRUE(renderer->Ok());
    auto* raw = renderer.get();
    a.app.E().SetRenderer(std::move(renderer));
    const char* dir = std::getenv("LUDO_SHOT_DIR");
    auto shoot = [&](const std::string& name) {
        a.app.Frame();
        auto path = (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) /
                    ("matchend-" + name + ".png");
        EXPECT_TRUE(raw->Screenshot(path.string())) << name;
        if (!dir) std::filesystem::remove(path);
    };
    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    a.Open(MainMenuScreens::QuitConfirm);
    shoot("quit-confirm");
    QuitConfirm::instance->AskAsLeaveMatch();
    shoot("leave-match");
    a.Open(MainMenuScreens::Winner);
    WinnerLooser::instance->SelfWinner(true, "37.5");
    a.app.Advance(0.5);
    shoot("winner");
    WinnerLooser::instance->SelfWinner(false, "40");
    shoot("loser");
    a.Open(MainMenuScreens::NoInternet);
    shoot("no-internet");
    a.Open(MainMenuScreens::GameCompleted);
    shoot("game-completed");
}

}  // namespace
