/*
 * Keeps two buttons in step with the audio manager, which holds the real state. Start applies the
 * current state and attaches the listeners; a click then reads the flag, passes its opposite to
 * the manager and sets the icon's frame. Refresh only redraws.
 */
#include "ui/screens/UISettingButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "ui/widgets/UIAtlasFrame.h"
#include "ui/widgets/UIFrameIndex.h"

using namespace engine;

namespace {
void ShowState(const Ref<Button>& btn, bool on) {
    if (Button* b = btn.Get()) {
        // UIFrameIndex takes precedence; UIAtlasFrame is used only when no UIFrameIndex is found.
        if (auto* frame = b->gameObject()->GetComponentInChildren<UIFrameIndex>(true)) frame->SetIndex(on ? 1 : 0);
        else if (auto* atlas = b->gameObject()->GetComponentInChildren<UIAtlasFrame>(true)) atlas->SetIndex(on ? 1 : 0);
    }
}
void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(E_AudioType::Click, 1.f, false);
}
}  // namespace

bool UISettingButton::musicState() const {
    const AudioManager* audio = AudioManager::Instance();
    // No audio manager reads as off.
    return audio && audio->canPlayMusic;
}

bool UISettingButton::soundState() const {
    const AudioManager* audio = AudioManager::Instance();
    return audio && audio->canPlaySound;
}

void UISettingButton::SetMusicState(bool value) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicOpen(value, true);
    // The icon follows the requested value and is not read back from the manager.
    ShowState(mToggleMusic, value);
}

void UISettingButton::SetSoundState(bool value) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSoundOpen(value);
    ShowState(mToggleSound, value);
}

void UISettingButton::Refresh() {
    ShowState(mToggleMusic, musicState());
    ShowState(mToggleSound, soundState());
}

void UISettingButton::OnToggleMusic() {
    Click();
    SetMusicState(!musicState());
}

void UISettingButton::OnToggleSound() {
    // Played before the switch, so turning sound off is still heard.
    Click();
    SetSoundState(!soundState());
    // The first click was silent when sound was off.
    if (soundState()) Click();
}

void UISettingButton::Start() {
    // Going through the setter also hands the manager its own current value back.
    SetMusicState(musicState());
    if (Button* b = mToggleMusic.Get()) b->onClick.AddListener([this] { OnToggleMusic(); });
    SetSoundState(soundState());
    if (Button* b = mToggleSound.Get()) b->onClick.AddListener([this] { OnToggleSound(); });
}

void UISettingButton::OnDestroy() { Prefs::Save(); }
