// The SDL2_mixer output: each voice is a mixer channel playing the clip's decoded chunk.
// SDL_mixer has no per-channel pitch, so a voice with a pitch other than 1 plays a resampled copy
// of the chunk made when it starts. A long Ogg clip (music) is not decoded whole: it streams
// from its compressed bytes, at the voice's gain (no pan or pitch there); a second streamed voice
// ends the first. On the desktop the music has a device of its own with long periods
// (MusicDevice), so a still board with music wakes the sound server's client a few times a second
// and the effects' device closes; in a page it is SDL_mixer's one music stream.
//
// The device is opened and closed by a worker thread, one job at a time; the main thread calls
// the mixer only while the device is open and no job runs. With nothing to hear for a while the
// device is closed (a paused device still costs a sound server's client its wake-ups); the next
// sound opens it again and starts once it is open, and music that was off resumes where it was.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <future>
#endif
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerApi.h"
#ifndef __EMSCRIPTEN__
#include "engine/audio/MusicDevice.h"
#endif
#include "engine/core/Log.h"

namespace engine::audio_detail {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kFirstChannels = 32;
constexpr int kMaxMixChannels = 256;
// 2048 frames (46 ms) a callback: half the wake-ups of the audio thread (the bulk of a still
// game's CPU with music) for a delay no tap-and-burst sound shows.
constexpr int kBufferFrames = 2048;
// A sound asked for this long before there was a device to play it belongs to a moment gone by.
constexpr Uint64 kTooLateMs = 1000;

std::atomic<std::uint64_t> g_generation{0};
#ifdef __EMSCRIPTEN__
// A page's audio context reopened would wait for the player's next touch to be heard.
double g_closeAfter = std::numeric_limits<double>::infinity();
#else
// Long enough that a player between two taps keeps the device: closing waits for the sound
// server to play out what it holds (0.1 s, up to 2 s on a null sink), and a sound asked for
// meanwhile waits for that and the reopen.
double g_closeAfter = 5.0;
#endif

// A chunk in our own memory: freeing it never calls into the mixer, so a clip may go at any
// time, even while the worker opens or closes the device.
struct OwnedChunk {
    Mix_Chunk chunk{};
    std::vector<Sint16> samples;
};

std::shared_ptr<OwnedChunk> Own(std::vector<Sint16> samples) {
    auto out = std::make_shared<OwnedChunk>();
    out->samples = std::move(samples);
    out->chunk.allocated = 0;
    out->chunk.abuf = reinterpret_cast<Uint8*>(out->samples.data());
    out->chunk.alen = static_cast<Uint32>(out->samples.size() * sizeof(Sint16));
    out->chunk.volume = MIX_MAX_VOLUME;
    return out;
}

// Linear-interpolated copy of a 16-bit interleaved chunk at 1/pitch of its length.
std::shared_ptr<OwnedChunk> Resample(const OwnedChunk& source, float pitch) {
    const Sint16* in = source.samples.data();
    const std::size_t frames = source.samples.size() / kChannels;
    if (frames < 2) return nullptr;
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames - 1) / pitch) + 1;
    std::vector<Sint16> out(outFrames * kChannels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * pitch;
        const auto base = std::min(static_cast<std::size_t>(at), frames - 2);
        const double frac = at - static_cast<double>(base);
        for (int c = 0; c < kChannels; ++c) {
            const double a = in[base * kChannels + c], b = in[(base + 1) * kChannels + c];
            out[i * kChannels + c] = static_cast<Sint16>(std::lround(a + (b - a) * frac));
        }
    }
    return Own(std::move(out));
}

// Music-length Ogg: decoded whole it would take ~10 MB a minute at the device's rate.
bool Streams(const AudioClip& clip) {
    const auto& b = clip.bytes();
    return clip.lengthSeconds() > 8.0 && b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}

int ToVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

struct DeviceFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    bool operator==(const DeviceFormat&) const = default;
};

// What a worker's job reports back.
struct Outcome {
    bool ok = false;
    bool startedSubsystem = false;
    std::string error;
    DeviceFormat device;
};

// Off the main thread: loads the library (first time), starts SDL's audio and opens the device.
// Starts SDL's audio the first time a device is opened (jobs run one at a time, so the first
// to come starts it); false with the reason in *why.
bool StartAudio(bool* started, std::string* why) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = std::string("no sound system (") + SDL_GetError() + ")";
        return false;
    }
    *started = true;
    return true;
}

