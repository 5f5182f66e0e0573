#pragma once
// The screen manager: opens screens by name on five stacked layers, closes
// them by name or layer, and decides at start between dashboard and login.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/hooks.h"
#include "engine/node.h"

namespace ui {
class Image;
}

enum class ScreenLayer { LAYER1 = 0, LAYER2 = 1, LAYER3 = 2, LAYER4 = 3, LAYER5 = 4 };
constexpr int kScreenLayerCount = 5;
const char* ScreenLayerName(ScreenLayer l);

enum class MainMenuScreens {
    Loading = 0,
    Login_SignUp_Otp = 1,
    Dashboard = 2,
    ReferralConfirm = 3,
    ReferralInput = 4,
    ReferralHistory = 5,
    Profile = 6,
    KYC = 7,
    GameHistory = 8,
    HelpDesk = 9,
    Wallet = 10,
    Settings = 11,
    NameUpdate = 12,
    PrivacyPolicy = 13,
    AboutUs = 14,
    RefundNCancellations = 15,
    TermsNCondition = 16,
    GamePlayInstruction = 17,
    QuitConfirm = 18,
    Rules = 19,
    QuickLudoSelection = 20,
    Leaderboard = 21,
    ReferAndEarn = 22,
    PlayerFinding = 23,
    Winner = 24,
    ClassicLudoGamePlay = 25,
    Tournaments = 26,
    TournamentJoin = 27,
    TournamentPlayerFinding = 28,
    TournamentNextRound = 29,
    TournamentWinning = 30,
    TournamentGamePlay = 31,
    AddAmount = 32,
    WithdrawAmount = 33,
    WithdrawBankTransfer = 34,
    WithdrawUPI = 35,
    BankDetails = 36,
    TransactionHistory = 37,
    WithDrawHistory = 38,
    TDSDetails = 39,
    NoInternet = 40,
    GameCompleted = 41,
};
constexpr int kMainMenuScreenCount = 42;

// A screen's row in the one table of screens (main_menu_controller.cpp).
struct ScreenDescriptor {
    MainMenuScreens screen;
    const char* name;  // the name its view carries, as the console addresses it
    ScreenLayer layer;
};
const ScreenDescriptor& DescribeScreen(MainMenuScreens s);
const char* MainMenuScreensName(MainMenuScreens s);
// The screen of that name, or -1.
int MainMenuScreensFromName(const std::string& name);

struct MainMenuActiveScreen {
    eng::Node* screenObject = nullptr;
    MainMenuScreens screenName = MainMenuScreens::Loading;
    ScreenLayer screenLayer = ScreenLayer::LAYER1;
};

// Builds a fresh view for a screen. The app's composition root fills the table.
using ScreenBuilder = std::function<std::unique_ptr<eng::Node>(MainMenuScreens)>;

class MainMenuController : public eng::Node {
  public:
    static inline MainMenuController* instance = nullptr;
    // Off for a replay, which opens the table itself.
    static inline bool openFirstScreen = true;

    MainMenuController();
    const char* TypeName() const override { return "MainMenuController"; }

    // One builder per screen value, indexed by the value.
    std::array<ScreenBuilder, kMainMenuScreenCount> screens;
    // The five layer containers, indexed by ScreenLayer.
    std::array<eng::Node*, kScreenLayerCount> screenLayers{};
    std::vector<MainMenuActiveScreen> mainMenuActiveScreens;

    // The start decision: dashboard for a signed-in record, else Loading then login.
    void Start();

    // `parameter` is accepted and ignored.
    void ShowScreen(MainMenuScreens screenName, const std::vector<std::string>& parameter = {});
    void DestroyScreen(MainMenuScreens screenName);
    void DestroyScreen(ScreenLayer layerName);
    bool IsScreenActive(MainMenuScreens screenName) const;
    static ScreenLayer GetScreenLayer(MainMenuScreens screenName);
    static ScreenLayer GetScreenLayer(int screenValue);
    void PlayButtonSound();
    // Stores the address as the user's avatarURL, persists the record and loads the picture;
    // `done` hears whether the picture came (never when the image went first).
    void SetImageFromURL(const std::string& URL, ui::Image* img,
                         std::function<void(bool ok)> done = nullptr);

    // A screen on the exit question's layer whose money request is out says so while it is: the
    // back key then leaves it to its answer instead of opening the question, which would close it.
    [[nodiscard]] eng::Subscription KeepOpenWhile(std::function<bool()> busy);
    // A page or sheet over another screen (the rules over a table, the table's chat) that the
    // back key closes while it shows: `close` answers whether it closed something. The newest
    // that does takes the press, and no exit question opens.
    [[nodiscard]] eng::Subscription CloseOnBack(std::function<bool()> close);

    // The live view of an open screen, or null.
    eng::Node* ActiveScreenObject(MainMenuScreens screenName) const;
    std::vector<std::string> OpenScreenNames() const;

  protected:
    void OnDestroy() override;

  private:
    void DestroyWhere(const std::function<bool(const MainMenuActiveScreen&)>& match);
    eng::Hook<bool()> mayCloseForBack_;
    eng::Hook<bool()> closeOnBack_;
};
