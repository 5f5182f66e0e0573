#include "core/main_menu_controller.h"

#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/sound_manager.h"
#include "core/web_services.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "ui/image.h"

namespace {
constexpr const char* kScreenNames[kMainMenuScreenCount] = {
    "Loading",
    "Login_SignUp_Otp",
    "Dashboard",
    "ReferralConfirm",
    "ReferralInput",
    "ReferralHistory",
    "Profile",
    "KYC",
    "GameHistory",
    "HelpDesk",
    "Wallet",
    "Settings",
    "NameUpdate",
    "PrivacyPolicy",
    "AboutUs",
    "RefundNCancellations",
    "TermsNCondition",
    "GamePlayInstruction",
    "QuitConfirm",
    "Rules",
    "QuickLudoSelection",
    "Leaderboard",
    "ReferAndEarn",
    "PlayerFinding",
    "Winner",
    "ClassicLudoGamePlay",
    "Tournaments",
    "TournamentJoin",
    "TournamentPlayerFinding",
    "TournamentNextRound",
    "TournamentWinning",
    "TournamentGamePlay",
    "AddAmount",
    "WithdrawAmount",
    "WithdrawBankTransfer",
    "WithdrawUPI",
    "BankDetails",
    "TransactionHistory",
    "WithDrawHistory",
    "TDSDetails",
    "NoInternet",
    "GameCompleted",
};

using L = ScreenLayer;
constexpr ScreenLayer kLayers[kMainMenuScreenCount] = {
    L::LAYER4, L::LAYER3, L::LAYER1, L::LAYER3, L::LAYER3, L::LAYER4, L::LAYER3,
    L::LAYER4, L::LAYER4, L::LAYER4, L::LAYER3, L::LAYER3, L::LAYER3, L::LAYER4,
    L::LAYER4, L::LAYER4, L::LAYER4, L::LAYER4, L::LAYER5, L::LAYER4, L::LAYER1,
    L::LAYER3, L::LAYER3, L::LAYER1, L::LAYER3, L::LAYER1, L::LAYER1, L::LAYER1,
    L::LAYER3, L::LAYER3, L::LAYER3, L::LAYER1, L::LAYER4, L::LAYER4, L::LAYER5,
    L::LAYER5, L::LAYER4, L::LAYER2, L::LAYER2, L::LAYER5, L::LAYER5, L::LAYER5,
};
}  // namespace

const char* ScreenLayerName(ScreenLayer l) {
    static const char* names[kScreenLayerCount] = {"LAYER1", "LAYER2", "LAYER3", "LAYER4",
                                                   "LAYER5"};
    int i = static_cast<int>(l);
    return i >= 0 && i < kScreenLayerCount ? names[i] : "LAYER2";
}

const char* MainMenuScreensName(MainMenuScreens s) {
    int i = static_cast<int>(s);
    return i >= 0 && i < kMainMenuScreenCount ? kScreenNames[i] : "";
}

int MainMenuScreensFromName(const std::string& name) {
    for (int i = 0; i < kMainMenuScreenCount; ++i)
        if (name == kScreenNames[i]) return i;
    return -1;
}

MainMenuController::MainMenuController() : eng::Node("MainMenuController") {
    instance = this;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    for (int i = 0; i < kScreenLayerCount; ++i) {
        auto* layer = Add<eng::Node>(ScreenLayerName(static_cast<ScreenLayer>(i)));
        layer->rect.anchorMin = {0, 0};
        layer->rect.anchorMax = {1, 1};
        layer->rect.sizeDelta = {0, 0};
        screenLayers[i] = layer;
    }
    auto& e = eng::Engine::Get();
    backKeyHook_ = static_cast<int>(e.onBackKey.size());
    e.onBackKey.push_back([this] { ShowScreen(MainMenuScreens::QuitConfirm); });
}

void MainMenuController::OnDestroy() {
    if (auto* e = eng::Engine::TryGet();
        e && backKeyHook_ >= 0 && backKeyHook_ < (int)e->onBackKey.size())
        e->onBackKey[backKeyHook_] = nullptr;
    if (instance == this) instance = nullptr;
}

