#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace synth {
void AddTone(AudioClip& clip, double startSec, double seconds, double hz, double toHz,
             double volume, Wave wave, double decay) {
    const int rate = AudioClip::kRate;
    std::size_t start = static_cast<std::size_t>(startSec * rate);
    std::size_t n = static_cast<std::size_t>(seconds * rate);
    if (clip.samples.size() < start + n) clip.samples.resize(start + n, 0);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> noise(-1, 1);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = hz + (toHz - hz) * (t / seconds);
        phase += 2 * M_PI * f / rate;
        double s = 0;
        switch (wave) {
            case Wave::Sine:
                s = std::sin(phase);
                break;
            case Wave::Square:
                s = std::sin(phase) >= 0 ? 0.6 : -0.6;
                break;
            case Wave::Triangle:
                s = 2 / M_PI * std::asin(std::sin(phase));
                break;
            case Wave::Noise:
                s = noise(rng);
                break;
        }
        double attack = std::min(1.0, t / 0.005);
        double env = attack * std::exp(-decay * t / seconds);
        double tail = std::min(1.0, (seconds - t) / 0.01);  // no click at the end
        double v = s * env * tail * volume * 32767.0;
        int mixed = clip.samples[start + i] + static_cast<int>(v);
        clip.samples[start + i] = static_cast<std::int16_t>(std::clamp(mixed, -32767, 32767));
    }
}
}  // namespace synth

Audio::~Audio() {
    Shutdown();
}

void Audio::Init() {
    if (open_) return;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("audio: no audio device (", SDL_GetError(), "); sounds are silent");
        return;
    }
    if (Mix_OpenAudio(AudioClip::kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        Log::Warn("audio: cannot open the mixer (", Mix_GetError(), "); sounds are silent");
        return;
    }
    Mix_AllocateChannels(32);
    open_ = true;
}

void Audio::Shutdown() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [k, v] : chunks_) Mix_FreeChunk(v.second);
    chunks_.clear();
    Mix_CloseAudio();
    open_ = false;
}

Mix_Chunk* Audio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.second;
    if (clip->samples.empty()) return nullptr;
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
    Mix_Chunk* c =
        Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t)));
    if (!c) return nullptr;
    chunks_[clip.get()] = {clip, c};  // the clip stays alive as long as its chunk
    return c;
}

int Audio::Play(const std::shared_ptr<const AudioClip>& clip, bool loop) {
    if (!open_ || !clip) return -1;
    Mix_Chunk* c = ChunkFor(clip);
    if (!c) return -1;
    return Mix_PlayChannel(-1, c, loop ? -1 : 0);
}

void Audio::Stop(int channel, const AudioClip* clip) {
    if (!open_ || channel < 0) return;
    auto it = chunks_.find(clip);
    if (it != chunks_.end() && Mix_GetChunk(channel) == it->second.second) Mix_HaltChannel(channel);
}

bool Audio::IsPlaying(int channel) const {
    return open_ && channel >= 0 && Mix_Playing(channel) != 0;
}

AudioPlayer::AudioPlayer(std::string name, std::shared_ptr<const AudioClip> clip, bool loop)
    : Node(std::move(name)), clip_(std::move(clip)), loop_(loop) {
    if (auto* e = Engine::TryGet()) channel_ = e->audio().Play(clip_, loop_);
}

void AudioPlayer::OnDestroy() {
    if (auto* e = Engine::TryGet()) e->audio().Stop(channel_, clip_.get());
    channel_ = -1;
}

}  // namespace eng
