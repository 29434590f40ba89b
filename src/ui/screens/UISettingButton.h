#pragma once
// A pair of on/off buttons for music and sound. Each button shows its state through the frame
// index of the atlas image among its children: 1 on, 0 off.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class UISettingButton : public engine::Component {
public:
    engine::Ref<engine::Button> mToggleMusic;
    engine::Ref<engine::Button> mToggleSound;
    // No behaviour.
    engine::Ref<engine::Button> mToggleVibration;
    engine::Ref<engine::Button> mButtonRestore;

    bool musicState() const;
    void SetMusicState(bool value);
    bool soundState() const;
    void SetSoundState(bool value);

    void OnToggleMusic();
    void OnToggleSound();
    void OnRestore() {}
    // Shows both switches as the audio manager has them, changing nothing (they may have been
    // switched elsewhere, in the pause overlay).
    void Refresh();

    void Start() override;
    // Flushes the preference store.
    void OnDestroy() override;
};
