/*
 * Ties players to component life cycles and the frame loop. Enabled positional sources register
 * with AudioSystem, which at each frame end passes their object's position to their player before
 * updating Audio. Disabling or destroying a source stops its sounds and unregisters it, which must
 * happen because the system holds plain pointers.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::SetSpatialBlend(float blend) {
    // The blend is a switch: 0.4 counts as 0, while 0.7 makes the source positional and reads back
    // as 1.
    const bool positional = blend >= 0.5f;
    if (positional == player_.positional()) return;
    player_.SetPositional(positional);
    if (isActiveAndEnabled()) {
        AudioSystem& sys = Engine::Get().System<AudioSystem>();
        if (positional) {
            sys.Add(this);
        } else {
            sys.Remove(this);
        }
    }
}

void AudioSource::Play() {
    // A voice starts with the player's stored position, which may be out of date or never set
    // before the first frame end.
    if (player_.positional()) player_.SetPosition(transform()->position());
    player_.Play();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (player_.positional()) player_.SetPosition(transform()->position());
    player_.PlayOneShot(clip, volumeScale);
}

void AudioSource::Awake() { Engine::Get().System<AudioSystem>(); }

void AudioSource::OnEnable() {
    if (player_.positional()) Engine::Get().System<AudioSystem>().Add(this);
    if (playOnAwake && player_.clip()) Play();
}

void AudioSource::OnDisable() {
    player_.Stop();
    if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->Remove(this);
}

// Harmless after OnDisable: no voices are left to stop, and removing an absent source does
// nothing.
void AudioSource::OnDestroy() {
    player_.Stop();
    if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->Remove(this);
}

void AudioListener::Awake() { Engine::Get().System<AudioSystem>(); }
void AudioListener::OnEnable() { Engine::Get().System<AudioSystem>().SetListener(this); }
void AudioListener::OnDisable() {
    // Clears only if this listener is still the current one, so another enabled since then stays
    // in place.
    if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->ClearListener(this);
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::Animating() const { return Audio::IsWaiting(); }

void AudioSystem::Add(AudioSource* source) {
    if (std::find(positional_.begin(), positional_.end(), source) == positional_.end()) positional_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) { std::erase(positional_, source); }

void AudioSystem::OnFrameEnd() {
    if (listener_) Audio::SetListenerPosition(listener_->transform()->position());
    for (AudioSource* s : positional_) s->player_.SetPosition(s->transform()->position());
    Audio::Update(Time::unscaledDeltaTime());
}

}  // namespace engine
