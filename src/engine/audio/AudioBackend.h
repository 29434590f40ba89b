#pragma once
// What the audio front end needs of an output: voices that play a clip at a gain and pan, which
// can be paused, stopped and asked whether they still play. Two outputs exist: the SDL2_mixer
// device and a silent one that keeps the same state on the engine's clock.
//
// The mixer output opens and closes its device on a worker thread (opening takes milliseconds
// with a sound server and far longer without; closing waits for the device's last period), so a
// voice may be asked for while there is no device: it waits, alive and counted as playing, and
// starts when the device is open.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio_detail {

using VoiceId = std::uint64_t;

struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;   // 0..1, everything applied
    float pan = 0;    // -1 left .. 1 right
    float pitch = 1;
    bool loop = false;
};

// What the music stream's output is doing (for tests and diagnostics).
struct MusicStatus {
    bool open = false;    // a device plays it (or stands paused for it)
    bool paused = false;
    double position = 0;  // seconds into the clip
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // 0 when the voice cannot start (logged).
    virtual VoiceId Start(VoiceId id, const VoiceStart& start) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void SetGain(VoiceId id, float gain, float pan) = 0;
    // Playing and not paused.
    virtual bool IsPlaying(VoiceId id) const = 0;
    // Known to the backend and not ended (paused voices are alive).
    virtual bool IsAlive(VoiceId id) const = 0;
    virtual void SetAllPaused(bool paused) = 0;
    virtual void StopAll() = 0;
    // dt: unscaled seconds since the last call; ended voices are forgotten here.
    virtual void Update(double dt) = 0;
    // A voice waits for a device that is being opened.
    virtual bool Waiting() const { return false; }
    // No device could be opened: the front end moves the voices to the silent output.
    virtual bool Failed() const { return false; }
    // A deferred output may open its device from now on.
    virtual void AllowOpen() {}
    // Blocks until a device being opened or closed is done.
    virtual void Settle() {}
    virtual MusicStatus Music() const { return {}; }
};

// The current output's music (nothing when there is no output).
MusicStatus CurrentMusic();

std::unique_ptr<Backend> MakeSilentBackend();
// Opened at once: nullptr when no device could be opened (the reason is logged).
std::unique_ptr<Backend> MakeMixerBackend();
// Opened on a worker once AllowOpen is called; never nullptr (a failure shows in Failed()).
std::unique_ptr<Backend> MakeDeferredMixerBackend();
// How long the mixer output waits with nothing to hear before it closes its device (the
// device's thread would otherwise keep feeding a sound server silence); returns the last value.
double SetMixerCloseAfter(double seconds);

}  // namespace engine::audio_detail