void MainMenuController::Start() {
    PlayerGameDetails* record =
        PlayerManager::instance ? PlayerManager::instance->GetPlayerGameData() : nullptr;
    if (record && record->IsSignedIn()) {
        GlobalGameManager::playerToken = TextOf(record->token);
        ShowScreen(MainMenuScreens::Dashboard);
        return;
    }
    ShowScreen(MainMenuScreens::Loading);
    RunAfter(2.0, [this] {
        DestroyScreen(MainMenuScreens::Loading);
        ShowScreen(MainMenuScreens::Login_SignUp_Otp);
    });
}

ScreenLayer MainMenuController::GetScreenLayer(int screenValue) {
    if (screenValue < 0 || screenValue >= kMainMenuScreenCount) return ScreenLayer::LAYER2;
    return kLayers[screenValue];
}

ScreenLayer MainMenuController::GetScreenLayer(MainMenuScreens screenName) {
    return GetScreenLayer(static_cast<int>(screenName));
}

void MainMenuController::ShowScreen(MainMenuScreens screenName,
                                    const std::vector<std::string>& /*parameter*/) {
    if (auto* sm = SoundManager::instance; sm && sm->isSound) {
        switch (screenName) {
            case MainMenuScreens::Login_SignUp_Otp:
            case MainMenuScreens::PlayerFinding:
            case MainMenuScreens::TournamentPlayerFinding:
                sm->StopLoopSound(SoundType::MainAppSound, this);
                break;
            case MainMenuScreens::Dashboard:
            case MainMenuScreens::Tournaments:
                if (!sm->IsSoundPlaying(SoundType::MainAppSound, this))
                    sm->PlayLoopSound(SoundType::MainAppSound, this);
                break;
            default:
                break;
        }
    }
    ScreenLayer layer = GetScreenLayer(screenName);
    for (int l = static_cast<int>(layer); l < kScreenLayerCount; ++l)
        DestroyScreen(static_cast<ScreenLayer>(l));

    const int index = static_cast<int>(screenName);
    std::unique_ptr<eng::Node> view;
    if (index >= 0 && index < kMainMenuScreenCount && screens[index])
        view = screens[index](screenName);
    if (!view) {
        eng::Log::Error("screen ", MainMenuScreensName(screenName), " has no view");
        view = std::make_unique<eng::Node>();
    }
    view->SetName(MainMenuScreensName(screenName));
    view->SetActive(true);
    eng::Node* raw = screenLayers[static_cast<int>(layer)]->AddChild(std::move(view));
    mainMenuActiveScreens.push_back({raw, screenName, layer});
}

void MainMenuController::DestroyWhere(
    const std::function<bool(const MainMenuActiveScreen&)>& match) {
    // Collect first: destroying a view may run code that opens or closes screens.
    std::vector<eng::Node*> doomed;
    for (auto it = mainMenuActiveScreens.begin(); it != mainMenuActiveScreens.end();) {
        if (match(*it)) {
            doomed.push_back(it->screenObject);
            it = mainMenuActiveScreens.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* n : doomed) n->Destroy();
}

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

eng::Node* MainMenuController::ActiveScreenObject(MainMenuScreens screenName) const {
    for (auto& s : mainMenuActiveScreens)
        if (s.screenName == screenName) return s.screenObject;
    return nullptr;
}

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
    if (auto* pm = PlayerManager::instance; pm && pm->GetPlayerGameData()) {
        pm->GetPlayerGameData()->avatarURL = URL;
        PrefsManager::SetPlayerGameData(*pm->GetPlayerGameData());
    }
    if (!img || !WebServices::instance) {
        if (done) done(false);
        return;
    }
    // The routine belongs to the image, so the image outlives every call into it.
    img->StartRoutine(WebServices::instance->LoadImageFromUrl(
        URL, [img](std::shared_ptr<const eng::Picture> p) { img->SetPicture(std::move(p)); },
        [img](eng::Color c) { img->SetColor(c); },
        [URL, done = std::move(done)](bool isError, const std::string& msg) {
            if (isError) eng::Log::Warn("picture ", URL, ": ", msg);
            if (done) done(!isError);
        }));
}
