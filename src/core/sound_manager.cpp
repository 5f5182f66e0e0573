/*
 * Composes the game's sounds as note scores, plays them through AudioPlayer nodes added to a node
 * the caller names, and keeps the sound, vibration and notification switches in the store. The
 * isSound, isVibrate and isNotification flags mirror the stored values. PlaySound and
 * PlayLoopSound do not look at isSound, so callers test it first, while PlayVibrate tests
 * isVibrate itself. A running loop is tracked only by its child name on the caller's node, so
 * starting, stopping and querying it must all use the same node.
 */
#include "core/sound_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

using eng::AudioClip;
using eng::synth::Wave;

const char* SoundTypeName(SoundType t) {
    static const char* names[kSoundTypeCount] = {
        "MainAppSound",    "BoardGamePlaySound", "WonSound",     "LoseSound",
        "YourTurnSound",   "NotYourTurnSound",   "TimeOutSound", "GotiCutSound",
        "GotiInHomeSound", "SafeZoneSound",      "ButtonSound"};
    int i = static_cast<int>(t);
    return i >= 0 && i < kSoundTypeCount ? names[i] : "";
}

bool SoundTypeLoops(SoundType t) {
    return t == SoundType::MainAppSound || t == SoundType::BoardGamePlaySound;
}

namespace {
constexpr const char* kSoundKey = "Sound";
constexpr const char* kVibrationKey = "Vibration";
constexpr const char* kNotificationKey = "Notification";

// Equal-tempered note frequency, A4 = 440 Hz.
double Note(int semitonesFromA4) {
    // Twelve semitones double the frequency: Note(12) is 880 Hz, Note(-12) is 220 Hz and Note(3)
    // is about 523 Hz.
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Clips are written down as scores; the samples are made when a clip first plays.
void Score(AudioClip& c, double start, double seconds, double hz, double toHz, double volume,
           Wave wave = Wave::Sine, double decay = 4.0) {
    // Equal hz and toHz hold a steady pitch; different values make the note glide.
    c.score.push_back({start, seconds, hz, toHz, volume, wave, decay});
}

// build is a plain function pointer, so the lambdas passed in cannot capture anything. The
// finished clip is const because every player of that sound shares it.
std::shared_ptr<const AudioClip> Make(const char* name, void (*build)(AudioClip&)) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    build(*c);
    return c;
}
}  // namespace

