#pragma once
// Desktop music on an SDL audio device of its own, decoded from the clip's Ogg Vorbis bytes by
// libvorbisfile (loaded at run time) as the device asks for it.
//
// Why its own device: a sound server's client thread wakes for every piece of buffer it refills,
// and on a still board with music that thread is nearly all the game's CPU. Music can take long
// periods (about 0.19 s: a few wake-ups a second); taps cannot, so sound effects keep the mixer's
// device with short periods, and that one closes when they are quiet.
//
// Opening and closing are slow (the sound server; on close SDL lets two periods drain), so both
// belong on a worker. The other calls may come from any thread.
#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio_detail {

class MusicDevice {
public:
    struct Request {
        std::shared_ptr<const AudioClip> clip;
        double at = 0;  // seconds into the clip
        bool loop = false;
        float gain = 1;
    };

    // nullptr, with the reason in *why, when the library, the stream or the device fails.
    static std::unique_ptr<MusicDevice> Open(const Request& request, std::string* why);
    // Closes the device: blocks for up to two of its periods.
    ~MusicDevice();
    MusicDevice(const MusicDevice&) = delete;
    MusicDevice& operator=(const MusicDevice&) = delete;

    void SetGain(float gain);
    void SetPaused(bool paused);
    bool Paused() const { return paused_.load(); }
    // Seconds into the clip of what is heard about now (what was decoded less one period).
    double Position() const;
    // A clip that does not loop has played to its end, or its stream broke (logged).
    bool Ended() const { return ended_.load(); }
    int Frequency() const { return frequency_; }
    int PeriodFrames() const { return periodFrames_; }

private:
    struct Decoder;
    MusicDevice() = default;
    static void Fill(void* self, Uint8* out, int length);

    std::shared_ptr<const AudioClip> clip_;  // holds the bytes the decoder reads
    std::unique_ptr<Decoder> decoder_;
    SDL_AudioDeviceID device_ = 0;
    bool loop_ = false;
    int frequency_ = 0, channels_ = 0, periodFrames_ = 0;
    std::atomic<float> gain_{1};
    std::atomic<bool> paused_{false}, ended_{false};
    std::atomic<long long> decodedFrame_{0};  // the decoder's place, in frames
};

// The library's file (found on the library path as any linked library is).
inline constexpr const char* kVorbisFileLibrary = "libvorbisfile.so.3";

}  // namespace engine::audio_detail
#endif