Outcome OpenDevice(int channels) {
    Outcome o;
    std::string why;
    const MixerApi* mix = LoadMixer(&why);
    if (!mix || !StartAudio(&o.startedSubsystem, &why)) {
        o.error = "Audio: " + why + "; playing silently";
        return o;
    }
    if (mix->OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        o.error = std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently";
        return o;
    }
    mix->AllocateChannels(channels);
    mix->QuerySpec(&o.device.frequency, &o.device.format, &o.device.channels);
    o.ok = true;
    return o;
}

// Off the main thread: closing waits for the device thread's current period to end.
Outcome CloseDevice() {
    const MixerApi* mix = LoadMixer();
    mix->HaltChannel(-1);
    mix->CloseAudio();
    Outcome o;
    o.ok = true;
    return o;
}

Uint64 NowMs() { return SDL_GetTicks64(); }

// Opening or closing a device is the one kind of SDL audio call that may run on a worker, and
// no two of them run at once: SDL keeps its open devices in one table.
std::mutex& DeviceCalls() {
    static std::mutex m;
    return m;
}

// A device's one job at a time: on a worker thread, or done at once in a page (no threads
// there; Web Audio opens without waiting).
template <class R>
class BasicJob {
public:
    template <class F>
    void Run(F job) {
#ifdef __EMSCRIPTEN__
        done_ = job();
        running_ = true;
#else
        future_ = std::async(std::launch::async, [job = std::move(job)]() mutable {
            R o;
            {
                std::lock_guard lock(DeviceCalls());
                o = job();
            }
            // SDL keeps per-thread data (its error text) that only its own threads free.
            SDL_TLSCleanup();
            return o;
        });
#endif
    }
    bool Running() const {
#ifdef __EMSCRIPTEN__
        return running_;
#else
        return future_.valid();
#endif
    }
    bool Ready() const {
#ifdef __EMSCRIPTEN__
        return running_;
#else
        return future_.valid() && future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
#endif
    }
    // Waits for the job and takes its outcome.
    R Take() {
#ifdef __EMSCRIPTEN__
        running_ = false;
        return std::move(done_);
#else
        return future_.get();
#endif
    }

private:
#ifdef __EMSCRIPTEN__
    R done_;
    bool running_ = false;
#else
    std::future<R> future_;
#endif
};
using Job = BasicJob<Outcome>;

class MixerBackend final : public Backend {
public:
    explicit MixerBackend(bool deferred) : generation_(++g_generation), deferred_(deferred), allowOpen_(!deferred) {}

