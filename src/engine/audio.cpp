/*
 * Turns scores of tones into 16-bit samples and plays them on numbered channels. A player node
 * asks the engine's Audio for a channel; Audio opens a mixer on the first play after Init, and the
 * mixer asks the clip for its samples, which are synthesised at that moment. The channel number
 * travels back to the node, with -1 standing for silence at every level. Stopping needs both the
 * number and the clip, because a number may since have passed to another sound.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/lazy_library.h"
#include "engine/log.h"

namespace eng {

namespace synth {
// Mixes one tone into the clip on top of what is already there, so overlapping tones form chords.
// Start and length must not be negative, since both are converted to unsigned sample counts: 0.5 s
// becomes 11025 samples.
void AddTone(AudioClip& clip, double startSec, double seconds, double hz, double toHz,
             double volume, Wave wave, double decay) {
    const int rate = AudioClip::kRate;
    std::size_t start = static_cast<std::size_t>(startSec * rate);
    std::size_t n = static_cast<std::size_t>(seconds * rate);
    if (clip.samples.size() < start + n) clip.samples.resize(start + n, 0);
    // The fixed seed makes a noise tone come out the same on every run.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> noise(-1, 1);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = hz + (toHz - hz) * (t / seconds);
        // Phase is accumulated rather than computed as f * t, so a glide changes pitch without
        // jumps in the wave.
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
        // The decay is relative to the tone's length: with decay 4 the level nears e^-4, about 2%,
        // at the end, however long the tone is.
        double env = attack * std::exp(-decay * t / seconds);
        double tail = std::min(1.0, (seconds - t) / 0.01);  // no click at the end
        double v = s * env * tail * volume * 32767.0;
        // The sum is made in int and clamped, so loud overlaps flatten at the limit instead of
        // wrapping round to the opposite sign.
        int mixed = clip.samples[start + i] + static_cast<int>(v);
        clip.samples[start + i] = static_cast<std::int16_t>(std::clamp(mixed, -32767, 32767));
    }
}
}  // namespace synth

double AudioClip::Length() const {
    // For a score not yet synthesised, the length is worked out without making samples. It
    // truncates start and duration separately, as AddTone does, so the answer stays the same
    // afterwards: 0.5 s + 0.25 s gives 11025 + 5512 = 16537 samples.
    if (!samples.empty() || score.empty()) return static_cast<double>(samples.size()) / kRate;
    std::size_t n = 0;
    for (auto& t : score)
        n = std::max(n, static_cast<std::size_t>(t.start * kRate) +
                            static_cast<std::size_t>(t.seconds * kRate));
    return static_cast<double>(n) / kRate;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    // Non-empty samples mark the score as done; adding the tones again would double them. Nothing
    // locks this, so the first call must not run alongside another use of the clip.
    if (samples.empty() && !score.empty()) {
        // Clips are shared as const; making the samples once does not change what they are.
        auto& self = const_cast<AudioClip&>(*this);
        for (auto& t : score)
            synth::AddTone(self, t.start, t.seconds, t.hz, t.toHz, t.volume, t.wave, t.decay);
    }
    return samples;
}

namespace {

// SDL_mixer and the codecs it pulls in are loaded when the first sound finds a device.
struct MixApi {
    // Using decltype takes each exact signature from the header without referring to the symbol,
    // so the program needs no link to the library.
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_GetChunk) getChunk;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
};

LazyApi<MixApi>& MixLibrary() {
    static LazyApi<MixApi> api("sound", {"libSDL2_mixer-2.0.so.0"}, [](LazyLibrary& l, MixApi& a) {
        l.Bind(a.openAudio, "Mix_OpenAudio");
        l.Bind(a.allocateChannels, "Mix_AllocateChannels");
        l.Bind(a.haltChannel, "Mix_HaltChannel");
        l.Bind(a.freeChunk, "Mix_FreeChunk");
        l.Bind(a.closeAudio, "Mix_CloseAudio");
        l.Bind(a.playChannel, "Mix_PlayChannel");
        l.Bind(a.getChunk, "Mix_GetChunk");
        l.Bind(a.playing, "Mix_Playing");
        l.Bind(a.quickLoadRaw, "Mix_QuickLoad_RAW");
        l.Bind(a.pause, "Mix_Pause");
        l.Bind(a.resume, "Mix_Resume");
    });
    return api;
}

class SdlMixer : public Mixer {
  public:
    static std::unique_ptr<SdlMixer> Open() {
        // The audio subsystem must be up before the mixer opens; one already started elsewhere is
        // reused.
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warn("audio: no audio device (", SDL_GetError(), "); sounds are silent");
            return nullptr;
        }
        const MixApi* mix = MixLibrary().Get();
        if (!mix) {
            Log::Warn("audio: no mixer library; sounds are silent");
            return nullptr;
        }
        // Rate, sample format and mono match AudioClip, because ChunkFor hands over raw samples
        // that get no conversion. A buffer of 1024 frames lasts about 46 ms.
        if (mix->openAudio(AudioClip::kRate, AUDIO_S16SYS, 1, 1024) != 0) {
            Log::Warn("audio: cannot open the mixer (", SDL_GetError(), "); sounds are silent");
            return nullptr;
        }
        mix->allocateChannels(32);
        return std::unique_ptr<SdlMixer>(new SdlMixer(*mix));
    }
    ~SdlMixer() override {
        // Order matters: channels stop before their chunks are freed, and the clips are released
        // only after that, since the chunks point into their samples.
        mix_.haltChannel(-1);
        for (auto& [k, v] : chunks_) mix_.freeChunk(v.second);
        chunks_.clear();
        mix_.closeAudio();
    }
    int Play(const std::shared_ptr<const AudioClip>& clip, bool loop) override {
        Mix_Chunk* c = ChunkFor(clip);
        // The first -1 picks any free channel; the loop count is -1 for endless and 0 for a single
        // pass. With all 32 channels busy the result is -1.
        return c ? mix_.playChannel(-1, c, loop ? -1 : 0) : -1;
    }
    void Stop(int channel, const AudioClip* clip) override {
        auto it = chunks_.find(clip);
        // Each clip has one cached chunk, so comparing chunks tells whether the channel still
        // belongs to this clip.
        if (it != chunks_.end() && mix_.getChunk(channel) == it->second.second)
            mix_.haltChannel(channel);
    }
    bool IsPlaying(int channel) const override { return mix_.playing(channel) != 0; }
    void Pause(int channel, bool paused) override {
        if (paused)
            mix_.pause(channel);
        else
            mix_.resume(channel);
    }
    void HaltAll() { mix_.haltChannel(-1); }

  private:
    explicit SdlMixer(const MixApi& mix) : mix_(mix) {}
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.second;
        const auto& pcm = clip->Samples();
        if (pcm.empty()) return nullptr;
        // The chunk borrows the vector's memory instead of copying it, so a clip's samples must
        // not be resized or changed once it has played here.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm.data()));
        Mix_Chunk* c =
            mix_.quickLoadRaw(bytes, static_cast<Uint32>(pcm.size() * sizeof(std::int16_t)));
        if (!c) return nullptr;
        chunks_[clip.get()] = {clip, c};  // the clip stays alive as long as its chunk
        return c;
    }
    const MixApi& mix_;
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, Mix_Chunk*>>
        chunks_;
};

}  // namespace

int ScriptedMixer::Play(const std::shared_ptr<const AudioClip>& clip, bool loop) {
    if (!clip || clip->Samples().empty()) return -1;
    // Numbers are never reused here, unlike on a real device, so a test can tell every start
    // apart.
    int channel = next_++;
    playing_.push_back({channel, clip.get(), clip->name, loop});
    events.push_back({Event::Start, clip->name, loop});
    return channel;
}

void ScriptedMixer::Stop(int channel, const AudioClip* clip) {
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [&](const Channel& c) { return c.number == channel && c.clip == clip; });
    if (it == playing_.end()) return;
    // Recorded before the erase, which invalidates the iterator. A sound that already finished
    // leaves no Stop event.
    events.push_back({Event::Stop, it->name, it->loop});
    playing_.erase(it);
}

bool ScriptedMixer::IsPlaying(int channel) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const Channel& c) { return c.number == channel; });
}

void ScriptedMixer::Pause(int channel, bool paused) {
    if (channel < 0) allPaused_ = paused;
    events.push_back({paused ? Event::Pause : Event::Resume,
                      channel < 0 ? std::string() : ChannelName(channel), false});
}

std::string ScriptedMixer::ChannelName(int channel) const {
    for (auto& c : playing_)
        if (c.number == channel) return c.name;
    return {};
}

void ScriptedMixer::Finish(int channel) {
    // Looping sounds ignore this, as they have no end of their own, and no event is recorded.
    std::erase_if(playing_, [&](const Channel& c) { return c.number == channel && !c.loop; });
}

std::vector<std::pair<std::string, bool>> ScriptedMixer::Playing() const {
    std::vector<std::pair<std::string, bool>> out;
    for (auto& c : playing_) out.emplace_back(c.name, c.loop);
    return out;
}

int ScriptedMixer::ChannelOf(const std::string& clip) const {
    for (auto& c : playing_)
        if (c.name == clip) return c.number;
    return -1;
}

Audio::Audio() = default;

Audio::~Audio() {
    Shutdown();
}

void Audio::Init() {
    wanted_ = true;
}

Mixer* Audio::Device() {
    // One attempt only: after a failure tried_ keeps later plays from retrying and logging again,
    // until Shutdown clears it.
    if (!mixer_ && wanted_ && !tried_) {
        tried_ = true;
        mixer_ = SdlMixer::Open();
    }
    return mixer_.get();
}

void Audio::Shutdown() {
    mixer_.reset();
    wanted_ = tried_ = false;
}

bool Audio::Abandon() {
    // Only a real device is worth leaving open; a scripted mixer, or none, takes the ordinary
    // Shutdown path.
    auto* device = dynamic_cast<SdlMixer*>(mixer_.get());
    if (!device) {
        Shutdown();
        return false;
    }
    device->HaltAll();
    // Held, never closed, for the rest of the process: the device goes with it. The holder
    // itself is never destroyed, so the mixer stays reachable to the end.
    static auto* ending = new std::vector<Mixer*>();
    ending->push_back(mixer_.release());
    wanted_ = tried_ = false;
    return true;
}

void Audio::UseMixer(std::unique_ptr<Mixer> mixer) {
    mixer_ = std::move(mixer);
    // Marks the device as already tried, so a null mixer stays silent rather than making Device
    // open a real one.
    tried_ = true;
}

int Audio::Play(const std::shared_ptr<const AudioClip>& clip, bool loop) {
    if (!clip) return -1;
    Mixer* m = Device();
    const int channel = m ? m->Play(clip, loop) : -1;
    // The check on channel matters: passing -1 to Pause would hold every channel.
    if (paused_ && channel >= 0) m->Pause(channel, true);
    return channel;
}

void Audio::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Remembered even without a mixer, so a sound started later still begins held.
    paused_ = paused;
    // No device is opened just to hold nothing.
    if (mixer_) mixer_->Pause(-1, paused);
}

void Audio::Stop(int channel, const AudioClip* clip) {
    if (mixer_ && channel >= 0) mixer_->Stop(channel, clip);
}

bool Audio::IsPlaying(int channel) const {
    // Mix_Playing(-1) counts all busy channels, so without the range check a sound that never
    // started could appear to be playing.
    return mixer_ && channel >= 0 && mixer_->IsPlaying(channel);
}

AudioPlayer::AudioPlayer(std::string name, std::shared_ptr<const AudioClip> clip, bool loop)
    : Node(std::move(name)), clip_(std::move(clip)), loop_(loop) {
    // Uses the member, since the parameter has been moved from. Without an engine the channel
    // stays -1.
    if (auto* e = Engine::TryGet()) channel_ = e->audio().Play(clip_, loop_);
}

void AudioPlayer::OnDestroy() {
    if (auto* e = Engine::TryGet()) e->audio().Stop(channel_, clip_.get());
    // Forgetting the channel makes a repeated call harmless.
    channel_ = -1;
}

}  // namespace eng
