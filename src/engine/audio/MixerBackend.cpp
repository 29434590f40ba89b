// The SDL2_mixer output: each voice is a mixer channel playing the clip's decoded chunk.
// SDL_mixer has no per-channel pitch, so a voice with a pitch other than 1 plays a resampled copy
// of the chunk made when it starts. A long Ogg clip (music) is not decoded whole: it streams
// from its compressed bytes through SDL_mixer's one music stream, at the voice's gain (no pan or
// pitch there); a second streamed voice ends the first.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine::audio_detail {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kMaxMixChannels = 256;

std::atomic<std::uint64_t> g_generation{0};

struct OwnedChunk {
    Mix_Chunk* chunk = nullptr;
    std::vector<Sint16> samples;  // set when the chunk points into it
    ~OwnedChunk() {
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it first
    }
};

// Linear-interpolated copy of a 16-bit interleaved chunk at 1/pitch of its length.
std::shared_ptr<OwnedChunk> Resample(const Mix_Chunk* source, float pitch) {
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const std::size_t frames = source->alen / (sizeof(Sint16) * kChannels);
    auto out = std::make_shared<OwnedChunk>();
    if (frames < 2) return nullptr;
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames - 1) / pitch) + 1;
    out->samples.resize(outFrames * kChannels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * pitch;
        const auto base = std::min(static_cast<std::size_t>(at), frames - 2);
        const double frac = at - static_cast<double>(base);
        for (int c = 0; c < kChannels; ++c) {
            const double a = in[base * kChannels + c], b = in[(base + 1) * kChannels + c];
            out->samples[i * kChannels + c] = static_cast<Sint16>(std::lround(a + (b - a) * frac));
        }
    }
    out->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out->samples.data()),
                                   static_cast<Uint32>(out->samples.size() * sizeof(Sint16)));
    return out->chunk ? out : nullptr;
}

// Music-length Ogg: decoded whole it would take ~10 MB a minute at the device's rate.
bool Streams(const AudioClip& clip) {
    const auto& b = clip.bytes();
    return clip.lengthSeconds() > 8.0 && b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}

