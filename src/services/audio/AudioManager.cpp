#include "services/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Prefs.h"
#include "services/audio/AudioSourceCtrl.h"

using namespace engine;

namespace {

// The mute flag outlives the scene: a reset of the process clears it.
void MuteAll(bool mute) {
    engine::OnProcessReset([] { AudioSourceCtrl::IsMuteAll = false; });
    AudioSourceCtrl::IsMuteAll = mute;
}
constexpr std::string_view kGd = "gd_";
bool HasGd(std::string_view name) { return name.find(kGd) != std::string_view::npos; }
}  // namespace

void AudioManager::Awake() {
    // Nothing stored reads as on.
    canPlaySound = Prefs::GetInt(kSoundKey, 1) == 1;
    canPlayMusic = Prefs::GetInt(kMusicKey, 1) == 1;
    // The volumes the settings stored play from the first sound on; 1 when none is stored.
    volumeSE = std::clamp(Prefs::GetFloat(kSoundVolumeKey, 1.f), 0.f, 1.f);
    mVolumeBGM = std::clamp(Prefs::GetFloat(kMusicVolumeKey, 1.f), 0.f, 1.f);

    AudioSource* se = gameObject()->AddComponent<AudioSource>();
    se->playOnAwake = false;
    se->SetLoop(false);
    curAudioSE = se;
    AudioSource* bgm = gameObject()->AddComponent<AudioSource>();
    bgm->playOnAwake = false;
    bgm->SetLoop(true);
    curAudioBGM = bgm;

    MuteAll(!canPlaySound);
}

std::shared_ptr<const AudioClip> AudioManager::LoadSE(std::string_view fileName) {
    auto clip = AudioClip::Load(std::string(PATH_SE) + std::string(fileName));
    if (!clip) Log::Warning("Audio Loaded Failed:" + std::string(fileName));
    return clip;
}

bool AudioManager::IsBlocking(std::string_view fileName) const { return _cacheTags.find(fileName) != _cacheTags.end(); }

bool AudioManager::AnyGdBlocking() const {
    return std::any_of(_cacheTags.begin(), _cacheTags.end(), [](const auto& tag) { return HasGd(tag.first); });
}

void AudioManager::Play(std::string_view fileName, float volume, bool onlyOnceStay) {
    if (!canPlaySound || volumeSE <= 0) return;
    if (HasGd(fileName) && AnyGdBlocking()) return;
    auto clip = LoadSE(fileName);
    if (!clip) return;
    if (onlyOnceStay) {
        if (IsBlocking(fileName)) return;
        _cacheTags.emplace(std::string(fileName), clip->length());
    }
    audioClip = clip;
    if (AudioSource* se = curAudioSE.Get()) se->PlayOneShot(clip, volumeSE * volume);
}

void AudioManager::PlayBGM(std::string_view fileName, float volume, bool /*fade*/, float /*fadeTime*/) {
    AudioSource* bgm = curAudioBGM.Get();
    if (!bgm) return;
    // A stop still fading out must not end the new music.
    fade_.active = false;
    curMusicName = std::string(fileName);
    // A missing file leaves the source without music: silence, as the music table allows.
    auto clip = AudioClip::Load(std::string(PATH_BGM) + curMusicName);
    if (clip) audioClip = clip;
    bgm->SetClip(clip);
    bgm->SetLoop(true);
    // A fade-in would ease towards the volume the music already starts at, so it starts there.
    bgm->SetVolume(mVolumeBGM * volume);
    bgm->SetMute(!canPlayMusic);
    bgm->Play();
}

void AudioManager::StopBGM(bool fade, float fadeTime) {
    AudioSource* bgm = curAudioBGM.Get();
    if (fade && fadeTime > 0 && bgm && bgm->isPlaying()) {
        FadeMusicTo(0, fadeTime, true);
        return;
    }
    fade_.active = false;
    if (bgm) bgm->Stop();
    curMusicName.clear();
}

void AudioManager::SetVolumeBGM(float value) {
    mVolumeBGM = std::clamp(value, 0.f, 1.f);
    // A music stop in progress keeps fading to silence.
    if (curAudioBGM && !(fade_.active && fade_.stopAtEnd)) FadeMusicTo(mVolumeBGM, kVolumeEaseTime, false);
}

