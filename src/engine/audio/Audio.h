#pragma once
// The audio output and its listener. Init(Auto) opens the sound device through SDL2_mixer and
// falls back to the silent output (with a log line) when there is none; Init(Silent) is for
// headless runs and tests. Until Init is called the silent output is used.
//
// Init(Deferred) is the game's start: the first frame must not wait for the mixer library and
// the device. What is asked to play waits (alive and playing as far as callers can tell) until
// StartOpening() has opened the device on a worker; then it starts. If no device opens, the
// silent output takes over the voices, with one log line saying why.
//
// The silent output keeps lengths and playing state on the clock given to Update(dt), and every
// start is recorded in PlayHistory(), so tests can check what plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace engine {

enum class AudioMode { Auto, Device, Silent, Deferred };

// How a sound at a world point is heard from the listener (the camera): full volume up to
// fullVolumeDistance in the plane of the screen, fading linearly to nothing at silentDistance,
// and panned fully to one side panWidth to the left or right.
struct AudioSpatialSettings {
    float fullVolumeDistance = 10.f;
    float silentDistance = 40.f;
    float panWidth = 10.f;
};

struct AudioPlayRecord {
    std::string clip;
    float gain = 1;   // the volume the voice started at, everything applied
    float pan = 0;
    float pitch = 1;
    bool loop = false;
    bool positional = false;
};

class Audio {
public:
    using VoiceId = std::uint64_t;

    // Replaces the output (stopping every voice). False when Device was asked and none opened.
    static bool Init(AudioMode mode = AudioMode::Auto);
    static void Shutdown();
    static bool IsSilent();
    static std::string BackendName();
    // After Init(Deferred): opens the device on a worker thread; a no-op for other outputs.
    static void StartOpening();
    // A sound waits for a device being opened (the frame loop keeps running meanwhile).
    static bool IsWaiting();
    // Blocks until a device being opened or closed is done (before tearing SDL down, in tests).
    static void WaitForDevice();

    // Once a frame with unscaled seconds: ends finished voices, follows the listener.
    static void Update(double dt);

    static void SetListenerPosition(const Vector3& position);
    static Vector3 ListenerPosition();
    static void SetSpatialSettings(const AudioSpatialSettings& settings);
    static AudioSpatialSettings SpatialSettings();
    // Gain and pan of a sound at position heard from the listener.
    static void Spatialize(const Vector3& position, float* gain, float* pan);

    static void SetMasterVolume(float volume);
    static float MasterVolume();
    static void SetPaused(bool paused);
    static bool IsPaused();
    static void StopAll();

    // A one-shot at a world point, at volume, panned and attenuated from the listener.
    static void PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vector3& position,
                                float volume = 1.f);

    // Voices, for players: volume before the master volume; position set for positional ones.
    struct VoiceRequest {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool positional = false;
        Vector3 position{0, 0, 0};
    };
    static VoiceId StartVoice(const VoiceRequest& request);  // 0 when nothing plays
    static void StopVoice(VoiceId id);
    static void SetVoicePaused(VoiceId id, bool paused);
    static void SetVoiceVolume(VoiceId id, float volume);
    static void SetVoicePosition(VoiceId id, const Vector3& position);
    static bool IsVoicePlaying(VoiceId id);  // false once ended, stopped or while paused
    static bool IsVoiceAlive(VoiceId id);    // false once ended or stopped
    static int VoiceCount();
    // The gain the voice plays at now (volume, position and master volume applied); 0 when gone.
    static float VoiceGain(VoiceId id);

    static std::vector<AudioPlayRecord> PlayHistory();
    static void ClearPlayHistory();
};

}  // namespace engine
