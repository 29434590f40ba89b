#pragma once
// The pause overlay: a dimmed board under "暂停" (paused), a resume button and the music and
// sound switches. It is shown and hidden at once, without a popup motion, because tweens stand
// still while the game is paused; its buttons are wired when it is made for the same reason
// (no Start runs during a pause).
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

class UIPausePopUp : public engine::Component, public IUIBtnClickHandler {
public:
    static constexpr const char* kResumeButton = "btnResume";
    static constexpr const char* kMusicButton = "btnMusic";
    static constexpr const char* kSoundButton = "btnSound";
    // String table keys.
    static constexpr const char* kTitle = "pause_title";
    static constexpr const char* kResume = "pause_resume";
    static constexpr const char* kMusicOn = "pause_music_on";
    static constexpr const char* kMusicOff = "pause_music_off";
    static constexpr const char* kSoundOn = "pause_sound_on";
    static constexpr const char* kSoundOff = "pause_sound_off";
    static constexpr const char* kKeyHint = "pause_keys";

    engine::Ref<engine::Text> txtMusic;
    engine::Ref<engine::Text> txtSound;

    void Awake() override;
    void Open();
    void Close();
    // Shows the switches as the audio manager has them.
    void Refresh();
    void OnBtnClick(engine::GameObject* btn) override;
};
