/*
 * Opens and closes the app's screens on five layers. kScreens gives each screen its name and
 * layer. ShowScreen closes what is open on that layer and above, builds the view with the matching
 * function from `screens`, hangs it under the layer's node and records it in
 * mainMenuActiveScreens. Closing goes through DestroyWhere, which takes entries off that list
 * before it destroys their nodes. Start picks the first screen from the player record, and the
 * back key handler set up in the constructor falls back to the quit question.
 */
#include "core/main_menu_controller.h"

#include <iterator>

#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/sound_manager.h"
#include "core/web_services.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "ui/image.h"
#include "ui/safe_area.h"

namespace {
using L = ScreenLayer;
using S = MainMenuScreens;
// One row per screen: its value, the name its view carries and the layer it opens on.
constexpr ScreenDescriptor kScreens[] = {
    {S::Loading, "Loading", L::LAYER4},
    {S::Login_SignUp_Otp, "Login_SignUp_Otp", L::LAYER3},
    {S::Dashboard, "Dashboard", L::LAYER1},
    {S::ReferralConfirm, "ReferralConfirm", L::LAYER3},
    {S::ReferralInput, "ReferralInput", L::LAYER3},
    {S::ReferralHistory, "ReferralHistory", L::LAYER4},
    {S::Profile, "Profile", L::LAYER3},
    {S::KYC, "KYC", L::LAYER4},
    {S::GameHistory, "GameHistory", L::LAYER4},
    {S::HelpDesk, "HelpDesk", L::LAYER4},
    {S::Wallet, "Wallet", L::LAYER3},
    {S::Settings, "Settings", L::LAYER3},
    {S::NameUpdate, "NameUpdate", L::LAYER3},
    {S::PrivacyPolicy, "PrivacyPolicy", L::LAYER4},
    {S::AboutUs, "AboutUs", L::LAYER4},
    {S::RefundNCancellations, "RefundNCancellations", L::LAYER4},
    {S::TermsNCondition, "TermsNCondition", L::LAYER4},
    {S::GamePlayInstruction, "GamePlayInstruction", L::LAYER4},
    {S::QuitConfirm, "QuitConfirm", L::LAYER5},
    {S::Rules, "Rules", L::LAYER4},
    {S::QuickLudoSelection, "QuickLudoSelection", L::LAYER1},
    {S::Leaderboard, "Leaderboard", L::LAYER3},
    {S::ReferAndEarn, "ReferAndEarn", L::LAYER3},
    {S::PlayerFinding, "PlayerFinding", L::LAYER1},
    {S::Winner, "Winner", L::LAYER3},
    {S::ClassicLudoGamePlay, "ClassicLudoGamePlay", L::LAYER1},
    {S::Tournaments, "Tournaments", L::LAYER1},
    {S::TournamentJoin, "TournamentJoin", L::LAYER1},
    {S::TournamentPlayerFinding, "TournamentPlayerFinding", L::LAYER3},
    {S::TournamentNextRound, "TournamentNextRound", L::LAYER3},
    {S::TournamentWinning, "TournamentWinning", L::LAYER3},
    {S::TournamentGamePlay, "TournamentGamePlay", L::LAYER1},
    {S::AddAmount, "AddAmount", L::LAYER4},
    {S::WithdrawAmount, "WithdrawAmount", L::LAYER4},
    {S::WithdrawBankTransfer, "WithdrawBankTransfer", L::LAYER5},
    {S::WithdrawUPI, "WithdrawUPI", L::LAYER5},
    {S::BankDetails, "BankDetails", L::LAYER4},
    {S::TransactionHistory, "TransactionHistory", L::LAYER2},
    {S::WithDrawHistory, "WithDrawHistory", L::LAYER2},
    {S::TDSDetails, "TDSDetails", L::LAYER5},
    {S::NoInternet, "NoInternet", L::LAYER5},
    {S::GameCompleted, "GameCompleted", L::LAYER5},
};
// The array takes its size from its rows, so a forgotten row would otherwise compile.
static_assert(std::size(kScreens) == kMainMenuScreenCount, "one row per screen");

// Lookups use a screen's value as the row index. Checked at compile time, a row in the wrong place
// fails the build instead of giving screens each other's names and layers.
constexpr bool RowsInValueOrder() {
    for (int i = 0; i < kMainMenuScreenCount; ++i)
        if (static_cast<int>(kScreens[i].screen) != i) return false;
    return true;
}
static_assert(RowsInValueOrder(), "row i describes the screen of value i");
}  // namespace

// A value out of range gets row 0, Loading, so the reference is always to a real row.
const ScreenDescriptor& DescribeScreen(MainMenuScreens s) {
    const int i = static_cast<int>(s);
    return kScreens[i >= 0 && i < kMainMenuScreenCount ? i : 0];
}

// The fallback is the same layer that GetScreenLayer gives for an unknown screen value.
const char* ScreenLayerName(ScreenLayer l) {
    static const char* names[kScreenLayerCount] = {"LAYER1", "LAYER2", "LAYER3", "LAYER4",
                                                   "LAYER5"};
    int i = static_cast<int>(l);
    return i >= 0 && i < kScreenLayerCount ? names[i] : "LAYER2";
}

