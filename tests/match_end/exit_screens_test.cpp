// The leave question, the no-connection dialog and how each reads on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/picture.h"
#include "engine/sdl_renderer.h"
#include "match_end/match_end_fixture.h"
#include "support/temp_dir.h"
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

// Over the table the back key closes what lies over it first, as a back key does: the rules
// page and the chat and emoji sheets go, back to the table, and nothing is asked; at the bare
// table it asks the exit question, whose "yes" sends the removal and quits.
TEST(LeaveQuestion, TheBackKeyClosesTheRulesAndTheSheetsOverTheTableFirst) {
    EndApp a;
    a.client->Activate();
    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    eng::Node* table = a.Screen(MainMenuScreens::ClassicLudoGamePlay);
    auto back = [&] {
        a.app.E().PressBackKey();
        a.app.Frame();
    };
    ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, "rules"));
    ASSERT_TRUE(a.IsOpen(MainMenuScreens::Rules));
    back();
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::Rules));
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::QuitConfirm));
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::ClassicLudoGamePlay));
    for (const char* sheet : {"chat", "emoji"}) {
        eng::Node* shown = table->Find(std::string(sheet) + "PanelParent");
        ASSERT_NE(shown, nullptr) << sheet;
        ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, sheet));
        ASSERT_TRUE(shown->IsVisible()) << sheet;
        back();
        EXPECT_FALSE(shown->IsVisible()) << sheet;
        EXPECT_FALSE(a.IsOpen(MainMenuScreens::QuitConfirm)) << sheet;
    }
    // The exit question over the rules page answers the key itself and leaves the page open.
    ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, "rules"));
    a.Open(MainMenuScreens::QuitConfirm);
    back();
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::QuitConfirm));
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::Rules));
    back();
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::Rules));
    back();
    ASSERT_TRUE(a.IsOpen(MainMenuScreens::QuitConfirm));
    EXPECT_TRUE(IsQuitApp());
    ASSERT_TRUE(a.Tap(MainMenuScreens::QuitConfirm, "yes"));
    EXPECT_EQ(a.Removals(), 1);
    EXPECT_TRUE(a.app.E().Quitting());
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

// The back key on an open question answers "no", whichever question it is; over a running
// paid match a line names the entry fee at stake, and "yes" still leaves.
TEST(LeaveQuestion, TheBackKeyOnAnOpenQuestionSaysNoAndAPaidMatchNamesItsFee) {
    EndApp a;
    a.client->Activate();
    a.client->gameAmount = "10";
    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    eng::Node* table = a.Screen(MainMenuScreens::ClassicLudoGamePlay);
    auto* back = dynamic_cast<ui::Button*>(table->Find("back"));
    auto feeLine = [&]() -> ui::Label* {
        eng::Node* q = a.Screen(MainMenuScreens::QuitConfirm);
        return q ? dynamic_cast<ui::Label*>(q->Find("entryFeeText")) : nullptr;
    };
    for (bool fromTheTable : {true, false}) {
        if (fromTheTable)
            ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, "back"));
        else
            a.app.E().PressBackKey();  // the exit question over the table
        a.app.Frame();
        ASSERT_TRUE(a.IsOpen(MainMenuScreens::QuitConfirm));
        ASSERT_NE(feeLine(), nullptr);
        EXPECT_TRUE(feeLine()->IsVisible());
        EXPECT_EQ(feeLine()->Text(),
                  "Your entry fee of \xE2\x82\xB9"
                  "10 will be lost.");
        a.app.E().PressBackKey();
        a.app.Frame();
        EXPECT_FALSE(a.IsOpen(MainMenuScreens::QuitConfirm)) << fromTheTable;
        EXPECT_TRUE(back->IsInteractable());
        EXPECT_EQ(a.Removals(), 0);
        EXPECT_FALSE(a.app.E().Quitting());
    }
    // A free match stakes nothing.
    a.client->gameAmount = "0";
    ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, "back"));
    EXPECT_FALSE(feeLine()->IsVisible());
    ASSERT_TRUE(a.Tap(MainMenuScreens::QuitConfirm, "no"));
    a.client->gameAmount = "10";
    ASSERT_TRUE(a.Tap(MainMenuScreens::ClassicLudoGamePlay, "back"));
    ASSERT_TRUE(a.Tap(MainMenuScreens::QuitConfirm, "yes"));
    EXPECT_EQ(a.Removals(), 1);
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

// The table of a started match, then the network goes.
L_SocketController* OfflineAtTheTable(EndApp& a) {
    auto* c = a.client;
    c->Activate();
    c->gameId = "1700000000";
    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    a.app.device->reachable = false;
    a.app.Frame();
    return c;
}

