#include "ui/screens/UIUserSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "ui/framework/UIPopAnimate.h"
#include "data/URLConfig.h"

using namespace engine;

void UIUserSetting::Start() {
    UIManager::AddBtnListener(transform());
    if (Slider* s = sliderMusic.Get()) s->onValueChanged.AddListener([this](float v) { OnDragSlider_Music(v); });
    if (Slider* s = sliderSound.Get()) s->onValueChanged.AddListener([this](float v) { OnDragSlider_Sound(v); });
}

void UIUserSetting::Open() {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->PopStart();
    if (Text* t = txtVersion.Get()) t->SetText("V" + Application::Version());
    if (Slider* s = sliderMusic.Get()) s->SetValue(Prefs::GetFloat(kMusicVolumeKey, 0.f));
    if (Slider* s = sliderSound.Get()) s->SetValue(Prefs::GetFloat(kSoundVolumeKey, 0.f));
}

void UIUserSetting::OnBtnClick(GameObject* trsTarget) {
    if (!trsTarget) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(E_AudioType::Click, 1.f, false);
    const std::string& btn = trsTarget->name();
    if (btn == "btnClose") Close();
    else if (btn == "btnAgreement") OpenAgreement();
    else if (btn == "btnPrivacy") OpenPrivacy();
}

void UIUserSetting::OpenAgreement() {
    URLConfig::Load();
    Application::OpenURL(URLConfig::userAgreement);
}

void UIUserSetting::OpenPrivacy() {
    URLConfig::Load();
    Application::OpenURL(URLConfig::userPrivacy);
}

void UIUserSetting::OnDragSlider_Music(float pg) {
    musicTargetPg = pg;
    isMusicDirty = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->SetVolumeBGM(pg);
}

void UIUserSetting::OnDragSlider_Sound(float pg) {
    soundTargetPg = pg;
    isSoundDirty = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->volumeSE = pg;
}

void UIUserSetting::Close() {
    if (isMusicDirty) Prefs::SetFloat(kMusicVolumeKey, musicTargetPg);
    if (isSoundDirty) Prefs::SetFloat(kSoundVolumeKey, soundTargetPg);
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->PopEnd();
    else gameObject()->SetActive(false);
}
