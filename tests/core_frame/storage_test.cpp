// A full disk while the app runs: a sign-in and a settings flip stay in memory, the player is
// told, and both reach the file once there is room again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/app_frame.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/sound_manager.h"
#include "core/storage_notice.h"
#include "engine/sdl_renderer.h"
#include "support/full_disk.h"
#include "support/test_app.h"
#include "ui/label.h"

namespace fs = std::filesystem;

namespace {

struct StorageApp {
    explicit StorageApp(const fs::path& dir) : app({.dataDir = dir}) {
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        StartAppFrame(app.Root(), screens);
        app.Frame();
    }
    // With LUDO_SHOTS_DIR set, the frame as a person would see it.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("LUDO_SHOTS_DIR");
        if (!dir || !*dir) return;
        if (!app.E().renderer())
            if (auto r = eng::CreateRenderer(app.E())) app.E().SetRenderer(std::move(r));
        app.Frame();
        if (app.E().renderer())
            app.E().renderer()->Screenshot(std::string(dir) + "/" + name + ".png");
    }
    testing_support::TestApp app;
};

TEST(Storage, AFullDiskAtLoginKeepsTheSessionTellsThePlayerAndSavesItLater) {
    const fs::path dir = fs::temp_directory_path() / ("ludo-storage-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        StorageApp a(dir);
        auto* notice = a.app.Root().FindAs<StorageNotice>("**/StorageNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->Showing());
        PlayerGameDetails record;
        record.userId = "42";
        record.mobileNo = "9000000042";
        record.token = "tok-42";
        {
            testing_support::FullDisk full(64);
            PlayerManager::instance->SetPlayerGameData(record);
            EXPECT_TRUE(notice->Showing());
            auto* text = notice->FindAs<ui::Label>("**/storageFullText");
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->IsVisible());
            EXPECT_EQ(text->Text(), StorageNotice::kText);
            // Signed in for this run all the same.
            ASSERT_NE(PlayerManager::instance->GetPlayerGameData(), nullptr);
            EXPECT_EQ(PlayerManager::instance->GetPlayerGameData()->token, "tok-42");
            a.app.Advance(StorageNotice::kShowSeconds + 0.1);
            EXPECT_FALSE(notice->Showing());
            // Retries while the disk is full say nothing; a settings flip says it again.
            a.app.Advance(StorageNotice::kRetrySeconds);
            EXPECT_FALSE(notice->Showing());
            SoundManager::instance->SetSoundSetting(false);
            EXPECT_TRUE(notice->Showing());
            EXPECT_FALSE(SoundManager::instance->isSound);
        }
        EXPECT_TRUE(a.app.E().store().Unsaved());
        a.Shot("storage_full");  // (a shot is a file: not while the disk is full)
        a.app.Advance(StorageNotice::kRetrySeconds);  // room again: the next retry writes it
        EXPECT_FALSE(a.app.E().store().Unsaved());
    }
    {
        StorageApp again(dir);
        ASSERT_NE(PlayerManager::instance->GetPlayerGameData(), nullptr);
        EXPECT_EQ(PlayerManager::instance->GetPlayerGameData()->token, "tok-42");
        EXPECT_FALSE(SoundManager::instance->isSound);
    }
    fs::remove_all(dir);
}

}  // namespace
