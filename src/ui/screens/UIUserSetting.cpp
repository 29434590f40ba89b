/*
 * Runs the settings window. Open fills in the version line and both sliders, and Start connects
 * the sliders to the drag handlers. A drag changes the playing volume at once and leaves the value
 * with a dirty flag, and nothing here writes it to Prefs before Close does. Button clicks arrive
 * in OnBtnClick, which picks the action by the name of the clicked object.
 */
#include "ui/screens/UIUserSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/UISettingButton.h"
#include "ui/widgets/LangText.h"
#include "data/Lang.h"
#include "data/URLConfig.h"

using namespace engine;

void UIUserSetting::Start() {
    UIManager::AddBtnListener(transform());
    if (Slider* s = sliderMusic.Get()) s->onValueChanged.AddListener([this](float v) { OnDragSlider_Music(v); });
    if (Slider* s = sliderSound.Get()) s->onValueChanged.AddListener([this](float v) { OnDragSlider_Sound(v); });
}

void UIUserSetting::Open() {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->PopStart();
    LangText::Show(txtVersion.Get(), "settings_version", {Application::Version()});
    if (auto* switches = gameObject()->GetComponent<UISettingButton>()) switches->Refresh();
    // The sliders show the volumes that play: the audio manager started from the stored ones.
    const AudioManager* audio = AudioManager::Instance();
    // Without an audio manager the stored volume is read directly, and a player who has stored
    // none gets 1, the full volume.
    const float music = audio ? audio->volumeBGM() : Prefs::GetFloat(kMusicVolumeKey, 1.f);
    const float sound = audio ? audio->volumeSE : Prefs::GetFloat(kSoundVolumeKey, 1.f);
    if (Slider* s = sliderMusic.Get()) s->SetValue(music);
    if (Slider* s = sliderSound.Get()) s->SetValue(sound);
}

// The names compared here must match the names of the button objects, so renaming one in the
// layout cuts it off from its action. An object with another name still plays the click sound but
// does nothing more.
void UIUserSetting::OnBtnClick(GameObject* trsTarget) {
    if (!trsTarget) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(E_AudioType::Click, 1.f, false);
    const std::string& btn = trsTarget->name();
    if (btn == "btnClose") Close();
    else if (btn == "btnAgreement") OpenAgreement();
    else if (btn == "btnPrivacy") OpenPrivacy();
    else if (btn == kLanguageButton) SwitchLanguage();
}

void UIUserSetting::OpenAgreement() {
    URLConfig::Load();
    Application::OpenURL(URLConfig::userAgreement);
}

void UIUserSetting::OpenPrivacy() {
    URLConfig::Load();
    Application::OpenURL(URLConfig::userPrivacy);
}

// No text is redrawn from here: each enabled LangText is subscribed to Lang and rewrites its own.
void UIUserSetting::SwitchLanguage() {
    Lang& lang = Lang::I();
    lang.SetLanguage(lang.IsChinese() ? Lang::kEnglish : Lang::kChinese);
    Log::Info("UIUserSetting: language " + lang.Language());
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

// Only a slider that was moved is stored, so closing an untouched window leaves both keys in Prefs
// as they were.
void UIUserSetting::Close() {
    if (isMusicDirty) Prefs::SetFloat(kMusicVolumeKey, musicTargetPg);
    if (isSoundDirty) Prefs::SetFloat(kSoundVolumeKey, soundTargetPg);
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->PopEnd();
    else gameObject()->SetActive(false);
}
