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
    static constexpr const char* kTitle = "暂停";
    static constexpr const char* kResume = "继续游戏";
    static constexpr const char* kMusicOn = "音乐：开";
    static constexpr const char* kMusicOff = "音乐：关";
    static constexpr const char* kSoundOn = "音效：开";
    static constexpr const char* kSoundOff = "音效：关";
    static constexpr const char* kKeyHint = "方向键选择水果，空格/回车点击\n数字键 1-4 使用道具，Esc/P 暂停";

    engine::Ref<engine::Text> txtMusic;
    engine::Ref<engine::Text> txtSound;

    void Awake() override;
    void Open();
    void Close();
    // Shows the switches as the audio manager has them.
    void Refresh();
    void OnBtnClick(engine::GameObject* btn) override;
};