    ~MixerBackend() override {
        if (job_.Running()) {
            const Outcome o = job_.Take();
            subsystems_ += o.startedSubsystem ? 1 : 0;
            if (device_ == Device::Opening && o.ok) device_ = Device::Open;
        }
#ifndef __EMSCRIPTEN__
        if (musicJob_.Running()) TakeMusic();
        {
            std::lock_guard lock(DeviceCalls());
            music_.reset();
        }
#endif
        if (device_ == Device::Open) {
            StopStream();
            mix_->HaltChannel(-1);
            mix_->CloseAudio();
        }
        voices_.clear();
        for (; subsystems_ > 0; --subsystems_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens on the calling thread; false (logged) when there is no device.
    bool OpenNow() {
        Outcome o;
        {
            std::lock_guard lock(DeviceCalls());
            o = OpenDevice(channels_);
        }
        Finish(o, true);
        return device_ == Device::Open;
    }

    const char* Name() const override { return "mixer"; }

    VoiceId Start(VoiceId id, const VoiceStart& start) override {
        if (Streams(*start.clip)) return StartStream(id, start);
        Voice v;
        v.clip = start.clip;
        v.gain = start.gain;
        v.pan = start.pan;
        v.pitch = start.pitch;
        v.loop = start.loop;
        v.askedAt = NowMs();
        if (device_ == Device::Open) {
            if (!Play(id, v)) return 0;
        } else {
            EnsureOpen();
        }
        voices_[id] = std::move(v);
        return id;
    }

    void Stop(VoiceId id) override {
        if (id == stream_.id) return StopStream();
        const auto it = voices_.find(id);
        if (it == voices_.end()) return;
        if (it->second.channel >= 0) {
            mix_->HaltChannel(it->second.channel);
            channelOwner_.erase(it->second.channel);
        }
        voices_.erase(it);
    }

    void SetPaused(VoiceId id, bool paused) override {
        if (id == stream_.id) {
            stream_.paused = paused;
            return SyncStream();
        }
        const auto it = voices_.find(id);
        if (it == voices_.end()) return;
        it->second.paused = paused;
        if (it->second.channel < 0) return;
        if (paused) {
            mix_->Pause(it->second.channel);
        } else if (!allPaused_) {
            mix_->Resume(it->second.channel);
        }
    }

    void SetGain(VoiceId id, float gain, float pan) override {
        if (id == stream_.id) {
            stream_.gain = gain;
            if (stream_.music) mix_->VolumeMusic(ToVolume(gain));
            return SyncStream();
        }
        const auto it = voices_.find(id);
        if (it == voices_.end()) return;
        it->second.gain = gain;
        it->second.pan = pan;
        if (it->second.channel >= 0) ApplyGain(it->second.channel, gain, pan);
    }

    bool IsPlaying(VoiceId id) const override { return !allPaused_ && Alive(id, true); }
    bool IsAlive(VoiceId id) const override { return Alive(id, false); }

    void SetAllPaused(bool paused) override {
        allPaused_ = paused;
        if (device_ == Device::Open) {
            for (const auto& [id, v] : voices_) {
                if (v.channel < 0) continue;
                if (paused) {
                    mix_->Pause(v.channel);
                } else if (!v.paused) {
                    mix_->Resume(v.channel);
                }
            }
        }
        SyncStream();
    }

    void StopAll() override {
        StopStream();
        if (device_ == Device::Open) mix_->HaltChannel(-1);
        voices_.clear();
        channelOwner_.clear();
    }

    void Update(double) override {
        Poll();
#ifndef __EMSCRIPTEN__
        if (music_ && musicFor_ == stream_.id && music_->Ended()) StopStream();
        SyncMusic();
#endif
        if (device_ != Device::Open) return;
        if (stream_.music && mix_->PlayingMusic() == 0) StopStream();
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (it->second.channel >= 0 && mix_->Playing(it->second.channel) == 0) {
                channelOwner_.erase(it->second.channel);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        const Uint64 now = NowMs();
        if (!voices_.empty() || MixerHearsStream()) {
            quietSince_ = 0;
        } else if (quietSince_ == 0) {
            quietSince_ = now;
        } else if (static_cast<double>(now - quietSince_) >= g_closeAfter * 1000.0) {
            BeginClose();
        }
    }

    bool Waiting() const override {
#ifndef __EMSCRIPTEN__
        if (MusicWaiting()) return true;
#endif
        if (device_ != Device::Opening && device_ != Device::Closing) return false;
        return !voices_.empty() || MixerHearsStream();
    }

    MusicStatus Music() const override {
        MusicStatus out;
        if (device_ == Device::Open && stream_.music) {
            out.open = true;
            out.paused = mix_->PausedMusic() != 0;
            out.position = mix_->GetMusicPosition(stream_.music);
        }
#ifndef __EMSCRIPTEN__
        if (music_ && musicFor_ == stream_.id) {
            out.open = true;
            out.paused = music_->Paused();
            out.position = music_->Position();
        }
#endif
        return out;
    }

    bool Failed() const override { return device_ == Device::Failed; }

    void AllowOpen() override {
        allowOpen_ = true;
        if (device_ == Device::Closed) BeginOpen();
        SyncStream();
    }

    void Settle() override {
        // A close may be followed at once by an open for a sound that came meanwhile.
        for (;;) {
            if (job_.Running()) {
                Finish(job_.Take(), device_ == Device::Opening);
#ifndef __EMSCRIPTEN__
            } else if (musicJob_.Running()) {
                TakeMusic();
                SyncMusic();
#endif
            } else {
                break;
            }
        }
    }

private:
    enum class Device { Closed, Opening, Open, Closing, Failed };

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<OwnedChunk> chunk;      // what the channel reads while it plays
        std::shared_ptr<OwnedChunk> resampled;  // the same at the voice's pitch
        int channel = -1;                        // -1: waiting for the device
        float gain = 1, pan = 0, pitch = 1;
        bool loop = false, paused = false;
        Uint64 askedAt = 0;
    };

    struct Stream {
        VoiceId id = 0;
        Mix_Music* music = nullptr;  // loaded only while the device is open and it is heard
        std::shared_ptr<const AudioClip> clip;
        float gain = 1;
        bool loop = false, paused = false;
        double resumeAt = 0;  // seconds into the music, where it goes on when loaded again
    };

    bool Alive(VoiceId id, bool unpaused) const {
        if (id == 0) return false;
        if (id == stream_.id) {
            if (unpaused && stream_.paused) return false;
#ifndef __EMSCRIPTEN__
            if (OwnMusic()) return !(music_ && musicFor_ == id && music_->Ended());
#endif
            return !stream_.music || mix_->PlayingMusic() != 0;
        }
        const auto it = voices_.find(id);
        if (it == voices_.end() || (unpaused && it->second.paused)) return false;
        return it->second.channel < 0 || mix_->Playing(it->second.channel) != 0;
    }

    bool StreamAudible() const { return stream_.id && !stream_.paused && !allPaused_ && ToVolume(stream_.gain) > 0; }

    // Whether the stream keeps the effects' device open: only where it plays through it.
    bool MixerHearsStream() const { return !OwnMusic() && StreamAudible(); }

    // Whether the music has a device of its own (falls back to the mixer's music stream where
    // the sound driver offers one device only, or the Ogg library is missing).
    bool OwnMusic() const {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return !musicViaMixer_;
#endif
    }

    void EnsureOpen() {
        if (allowOpen_ && device_ == Device::Closed) BeginOpen();
    }

    void BeginOpen() {
        device_ = Device::Opening;
        job_.Run([channels = channels_] { return OpenDevice(channels); });
    }

    void BeginClose() {
        if (stream_.music) {
            const double at = mix_->GetMusicPosition(stream_.music);
            stream_.resumeAt = at > 0 ? at : 0;
            mix_->HaltMusic();
            mix_->FreeMusic(stream_.music);
            stream_.music = nullptr;
        }
        quietSince_ = 0;
        device_ = Device::Closing;
        job_.Run(CloseDevice);
    }

    void Poll() {
        if (job_.Ready()) Finish(job_.Take(), device_ == Device::Opening);
    }

    void Finish(const Outcome& o, bool opened) {
        if (!opened) {
            device_ = Device::Closed;
            // A sound came while the device was closing.
            if (!voices_.empty() || MixerHearsStream()) EnsureOpen();
            return;
        }
        subsystems_ += o.startedSubsystem ? 1 : 0;
        if (!o.ok) {
            Log::Warning(o.error);
            device_ = Device::Failed;
            return;
        }
        mix_ = LoadMixer();
        // Decoded chunks are in the device's format; another format needs them decoded again.
        if (format_.frequency != 0 && !(format_ == o.device)) generation_ = ++g_generation;
        format_ = o.device;
        device_ = Device::Open;
        quietSince_ = 0;
        // The front end announces an output opened at once.
        if (deferred_ && !announced_) Log::Info("Audio: mixer output");
        announced_ = true;
        StartWaiting();
        SyncStream();
    }

    void StartWaiting() {
        const Uint64 now = NowMs();
        int late = 0;
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            if (v.channel >= 0) {
                ++it;
                continue;
            }
            const bool tooLate = !v.loop && now - v.askedAt > kTooLateMs;
            if (tooLate) ++late;
            if (tooLate || !Play(it->first, v)) {
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        if (late > 0) {
            Log::Info("Audio: " + std::to_string(late) + " sound(s) asked for over " + std::to_string(kTooLateMs) +
                      " ms before the device opened were not played");
        }
    }

    // Puts a voice on a free channel (the device is open).
    bool Play(VoiceId id, Voice& v) {
        v.chunk = ChunkOf(*v.clip);
        if (!v.chunk) return false;
        Mix_Chunk* chunk = &v.chunk->chunk;
        if (std::fabs(v.pitch - 1.f) > 1e-3f) {
            v.resampled = Resample(*v.chunk, v.pitch);
            if (v.resampled) chunk = &v.resampled->chunk;
        }
        int channel = mix_->GroupAvailable(-1);
        if (channel < 0 && channels_ < kMaxMixChannels) {
            channels_ = mix_->AllocateChannels(std::min(channels_ * 2, kMaxMixChannels));
            channel = mix_->GroupAvailable(-1);
        }
        if (channel < 0) {
            Log::Warning("Audio: all " + std::to_string(channels_) + " channels busy; \"" + v.clip->name() +
                         "\" not played");
            return false;
        }
        // The channel is free, so whatever voice had it has ended.
        if (auto old = channelOwner_.find(channel); old != channelOwner_.end()) voices_.erase(old->second);
        ApplyGain(channel, v.gain, v.pan);
        if (mix_->PlayChannelTimed(channel, chunk, v.loop ? -1 : 0, -1) < 0) {
            Log::Warning(std::string("Audio: cannot play \"") + v.clip->name() + "\": " + SDL_GetError());
            return false;
        }
        if (allPaused_ || v.paused) mix_->Pause(channel);
        v.channel = channel;
        channelOwner_[channel] = id;
        return true;
    }

    std::shared_ptr<OwnedChunk> ChunkOf(const AudioClip& clip) {
        AudioClip::Decoded& d = clip.decoded();
        if (d.generation == generation_ && d.data) return std::static_pointer_cast<OwnedChunk>(d.data);
        const auto& bytes = clip.bytes();
        Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            Log::Warning("Audio: cannot decode \"" + clip.name() + "\": " + SDL_GetError());
            return nullptr;
        }
        std::vector<Sint16> samples(chunk->alen / sizeof(Sint16));
        std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(Sint16));
        mix_->FreeChunk(chunk);
        auto owned = Own(std::move(samples));
        d.generation = generation_;
        d.data = owned;
        return owned;
    }

    VoiceId StartStream(VoiceId id, const VoiceStart& start) {
        StopStream();
        stream_.id = id;
        stream_.clip = start.clip;
        stream_.gain = start.gain;
        stream_.loop = start.loop;
        if (!OwnMusic() && device_ == Device::Open && StreamAudible() && !LoadStream()) {
            stream_ = {};
            return 0;
        }
        SyncStream();
        return id;
    }

    // Loads the stream and plays it from where it stood (the device is open).
    bool LoadStream() {
        const auto& bytes = stream_.clip->bytes();
        // The clip (held by the stream) keeps the bytes the stream reads from.
        Mix_Music* music = mix_->LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!music) {
            Log::Warning("Audio: cannot stream \"" + stream_.clip->name() + "\": " + SDL_GetError());
            return false;
        }
        mix_->VolumeMusic(ToVolume(stream_.gain));
        const int loops = stream_.loop ? -1 : 0;
        if (mix_->FadeInMusicPos(music, loops, 0, stream_.resumeAt) != 0 &&
            (stream_.resumeAt == 0 || mix_->FadeInMusicPos(music, loops, 0, 0) != 0)) {
            Log::Warning(std::string("Audio: cannot play \"") + stream_.clip->name() + "\": " + SDL_GetError());
            mix_->FreeMusic(music);
            return false;
        }
        stream_.music = music;
        return true;
    }

