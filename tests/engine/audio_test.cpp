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
        loop->Destroy();
        app.Root().Add<eng::AudioPlayer>("ButtonSound", clip, false);
        app.Advance(0.5);
    }
}
