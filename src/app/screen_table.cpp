#include "app/screen_table.h"

#include "account/login_sign_up.h"
#include "app/placeholder_screen.h"
#include "lobby/loading.h"
#include "table/panel_controller.h"

std::array<ScreenBuilder, kMainMenuScreenCount> BuildScreenTable() {
    std::array<ScreenBuilder, kMainMenuScreenCount> t;
    for (auto& b : t) b = [](MainMenuScreens s) { return BuildPlaceholderScreen(s); };
    auto set = [&t](MainMenuScreens s, std::unique_ptr<eng::Node> (*build)()) {
        t[static_cast<int>(s)] = [build](MainMenuScreens) { return build(); };
    };
    set(MainMenuScreens::Loading, &BuildLoadingScreen);
    set(MainMenuScreens::Login_SignUp_Otp, &BuildLoginSignUpScreen);
    set(MainMenuScreens::ClassicLudoGamePlay, &BuildClassicLudoGamePlayScreen);
    return t;
}
