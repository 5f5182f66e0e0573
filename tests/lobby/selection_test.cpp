// The game selection: its mode texts, the fee list, the game lookup and its
// outcomes, what the match client is handed, "close" with and without a
// registration, and the server's events that it answers.
#include "lobby/quick_ludo_selection.h"
#include "lobby_fixture.h"
#include "match/match_fixture.h"
#include "ui/list_view.h"

namespace lobby_test {
namespace {

// The fixture for the selection screen on top of the full signed-in app. `s` stays null until
// OpenSelection or the test itself has opened the screen, and Selected() reads through it, so call
// that only afterwards. Play, the error label and the fee items are looked up by node path at each
// call instead.
class SelectionTest : public LobbyTest {
  protected:
    // The dashboard's classic (or quick) card, tapped as a person would.
    void OpenSelection(bool classic = true) {
        // Both the dashboard and the selection ask the server as they open, so a test scripts its
        // peer answers before calling this.
        Start();
        app.Advance(1.0);
        TapAndSettle(classic ? "Dashboard/**/classic_ludo" : "Dashboard/**/quick_ludo");
        s = QuickLudoSelection::instance;
        // The ASSERT macros return without a value, so a helper that uses them has to stay void.
        ASSERT_NE(s, nullptr);
    }
    // The fee items in list order: their names and fee labels.
    std::vector<std::string> Fees() {
        // An entry joins the item's name and its label, for instance "0:" followed by the rupee
        // sign and 10. The name is the variant's position in the server's answer, which is how a
        // test can tell which variants were left out.
        std::vector<std::string> out;
        // Children already marked destroyed can still hang under the content node. Counting them
        // would mix an earlier list into the current one.
        for (auto& item : Node("QuickLudoSelection/**/amountItemContent/Content")->Children())
            if (!item->IsDestroyed())
                out.push_back(
                    item->Name() + ":" +
                    Text("QuickLudoSelection/**/Content/" + item->Name() + "/Info/amountText"));
        return out;
    }
    std::string Selected() {
        // With no active toggle the result is the empty string, which the tests use to mean that
        // no fee is chosen.
        auto* t = s->amountItemToggleGroup->ActiveToggle();
        return t ? t->Name() : "";
    }
    ui::Button* PlayButton() { return As<ui::Button>("QuickLudoSelection/**/play"); }
    ui::Label* Error() { return As<ui::Label>("QuickLudoSelection/**/errorTMP"); }
    // Call this after Start(), which sets the refusing address itself, and before the screen
    // opens, because opening switches the client on and it then connects.
    void UsePeer(match_test::Peer& p) { client->socketAddressOverride = p.Address(); }