    // Brings the stream in line with whether it is heard: music off, paused or muted is not
    // decoded to be mixed at nothing.
    void SyncStream() {
#ifndef __EMSCRIPTEN__
        if (OwnMusic()) return SyncMusic();
#endif
        if (!stream_.id) return;
        const bool audible = StreamAudible();
        if (device_ != Device::Open) {
            if (audible) EnsureOpen();
            return;
        }
        if (!stream_.music) {
            if (audible && !LoadStream()) stream_ = {};
            return;
        }
        if (audible) {
            mix_->ResumeMusic();
        } else {
            mix_->PauseMusic();
        }
    }

    void StopStream() {
        if (stream_.music) {
            mix_->HaltMusic();
            mix_->FreeMusic(stream_.music);
        }
        stream_ = {};
#ifndef __EMSCRIPTEN__
        SyncMusic();
#endif
    }

#ifndef __EMSCRIPTEN__
    struct MusicOutcome {
        std::unique_ptr<MusicDevice> device;
        bool startedSubsystem = false;
        std::string error;
    };

    bool MusicWanted() const { return OwnMusic() && StreamAudible(); }

    // Not before the effects' device has first opened: that open says whether there is sound at
    // all (one line, then the silent output takes over), and the two would only queue anyway.
    bool MusicMayOpen() const {
        return allowOpen_ && device_ != Device::Failed && (announced_ || device_ != Device::Opening);
    }