const char* MainMenuScreensName(MainMenuScreens s) {
    int i = static_cast<int>(s);
    return i >= 0 && i < kMainMenuScreenCount ? kScreens[i].name : "";
}

// The reverse of MainMenuScreensName, by exact match: "Login_SignUp_Otp" gives 1, its row and its
// value, while "login" gives -1.
int MainMenuScreensFromName(const std::string& name) {
    for (int i = 0; i < kMainMenuScreenCount; ++i)
        if (name == kScreens[i].name) return i;
    return -1;
}

MainMenuController::MainMenuController() : eng::Node("MainMenuController") {
    instance = this;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    // screenLayers is indexed by the layer's value, which starts at 0 for LAYER1; ShowScreen
    // relies on this.
    for (int i = 0; i < kScreenLayerCount; ++i) {
        // Clear of a notch and rounded corners: the scene's backdrop fills what they cut off.
        auto* layer = Add<ui::SafeArea>(ScreenLayerName(static_cast<ScreenLayer>(i)));
        // Screens are laid out 720 wide: centred on a wider screen, cut evenly on a narrower
        // one, and as tall as the screen (bottom-anchored parts sit at its bottom).
        layer->rect.anchorMin.x = layer->rect.anchorMax.x = 0.5f;
        layer->rect.sizeDelta.x = eng::Engine::kRefWidth;
        screenLayers[i] = layer;
    }
    // The open question answers the back key itself; a page or sheet over a screen closes.
    Own(eng::Engine::Get().OnBackKey([this] {
        // The order matters: a busy screen blocks the key altogether, then open pages get their
        // chance to close, and only when none does is the quit question shown. That question sits
        // on LAYER5, so showing it leaves the screens on lower layers open.
        if (!mayCloseForBack_.All() || IsScreenActive(MainMenuScreens::QuitConfirm)) return;
        if (closeOnBack_.AnyFromNewest()) return;
        ShowScreen(MainMenuScreens::QuitConfirm);
    }));
}

// Stored negated, because the back key handler asks whether closing is allowed. `busy` is called
// again at later key presses, so what it captures must live as long as the subscription.
eng::Subscription MainMenuController::KeepOpenWhile(std::function<bool()> busy) {
    return mayCloseForBack_.Add([busy = std::move(busy)] { return !busy(); });
}

// `close` returns true when it has closed something, which keeps the quit question from opening.
eng::Subscription MainMenuController::CloseOnBack(std::function<bool()> close) {
    return closeOnBack_.Add(std::move(close));
}

void MainMenuController::OnDestroy() {
    // Leaves the slot alone if a newer controller has already taken it.
    if (instance == this) instance = nullptr;
}

void MainMenuController::Start() {
    if (!openFirstScreen) return;
    // The player manager must have loaded its record by now. No manager or no record counts as not
    // signed in.
    PlayerGameDetails* record =
        PlayerManager::instance ? PlayerManager::instance->GetPlayerGameData() : nullptr;
    if (record && record->IsSignedIn()) {
        // Set before the dashboard opens, so that requests made while its view is built already
        // carry the token.
        GlobalGameManager::playerToken = TextOf(record->token);
        ShowScreen(MainMenuScreens::Dashboard);
        return;
    }
    ShowScreen(MainMenuScreens::Loading);
    // Login takes over after two seconds. Loading is on LAYER4, above login's LAYER3, so
    // ShowScreen would close it as well; closing it by name does not depend on that order.
    RunAfter(2.0, [this] {
        DestroyScreen(MainMenuScreens::Loading);
        ShowScreen(MainMenuScreens::Login_SignUp_Otp);
    });
}

// An unknown value falls back to LAYER2, and that is where ShowScreen puts the empty view it makes
// for it.
ScreenLayer MainMenuController::GetScreenLayer(int screenValue) {
    if (screenValue < 0 || screenValue >= kMainMenuScreenCount) return ScreenLayer::LAYER2;
    return kScreens[screenValue].layer;
}

ScreenLayer MainMenuController::GetScreenLayer(MainMenuScreens screenName) {
    return GetScreenLayer(static_cast<int>(screenName));
}

