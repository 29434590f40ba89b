#pragma once
// The settings window: the version line, music and sound volume sliders that act at once and
// are stored when the window closes, and the user agreement and privacy policy buttons.
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

class UIUserSetting : public engine::Component, public IUIBtnClickHandler {
public:
    JJ_COPYABLE(UIUserSetting)

    static constexpr const char* kMusicVolumeKey = "_audio_bgm_volume";
    static constexpr const char* kSoundVolumeKey = "_audio_se_volume";
    // Switches between the two languages; its text names the current one.
    static constexpr const char* kLanguageButton = "btnLanguage";

    engine::Ref<engine::Slider> sliderMusic;
    engine::Ref<engine::Slider> sliderSound;
    engine::Ref<engine::Text> txtVersion;
    float musicTargetPg = 0;
    bool isMusicDirty = false;
    float soundTargetPg = 0;
    bool isSoundDirty = false;

    void Open();
    void OnBtnClick(engine::GameObject* trsTarget) override;
    void OpenAgreement();
    void OpenPrivacy();
    void SwitchLanguage();
    void OnDragSlider_Music(float pg);
    void OnDragSlider_Sound(float pg);
    void Close();

    // The listeners are added here, after a first Open made on creation has set the sliders,
    // so that opening does not change the volumes.
    void Start() override;
};
