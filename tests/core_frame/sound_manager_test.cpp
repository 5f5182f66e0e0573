/*
 * Checks how SoundManager keeps its switches in the store, starts and stops players, and makes
 * clip data only when a clip is played. A player is added under the node passed to the play call,
 * so that node's child count shows when it comes and goes. The scripted mixer logs start and stop
 * events and the test device logs vibrations, which lets the tests compare exact lists.
 */
#include "core/sound_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_app.h"

TEST(SoundManager, FirstStartWritesTheThreeSettingsAsTrue) {
    testing_support::TestApp app;
    // Adding the manager is enough to load the settings and write the missing ones; no frame runs
    // before the checks.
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
    // The switch is looked at when the call is made, so a changed setting counts for the very next
    // vibration.
    sm->PlayVibrate(5000);
    EXPECT_TRUE(app.device->vibrations.empty());
    sm->SetVibrateSetting(true);
    sm->PlayVibrate(5000);
    // The 5000 asked for reaches the device as 100. The single entry also shows that the call made
    // while vibration was off was dropped, not held back for later.
    EXPECT_EQ(app.device->vibrations, std::vector<int>{100});
}

TEST(SoundManager, PlayersStartLoopAndStopInTheMixer) {
    using Ev = eng::ScriptedMixer::Event;
    testing_support::TestApp app({.scriptedMixer = true});
    auto* sm = app.Root().Add<SoundManager>();
    auto* content = app.Root().Add<eng::Node>("content");
    sm->StopLoopSound(SoundType::MainAppSound, content);  // nothing playing: nothing happens
    EXPECT_TRUE(app.mixer->events.empty());
    sm->PlayLoopSound(SoundType::MainAppSound, content);
    sm->PlayLoopSound(SoundType::MainAppSound, content);  // replaces, never two at once
    // Gives the replaced player a frame to leave the tree before the children are counted.
    app.Frame();
    EXPECT_EQ(content->ChildCount(), 1u);
    EXPECT_TRUE(sm->IsSoundPlaying(SoundType::MainAppSound, content));
    EXPECT_EQ(app.mixer->Playing(),
              (std::vector<std::pair<std::string, bool>>{{"MainAppSound", true}}));
    app.Advance(30);  // a loop outlasts its clip
    EXPECT_EQ(app.mixer->Playing().size(), 1u);
    sm->StopLoopSound(SoundType::MainAppSound, content);
    EXPECT_FALSE(sm->IsSoundPlaying(SoundType::MainAppSound, content));
    EXPECT_TRUE(app.mixer->Playing().empty());
    // Replacing a loop stops the old player before the new one starts, and the 30 seconds of
    // looping add no events of their own.
    EXPECT_EQ(app.mixer->events, (std::vector<Ev>{{Ev::Start, "MainAppSound", true},
                                                  {Ev::Stop, "MainAppSound", true},
                                                  {Ev::Start, "MainAppSound", true},
                                                  {Ev::Stop, "MainAppSound", true}}));

    // A one-shot plays once and its player goes when the clip has run.
    app.mixer->events.clear();
    sm->PlaySound(SoundType::WonSound, content);
    EXPECT_EQ(app.mixer->Playing(),
              (std::vector<std::pair<std::string, bool>>{{"WonSound", false}}));
    double len = sm->sounds[static_cast<int>(SoundType::WonSound)]->Length();
    // Two frames of a thirtieth before the clip's end the player must still be there; the 2/15
    // advanced below ends two frames after it, when it must be gone. The margin keeps rounding
    // from deciding the result.
    app.Advance(len - 1.0 / 15);
    EXPECT_EQ(content->ChildCount(), 1u);
    // The mixer is told that the channel has run out, so the player leaves without a Stop event,
    // and the log below holds only the Start.
    app.mixer->Finish(app.mixer->ChannelOf("WonSound"));
    app.Advance(2.0 / 15);
    EXPECT_EQ(content->ChildCount(), 0u);
    EXPECT_EQ(app.mixer->events, (std::vector<Ev>{{Ev::Start, "WonSound", false}}));

    // A screen that closes takes its sounds with it.
    sm->PlayLoopSound(SoundType::BoardGamePlaySound, content);
    content->Destroy();
    // No frame has run since Destroy, so the loop is stopped by the call itself and not by a later
    // clean-up.
    EXPECT_TRUE(app.mixer->Playing().empty());
}

TEST(SoundManager, ClipsAreMadeOnFirstPlayAndNeverWithoutADevice) {
    for (bool device : {false, true}) {
        testing_support::TestApp app({.scriptedMixer = device});
        auto* sm = app.Root().Add<SoundManager>();
        for (auto& c : sm->sounds) EXPECT_FALSE(c->Synthesised()) << c->name;
        sm->PlaySound(SoundType::ButtonSound, &app.Root());
        sm->PlayLoopSound(SoundType::MainAppSound, &app.Root());
        app.Advance(1);
        for (int i = 0; i < kSoundTypeCount; ++i) {
            auto t = static_cast<SoundType>(i);
            bool played = t == SoundType::ButtonSound || t == SoundType::MainAppSound;
            // Without a mixer the expected value is false for each type, even the two that were
            // played; with one, it is true for just those two.
            EXPECT_EQ(sm->sounds[i]->Synthesised(), device && played) << SoundTypeName(t);
        }
    }
}

TEST(SoundManager, ElevenDistinctClipsAndASecondManagerGoesAway) {
    auto clips = SoundManager::SynthesiseClips();
    std::set<std::vector<std::int16_t>> distinct;
    for (auto& c : clips) {
        ASSERT_TRUE(c);
        // Has to be read before Samples, which makes the data; the same length is compared again
        // afterwards.
        double scored = c->Length();
        EXPECT_GT(scored, 0.02) << c->name;
        distinct.insert(c->Samples());
        EXPECT_NEAR(c->Length(), scored, 1e-9) << "the score tells the length before synthesis";
    }
    // Clips with identical samples would fall together in the set and bring the count below
    // eleven.
    EXPECT_EQ(distinct.size(), 11u);

    testing_support::TestApp app;
    auto* first = app.Root().Add<SoundManager>();
    app.Root().Add<SoundManager>();
    EXPECT_EQ(app.Root().ChildCount(), 2u);
    // Until a frame has run the second manager is still in the tree, so code that counts or walks
    // children can meet both.
    app.Frame();
    EXPECT_EQ(SoundManager::instance, first);
    ASSERT_EQ(app.Root().ChildCount(), 1u);  // the second one removed itself
    EXPECT_EQ(app.Root().ChildAt(0), first);
}
