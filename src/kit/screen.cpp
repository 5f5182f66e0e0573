/*
 * Lets screens reach the screen manager and the user's record without holding either. Each helper
 * looks up the global instance when it is called and, without one, does nothing or returns null.
 * The two openers that pass something on go through OpenAs.
 */
#include "kit/screen.h"

#include "core/player_manager.h"

namespace kit {

PlayerGameDetails* Record() {
    auto* pm = PlayerManager::instance;
    return pm ? pm->GetPlayerGameData() : nullptr;
}

void PlayButtonSound() {
    if (auto* menu = MainMenuController::instance) menu->PlayButtonSound();
}

void ShowScreen(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->ShowScreen(screen);
}

void DestroyScreen(MainMenuScreens screen) {
    if (auto* menu = MainMenuController::instance) menu->DestroyScreen(screen);
}

void SwitchScreen(MainMenuScreens from, MainMenuScreens to) {
    if (auto* menu = MainMenuController::instance) {
        menu->DestroyScreen(from);
        menu->ShowScreen(to);
    }
}

namespace {
template <class T>
T* OpenAs(MainMenuScreens screen) {
    auto* menu = MainMenuController::instance;
    if (!menu) return nullptr;
    menu->ShowScreen(screen);
    // A cross-cast from the screen's object to an interface it may also implement. Null means no
    // such object or no such interface, but the request to show the screen has been made by then.
    return dynamic_cast<T*>(menu->ActiveScreenObject(screen));
}
}  // namespace

void OpenLeaveMatchQuestion() {
    if (auto* question = OpenAs<LeaveMatchQuestion>(MainMenuScreens::QuitConfirm))
        question->AskAsLeaveMatch();
}

void ShowScreenFrom(MainMenuScreens screen, MainMenuScreens from) {
    if (auto* opened = OpenAs<OpenedFrom>(screen)) opened->isComeFrom = MainMenuScreensName(from);
}

}  // namespace kit
