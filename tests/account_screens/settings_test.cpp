// The settings screen: switches that mirror and store SoundManager's settings (across a
// restart), the language, and logout, which clears the device only with the server's consent.
#include "account_fixture.h"
#include "core/sound_manager.h"
#include "kit/language.h"
#include "ui/theme.h"

namespace account_test {
namespace {

// Fixture whose tests start with the settings screen already open and `s` pointing at it. The base
// set-up runs first, because Open and `menu` come from it.
class SettingsTest : public AccountTest {
  protected:
    Settings* s = nullptr;
    void SetUp() override {
        AccountTest::SetUp();
        Open(MainMenuScreens::Settings);
        // The instance is the screen opened last. A test that opens settings again must read it
        // anew, since `s` keeps pointing at the earlier screen.
        s = Settings::instance;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `s`
        // without checking it.
        ASSERT_NE(s, nullptr);
    }
    void TearDown() override {
        // Set back even when a test stopped halfway, so that the next test does not read Hindi
        // captions.
        kit::ShowLanguage(kit::Language::English);
        AccountTest::TearDown();
    }
    // The looping music is a child node of the menu while it plays, so null means silence.
    eng::Node* Music() { return menu->Child("MainAppSound"); }
};

TEST_F(SettingsTest, SwitchesStoreTheirSettingsAndSoundDrivesTheMusic) {
    auto* sm = SoundManager::instance;
    EXPECT_TRUE(s->soundToggle->IsOn());
    EXPECT_TRUE(s->vibrationToggle->IsOn());
    EXPECT_TRUE(s->notificationToggle->IsOn());
    // Started by hand, so that there is a music node for the switch to remove and bring back.
    sm->PlayLoopSound(SoundType::MainAppSound, menu);
    Shot("settings");
    Tap(s->soundToggle);
    EXPECT_FALSE(sm->isSound);
    // The empty fallback tells a key that was never written from a stored "false".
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
    // Vibration was left off and sound went off and on again, so the new screen must show one
    // switch of each kind.
    EXPECT_FALSE(Settings::instance->vibrationToggle->IsOn());
    EXPECT_TRUE(Settings::instance->soundToggle->IsOn());
}

TEST_F(SettingsTest, LogoutWithConsentSignsOutAndTurnsEverythingBackOn) {
    GlobalGameManager::playerToken = "tok-7";
    // Two switches go off first. The stored "true" checked after logout then shows that logout
    // reset them, not that they were never touched.
    Tap(s->soundToggle);
    Tap(s->vibrationToggle);
    TapAndSettle(s, "**/logout");
    json out = peer.RequestsTo("GET", "/api/user/logout");
    // Fatal, because the next line reads out[0].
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

// Every label under `n` whose English the Hindi table has, and the nodes they are.
std::vector<ui::Label*> TranslatedLabels(eng::Node& n) {
    // Depth first: the node itself, then its children in order. The pointers are borrowed and hold
    // only while the screens stay open.
    std::vector<ui::Label*> out;
    if (auto* l = dynamic_cast<ui::Label*>(&n);
        l && l->IsAppText() && kit::HindiTexts().count(l->Source()))
        out.push_back(l);
    for (std::size_t i = 0; i < n.ChildCount(); ++i)
        for (ui::Label* l : TranslatedLabels(*n.ChildAt(i))) out.push_back(l);
    return out;
}

TEST_F(SettingsTest, LanguageSwitchesEveryOpenScreenAtOnceAndIsKept) {
    // A screen of labels stays open beneath settings.
    menu->screens[static_cast<int>(MainMenuScreens::Dashboard)] = [](MainMenuScreens) {
        auto screen = std::make_unique<eng::Node>("Dashboard");
        for (const char* text : {"Sound", "LOGOUT", "Help Desk"})
            screen->Add<ui::Label>(std::string("label ") + text, text);
        return screen;
    };
    Open(MainMenuScreens::Dashboard);
    Open(MainMenuScreens::Settings);
    // Opening settings again replaced the instance that SetUp stored.
    s = Settings::instance;
    eng::Node* beneath = menu->ActiveScreenObject(MainMenuScreens::Dashboard);
    ASSERT_NE(beneath, nullptr);
    auto* title = s->FindAs<ui::Label>("Header/Title");
    ASSERT_NE(title, nullptr);
    std::vector<ui::Label*> open = TranslatedLabels(*beneath);
    // All three texts must be in the Hindi table, or the checks below would cover less of the
    // lower screen than they seem to.
    ASSERT_EQ(open.size(), 3u);
    for (ui::Label* l : TranslatedLabels(*s)) open.push_back(l);
    ASSERT_GT(open.size(), 15u);
    std::vector<std::uint64_t> versions;
    // Versions are noted before the tap, so a greater one afterwards proves that the label's text
    // was laid out again.
    for (ui::Label* l : open) versions.push_back(l->Block().Version());

    Tap(s, "**/language_hi");
    Shot("settings_hi");
    EXPECT_EQ(app.E().store().GetOr(kit::kLanguageKey, ""), "hi");
    EXPECT_EQ(title->ShownText(), "सेटिंग्स");
    // Translation changes what is shown, while Text() keeps the English.
    EXPECT_EQ(title->Text(), "Settings");
    // Every open screen, not built again, shows Hindi and is drawn anew.
    EXPECT_EQ(menu->ActiveScreenObject(MainMenuScreens::Dashboard), beneath);
    for (std::size_t i = 0; i < open.size(); ++i) {
        // at() cannot throw here, since TranslatedLabels kept only labels whose source is in the
        // table.
        EXPECT_EQ(open[i]->ShownText(), kit::HindiTexts().at(open[i]->Source())) << open[i]->Path();
        EXPECT_GT(open[i]->Block().Version(), versions[i]) << open[i]->Path();
    }
    EXPECT_EQ(s->hindiButton->Caption()->Color(), ui::theme::kTextOnGold) << "shown as chosen";

    // The next start keeps the choice, whatever the phone's language.
    kit::ShowLanguage(kit::Language::English);
    // The hint makes SDL report English as the phone's language, so Hindi can only come from the
    // stored choice. ShowLanguage above did not overwrite that choice.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "en_GB");
    kit::ApplyStartLanguage();
    EXPECT_EQ(kit::CurrentLanguage(), kit::Language::Hindi);
    Tap(s, "**/language_en");
    EXPECT_EQ(title->ShownText(), "Settings");
    EXPECT_EQ(app.E().store().GetOr(kit::kLanguageKey, ""), "en");
}

TEST_F(SettingsTest, FirstStartFollowsThePhonesLanguage) {
    struct Row {
        // SDL's list of locales, the preferred one first. Only the first decides: "de_DE,hi_IN"
        // gives English although Hindi comes second.
        const char* locales;
        kit::Language expected;
    };
    for (const Row& r :
         {Row{"hi_IN,en_US", kit::Language::Hindi}, Row{"de_DE,hi_IN", kit::Language::English},
          Row{"", kit::Language::English}}) {
        // A stored choice would win over the phone's language, so each row starts without one.
        app.E().store().Delete(kit::kLanguageKey);
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, r.locales);
        kit::ApplyStartLanguage();
        EXPECT_EQ(kit::CurrentLanguage(), r.expected) << r.locales;
        EXPECT_FALSE(app.E().store().Has(kit::kLanguageKey)) << "not a choice of the player's";
    }
    // SDL hints outlive the test's app, so the last one is cleared for the tests that follow.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "");
    kit::ShowLanguage(kit::Language::English);
}

struct LogoutFailure {
    const char* name;
    const char* body;     // nullptr: the server is unreachable
    const char* message;  // nullptr: the transport's own text
};

// Joins the settings fixture with a parameter, so each kind of failure runs as a case of its own
// on a newly opened screen.
class LogoutRefused : public SettingsTest, public ::testing::WithParamInterface<LogoutFailure> {};

TEST_P(LogoutRefused, KeepsTheUserSignedIn) {
    const LogoutFailure& c = GetParam();
    GlobalGameManager::playerToken = "tok-7";
    if (c.body)
        peer.Answer("GET", "/api/user/logout", c.body, 401);
    else
        peer.Drop("GET", "/api/user/logout");
    // Sound goes off first, because a successful logout would store "true" again. A "false" at the
    // end shows that the refused one reset nothing.
    Tap(s->soundToggle);  // off
    TapAndSettle(s, "**/logout");
    EXPECT_TRUE(IsRed(s->errorText));
    if (c.message) {
        EXPECT_EQ(s->errorText->Text(), c.message);
    } else {
        EXPECT_FALSE(s->errorText->Text().empty());
        // rfind with position 0 tests only the start of the text, so npos means the message does
        // not begin with the app's own words.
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

// A plain TEST without the fixture, because it needs two apps, one after the other, on the same
// data directory.
TEST(SettingsRestart, SoundSwitchedOffStaysOffAfterARestart) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("ludo-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // One life of the app: it starts on `dir`, shows settings, runs the body and ends when the
    // local `app` goes out of scope. Only the files in `dir` carry over to the next run.
    auto run = [&dir](const std::function<void(Settings*)>& body) {
        testing_support::TestApp app({.dataDir = dir});
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        // Bare nodes stand in for the other screens, so only settings is really built.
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
        // Shows that only the sound was stored as off, not all the switches.
        EXPECT_TRUE(s->vibrationToggle->IsOn());
    });
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace account_test