    bool MusicWaiting() const {
        if (!MusicWanted() || (music_ && musicFor_ == stream_.id)) return false;
        return musicJob_.Running() || (allowOpen_ && device_ != Device::Failed);
    }

    void TakeMusic() {
        MusicOutcome o = musicJob_.Take();
        subsystems_ += o.startedSubsystem ? 1 : 0;
        if (o.device) {
            music_ = std::move(o.device);
            musicFor_ = musicJobFor_;
            musicQuietSince_ = 0;
        } else if (!o.error.empty()) {
            Log::Info("Audio: music through the effects' device (" + o.error + ")");
            musicViaMixer_ = true;
            SyncStream();
        }
    }

    // One job closes the device of a stream no longer played and opens the one now heard.
    void RunMusicJob(std::unique_ptr<MusicDevice> old, bool open) {
        MusicDevice::Request request{stream_.clip, stream_.resumeAt, stream_.loop, stream_.gain};
        musicJobFor_ = open ? stream_.id : 0;
        musicJob_.Run([old = std::move(old), open, request]() mutable {
            old.reset();
            MusicOutcome o;
            if (!open) return o;
            if (!StartAudio(&o.startedSubsystem, &o.error)) return o;
            o.device = MusicDevice::Open(request, &o.error);
            return o;
        });
    }

