/*
 * Swaps top-level scenes and offers delayed steps written as coroutines. LoadScene starts the old
 * scene's delayed disposal, builds the new scene from its template, adds it as a child and runs
 * its Start, so both are in the tree for about a second. previousScene names the scene now loaded;
 * it is the old one only from the next LoadScene on.
 */
#include "core/global_game_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "ui/label.h"

GlobalGameManager::GlobalGameManager() : eng::Node("GlobalGameManager") {
    instance = this;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
}

void GlobalGameManager::OnDestroy() {
    // Another manager may have taken the slot since, and then it must keep it.
    if (instance == this) instance = nullptr;
}

void GlobalGameManager::Start() {
    eng::Engine::Get().device().SetKeepAwake(true);
    LoadScene(Scenes::MainDashboard);
}

void GlobalGameManager::LoadScene(Scenes gameScene) {
    if (previousScene) StartRoutine(DisposeOldScene(previousScene));
    auto& build = gameScens[static_cast<int>(gameScene)];
    if (!build) {
        // Without a template the old scene still goes, and nothing takes its place.
        eng::Log::Error("scene ", static_cast<int>(gameScene), " has no template");
        previousScene = nullptr;
        return;
    }
    auto scene = build();
    scene->rect.anchoredPosition = {0, 0};
    scene->rect.rotation = 0;
    previousScene = AddChild(std::move(scene));
    // A template may return a plain node, which has no Start to run.
    if (auto* sr = dynamic_cast<SceneRoot*>(previousScene)) sr->Start();
}

eng::Routine GlobalGameManager::DisposeOldScene(eng::Node* old) {
    co_await eng::Wait(1.0);
    // Only touch it if it is still one of our children (it may be gone already).
    for (auto& c : Children())
        if (c.get() == old) {
            old->Destroy();
            break;
        }
    co_await eng::Wait(0.2);
    // Memory is freed when nodes are destroyed; there is no collector to run.
}

eng::Routine GlobalGameManager::RunAfterDelay(double delay, std::function<void()> action) {
    co_await eng::Wait(delay);
    if (action) action();
}

// A null label ends the routine at once, without running `action`. A colour name not listed here
// leaves the label's colour as it was.
eng::Routine GlobalGameManager::ShowPopUpTMP(ui::Label* popUpText, std::string msg,
                                             std::string color, double delay,
                                             std::function<void()> action, bool appText) {
    if (!popUpText) co_return;
    popUpText->SetActive(true);
    if (color == "white")
        popUpText->SetColor({1, 1, 1, 1});
    else if (color == "red")
        popUpText->SetColor({1, 0, 0, 1});
    else if (color == "green")
        popUpText->SetColor({0, 1, 0, 1});
    else if (color == "theme_yellow")
        popUpText->SetColor({0.9568f, 0.7254f, 0.04313f, 1});
    if (appText)
        popUpText->SetText(std::move(msg));
    else
        popUpText->SetOutsideText(msg);  // often the server's own words
    co_await eng::Wait(delay);
    popUpText->SetActive(false);
    if (action) action();
}
