#pragma once
// Music and sound effects by name. Effects load from "audio/se/" + name, music from
// "audio/bgm/" + name; the music and sound switches live in the preference store
// ("_can_play_music", "_can_play_sound"). Once-only effects block a repeat of the same name for
// the sound's length, so a burst of requests (a group of fruits) plays one sound.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "services/SingletonComponent.h"

class AudioManager : public VellUtils::SingletonComponent<AudioManager> {
public:
    static constexpr const char* PATH_SE = "audio/se/";
    static constexpr const char* PATH_BGM = "audio/bgm/";
    static constexpr const char* kSoundKey = "_can_play_sound";
    static constexpr const char* kMusicKey = "_can_play_music";
    // The volumes the settings window stores.
    static constexpr const char* kMusicVolumeKey = "_audio_bgm_volume";
    static constexpr const char* kSoundVolumeKey = "_audio_se_volume";
    // How long a change of volumeBGM takes to reach the music.
    static constexpr float kVolumeEaseTime = 0.1f;

    engine::Ref<engine::AudioSource> curAudioSE;   // effects, not looping
    engine::Ref<engine::AudioSource> curAudioBGM;  // music, looping
    std::shared_ptr<const engine::AudioClip> audioClip;  // the last sound loaded
    std::string curMusicName;                            // empty while no music plays
    float volumeSE = 1;
    bool canPlaySound = true;
    bool canPlayMusic = true;
    // Once-only names still blocking a repeat, with the seconds they still block.
    std::map<std::string, float, std::less<>> _cacheTags;

    float volumeBGM() const { return mVolumeBGM; }
    // Stores the value and eases the music source towards it over kVolumeEaseTime.
    void SetVolumeBGM(float value);

    void Play(std::string_view fileName, float volume = 1.f, bool onlyOnceStay = false);
    void PlayBGM(std::string_view fileName, float volume = 1.f, bool fade = false, float fadeTime = 0.5f);
    void StopBGM(bool fade = false, float fadeTime = 0.5f);
    // A one-shot heard from the listener at position, at full volume.
    void PlayAtPoint(std::string_view fileName, const engine::Vector3& position);
    // The same after delayTime seconds; nothing is scheduled while sound is off.
    void DelayPlay(float delayTime, std::string_view fileName, float volume = 1.f);
    void DelayPlayAtPoint(float delayTime, std::string_view fileName, const engine::Vector3& position);

    void SetSoundOpen(bool open);
    // canResume is accepted for callers; switching music on always resumes it in place.
    void SetMusicOpen(bool open, bool canResume = true);

    void PauseBGM();
    void RemuseBGM();
    bool IsPlayingSE() const;
    void StopSE();
    void StopAll();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Loads an effect; logs "Audio Loaded Failed:" + name when there is none.
    std::shared_ptr<const engine::AudioClip> LoadSE(std::string_view fileName);
    bool IsBlocking(std::string_view fileName) const;
    bool AnyGdBlocking() const;
    void FadeMusicTo(float target, float seconds, bool stopAtEnd);
    void StepFade(float dt);
    engine::Routine DelayPlayRoutine(float delayTime, std::string fileName, float volume);
    engine::Routine DelayPlayAtPointRoutine(float delayTime, std::string fileName, engine::Vector3 position);

    float mVolumeBGM = 1;
    struct Fade {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        bool stopAtEnd = false;  // StopBGM's fade: the music stops when it ends
    } fade_;
};