void MainMenuController::ShowScreen(MainMenuScreens screenName,
                                    const std::vector<std::string>& /*parameter*/) {
    // The main loop stops for login and for finding players, and plays on the dashboard and in
    // tournaments. Other screens leave it as it is, so it carries on under a page opened over the
    // dashboard. With sound off, nothing is started or stopped here.
    if (auto* sm = SoundManager::instance; sm && sm->isSound) {
        switch (screenName) {
            case MainMenuScreens::Login_SignUp_Otp:
            case MainMenuScreens::PlayerFinding:
            case MainMenuScreens::TournamentPlayerFinding:
                sm->StopLoopSound(SoundType::MainAppSound, this);
                break;
            case MainMenuScreens::Dashboard:
            case MainMenuScreens::Tournaments:
                // Asked first, so that going from the dashboard to the tournaments does not start
                // the running loop again.
                if (!sm->IsSoundPlaying(SoundType::MainAppSound, this))
                    sm->PlayLoopSound(SoundType::MainAppSound, this);
                break;
            default:
                break;
        }
    }
    ScreenLayer layer = GetScreenLayer(screenName);
    // A screen replaces its own layer and everything above it. Wallet, on LAYER3, closes LAYER3 to
    // LAYER5 and leaves the Dashboard on LAYER1 open. Showing an open screen again therefore
    // rebuilds it.
    for (int l = static_cast<int>(layer); l < kScreenLayerCount; ++l)
        DestroyScreen(static_cast<ScreenLayer>(l));

    const int index = static_cast<int>(screenName);
    std::unique_ptr<eng::Node> view;
    if (index >= 0 && index < kMainMenuScreenCount && screens[index])
        view = screens[index](screenName);
    // Reached when there is no builder or the builder returned null. An empty node stands in, so
    // the screen is still listed and can be closed like the others.
    if (!view) {
        eng::Log::Error("screen ", MainMenuScreensName(screenName), " has no view");
        view = std::make_unique<eng::Node>();
    }
    // The table's name replaces whatever the builder set, so views can be found in the tree by
    // screen name.
    view->SetName(MainMenuScreensName(screenName));
    view->SetActive(true);
    // The layer owns the view; the list keeps only a plain pointer, which must not be used once
    // the screen is closed.
    eng::Node* raw = screenLayers[static_cast<int>(layer)]->AddChild(std::move(view));
    mainMenuActiveScreens.push_back({raw, screenName, layer});
}

void MainMenuController::DestroyWhere(
    const std::function<bool(const MainMenuActiveScreen&)>& match) {
    // Collect first: destroying a view may run code that opens or closes screens.
    std::vector<eng::Node*> doomed;
    // Erasing keeps the remaining entries in the order they were opened. As entries go before
    // their nodes, code run by the destruction already finds these screens closed.
    for (auto it = mainMenuActiveScreens.begin(); it != mainMenuActiveScreens.end();) {
        if (match(*it)) {
            doomed.push_back(it->screenObject);
            it = mainMenuActiveScreens.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* n : doomed) n->Destroy();
    // What the closed screens had drawn and allocated goes once the next frame is up.
    if (!doomed.empty())
        if (auto* engine = eng::Engine::TryGet()) engine->TrimMemorySoon();
}

// Closes every open view of this screen, and does nothing if there is none. Unlike ShowScreen, it
// leaves the layers above untouched.
void MainMenuController::DestroyScreen(MainMenuScreens screenName) {
    DestroyWhere(
        [screenName](const MainMenuActiveScreen& s) { return s.screenName == screenName; });
}

void MainMenuController::DestroyScreen(ScreenLayer layerName) {
    DestroyWhere([layerName](const MainMenuActiveScreen& s) { return s.screenLayer == layerName; });
}

bool MainMenuController::IsScreenActive(MainMenuScreens screenName) const {
    for (auto& s : mainMenuActiveScreens)
        if (s.screenName == screenName) return true;
    return false;
}

// Null when the screen is not open. Ask again rather than keep the pointer, since showing another
// screen may destroy the view.
eng::Node* MainMenuController::ActiveScreenObject(MainMenuScreens screenName) const {
    for (auto& s : mainMenuActiveScreens)
        if (s.screenName == screenName) return s.screenObject;
    return nullptr;
}

// Oldest first, because ShowScreen appends to the list.
std::vector<std::string> MainMenuController::OpenScreenNames() const {
    std::vector<std::string> out;
    for (auto& s : mainMenuActiveScreens) out.push_back(MainMenuScreensName(s.screenName));
    return out;
}

void MainMenuController::PlayButtonSound() {
    if (auto* sm = SoundManager::instance; sm && sm->isSound)
        sm->PlaySound(SoundType::ButtonSound, this);
}

void MainMenuController::SetImageFromURL(const std::string& URL, ui::Image* img,
                                         std::function<void(bool ok)> done) {
    // The address goes into the record and the saved preferences before the download starts, so it
    // is kept even if the picture fails to load.
    if (auto* pm = PlayerManager::instance; pm && pm->GetPlayerGameData()) {
        pm->GetPlayerGameData()->avatarURL = URL;
        PrefsManager::SetPlayerGameData(*pm->GetPlayerGameData());
    }
    // Without an image or a REST client, `done` runs with false before this method returns;
    // otherwise it is handed to the loading routine.
    if (!img || !WebServices::instance) {
        if (done) done(false);
        return;
    }
    // The routine belongs to the image, so the image outlives every call into it.
    img->StartRoutine(WebServices::instance->LoadImageFromUrl(
        URL, [img](std::shared_ptr<const eng::Picture> p) { img->SetPicture(std::move(p)); },
        [img](eng::Color c) { img->SetColor(c); },
        [URL, done = std::move(done)](bool isError, const std::string& msg) {
            // The loader reports an error flag while `done` expects success, so the flag is turned
            // round. A failure is logged and does not touch the image here.
            if (isError) eng::Log::Warn("picture ", URL, ": ", msg);
            if (done) done(!isError);
        }));
}