    QuickLudoSelection* s = nullptr;
};

TEST_F(SelectionTest, ClassicShowsItsTextsAndOnlyActiveFeesWithTheFirstSelected) {
    json v = Variants();
    // Switches off the middle variant (fee 50). The items left are named 0 and 2, not 0 and 1:
    // names keep the position in the answer.
    v["data"][1]["status"] = "0";
    peer.Answer("/api/game/varient", v);
    OpenSelection();
    EXPECT_EQ(Text("QuickLudoSelection/**/titleText"), "CLASSIC LUDO");
    EXPECT_EQ(Text("QuickLudoSelection/**/info1Text"),
              "IN CLASSIC LUDO, TAKE YOUR 4 GOTIS/\nPAWNS HOME");
    EXPECT_EQ(Text("QuickLudoSelection/**/mainBalanceText"), "1550");
    EXPECT_EQ(RupeeSigns(Node("QuickLudoSelection/**/wallet")), 1);  // the coin's
    EXPECT_EQ(Fees(), (std::vector<std::string>{"0:" + R + "10", "2:" + R + "100"}));
    EXPECT_EQ(Selected(), "0");
    EXPECT_TRUE(client->IsActivated()) << "opening switches the match client on";
}

// A fee says how many sit at its table when the variant tells; an odd or missing count shows none.
TEST_F(SelectionTest, EachFeeShowsTheSeatsOfItsTable) {
    json v = Variants();
    // The count may come as a number or as text: 2 and "4" both give a chip, "9" gives none, and
    // the fourth variant has no such field.
    v["data"][0]["players"] = 2;
    v["data"][1]["players"] = "9";
    v["data"][2]["players"] = "4";
    v["data"].push_back({{"id", 4}, {"value", 500}, {"status", "1"}});
    peer.Answer("/api/game/varient", v);
    OpenSelection();
    // A null text stands for a chip that must not be shown; its label is then not read at all.
    const std::pair<const char*, const char*> seats[] = {
        {"0", "2 PLAYERS"}, {"1", nullptr}, {"2", "4 PLAYERS"}, {"3", nullptr}};
    for (const auto& [item, text] : seats) {
        const std::string chip =
            std::string("QuickLudoSelection/**/Content/") + item + "/Info/PlayersChip";
        EXPECT_EQ(Shown(chip), text != nullptr) << item;
        if (text) {
            EXPECT_EQ(Text(chip + "/playersText"), text) << item;
        }
    }
}

TEST_F(SelectionTest, AnInactiveFirstVariantLeavesNoneSelectedAndPlayDoesNothing) {
    json v = Variants();
    // With the first variant off, the selection does not move on to the next active one, so play
    // has no fee to look a game up with.
    v["data"][0]["status"] = "0";
    peer.Answer("/api/game/varient", v);
    OpenSelection(false);
    EXPECT_EQ(Text("QuickLudoSelection/**/titleText"), "QUICK LUDO");
    EXPECT_EQ(Text("QuickLudoSelection/**/info1Text"),
              "IN QUICK LUDO, TAKE ONLY 2 GOTIS/\nPAWNS HOME");
    EXPECT_EQ(Fees().size(), 2u);
    EXPECT_EQ(Selected(), "");
    TapAndSettle("QuickLudoSelection/**/play");
    // No lookup was sent, and so the button was not locked either.
    EXPECT_TRUE(peer.Paths("/api/game?").empty());
    EXPECT_TRUE(PlayButton()->IsInteractable());
}

TEST_F(SelectionTest, BadVariantAnswersLeaveNoHalfList) {
    // One app runs through all the answers, so each round also shows that nothing of the previous
    // list stays. In the fifth answer a good entry is followed by the bare number 7, and the whole
    // list is dropped. In the last, the entry without a fee is skipped and the other keeps its
    // position as its name, "1".
    for (std::string bad :
         {std::string("drop"), std::string("not json"), std::string("{\"code\":200}"),
          std::string("{\"code\":200,\"data\":{\"id\":1}}"),
          std::string(R"({"code":200,"data":[{"id":1,"value":10,"status":"1"},7]})"),
          std::string(
              R"({"code":200,"data":[{"id":1,"status":"1"},{"id":2,"value":50,"status":"1"}]})")}) {
        SCOPED_TRACE(bad);
        if (bad == "drop")
            peer.Drop("/api/game/varient");
        else
            peer.Answer("/api/game/varient", bad);
        // `menu` is null until Start() has run, so only the first round starts the app. Later
        // rounds show the screen again to make it ask again, and read `instance` anew so that `s`
        // is the current screen.
        if (!menu) {
            OpenSelection();
        } else {
            menu->ShowScreen(MainMenuScreens::QuickLudoSelection);
            s = QuickLudoSelection::instance;
            Settle();
        }
        // Only the last answer names a usable entry (the one with a fee).
        if (bad.find("\"value\":50") != std::string::npos)
            EXPECT_EQ(Fees(), std::vector<std::string>{"1:" + R + "50"});
        else
            EXPECT_TRUE(Fees().empty());
    }
}

// A long fee list makes only the items in view. The fee chosen stays chosen while its item is
// scrolled away and shows other fees meanwhile, and play takes it.
TEST_F(SelectionTest, AFeeChosenInALongListStaysChosenWhileScrolledAway) {
    json fees = json::array();
    for (int i = 0; i < 300; ++i)
        fees.push_back({{"id", 1000 + i}, {"value", 10 + i}, {"status", "1"}});
    peer.Answer("/api/game/varient", Ok(fees));
    peer.Answer("/api/game?", Ok(json::array({{{"id", 6}, {"name", "CLASSIC 2"}}})));
    OpenSelection();
    ui::ListView* list = s->amountItemContent;
    // Count() covers all the data while RowsMade() covers only the rows really built, so the two
    // together show that the list is not built in full.
    EXPECT_EQ(list->Count(), 300u);
    EXPECT_LT(list->RowsMade(), 20u);
    EXPECT_EQ(Selected(), "0");
    Tap("QuickLudoSelection/**/Content/2");
    EXPECT_EQ(Selected(), "2");
    // Position 1 is the far end of the list and 0 its start. The frame that follows lets the list
    // lay out its rows for the new position.
    list->SetNormalizedPosition(1);
    app.Frame();
    // Item 2 has no row now. The rows in view must all be off, or the toggle that was on for item
    // 2 would mark a fee nobody chose.
    EXPECT_EQ(list->RowOf(2), nullptr);
    for (const auto& item : list->Content()->Children())
        EXPECT_FALSE(dynamic_cast<ui::Toggle*>(item.get())->IsOn()) << item->Name();
    TapAndSettle("QuickLudoSelection/**/play");
    // The choice is held apart from the toggles: with no toggle on, play still asks for 1000 + 2
    // and hands over the fee 10 + 2.
    EXPECT_EQ(peer.Paths("/api/game?"), std::vector<std::string>{"/api/game?type=1&varient=1002"});
    EXPECT_EQ(client->gameAmount, "12");
    list->SetNormalizedPosition(0);
    app.Frame();
    EXPECT_EQ(Selected(), "2") << "back in view, still chosen";
}

TEST_F(SelectionTest, PlayFindsTheGameAndHandsTheClientTheFeeAndColour) {
    match_test::Peer server;
    peer.Answer("/api/game?",
                Ok(json::array({{{"id", 6}, {"name", "CLASSIC 4"}, {"players", 4}}})));
    // OpenSelection() is not used here because it starts the app and opens the screen in one go,
    // leaving no moment to set the peer's address in between.
    Start();
    UsePeer(server);
    app.Advance(1.0);
    TapAndSettle("Dashboard/**/classic_ludo");
    s = QuickLudoSelection::instance;
    // The socket has to be open before play, so that the registration can reach the peer.
    ASSERT_TRUE(FramesUntil([&] { return client->IsSocketOpen(); }));
    ASSERT_TRUE(As<ui::Toggle>("QuickLudoSelection/**/Content/1") != nullptr);
    // Item 1 is the variant with id 2 and fee 50, the values expected in the lookup and on the
    // client below.
    Tap("QuickLudoSelection/**/Content/1");
    Tap("QuickLudoSelection/**/BlueToggle");
    TapAndSettle("QuickLudoSelection/**/play");
    EXPECT_EQ(peer.Paths("/api/game?"), std::vector<std::string>{"/api/game?type=1&varient=2"});
    EXPECT_EQ(client->gameAmount, "50");
    EXPECT_EQ(client->gameVarientId, "2");
    EXPECT_EQ(client->gameTypeId, "1");
    EXPECT_EQ(client->selectedGotiColor, "BlueToggle");
    EXPECT_EQ(client->mode, MatchMode::Classic);
    EXPECT_FALSE(PlayButton()->IsInteractable()) << "the next screen comes with playerAdded";
    ASSERT_TRUE(FramesUntil([&] { return !server.Packets("register").empty(); }));
    // The ids differ in type: gameId is the number from the lookup, varient stays text, and userId
    // goes out as a number although the stored record holds the text "42".
    EXPECT_EQ(server.Packets("register")[0],
              R"(["register",{"gameId":6,"varient":"2","userId":42}])");
    // The server confirms: the waiting screen follows.
    server.Emit("playerAdded", R"([{"playerId":"42","token":"t"}])");
    ASSERT_TRUE(FramesUntil([&] { return menu->IsScreenActive(MainMenuScreens::PlayerFinding); }));
    EXPECT_FALSE(menu->IsScreenActive(MainMenuScreens::QuickLudoSelection));
    EXPECT_FALSE(client->gameIsCompleted);
    // The game seats four: so does the waiting screen, from the start.
    EXPECT_EQ(client->tableSeats, 4);
    EXPECT_TRUE(Shown("PlayerFinding/**/opponent4Parent"));
}

TEST_F(SelectionTest, EveryFailedLookupShowsItsTextForTwoSecondsAndPlayWorksAgain) {
    OpenSelection();
    // The punctuation tells the outcomes apart. No mark: the connection failed. Three: the body is
    // not JSON or has no code. Two: the code is not 200 and no message came with it. One: the data
    // is not a list of exactly one game. Dots: the one game has no usable id. An errorMessage from
    // the server replaces the app's own text.
    const std::pair<std::string, std::string> cases[] = {
        {"drop", "Error in game response"},
        {"<html>oops</html>", "Error in game response!!!"},
        {R"({"data":[{"id":6}]})", "Error in game response!!!"},
        {R"({"code":"500"})", "Error in game response!!"},
        {R"({"code":403,"errorMessage":"Not allowed"})", "Not allowed"},
        {Ok(json::array({{{"id", 6}}, {{"id", 7}}})).dump(), "Error in game response!"},
        {Ok(json::array()).dump(), "Error in game response!"},
        {Ok(json::object()).dump(), "Error in game response!"},
        {Ok(json::array({{{"id", ""}}})).dump(), "Error in game response..."},
        {Ok(json::array({{{"name", "no id"}}})).dump(), "Error in game response..."},
    };
    for (const auto& [answer, text] : cases) {
        SCOPED_TRACE(answer);
        if (answer == "drop")
            peer.Drop("/api/game?");
        else
            peer.Answer("/api/game?", answer);
        // A plain Tap, since settling would let the answer arrive before the locked button could
        // be seen.
        Tap("QuickLudoSelection/**/play");
        EXPECT_FALSE(PlayButton()->IsInteractable());
        // From the frame the answer shows, exactly 2 s.
        ASSERT_TRUE(FramesUntil([&] { return Error()->IsActiveSelf(); }));
        ASSERT_TRUE(Error()->IsActiveSelf());
        EXPECT_EQ(Error()->Text(), text);
        EXPECT_EQ(Error()->IsAppText(), text != "Not allowed") << "the server's words as they came";
        EXPECT_TRUE(IsRed(Error()));
        EXPECT_TRUE(PlayButton()->IsInteractable());
        // A failed lookup must not count as a registration, or closing the screen would send a
        // removal for a player who never registered.
        EXPECT_FALSE(client->isRegisterSend);
        // One frame short of two seconds the text is still there; the next frame takes it away.
        // The pair pins the duration from both sides.
        app.Advance(2.0 - kFrame);
        EXPECT_TRUE(Error()->IsActiveSelf());
        app.Frame();
        EXPECT_FALSE(Error()->IsActiveSelf());
    }
}

TEST_F(SelectionTest, CloseBeforeRegistrationSendsNoRemovalAndSwitchesTheClientOff) {
    match_test::Peer server;
    Start();
    UsePeer(server);
    app.Advance(1.0);
    TapAndSettle("Dashboard/**/classic_ludo");
    // Waiting for the open socket gives the test its meaning: a removal could have been sent, and
    // was not.
    ASSERT_TRUE(FramesUntil([&] { return client->IsSocketOpen(); }));
    TapAndSettle("QuickLudoSelection/**/close");
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
    EXPECT_FALSE(client->IsActivated());
    EXPECT_FALSE(client->IsSocketOpen());
    EXPECT_FALSE(client->IsScocketConnectedOnce);
    // The condition is never met, so this just runs frames for a while and gives a stray packet
    // time to reach the peer before the check.
    FramesUntil([] { return false; }, 0.3);
    EXPECT_TRUE(server.Packets("removePlayer").empty());
}

TEST_F(SelectionTest, CloseAfterRegistrationSendsTheRemoval) {
    match_test::Peer server;
    // An id alone is enough to register; name and seat count may be missing.
    peer.Answer("/api/game?", Ok(json::array({{{"id", 6}}})));
    Start();
    UsePeer(server);
    app.Advance(1.0);
    TapAndSettle("Dashboard/**/classic_ludo");
    ASSERT_TRUE(FramesUntil([&] { return client->IsSocketOpen(); }));
    TapAndSettle("QuickLudoSelection/**/play");
    // The close must come after the registration has reached the peer, since that is the
    // difference from the test above.
    ASSERT_TRUE(FramesUntil([&] { return !server.Packets("register").empty(); }));
    TapAndSettle("QuickLudoSelection/**/close");
    EXPECT_EQ(Open(), std::vector<std::string>{"Dashboard"});
    ASSERT_TRUE(FramesUntil([&] { return !server.Packets("removePlayer").empty(); }, 5));
    // This packet spells the key "userid" and sends the id as text, unlike "register", which sends
    // "userId" as a number.
    EXPECT_EQ(server.Packets("removePlayer")[0], R"(["removePlayer",{"userid":"42"}])");
    EXPECT_FALSE(client->IsActivated());
}

TEST_F(SelectionTest, AServerRefusalShowsItsTextAndGivesPlayBackAfterTwoSeconds) {
    OpenSelection();
    PlayButton()->SetInteractable(false);  // as after a successful lookup
    // The event is handed straight to the client, so no match server is needed.
    client->HandleEvent("gameError", json::array({"Insufficient balance"}));
    EXPECT_EQ(Error()->Text(), "Insufficient balance");
    EXPECT_TRUE(IsRed(Error()));
    app.Advance(2.0 - kFrame);
    // After a failed lookup play comes back at once; after the server's refusal it stays locked
    // until the text goes, two seconds later.
    EXPECT_FALSE(PlayButton()->IsInteractable());
    app.Advance(kFrame);
    EXPECT_TRUE(PlayButton()->IsInteractable());
    EXPECT_FALSE(Error()->IsActiveSelf());
}

TEST_F(SelectionTest, PlayAgainReopensInTheModeItIsGiven) {
    Start();
    menu->ShowScreen(MainMenuScreens::QuickLudoSelection);
    // No dashboard card was tapped, so the mode comes from this call alone, made before the
    // screen's answers have settled. The type "2" returns as type=2 in the lookup, with the first
    // variant chosen by default.
    QuickLudoSelection::instance->PrepareMode(MatchMode::Quick, "2");
    Settle();
    EXPECT_EQ(Text("QuickLudoSelection/**/titleText"), "QUICK LUDO");
    peer.Answer("/api/game?", Ok(json::array({{{"id", 5}}})));
    TapAndSettle("QuickLudoSelection/**/play");
    EXPECT_EQ(peer.Paths("/api/game?"), std::vector<std::string>{"/api/game?type=2&varient=1"});
    EXPECT_EQ(client->mode, MatchMode::Quick);
    EXPECT_EQ(client->gameAmount, "10");
}

// Reopened after a match ("play_again" skips the dashboard) the balance is the server's figure
// now, with the last fee and prize in it; a failed fetch keeps the one it showed.
TEST_F(SelectionTest, ItShowsTheServersBalanceAfterAMatch) {
    Start();
    json after = StoredUser();
    after["wallet"] = "1558";
    // Scripted after Start(), when the app has already received 1550, so 1558 can only come from a
    // fetch made later.
    peer.Answer("/api/user/profile", Profile(after));
    menu->ShowScreen(MainMenuScreens::QuickLudoSelection);
    QuickLudoSelection::instance->PrepareMode(MatchMode::Classic, "1");
    Settle();
    EXPECT_EQ(Text("QuickLudoSelection/**/mainBalanceText"), "1558");
    EXPECT_EQ(gm->walletBalance, "1558");

    peer.Drop("/api/user/profile");
    // Leaving and coming back makes the screen fetch again, this time without an answer.
    menu->ShowScreen(MainMenuScreens::Dashboard);
    menu->ShowScreen(MainMenuScreens::QuickLudoSelection);
    Settle();
    EXPECT_EQ(Text("QuickLudoSelection/**/mainBalanceText"), "1558");
}

TEST_F(SelectionTest, WalletOpensTheWallet) {
    OpenSelection();
    Tap("QuickLudoSelection/**/wallet");
    EXPECT_TRUE(menu->IsScreenActive(MainMenuScreens::Wallet));
}

}  // namespace
}  // namespace lobby_test
