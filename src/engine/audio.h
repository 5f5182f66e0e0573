#pragma once
// Audio: clips are synthesised PCM (mono, 16 bit); an AudioPlayer node plays
// one when created and stops it when destroyed. Without an audio device
// everything still works, is silent and synthesises nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"

namespace eng {

struct AudioClip;

// Small synth helpers for building clips in code.
namespace synth {
enum class Wave { Sine, Square, Triangle, Noise };
// A note of `seconds` at `hz` (optionally gliding to `toHz`), with a short attack and a decay.
struct Tone {
    double start, seconds, hz, toHz, volume;
    Wave wave = Wave::Sine;
    double decay = 4.0;
};
void AddTone(AudioClip& clip, double startSec, double seconds, double hz, double toHz,
             double volume, Wave wave = Wave::Sine, double decay = 4.0);
}  // namespace synth

// Given as samples, or as a score of tones whose samples are made the first
// time they are needed (so a clip that never plays costs nothing).
struct AudioClip {
    static constexpr int kRate = 22050;
    std::string name;
    std::vector<std::int16_t> samples;
    std::vector<synth::Tone> score;

    double Length() const;
    // The samples, synthesised from the score on first use.
    const std::vector<std::int16_t>& Samples() const;
    bool Synthesised() const { return !samples.empty() || score.empty(); }
};

// Plays clips on channels: SDL_mixer on a device, a scripted one in tests.
class Mixer {
  public:
    virtual ~Mixer() = default;
    // A channel number, or -1 when the clip cannot play.
    virtual int Play(const std::shared_ptr<const AudioClip>& clip, bool loop) = 0;
    // Stops the channel if it is still playing that clip (channels are reused).
    virtual void Stop(int channel, const AudioClip* clip) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    // Holds or lets go on `channel` (-1: every channel); a held channel keeps its place.
    virtual void Pause(int channel, bool paused) = 0;
};

// Records what would be heard. A one-shot plays until the test calls Finish.
class ScriptedMixer : public Mixer {
  public:
    struct Event {
        enum Kind { Start, Stop, Pause, Resume } kind;
        std::string clip;
        bool loop;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;

    int Play(const std::shared_ptr<const AudioClip>& clip, bool loop) override;
    void Stop(int channel, const AudioClip* clip) override;
    bool IsPlaying(int channel) const override;
    void Pause(int channel, bool paused) override;
    // Whether everything is held (-1 was paused last).
    bool AllPaused() const { return allPaused_; }
    // The one-shot on `channel` ran to its end.
    void Finish(int channel);
    // The clips playing now, by name, and whether each loops.
    std::vector<std::pair<std::string, bool>> Playing() const;
    int ChannelOf(const std::string& clip) const;
    std::string ChannelName(int channel) const;

  private:
    struct Channel {
        int number;
        const AudioClip* clip;
        std::string name;
        bool loop;
    };
    std::vector<Channel> playing_;
    int next_ = 0;
    bool allPaused_ = false;
};

class Audio {
  public:
    Audio();
    ~Audio();
    // Opens the device when the first clip plays (starting the app costs nothing); on
    // failure logs once and stays silent.
    void Init();
    void Shutdown();
    // For a process that is ending: stops every sound but leaves the device to the exit,
    // so quitting does not wait for the audio thread to wake and drain. True when a device
    // was left open (SDL's audio must then not be shut down either).
    bool Abandon();
    // Plays through `mixer` instead of a device (tests); null makes it silent.
    void UseMixer(std::unique_ptr<Mixer> mixer);
    bool Available() const { return mixer_ != nullptr; }
    // Returns a channel number, or -1 when silent.
    int Play(const std::shared_ptr<const AudioClip>& clip, bool loop);
    // Stops the channel if it is still playing that clip (channels are reused).
    void Stop(int channel, const AudioClip* clip);
    bool IsPlaying(int channel) const;
    // Holds every sound (the app went to the background) or lets them go on; a sound started
    // while held starts held.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

  private:
    Mixer* Device();
    std::unique_ptr<Mixer> mixer_;
    bool wanted_ = false, tried_ = false, paused_ = false;
};

class AudioPlayer : public Node {
  public:
    AudioPlayer(std::string name, std::shared_ptr<const AudioClip> clip, bool loop);
    const char* TypeName() const override { return "AudioPlayer"; }
    const AudioClip& Clip() const { return *clip_; }
    bool Loops() const { return loop_; }

  protected:
    void OnDestroy() override;

  private:
    std::shared_ptr<const AudioClip> clip_;
    bool loop_;
    int channel_ = -1;
};

}  // namespace eng
