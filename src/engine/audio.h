#pragma once
// Audio: clips are synthesised PCM (mono, 16 bit); an AudioPlayer node plays
// one when created and stops it when destroyed. Without an audio device
// everything still works and is silent.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.h"

struct Mix_Chunk;

namespace eng {

struct AudioClip {
    static constexpr int kRate = 22050;
    std::string name;
    std::vector<std::int16_t> samples;
    double Length() const { return static_cast<double>(samples.size()) / kRate; }
};

// Small synth helpers for building clips in code.
namespace synth {
enum class Wave { Sine, Square, Triangle, Noise };
// A note of `seconds` at `hz` (optionally gliding to `toHz`), with a short attack and a decay.
void AddTone(AudioClip& clip, double startSec, double seconds, double hz, double toHz,
             double volume, Wave wave = Wave::Sine, double decay = 4.0);
}  // namespace synth

class Audio {
  public:
    Audio() = default;
    ~Audio();
    // Opens the device; on failure logs once and stays silent.
    void Init();
    void Shutdown();
    bool Available() const { return open_; }
    // Returns a channel number, or -1 when silent.
    int Play(const std::shared_ptr<const AudioClip>& clip, bool loop);
    // Stops the channel if it is still playing that clip (channels are reused).
    void Stop(int channel, const AudioClip* clip);
    bool IsPlaying(int channel) const;

  private:
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    bool open_ = false;
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, Mix_Chunk*>>
        chunks_;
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