// Offline during a match the dialog covers the table; "reconnect" (back online) makes a new
// connection and starts the rejoin wait, "lobby" sends the removal; both remove the dialog.
TEST(NoConnection, TheDialogReconnectsOrLeaves) {
    for (const char* button : {"reconnect", "lobby"}) {
        EndApp a;
        auto* c = OfflineAtTheTable(a);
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

// While the network stays away the dialog is made once, not in every frame; its "lobby" then
// leaves the match at once, since no server answer can lead the way.
TEST(NoConnection, OfflineTheDialogStaysOneAndItsLobbyLeaves) {
    EndApp a;
    auto* c = OfflineAtTheTable(a);
    ASSERT_TRUE(a.IsOpen(MainMenuScreens::NoInternet));
    // A mark on this dialog: one made anew would not carry it.
    auto* message =
        dynamic_cast<ui::Label*>(a.Screen(MainMenuScreens::NoInternet)->Find("textMsg"));
    ASSERT_NE(message, nullptr);
    message->SetText("the first dialog");
    a.app.Advance(1.0);
    auto* now = dynamic_cast<ui::Label*>(a.Screen(MainMenuScreens::NoInternet)->Find("textMsg"));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Text(), "the first dialog");
    ASSERT_TRUE(a.Tap(MainMenuScreens::NoInternet, "lobby"));
    a.app.Advance(0.2);
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::NoInternet));
    EXPECT_FALSE(a.IsOpen(MainMenuScreens::ClassicLudoGamePlay));
    EXPECT_TRUE(a.IsOpen(MainMenuScreens::Dashboard));
    EXPECT_FALSE(c->IsActivated());
}

// Every pop-up draws over the table: the backdrop dims it and the gold main button stands
// out on the card. With LUDO_SHOT_DIR set the frames are kept as PNGs for a look.
TEST(ExitScreensLook, EachPopUpDrawsItsCardOverADimmedTable) {
    EndApp a;
    auto renderer = std::make_unique<eng::SdlRenderer>(nullptr);
    ASSERT_TRUE(renderer->Ok());
    auto* raw = renderer.get();
    a.app.E().SetRenderer(std::move(renderer));
    const char* dir = std::getenv("LUDO_SHOT_DIR");
    // Without the variable, a folder of this run's own: other runs on the machine shoot the
    // same names.
    const std::filesystem::path shots =
        dir ? std::filesystem::path(dir) : testing_support::FreshTempDir("matchend-shots-");
    auto shoot = [&](const std::string& name) {
        a.app.Frame();
        auto path = shots / ("matchend-" + name + ".png");
        EXPECT_TRUE(raw->Screenshot(path.string())) << name;
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!dir) std::filesystem::remove(path);
        return eng::DecodePicture(bytes);
    };
    auto pixel = [](const eng::Picture& p, eng::Vec2 at) {
        const auto* px =
            &p.rgba[(static_cast<std::size_t>(at.y) * p.width + static_cast<std::size_t>(at.x)) *
                    4];
        return eng::Color{px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, 1};
    };
    auto brightness = [](eng::Color c) { return c.r + c.g + c.b; };
    const eng::Vec2 corner{40, 1240};

    a.Open(MainMenuScreens::ClassicLudoGamePlay);
    auto bare = shoot("table");
    ASSERT_TRUE(bare);
    const float tableCorner = brightness(pixel(*bare, corner));

    struct Case {
        MainMenuScreens screen;
        const char* mainButton;
        const char* shot;
    };
    for (const Case& k : {Case{MainMenuScreens::QuitConfirm, "no", "quit-confirm"},
                          Case{MainMenuScreens::Winner, "play_again", "winner"},
                          Case{MainMenuScreens::NoInternet, "reconnect", "no-internet"},
                          Case{MainMenuScreens::GameCompleted, "home", "game-completed"}}) {
        a.Open(k.screen);
        if (k.screen == MainMenuScreens::Winner) {
            WinnerLooser::instance->SelfWinner(true, "37.5");
            WinnerLooser::instance->ShowStandings(
                {{1, "Meera", 2, true, true, false, "212", 2, "37.5"},
                 {2, "Kabir", 0, false, false, false, "97", 1, "0"},
                 {3, "Isha", 1, false, false, true, "40", 0, "0"}},
                true);
            a.app.Advance(0.5);
        }
        auto frame = shoot(k.shot);
        ASSERT_TRUE(frame) << k.shot;
        EXPECT_LT(brightness(pixel(*frame, corner)), tableCorner * 0.6f) << k.shot << " dims";
        // Near the button's left edge, clear of its caption.
        eng::Node* button = a.Screen(k.screen)->Find(k.mainButton);
        const eng::Vec2 c = button->WorldPosition();
        const eng::Color gold = pixel(*frame, {c.x - button->Size().x / 2 + 16, c.y});
        EXPECT_GT(gold.r, 0.85f) << k.shot;
        EXPECT_GT(gold.g, 0.55f) << k.shot;
        EXPECT_LT(gold.b, 0.3f) << k.shot;
        a.menu->DestroyScreen(k.screen);
    }
    // The other texts of the two questions and of the lost match.
    a.Open(MainMenuScreens::QuitConfirm);
    QuitConfirm::instance->AskAsLeaveMatch();
    shoot("leave-match");
    a.Open(MainMenuScreens::Winner);
    WinnerLooser::instance->SelfWinner(false, "40");
    shoot("loser");
    if (!dir) std::filesystem::remove(shots);
}

}  // namespace