class MixerBackend final : public Backend {
public:
    MixerBackend() : generation_(++g_generation) {}
    ~MixerBackend() override {
        if (!opened_) return;
        StopStream();
        Mix_HaltChannel(-1);
        voices_.clear();
        channelOwner_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("Audio: no sound system (") + SDL_GetError() + "); playing silently");
            return false;
        }
        // 2048 frames (46 ms) a callback: half the wake-ups of the audio thread (the bulk of a
        // still game's CPU with music) for a delay no tap-and-burst sound shows.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 2048, nullptr, 0) != 0) {
            Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() + "); playing silently");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        channels_ = Mix_AllocateChannels(32);
        opened_ = true;
        // SDL_mixer keeps its device's id to itself; it is the one device this program opens.
        for (SDL_AudioDeviceID id = 2; id < 18 && !device_; ++id) {
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
        }
        return true;
    }

    const char* Name() const override { return "mixer"; }

    VoiceId Start(VoiceId id, const VoiceStart& start) override {
        Wake();
        if (Streams(*start.clip)) return StartStream(id, start);
        Mix_Chunk* chunk = ChunkOf(*start.clip);
        if (!chunk) return 0;
        std::shared_ptr<OwnedChunk> resampled;
        if (std::fabs(start.pitch - 1.f) > 1e-3f) {
            resampled = Resample(chunk, start.pitch);
            if (resampled) chunk = resampled->chunk;
        }
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0 && channels_ < kMaxMixChannels) {
            channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxMixChannels));
            channel = Mix_GroupAvailable(-1);
        }
        if (channel < 0) {
            Log::Warning("Audio: all " + std::to_string(channels_) + " channels busy; \"" + start.clip->name() +
                         "\" not played");
            return 0;
        }
        // The channel is free, so whatever voice had it has ended.
        if (auto old = channelOwner_.find(channel); old != channelOwner_.end()) voices_.erase(old->second);
        ApplyGain(channel, start.gain, start.pan);
        if (Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) < 0) {
            Log::Warning(std::string("Audio: cannot play \"") + start.clip->name() + "\": " + Mix_GetError());
            return 0;
        }
        if (allPaused_) Mix_Pause(channel);
        voices_[id] = {channel, start.clip, std::move(resampled), false};
        channelOwner_[channel] = id;
        return id;
    }

    void Stop(VoiceId id) override {
        if (id == stream_.id) return StopStream();
        const auto it = voices_.find(id);
        if (it == voices_.end()) return;
        Mix_HaltChannel(it->second.channel);
        channelOwner_.erase(it->second.channel);
        voices_.erase(it);
    }

    void SetPaused(VoiceId id, bool paused) override {
        if (!paused) Wake();
        if (id == stream_.id) {
            stream_.paused = paused;
            return ApplyStreamPause();
        }
        const auto it = voices_.find(id);
        if (it == voices_.end()) return;
        it->second.paused = paused;
        if (paused) {
            Mix_Pause(it->second.channel);
        } else if (!allPaused_) {
            Mix_Resume(it->second.channel);
        }
    }

    void SetGain(VoiceId id, float gain, float pan) override {
        if (gain > 0) Wake();
        if (id == stream_.id) {
            Mix_VolumeMusic(ToVolume(gain));
            // Music turned off (muted) is not decoded just to be mixed at nothing.
            stream_.silent = ToVolume(gain) == 0;
            ApplyStreamPause();
        }
        if (const auto it = voices_.find(id); it != voices_.end()) ApplyGain(it->second.channel, gain, pan);
    }

    bool IsPlaying(VoiceId id) const override {
        if (id == stream_.id) return !stream_.paused && !allPaused_ && Mix_PlayingMusic() != 0;
        const auto it = voices_.find(id);
        return it != voices_.end() && !it->second.paused && !allPaused_ && Mix_Playing(it->second.channel) != 0;
    }

    bool IsAlive(VoiceId id) const override {
        if (id == stream_.id) return Mix_PlayingMusic() != 0;
        const auto it = voices_.find(id);
        return it != voices_.end() && Mix_Playing(it->second.channel) != 0;
    }

    void SetAllPaused(bool paused) override {
        if (!paused) Wake();
        allPaused_ = paused;
        ApplyStreamPause();
        for (const auto& [id, v] : voices_) {
            if (paused) {
                Mix_Pause(v.channel);
            } else if (!v.paused) {
                Mix_Resume(v.channel);
            }
        }
    }

    void StopAll() override {
        StopStream();
        Mix_HaltChannel(-1);
        voices_.clear();
        channelOwner_.clear();
    }

    void Update(double) override {
        if (stream_.id && Mix_PlayingMusic() == 0) StopStream();
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (Mix_Playing(it->second.channel) == 0) {
                channelOwner_.erase(it->second.channel);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        // Nothing to hear (no voice, the music off or paused): the device stops calling for
        // samples, so a still game with the music off uses no CPU for sound.
        if (device_ && !asleep_ && Mix_Playing(-1) == 0 && (!stream_.music || Mix_PausedMusic())) {
            SDL_PauseAudioDevice(device_, 1);
            asleep_ = true;
        }
    }

private:
    void Wake() {
        if (!asleep_) return;
        SDL_PauseAudioDevice(device_, 0);
        asleep_ = false;
    }
    struct Voice {
        int channel;
        std::shared_ptr<const AudioClip> clip;  // keeps the chunk alive while it plays
        std::shared_ptr<OwnedChunk> resampled;
        bool paused;
    };

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        AudioClip::Decoded& d = clip.decoded();
        if (d.generation == generation_ && d.data) return static_cast<OwnedChunk*>(d.data.get())->chunk;
        const auto& bytes = clip.bytes();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            Log::Warning("Audio: cannot decode \"" + clip.name() + "\": " + Mix_GetError());
            return nullptr;
        }
        auto owned = std::make_shared<OwnedChunk>();
        owned->chunk = chunk;
        d.generation = generation_;
        d.data = owned;
        return chunk;
    }

    static int ToVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

    VoiceId StartStream(VoiceId id, const VoiceStart& start) {
        StopStream();
        const auto& bytes = start.clip->bytes();
        // The clip (held by the stream) keeps the bytes the stream reads from.
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!music) {
            Log::Warning("Audio: cannot stream \"" + start.clip->name() + "\": " + Mix_GetError());
            return 0;
        }
        Mix_VolumeMusic(ToVolume(start.gain));
        if (Mix_PlayMusic(music, start.loop ? -1 : 0) != 0) {
            Log::Warning(std::string("Audio: cannot play \"") + start.clip->name() + "\": " + Mix_GetError());
            Mix_FreeMusic(music);
            return 0;
        }
        stream_ = {id, music, start.clip, false, ToVolume(start.gain) == 0};
        ApplyStreamPause();
        return id;
    }

    void StopStream() {
        if (!stream_.music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(stream_.music);
        stream_ = {};
    }

    void ApplyStreamPause() {
        if (!stream_.music) return;
        if (stream_.paused || allPaused_ || stream_.silent) Mix_PauseMusic();
        else Mix_ResumeMusic();
    }

    static void ApplyGain(int channel, float gain, float pan) {
        Mix_Volume(channel, ToVolume(gain));
        const float p = std::clamp(pan, -1.f, 1.f);
        const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - p)));
        const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + p)));
        Mix_SetPanning(channel, left, right);
    }

    std::uint64_t generation_;
    bool opened_ = false;
    SDL_AudioDeviceID device_ = 0;
    bool asleep_ = false;
    int channels_ = 0;
    bool allPaused_ = false;
    std::map<VoiceId, Voice> voices_;
    std::map<int, VoiceId> channelOwner_;
    struct Stream {
        VoiceId id = 0;
        Mix_Music* music = nullptr;
        std::shared_ptr<const AudioClip> clip;
        bool paused = false;
        bool silent = false;
    } stream_;
};

}  // namespace

std::unique_ptr<Backend> MakeMixerBackend() {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->Open()) return nullptr;
    return backend;
}

}  // namespace engine::audio_detail
