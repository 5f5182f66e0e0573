// The settings screen: switches that mirror and store SoundManager's settings (across a
// restart), and logout, which clears the device only with the server's consent.
#include "account_fixture.h"
#include "core/sound_manager.h"

namespace account_test {
namespace {

class SettingsTest : public AccountTest {
  protected:
    Settings* s = nullptr;
    void SetUp() override {
        AccountTest::SetUp();
        Open(MainMenuScreens::Settings);
        s = Settings::instance;
        ASSERT_NE(s, nullptr);
    }
    eng::Node* Music() { return menu->Child("MainAppSound"); }
};

TEST_F(SettingsTest, SwitchesStoreTheirSettingsAndSoundDrivesTheMusic) {
    auto* sm = SoundManager::instance;
    EXPECT_TRUE(s->soundToggle->IsOn());
    EXPECT_TRUE(s->vibrationToggle->IsOn());
    EXPECT_TRUE(s->notificationToggle->IsOn());
    sm->PlayLoopSound(SoundType::MainAppSound, menu);
    Shot("settings");
    Tap(s->soundToggle);
    EXPECT_FALSE(sm->isSound);
    EXPECT_EQ(app.E().store().GetOr("Sound", ""), "false");
    EXPECT_EQ(Music(), nullptr);  // stopped at once
    Tap(s->soundToggle);
    EXPECT_TRUE(sm->isSound);
    EXPECT_EQ(app.E().store().GetOr("Sound", ""), "true");
    EXPECT_NE(Music(), nullptr);
    EXPECT_NE(menu->Child("ButtonSound(Clone)"), nullptr);
    Tap(s->vibrationToggle);
    Tap(s->notificationToggle);
    EXPECT_EQ(app.E().store().GetOr("Vibration", ""), "false");
    EXPECT_EQ(app.E().store().GetOr("Notification", ""), "false");
    EXPECT_FALSE(sm->isVibrate);
    EXPECT_FALSE(sm->isNotification);
    // A new screen shows what is stored.
    Open(MainMenuScreens::Settings);
    EXPECT_FALSE(Settings::instance->vibrationToggle->IsOn());
    EXPECT_TRUE(Settings::instance->soundToggle->IsOn());
}

TEST_F(SettingsTest, LogoutWithConsentSignsOutAndTurnsEverythingBackOn) {
    GlobalGameManager::playerToken = "tok-7";
    Tap(s->soundToggle);
    Tap(s->vibrationToggle);
    TapAndSettle(s, "**/logout");
    json out = peer.RequestsTo("GET", "/api/user/logout");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["headers"]["token"], "tok-7");
    EXPECT_EQ(GlobalGameManager::playerToken, "");
    EXPECT_EQ(Record(), nullptr);
    EXPECT_FALSE(app.E().store().Has("PlayerGameData"));
    for (const char* key : {"Sound", "Vibration", "Notification"})
        EXPECT_EQ(app.E().store().GetOr(key, ""), "true") << key;
    EXPECT_TRUE(menu->IsScreenActive(MainMenuScreens::Login_SignUp_Otp));
    EXPECT_FALSE(menu->IsScreenActive(MainMenuScreens::Settings));
}

struct LogoutFailure {
    const char* name;
    const char* body;     // nullptr: the server is unreachable
    const char* message;  // nullptr: the transport's own text
};

class LogoutRefused : public SettingsTest, public ::testing::WithParamInterface<LogoutFailure> {};

TEST_P(LogoutRefused, KeepsTheUserSignedIn) {
    const LogoutFailure& c = GetParam();
    GlobalGameManager::playerToken = "tok-7";
    if (c.body)
        peer.Answer("GET", "/api/user/logout", c.body, 401);
    else
        peer.Drop("GET", "/api/user/logout");
    Tap(s->soundToggle);  // off
    TapAndSettle(s, "**/logout");
    EXPECT_TRUE(IsRed(s->errorText));
    if (c.message) {
        EXPECT_EQ(s->errorText->Text(), c.message);
    } else {
        EXPECT_FALSE(s->errorText->Text().empty());
        EXPECT_EQ(s->errorText->Text().rfind("Error in logout", 0), std::string::npos);
    }
    ExpectMessageFor(s->errorText, s->errorText->Text(), 2.0);
    EXPECT_EQ(GlobalGameManager::playerToken, "tok-7");
    ASSERT_NE(Record(), nullptr);
    EXPECT_TRUE(app.E().store().Has("PlayerGameData"));
    EXPECT_EQ(app.E().store().GetOr("Sound", ""), "false");
    EXPECT_TRUE(menu->IsScreenActive(MainMenuScreens::Settings));
    EXPECT_TRUE(s->FindAs<ui::Button>("**/logout")->IsInteractable());
    TapAndSettle(s, "**/logout");
    Shot(std::string("settings_logout_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LogoutRefused,
    ::testing::Values(LogoutFailure{"Unreachable", nullptr, nullptr},
                      LogoutFailure{"Refused", R"({"code":401})", "Error in logout."},
                      LogoutFailure{"NoCode", R"({"ok":false})", "Error in logout!"},
                      LogoutFailure{"ServerText", R"({"code":401,"errorMessage":"Expired"})",
                                    "Expired"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsRestart, SoundSwitchedOffStaysOffAfterARestart) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ludo-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto run = [&dir](const std::function<void(Settings*)>& body) {
        testing_support::TestApp app({.dataDir = dir});
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        screens[static_cast<int>(MainMenuScreens::Settings)] = [](MainMenuScreens) {
            return BuildSettingsScreen();
        };
        StartAppFrame(app.Root(), screens);
        app.Frame();
        MainMenuController::instance->ShowScreen(MainMenuScreens::Settings);
        app.Frame();
        body(Settings::instance);
        app.Frame();
    };
    run([](Settings* s) {
        ASSERT_TRUE(s->soundToggle->IsOn());
        ASSERT_TRUE(ui::Tap(s->soundToggle).ok);
    });
    run([](Settings* s) {
        EXPECT_FALSE(SoundManager::instance->isSound);
        EXPECT_FALSE(s->soundToggle->IsOn());
        EXPECT_TRUE(s->vibrationToggle->IsOn());
    });
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace account_test
