#pragma once
// Plays the app's sounds and keeps the sound, vibration and notification settings.
#include <array>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/node.h"

enum class SoundType {
    MainAppSound = 0,
    BoardGamePlaySound = 1,
    WonSound = 2,
    LoseSound = 3,
    YourTurnSound = 4,
    NotYourTurnSound = 5,
    TimeOutSound = 6,
    GotiCutSound = 7,
    GotiInHomeSound = 8,
    SafeZoneSound = 9,
    ButtonSound = 10,
};
constexpr int kSoundTypeCount = 11;
const char* SoundTypeName(SoundType t);
bool SoundTypeLoops(SoundType t);

class SoundManager : public eng::Node {
  public:
    static inline SoundManager* instance = nullptr;

    // Registers itself, or, when a manager exists already, destroys itself.
    SoundManager();
    const char* TypeName() const override { return "SoundManager"; }

    // The templates: one clip per sound, synthesised when it first plays (never without an
    // audio device).
    std::array<std::shared_ptr<const eng::AudioClip>, kSoundTypeCount> sounds;
    std::int32_t volume = 0;  // not used
    bool isVibrate = false;
    bool isSound = false;
    bool isNotification = false;

    void SoundCheck();
    void VibrationCheck();
    void NotificationCheck();
    void SetSoundSetting(bool isTrue);
    void SetVibrateSetting(bool isTrue);
    void SetNotificationSetting(bool isTrue);

    void PlaySound(SoundType soundType, eng::Node* content);
    void PlayLoopSound(SoundType soundType, eng::Node* content);
    void StopLoopSound(SoundType soundType, eng::Node* content);
    bool IsSoundPlaying(SoundType soundType, eng::Node* content) const;
    // One 100 ms vibration when vibration is on; the argument is ignored.
    void PlayVibrate(int milliseconds = 100);

    // The eleven clips as scores (also used by tests to check their lengths); cheap, as no
    // samples are made until a clip plays.
    static std::array<std::shared_ptr<const eng::AudioClip>, kSoundTypeCount> SynthesiseClips();

  protected:
    void OnDestroy() override;

  private:
    static bool ReadSetting(const char* key);
    static void WriteSetting(const char* key, bool value);
};
