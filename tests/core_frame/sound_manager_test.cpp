#include "core/sound_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_app.h"

TEST(SoundManager, FirstStartWritesTheThreeSettingsAsTrue) {
    testing_support::TestApp app;
    auto* sm = app.Root().Add<SoundManager>();
    EXPECT_TRUE(sm->isSound && sm->isVibrate && sm->isNotification);
    for (const char* key : {"Sound", "Vibration", "Notification"})
        EXPECT_EQ(app.E().store().GetOr(key, ""), "true");
}

TEST(SoundManager, StoredSettingsAreReadAndOddValuesReadAsOn) {
    testing_support::TestApp app;
    app.E().store().Set("Sound", "false");
    app.E().store().Set("Vibration", "garbage");
    auto* sm = app.Root().Add<SoundManager>();
    EXPECT_FALSE(sm->isSound);
    EXPECT_TRUE(sm->isVibrate);
    sm->SetVibrateSetting(false);
    EXPECT_EQ(app.E().store().GetOr("Vibration", ""), "false");
    sm->PlayVibrate(5000);
    EXPECT_TRUE(app.device->vibrations.empty());
    sm->SetVibrateSetting(true);
    sm->PlayVibrate(5000);
    EXPECT_EQ(app.device->vibrations, std::vector<int>{100});
}

TEST(SoundManager, LoopsAreOnePerNodeAndOneShotsRemoveThemselves) {
    testing_support::TestApp app;
    auto* sm = app.Root().Add<SoundManager>();
    auto* content = app.Root().Add<eng::Node>("content");
    sm->StopLoopSound(SoundType::MainAppSound, content);  // nothing playing: nothing happens
    sm->PlayLoopSound(SoundType::MainAppSound, content);
    sm->PlayLoopSound(SoundType::MainAppSound, content);
    app.Frame();
    EXPECT_EQ(content->ChildCount(), 1u);
    EXPECT_TRUE(sm->IsSoundPlaying(SoundType::MainAppSound, content));
    sm->StopLoopSound(SoundType::MainAppSound, content);
    EXPECT_FALSE(sm->IsSoundPlaying(SoundType::MainAppSound, content));

    sm->PlaySound(SoundType::WonSound, content);
    double len = sm->sounds[static_cast<int>(SoundType::WonSound)]->Length();
    app.Advance(len - 1.0 / 15);
    EXPECT_EQ(content->ChildCount(), 1u);
    app.Advance(2.0 / 15);
    EXPECT_EQ(content->ChildCount(), 0u);
}

TEST(SoundManager, ElevenDistinctClipsAndASecondManagerGoesAway) {
    auto clips = SoundManager::SynthesiseClips();
    std::set<std::vector<std::int16_t>> distinct;
    for (auto& c : clips) {
        ASSERT_TRUE(c);
        EXPECT_GT(c->Length(), 0.02) << c->name;
        distinct.insert(c->samples);
    }
    EXPECT_EQ(distinct.size(), 11u);

    testing_support::TestApp app;
    auto* first = app.Root().Add<SoundManager>();
    app.Root().Add<SoundManager>();
    EXPECT_EQ(app.Root().ChildCount(), 2u);
    app.Frame();
    EXPECT_EQ(SoundManager::instance, first);
    ASSERT_EQ(app.Root().ChildCount(), 1u);  // the second one removed itself
    EXPECT_EQ(app.Root().ChildAt(0), first);
}
