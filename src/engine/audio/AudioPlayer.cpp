/*
 * Turns a player's settings into voices of the Audio layer and keeps their ids: one for Play, plus
 * a list for one-shots. ForEachVoice carries volume, position, pause and stop calls to those ids,
 * and Prune drops ids whose voices have ended whenever a new sound is started.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

namespace engine {

// The voice ids and the paused flag keep their defaults; with shared ids, destroying the copy
// would stop the original's sounds.
AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      positional_(other.positional_),
      position_(other.position_) {}

AudioPlayer& AudioPlayer::operator=(const AudioPlayer& other) {
    // Without this check, self-assignment would silence the player.
    if (this == &other) return *this;
    Stop();
    clip_ = other.clip_;
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    loop_ = other.loop_;
    mute_ = other.mute_;
    positional_ = other.positional_;
    position_ = other.position_;
    return *this;
}

AudioPlayer::~AudioPlayer() { Stop(); }

template <class F>
void AudioPlayer::ForEachVoice(F&& f) {
    if (main_) f(main_, 1.f);
    // The stored scale lets a later volume change keep the one-shot's proportion: volume 0.5 with
    // scale 0.4 gives a gain of 0.2.
    for (const OneShot& o : oneShots_) f(o.id, o.scale);
}

void AudioPlayer::Prune() {
    if (main_ && !Audio::IsVoiceAlive(main_)) main_ = 0;
    std::erase_if(oneShots_, [](const OneShot& o) { return !Audio::IsVoiceAlive(o.id); });
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    ForEachVoice([this](Audio::VoiceId id, float scale) { Audio::SetVoiceVolume(id, Gain(scale)); });
}

void AudioPlayer::SetMute(bool mute) {
    mute_ = mute;
    ForEachVoice([this](Audio::VoiceId id, float scale) { Audio::SetVoiceVolume(id, Gain(scale)); });
}

void AudioPlayer::SetPosition(const Vector3& position) {
    position_ = position;
    ForEachVoice([&](Audio::VoiceId id, float) { Audio::SetVoicePosition(id, position); });
}

void AudioPlayer::Play() {
    if (main_) Audio::StopVoice(main_);
    main_ = 0;
    paused_ = false;
    Prune();
    if (!clip_) return;
    main_ = Audio::StartVoice({clip_, Gain(1.f), pitch_, loop_, positional_, position_});
}

void AudioPlayer::Stop() {
    ForEachVoice([](Audio::VoiceId id, float) { Audio::StopVoice(id); });
    main_ = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioPlayer::Pause() {
    paused_ = true;
    ForEachVoice([](Audio::VoiceId id, float) { Audio::SetVoicePaused(id, true); });
}

void AudioPlayer::UnPause() {
    paused_ = false;
    ForEachVoice([](Audio::VoiceId id, float) { Audio::SetVoicePaused(id, false); });
}

bool AudioPlayer::isPlaying() const {
    if (Audio::IsVoicePlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const OneShot& o) { return Audio::IsVoicePlaying(o.id); });
}

void AudioPlayer::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    Prune();
    if (!clip) return;
    const Audio::VoiceId id = Audio::StartVoice({clip, Gain(volumeScale), pitch_, false, positional_, position_});
    // Id 0 means that no voice was started, so there is nothing to track.
    if (id == 0) return;
    // A one-shot asked for during a pause is held at once, and UnPause releases it with the
    // others.
    if (paused_) Audio::SetVoicePaused(id, true);
    oneShots_.push_back({id, volumeScale});
}

}  // namespace engine
