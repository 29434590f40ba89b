#include "ui/screens/UIPausePopUp.h"

#include "engine/core/GameObject.h"
#include "game/level/App.h"
#include "ui/screens/GamePause.h"

using namespace engine;

void UIPausePopUp::Awake() { UIManager::AddBtnListener(transform()); }

void UIPausePopUp::Open() {
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    Refresh();
}

void UIPausePopUp::Close() { gameObject()->SetActive(false); }

void UIPausePopUp::Refresh() {
    const AudioManager* audio = App::AudioManager();
    if (Text* t = txtMusic.Get()) t->SetText(!audio || audio->canPlayMusic ? kMusicOn : kMusicOff);
    if (Text* t = txtSound.Get()) t->SetText(!audio || audio->canPlaySound ? kSoundOn : kSoundOff);
}

void UIPausePopUp::OnBtnClick(GameObject* btn) {
    if (!btn) return;
    const std::string& name = btn->name();
    if (name == kResumeButton) {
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
