#include "services/audio/AudioSourceCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/MyRandom.h"

using namespace engine;

AudioSource* AudioSourceCtrl::Source() {
    if (!audioSource && gameObject()) audioSource = gameObject()->GetComponent<AudioSource>();
    return audioSource.Get();
}

void AudioSourceCtrl::Awake() {
    AudioSource* source = Source();
    if (!source) {
        Log::Warning("AudioSourceCtrl: " + name() + " has no AudioSource");
        return;
    }
    if (IsMuteAll) source->SetMute(true);
    initalPitch = source->pitch();
    // This component starts the sound itself (with its clip choice and pitch), so the source
    // must not start on its own when shown.
    source->playOnAwake = false;
}

void AudioSourceCtrl::OnEnable() {
    if (std::find(onSoundSettings.begin(), onSoundSettings.end(), this) == onSoundSettings.end()) {
        onSoundSettings.push_back(this);
    }
    // The switch may have changed while this one was off the list.
    if (AudioSource* source = Source()) source->SetMute(IsMuteAll);
    if (autoPlay) Play();
}

void AudioSourceCtrl::Unlist() { std::erase(onSoundSettings, this); }
void AudioSourceCtrl::OnDisable() { Unlist(); }
void AudioSourceCtrl::OnDestroy() { Unlist(); }

void AudioSourceCtrl::Play() {
    AudioSource* source = Source();
    if (!source) return;
    if (auto clip = VellUtils::MyRandom::List(clips)) source->SetClip(*clip);
    if (randomPitch != 0) {
        source->SetPitch(initalPitch * (1 + VellUtils::MyRandom::Range(-randomPitch, randomPitch)));
    }
    if (source->isPlaying() && !multiPlay) return;
    source->Play();
}

void AudioSourceCtrl::Stop() {
    if (AudioSource* source = Source()) source->Stop();
}

void AudioSourceCtrl::onAudioSetting(bool mute) {
    if (AudioSource* source = Source()) source->SetMute(mute);
}