std::array<std::shared_ptr<const AudioClip>, kSoundTypeCount> SoundManager::SynthesiseClips() {
    std::array<std::shared_ptr<const AudioClip>, kSoundTypeCount> s;
    // Lobby music: a calm four-bar arpeggio over a soft pad, looped.
    s[0] = Make("MainAppSound", [](AudioClip& c) {
        // Semitone offsets from A4, one chord per bar; -9 is about 262 Hz, so the first bar is a C
        // major chord.
        const int chords[4][3] = {{-9, -5, -2}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}};
        for (int bar = 0; bar < 4; ++bar) {
            double t0 = bar * 2.0;
            for (int k = 0; k < 3; ++k)
                Score(c, t0, 2.0, Note(chords[bar][k] - 12), Note(chords[bar][k] - 12), 0.06,
                      Wave::Sine, 1.0);
            // Eight steps of 0.25 s fill the 2 s bar, and each 0.3 s note overlaps the next a
            // little. The steps cycle through the chord and move up an octave from step 3: in bar
            // 0, step 4 takes -5 + 12 = 7.
            for (int step = 0; step < 8; ++step)
                Score(c, t0 + step * 0.25, 0.3, Note(chords[bar][step % 3] + (step >= 3 ? 12 : 0)),
                      Note(chords[bar][step % 3] + (step >= 3 ? 12 : 0)), 0.08, Wave::Triangle,
                      5.0);
        }
    });
    // Match music: a brighter, steady pulse.
    s[1] = Make("BoardGamePlaySound", [](AudioClip& c) {
        const int line[8] = {0, 4, 7, 4, 2, 5, 9, 5};
        // The eight-note line runs twice, 16 steps of 0.375 s making 6 s. Step 2 plays Note(7 -
        // 5), about 494 Hz, and every even step adds a bass note falling from about 82 to 73 Hz.
        for (int i = 0; i < 16; ++i) {
            Score(c, i * 0.375, 0.35, Note(line[i % 8] - 5), Note(line[i % 8] - 5), 0.07,
                  Wave::Triangle, 4.0);
            if (i % 2 == 0) Score(c, i * 0.375, 0.2, Note(-29), Note(-31), 0.08, Wave::Sine, 6.0);
        }
    });
    // Won: a rising fanfare.
    s[2] = Make("WonSound", [](AudioClip& c) {
        const int notes[] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i)
            Score(c, i * 0.14, i == 3 ? 0.8 : 0.2, Note(notes[i]), Note(notes[i]), 0.25,
                  Wave::Square, 3.0);
    });
    // Lost: a falling tone.
    s[3] = Make("LoseSound", [](AudioClip& c) {
        // Three glides laid end to end, at 0, 0.35 and 0.7 s; changing one length means moving the
        // later starts.
        Score(c, 0, 0.35, Note(0), Note(-2), 0.2, Wave::Triangle, 2.0);
        Score(c, 0.35, 0.35, Note(-3), Note(-5), 0.2, Wave::Triangle, 2.0);
        Score(c, 0.7, 0.7, Note(-7), Note(-12), 0.2, Wave::Triangle, 2.5);
    });
    // Your turn: a two-note chime.
    s[4] = Make("YourTurnSound", [](AudioClip& c) {
        Score(c, 0, 0.25, Note(12), Note(12), 0.25, Wave::Sine, 4.0);
        Score(c, 0.12, 0.45, Note(19), Note(19), 0.25, Wave::Sine, 4.0);
    });
    // Not your turn: a short low buzz.
    s[5] = Make("NotYourTurnSound", [](AudioClip& c) {
        Score(c, 0, 0.18, Note(-17), Note(-19), 0.2, Wave::Square, 3.0);
    });
    // Time out: three quick ticks.
    s[6] = Make("TimeOutSound", [](AudioClip& c) {
        for (int i = 0; i < 3; ++i)
            Score(c, i * 0.12, 0.05, Note(27), Note(27), 0.3, Wave::Square, 8.0);
    });
    // Token captured: a noisy knock sliding down.
    s[7] = Make("GotiCutSound", [](AudioClip& c) {
        Score(c, 0, 0.08, 0, 0, 0.25, Wave::Noise, 10.0);
        // The slide covers 24 semitones, two octaves, from about 587 down to 147 Hz, and starts
        // together with the noise.
        Score(c, 0, 0.3, Note(5), Note(-19), 0.25, Wave::Square, 3.0);
    });
    // Token home: a bright arpeggio.
    s[8] = Make("GotiInHomeSound", [](AudioClip& c) {
        const int notes[] = {12, 16, 19, 24};
        // Starts are 0.07 s apart but each note lasts 0.35 s, so all four sound together from 0.21
        // s on.
        for (int i = 0; i < 4; ++i)
            Score(c, i * 0.07, 0.35, Note(notes[i]), Note(notes[i]), 0.2, Wave::Sine, 3.0);
    });
    // Safe cell: a soft bell.
    s[9] = Make("SafeZoneSound", [](AudioClip& c) {
        Score(c, 0, 0.5, Note(14), Note(14), 0.2, Wave::Sine, 5.0);
        Score(c, 0, 0.5, Note(26), Note(26), 0.06, Wave::Sine, 7.0);
    });
    // Button: a short click.
    s[10] = Make("ButtonSound", [](AudioClip& c) {
        Score(c, 0, 0.04, Note(15), Note(10), 0.3, Wave::Triangle, 6.0);
    });
    return s;
}

