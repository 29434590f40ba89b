#pragma once
// A scene object's own sound that follows the global sound switch: muted while IsMuteAll is set,
// told to mute or unmute (onAudioSetting) by AudioManager::SetSoundOpen while it is enabled.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class AudioSourceCtrl : public engine::Component {
public:
    // The inverse of the sound switch.
    static inline bool IsMuteAll = false;
    // The enabled components, told when the switch changes.
    static inline std::vector<AudioSourceCtrl*> onSoundSettings;

    AudioSourceCtrl() = default;
    AudioSourceCtrl(const AudioSourceCtrl& other)
        : Component(other),
          clips(other.clips),
          multiPlay(other.multiPlay),
          autoPlay(other.autoPlay),
          randomPitch(other.randomPitch) {}
    JJ_COPYABLE(AudioSourceCtrl)

    // The object's source; found on the object when not set.
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;  // one is picked at each Play
    bool multiPlay = false;  // may restart while already playing
    bool autoPlay = true;    // plays whenever the object is shown
    float randomPitch = 0;   // pitch spread around initalPitch
    float initalPitch = 1;   // the source's pitch when this component was created

    void Play();
    void Stop();
    void onAudioSetting(bool mute);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::AudioSource* Source();
    void Unlist();
};
