#pragma once
// A sound source without a scene object: a clip with volume, pitch, loop and mute, played,
// paused and stopped as a whole, plus one-shots that overlap it and each other. AudioSource is
// this player on a GameObject.
//
// Volume and mute act on sounds already playing; pitch and loop take effect at the next Play.
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioPlayer {
public:
    AudioPlayer() = default;
    // A copy has the settings, not the sounds.
    AudioPlayer(const AudioPlayer& other);
    AudioPlayer& operator=(const AudioPlayer& other);
    ~AudioPlayer();  // stops its sounds

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // A positional player is heard from the listener at its position (see Audio::Spatialize).
    bool positional() const { return positional_; }
    void SetPositional(bool positional) { positional_ = positional; }
    void SetPosition(const Vector3& position);

    // Starts the clip from its beginning (restarting it if it plays).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is playing (a paused player is not).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Plays clip once over whatever plays, at volume x volumeScale.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.f);
    // The voice of the clip started by Play (0 when none).
    Audio::VoiceId voice() const { return main_; }

private:
    float Gain(float scale) const { return mute_ ? 0.f : volume_ * scale; }
    void Prune();
    template <class F>
    void ForEachVoice(F&& f);

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false, mute_ = false, positional_ = false, paused_ = false;
    Vector3 position_{0, 0, 0};
    Audio::VoiceId main_ = 0;
    struct OneShot {
        Audio::VoiceId id;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