SoundManager::SoundManager() : eng::Node("SoundManager") {
    // The extra manager returns before building clips or reading settings, so its sounds stay
    // empty until it is gone.
    if (instance) {
        // A second manager removes itself at once; the first one stays in charge.
        RunAfter(0, [this] { Destroy(); });
        return;
    }
    instance = this;
    sounds = SynthesiseClips();
    // Only missing keys are collected, so choices the user has saved survive a restart. The
    // defaults are written before the three checks read them back.
    std::vector<std::pair<std::string, std::string>> defaults;
    for (const char* key : {kSoundKey, kVibrationKey, kNotificationKey})
        if (!eng::Engine::Get().store().Has(key)) defaults.emplace_back(key, "true");
    eng::Engine::Get().store().Set(defaults);  // one write on the first start
    SoundCheck();
    VibrationCheck();
    NotificationCheck();
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool SoundManager::ReadSetting(const char* key) {
    // Lower-casing makes "False" and "FALSE" count as off too, while "0" or an empty value reads
    // as on.
    std::string v = eng::Engine::Get().store().GetOr(key, "true");
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    // Only an explicit "false" switches a setting off; anything unreadable reads as on.
    return v != "false";
}

void SoundManager::WriteSetting(const char* key, bool value) {
    eng::Engine::Get().store().Set(key, value ? "true" : "false");
}

void SoundManager::SoundCheck() {
    isSound = ReadSetting(kSoundKey);
}
void SoundManager::VibrationCheck() {
    isVibrate = ReadSetting(kVibrationKey);
}
void SoundManager::NotificationCheck() {
    isNotification = ReadSetting(kNotificationKey);
}

void SoundManager::SetSoundSetting(bool isTrue) {
    // Store and flag change together, so the choice applies at once and after a restart. A loop
    // already running is not touched; ending it takes StopLoopSound.
    WriteSetting(kSoundKey, isTrue);
    isSound = isTrue;
}
void SoundManager::SetVibrateSetting(bool isTrue) {
    WriteSetting(kVibrationKey, isTrue);
    isVibrate = isTrue;
}
void SoundManager::SetNotificationSetting(bool isTrue) {
    WriteSetting(kNotificationKey, isTrue);
    isNotification = isTrue;
}

void SoundManager::PlaySound(SoundType soundType, eng::Node* content) {
    if (!content || content->IsDestroyed()) return;
    // soundType must be a real SoundType value, since it indexes sounds directly.
    auto& clip = sounds[static_cast<int>(soundType)];
    // The "(Clone)" suffix keeps one-shot players out of the name lookups for loops. Each call
    // adds its own player, so quick repeats overlap instead of cutting each other off.
    auto* p = content->Add<eng::AudioPlayer>(std::string(SoundTypeName(soundType)) + "(Clone)",
                                             clip, false);
    // A one-shot player removes itself after the clip's length; without this, finished players
    // would pile up under content.
    p->RunAfter(clip->Length(), [p] { p->Destroy(); });
}

void SoundManager::PlayLoopSound(SoundType soundType, eng::Node* content) {
    if (!content || content->IsDestroyed()) return;
    // Removing a loop of the same name first keeps two copies from playing over each other.
    if (eng::Node* old = content->Child(SoundTypeName(soundType))) old->Destroy();
    content->Add<eng::AudioPlayer>(SoundTypeName(soundType), sounds[static_cast<int>(soundType)],
                                   true);
}

void SoundManager::StopLoopSound(SoundType soundType, eng::Node* content) {
    if (!content) return;
    if (eng::Node* n = content->Child(SoundTypeName(soundType))) n->Destroy();
}

bool SoundManager::IsSoundPlaying(SoundType soundType, eng::Node* content) const {
    // This tests for the child node, not for audible output; a null content gives false.
    return content && content->Child(SoundTypeName(soundType)) != nullptr;
}

void SoundManager::PlayVibrate(int /*milliseconds*/) {
    // The requested length is not used; the device is always passed 100.
    if (isVibrate) eng::Engine::Get().device().Vibrate(100);
}