void AudioManager::FadeMusicTo(float target, float seconds, bool stopAtEnd) {
    AudioSource* bgm = curAudioBGM.Get();
    if (!bgm) return;
    fade_ = {true, bgm->volume(), target, std::max(seconds, 0.f), 0, stopAtEnd};
    if (fade_.duration == 0) StepFade(0);
}

void AudioManager::StepFade(float dt) {
    if (!fade_.active) return;
    AudioSource* bgm = curAudioBGM.Get();
    if (!bgm) {
        fade_.active = false;
        return;
    }
    fade_.elapsed += dt;
    const float t = fade_.duration > 0 ? std::min(fade_.elapsed / fade_.duration, 1.f) : 1.f;
    bgm->SetVolume(fade_.from + (fade_.to - fade_.from) * t);
    if (t < 1) return;
    fade_.active = false;
    if (fade_.stopAtEnd) {
        bgm->Stop();
        curMusicName.clear();
    }
}

void AudioManager::Update() {
    // Sounds play in real time, so their blocking and fades do too.
    const float dt = Time::unscaledDeltaTime();
    for (auto it = _cacheTags.begin(); it != _cacheTags.end();) {
        it->second -= dt;
        it = it->second <= 0 ? _cacheTags.erase(it) : std::next(it);
    }
    StepFade(dt);
}

void AudioManager::PlayAtPoint(std::string_view fileName, const Vector3& position) {
    if (!canPlaySound || volumeSE <= 0) return;
    auto clip = LoadSE(fileName);
    if (!clip) return;
    audioClip = clip;
    Audio::PlayClipAtPoint(clip, position, 1.f);
}

Routine AudioManager::DelayPlayRoutine(float delayTime, std::string fileName, float volume) {
    co_await Wait(delayTime);
    Play(fileName, volume, false);
}

Routine AudioManager::DelayPlayAtPointRoutine(float delayTime, std::string fileName, Vector3 position) {
    co_await Wait(delayTime);
    PlayAtPoint(fileName, position);
}

void AudioManager::DelayPlay(float delayTime, std::string_view fileName, float volume) {
    if (!canPlaySound) return;
    StartRoutine(DelayPlayRoutine(delayTime, std::string(fileName), volume));
}

void AudioManager::DelayPlayAtPoint(float delayTime, std::string_view fileName, const Vector3& position) {
    if (!canPlaySound) return;
    StartRoutine(DelayPlayAtPointRoutine(delayTime, std::string(fileName), position));
}

void AudioManager::SetSoundOpen(bool open) {
    canPlaySound = open;
    Prefs::SetInt(kSoundKey, open ? 1 : 0);
    MuteAll(!open);
    // Over a copy: a component told to mute may switch objects off, which edits the list.
    const std::vector<AudioSourceCtrl*> listeners = AudioSourceCtrl::onSoundSettings;
    for (AudioSourceCtrl* ctrl : listeners) {
        if (std::find(AudioSourceCtrl::onSoundSettings.begin(), AudioSourceCtrl::onSoundSettings.end(), ctrl) !=
            AudioSourceCtrl::onSoundSettings.end()) {
            ctrl->onAudioSetting(!open);
        }
    }
}

void AudioManager::SetMusicOpen(bool open, bool /*canResume*/) {
    canPlayMusic = open;
    Prefs::SetInt(kMusicKey, open ? 1 : 0);
    AudioSource* bgm = curAudioBGM.Get();
    if (bgm && bgm->clip()) bgm->SetMute(!open);
}

// A pause and a resume keep the volume the player chose: only the mute flag changes.
void AudioManager::PauseBGM() {
    if (AudioSource* bgm = curAudioBGM.Get()) bgm->SetMute(true);
}

void AudioManager::RemuseBGM() {
    if (AudioSource* bgm = curAudioBGM.Get(); bgm && canPlayMusic) bgm->SetMute(false);
}

void AudioManager::OnApplicationPause(bool paused) {
    if (paused) PauseBGM();
    else RemuseBGM();
}

bool AudioManager::IsPlayingSE() const { return curAudioSE && curAudioSE->isPlaying(); }

void AudioManager::StopSE() {
    if (AudioSource* se = curAudioSE.Get()) se->Stop();
}

void AudioManager::StopAll() {
    StopBGM(false);
    StopSE();
}