    // Brings the music's device in line with the stream: opened when it is heard, paused when it
    // is not, closed after a quiet stretch (the place kept) or when another stream takes over.
    void SyncMusic() {
        if (musicJob_.Ready()) TakeMusic();
        if (musicJob_.Running()) return;
        if (music_ && musicFor_ != stream_.id) {
            music_->SetPaused(true);
            return RunMusicJob(std::move(music_), MusicWanted() && MusicMayOpen());
        }
        if (music_) {
            const bool audible = StreamAudible();
            music_->SetGain(stream_.gain);
            music_->SetPaused(!audible);
            const Uint64 now = NowMs();
            if (audible) {
                musicQuietSince_ = 0;
            } else if (musicQuietSince_ == 0) {
                musicQuietSince_ = now;
            } else if (static_cast<double>(now - musicQuietSince_) >= g_closeAfter * 1000.0) {
                stream_.resumeAt = music_->Position();
                musicFor_ = 0;
                RunMusicJob(std::move(music_), false);
            }
            return;
        }
        if (MusicWanted() && MusicMayOpen()) RunMusicJob(nullptr, true);
    }
#endif

    void ApplyGain(int channel, float gain, float pan) {
        mix_->Volume(channel, ToVolume(gain));
        const float p = std::clamp(pan, -1.f, 1.f);
        const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - p)));
        const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + p)));
        mix_->SetPanning(channel, left, right);
    }

    const MixerApi* mix_ = nullptr;
    std::uint64_t generation_;
    const bool deferred_;
    bool allowOpen_;
    bool announced_ = false;
    int subsystems_ = 0;  // SDL audio starts made by this output's jobs
    Device device_ = Device::Closed;
    Job job_;
    DeviceFormat format_;
    int channels_ = kFirstChannels;
    bool allPaused_ = false;
    Uint64 quietSince_ = 0;
    std::map<VoiceId, Voice> voices_;
    std::map<int, VoiceId> channelOwner_;
    Stream stream_;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<MusicDevice> music_;
    VoiceId musicFor_ = 0;  // the stream music_ plays
    BasicJob<MusicOutcome> musicJob_;
    VoiceId musicJobFor_ = 0;
    bool musicViaMixer_ = false;
    Uint64 musicQuietSince_ = 0;
#endif
};

}  // namespace

std::unique_ptr<Backend> MakeMixerBackend() {
    auto backend = std::make_unique<MixerBackend>(false);
    if (!backend->OpenNow()) return nullptr;
    return backend;
}

std::unique_ptr<Backend> MakeDeferredMixerBackend() { return std::make_unique<MixerBackend>(true); }

double SetMixerCloseAfter(double seconds) {
    const double before = g_closeAfter;
    g_closeAfter = std::max(seconds, 0.0);
    return before;
}

}  // namespace engine::audio_detail
