/*
 * Turns the overlay's button presses into calls: resume is handed to GamePause, while the music
 * and sound switches flip the audio manager's flags and then rewrite both labels from them.
 */
#include "ui/screens/UIPausePopUp.h"

#include "engine/core/GameObject.h"
#include "game/level/App.h"
#include "ui/screens/GamePause.h"
#include "ui/widgets/LangText.h"

using namespace engine;

void UIPausePopUp::Awake() { UIManager::AddBtnListener(transform()); }

void UIPausePopUp::Open() {
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    Refresh();
}

void UIPausePopUp::Close() { gameObject()->SetActive(false); }

void UIPausePopUp::Refresh() {
    // Without an audio manager both switches read as on.
    const AudioManager* audio = App::AudioManager();
    LangText::Show(txtMusic.Get(), !audio || audio->canPlayMusic ? kMusicOn : kMusicOff);
    LangText::Show(txtSound.Get(), !audio || audio->canPlaySound ? kSoundOn : kSoundOff);
}

void UIPausePopUp::OnBtnClick(GameObject* btn) {
    if (!btn) return;
    const std::string& name = btn->name();
    if (name == kResumeButton) {
        // The overlay hides itself directly only when there is no GamePause to resume.
        if (GamePause* pause = GamePause::Instance.Get()) pause->Resume();
        else Close();
        return;
    }
    AudioManager* audio = App::AudioManager();
    if (!audio) return;
    if (name == kMusicButton) audio->SetMusicOpen(!audio->canPlayMusic);
    else if (name == kSoundButton) audio->SetSoundOpen(!audio->canPlaySound);
    Refresh();
}
