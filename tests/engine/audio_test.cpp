/*
 * Checks that sound players can be added, run and destroyed with audio on or off, and that the
 * device stays closed until a first sound is played.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

TEST(Audio, PlayersWorkWithOrWithoutADevice) {
    for (bool withAudio : {false, true}) {
        testing_support::TestApp app({.audio = withAudio});
        auto clip = std::make_shared<eng::AudioClip>();
        eng::synth::AddTone(*clip, 0, 0.25, 440, 880, 0.5);
        EXPECT_NEAR(clip->Length(), 0.25, 1e-3);
        auto* loop = app.Root().Add<eng::AudioPlayer>("MainAppSound", clip, true);
        app.Advance(0.1);
        // The looping player is taken down 0.1 s into its 0.25 s tone, while the one-shot below
        // gets 0.5 s and so runs past its end.
        loop->Destroy();
        app.Root().Add<eng::AudioPlayer>("ButtonSound", clip, false);
        app.Advance(0.5);
    }
}

TEST(Audio, TheDeviceOpensWithTheFirstSound) {
    testing_support::TestApp app({.audio = true});
    EXPECT_FALSE(app.E().audio().Available()) << "starting the app opens no device";
    auto clip = std::make_shared<eng::AudioClip>();
    clip->score.push_back({0, 0.1, 440, 440, 0.3});
    EXPECT_FALSE(clip->Synthesised());
    app.Root().Add<eng::AudioPlayer>("ButtonSound", clip, false);
    // The dummy driver headless; a machine without any audio stays silent instead.
    EXPECT_EQ(clip->Synthesised(), app.E().audio().Available());
    app.Advance(0.2);
}
