#pragma once
// Sound components. AudioSource is an AudioPlayer on a GameObject: it plays its clip when enabled
// if playOnAwake is set, stops when disabled or destroyed, and with spatialBlend 1 is heard from
// the listener at its object's position. AudioListener marks the object (the camera) the world is
// heard from. AudioSystem drives both once a frame.
#include <memory>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other) : Component(other), playOnAwake(other.playOnAwake), player_(other.player_) {}
    JJ_COPYABLE(AudioSource)

    bool playOnAwake = true;

    const std::shared_ptr<const AudioClip>& clip() const { return player_.clip(); }
    void SetClip(std::shared_ptr<const AudioClip> clip) { player_.SetClip(std::move(clip)); }
    float volume() const { return player_.volume(); }
    void SetVolume(float v) { player_.SetVolume(v); }
    float pitch() const { return player_.pitch(); }
    void SetPitch(float p) { player_.SetPitch(p); }
    bool loop() const { return player_.loop(); }
    void SetLoop(bool l) { player_.SetLoop(l); }
    bool mute() const { return player_.mute(); }
    void SetMute(bool m) { player_.SetMute(m); }
    // 0: heard as is; 1: heard from the listener at this object's position.
    float spatialBlend() const { return player_.positional() ? 1.f : 0.f; }
    void SetSpatialBlend(float blend);

    void Play();
    void Stop() { player_.Stop(); }
    void Pause() { player_.Pause(); }
    void UnPause() { player_.UnPause(); }
    bool isPlaying() const { return player_.isPlaying(); }
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.f);
    const AudioPlayer& player() const { return player_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    AudioPlayer player_;
};

class AudioListener : public Component {
public:
    JJ_COPYABLE(AudioListener)
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class AudioSystem : public EngineSystem {
public:
    static constexpr int kOrder = 900;
    ~AudioSystem() override;
    void OnFrameEnd() override;
    // A sound waiting for the device to open starts at the first frame after it is.
    bool Animating() const override;

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void SetListener(AudioListener* listener) { listener_ = listener; }
    void ClearListener(AudioListener* listener) {
        if (listener_ == listener) listener_ = nullptr;
    }

private:
    std::vector<AudioSource*> positional_;
    AudioListener* listener_ = nullptr;
};

}  // namespace engine
