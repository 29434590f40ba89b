// The settings window on the shipped game scene (volumes acting at once and stored on close,
// the listener-after-first-open rule, clicks, the document addresses), the on/off buttons, the
// shake detector and the address settings.
#include "ui/screens/ScreenTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "ui/screens/InputPhoneVibrate.h"
#include "ui/screens/UISettingButton.h"
#include "data/URLConfig.h"
#include "ui/widgets/UIAtlasFrame.h"
#include "ui/widgets/UIFrameIndex.h"

namespace {

using namespace screentest;

// Drives the settings window through its real buttons and sliders, then reads the outcome from the
// audio manager, the stored preferences, the play history and the recorded addresses. The usual
// path is OpenSettings, a change, then CloseAndSettle, since slider volumes reach the preferences
// only on closing. Tests of the address settings, the stand-alone on/off buttons and the shake
// detector share the fixture but build or call their subject directly. The launcher and the
// acceleration source are global hooks, so TearDown clears them.
class SettingsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Records each address and reports success, so a click on a document button opens nothing
        // on the machine running the test.
        Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        SkipTaskTip();
    }
    // Both hooks can hold lambdas that refer to this fixture or to a test's local variables, so
    // they are cleared before the base class takes the engine down.
    void TearDown() override {
        Application::SetUrlLauncher(nullptr);
        InputPhoneVibrate::accelerationSource = nullptr;
        ScreenTest::TearDown();
    }
    // Goes through the HUD's header button, so the window opens as it does for a player. Each call
    // fetches the window again, which matters after Restart has rebuilt the scene.
    UIUserSetting* OpenSettings() {
        Click(Hud("btnHeader"));
        Frames(1);
        auto* win = UIManager::Instance->GetWindow<UIUserSetting>(true);
        EXPECT_NE(win, nullptr);
        return win;
    }
    GameObject* Btn(UIUserSetting* win, const char* name) { return win->transform()->Find(std::string("content/") + name)->gameObject(); }
    // Waits half a second after the click so the closing is over before a test reads the
    // preferences or opens the window again.
    void CloseAndSettle(UIUserSetting* win) {
        Click(Btn(win, "btnClose"));
        RunFor(0.5);
    }
    std::vector<std::string> opened;
};

// The sliders show the volumes that play; the first opening changes none of them and a close
// without a move stores nothing.
TEST_F(SettingsTest, FirstOpeningShowsThePlayingVolumesAndChangesNone) {
    AudioManager* audio = AudioManager::Instance();
    EXPECT_FLOAT_EQ(audio->volumeBGM(), 1.f) << "nothing stored plays at 1";
    EXPECT_FLOAT_EQ(audio->volumeSE, 1.f);
    // Two different values, neither of them the default 1, so swapped sliders or a reset to the
    // default would both show.
    audio->SetVolumeBGM(0.8f);
    audio->volumeSE = 0.7f;
    UIUserSetting* win = OpenSettings();
    EXPECT_FLOAT_EQ(win->sliderMusic->value(), 0.8f);
    EXPECT_FLOAT_EQ(win->sliderSound->value(), 0.7f);
    // Two more frames would reveal a slider callback that writes a volume back late.
    Frames(2);
    EXPECT_FLOAT_EQ(audio->volumeBGM(), 0.8f);
    EXPECT_FLOAT_EQ(audio->volumeSE, 0.7f);
    EXPECT_FALSE(win->isMusicDirty);
    EXPECT_EQ(win->txtVersion->text(), "V" + Application::Version());
    CloseAndSettle(win);
    EXPECT_FALSE(Prefs::HasKey(UIUserSetting::kMusicVolumeKey)) << "closing without moving stores nothing";
    EXPECT_FALSE(Prefs::HasKey(UIUserSetting::kSoundVolumeKey));
}

TEST_F(SettingsTest, AMovedSliderActsAtOnceAndIsStoredOnCloseOnly) {
    UIUserSetting* win = OpenSettings();
    win->sliderMusic->SetValue(0.4f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->volumeBGM(), 0.4f);
    EXPECT_FALSE(Prefs::HasKey(UIUserSetting::kMusicVolumeKey));
    CloseAndSettle(win);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(UIUserSetting::kMusicVolumeKey), 0.4f);
    // Each volume is stored on its own: only the music slider has moved so far.
    EXPECT_FALSE(Prefs::HasKey(UIUserSetting::kSoundVolumeKey));
    win = OpenSettings();
    EXPECT_FLOAT_EQ(win->sliderMusic->value(), 0.4f);
    win->sliderSound->SetValue(0.f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->volumeSE, 0.f);
    CloseAndSettle(win);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(UIUserSetting::kSoundVolumeKey), 0.f);
    // The dirty flags stay: a later close stores the last values again.
    Prefs::DeleteKey(UIUserSetting::kMusicVolumeKey);
    win = OpenSettings();
    CloseAndSettle(win);
    // -1 is no possible volume, so a key that was not written again fails here instead of passing
    // as some default.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(UIUserSetting::kMusicVolumeKey, -1.f), 0.4f);
}

// A muted music set in the settings stays muted over a pause and resume and after a restart.
TEST_F(SettingsTest, AMutedMusicStaysMutedAfterAFocusChangeAndARestart) {
    UIUserSetting* win = OpenSettings();
    win->sliderMusic->SetValue(0.f);
    CloseAndSettle(win);
    AudioManager* audio = AudioManager::Instance();
    E().NotifyApplicationPause(true);
    E().NotifyApplicationPause(false);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(audio->volumeBGM(), 0.f);
    // The manager's setting and the playing source's own volume are checked separately, since a
    // resume could restore one without the other.
    EXPECT_FLOAT_EQ(audio->curAudioBGM->volume(), 0.f);

    Restart();
    SkipTaskTip();
    // Restart resets the engine's state, so the manager is fetched again instead of using the
    // earlier pointer.
    audio = AudioManager::Instance();
    EXPECT_FLOAT_EQ(audio->volumeBGM(), 0.f);
    EXPECT_FLOAT_EQ(audio->curAudioBGM->volume(), 0.f) << "silent from the first frame";
    EXPECT_FLOAT_EQ(OpenSettings()->sliderMusic->value(), 0.f);
}

TEST_F(SettingsTest, EveryButtonClicksAndTheDocumentsOpenTheirAddresses) {
    UIUserSetting* win = OpenSettings();
    const std::size_t mark = Mark();
    Click(Btn(win, "btnAgreement"));
    Click(Btn(win, "btnPrivacy"));
    Click(Btn(win, "btnClose"));
    Frames(1);
    // Three clicks for three buttons, though only the first two open an address.
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"click", "click", "click"}));
    // The shipped settings name the game's own pages, opened as files of the installed assets.
    const auto docs = std::filesystem::canonical(std::filesystem::path(JJ_SOURCE_DIR) / "assets/docs");
    EXPECT_EQ(opened, (std::vector<std::string>{Application::FileUrl(docs / "user-agreement.html"),
                                                Application::FileUrl(docs / "privacy-policy.html")}));
}

TEST_F(SettingsTest, AddressSettingsTakeOnlyWebAddresses) {
    // The j delimiter is needed because the text contains a bracket followed by a quote, which
    // would end a plain raw string. Apply still returns true when one address is refused: the good
    // one is taken and the refused one falls back to its default.
    EXPECT_TRUE(URLConfig::Apply(R"j({"userAgreement":"https://docs.example.com/terms","userPrivacy":"javascript:alert(1)"})j"));
    EXPECT_EQ(URLConfig::userAgreement, "https://docs.example.com/terms");
    EXPECT_EQ(URLConfig::userPrivacy, URLConfig::kDefaultPrivacy);
    EXPECT_FALSE(URLConfig::Apply("not json"));
    // Text that cannot be parsed changes nothing, so the address from the earlier call is still
    // there.
    EXPECT_EQ(URLConfig::userAgreement, "https://docs.example.com/terms");
    EXPECT_EQ(URLConfig::gameName, "Orvello");
    EXPECT_EQ(URLConfig::colorId, 0);
}

TEST_F(SettingsTest, AddressSettingsNameOurOwnPagesOnlyInsideTheDocumentsFolder) {
    const auto docs = std::filesystem::canonical(std::filesystem::path(JJ_SOURCE_DIR) / "assets/docs");
    EXPECT_EQ(URLConfig::ToAddress("docs/privacy-policy.html"), Application::FileUrl(docs / "privacy-policy.html"));
    EXPECT_EQ(URLConfig::ToAddress("https://juicejar.example.org/terms"), "https://juicejar.example.org/terms");
    // Refused in turn: a page that does not exist, a path climbing out of docs, the folder itself,
    // a file elsewhere in the assets, an absolute path, a ready-made file address, and a path that
    // leaves the assets and comes back to a real page.
    for (const char* bad : {"docs/missing.html", "docs/../config/URLConfig.json", "docs/", "CSVRoot/CSVLevel.csv",
                            "/etc/passwd", "file:///etc/passwd", "../assets/docs/privacy-policy.html"}) {
        EXPECT_EQ(URLConfig::ToAddress(bad), "") << bad;
    }
    EXPECT_TRUE(URLConfig::Apply(R"j({"privacyWindowPrivacy":"docs/user-agreement.html","userPrivacy":"docs/../x"})j"));
    EXPECT_EQ(URLConfig::privacyWindowPrivacy, Application::FileUrl(docs / "user-agreement.html"));
    // ToAddress answers a refused path with an empty string, but Apply turns that into the default
    // address.
    EXPECT_EQ(URLConfig::userPrivacy, URLConfig::kDefaultPrivacy);
}

TEST_F(SettingsTest, SoundFromOffToOnPlaysOneAudibleClick) {
    Canvas* canvas = UIFactory::CreateCanvas("settingsButtons");
    auto make = [&](const char* name) {
        Button* b = UIFactory::CreateButton(name, canvas->transform(), "", {0, 0}, {50, 50});
        Image* img = UIFactory::CreateImage("state", b->transform(), {0, 0}, {40, 40});
        // The frame index on this child image is what frameOf reads below: 0 for off, 1 for on.
        img->gameObject()->AddComponent<UIAtlasFrame>();
        return b;
    };
    auto* go = GameObject::Create("buttons");
    // Kept inactive until both buttons are assigned, so whatever the component does on activation
    // does not find them unset.
    go->SetActive(false);
    auto* sb = go->AddComponent<UISettingButton>();
    sb->mToggleMusic = make("music");
    sb->mToggleSound = make("sound");
    go->SetActive(true);
    AudioManager::Instance()->SetSoundOpen(false);
    Frames(1);
    auto frameOf = [](Button* b) { return b->gameObject()->GetComponentInChildren<UIAtlasFrame>()->index(); };
    EXPECT_EQ(frameOf(sb->mToggleSound.Get()), 0);
    EXPECT_EQ(frameOf(sb->mToggleMusic.Get()), 1);
    std::size_t mark = Mark();
    sb->mToggleSound->onClick.Invoke();
    EXPECT_TRUE(AudioManager::Instance()->canPlaySound);
    EXPECT_EQ(frameOf(sb->mToggleSound.Get()), 1);
    // The click has to be played after the switch to on; played before it, the sound would still
    // be off.
    EXPECT_EQ(SoundsSince(mark), std::vector<std::string>{"click"});
    mark = Mark();
    sb->mToggleMusic->onClick.Invoke();
    EXPECT_FALSE(AudioManager::Instance()->canPlayMusic);
    EXPECT_EQ(frameOf(sb->mToggleMusic.Get()), 0);
    // Switching music off still clicks, because the sound was switched on just above.
    EXPECT_EQ(SoundsSince(mark), std::vector<std::string>{"click"});
}

// The settings window's own switches: a frame-index look that follows the audio manager, even
// when the pause overlay switched it.
TEST_F(SettingsTest, TheWindowsSwitchesShowAndChangeMusicAndSound) {
    UIUserSetting* win = OpenSettings();
    auto look = [&](const char* name) {
        return Btn(win, name)->GetComponentInChildren<UIFrameIndex>()->index();
    };
    EXPECT_EQ(look("btnMusicSwitch"), 1);
    EXPECT_EQ(look("btnSoundSwitch"), 1);
    Click(Btn(win, "btnMusicSwitch"));
    EXPECT_FALSE(AudioManager::Instance()->canPlayMusic);
    // Unlike the sliders, a switch is stored at once, before the window closes. The fallback of 1
    // makes a missing key fail.
    EXPECT_EQ(Prefs::GetInt(AudioManager::kMusicKey, 1), 0);
    EXPECT_EQ(look("btnMusicSwitch"), 0);
    CloseAndSettle(win);
    AudioManager::Instance()->SetSoundOpen(false);  // as the pause overlay does
    // The sound changed while the window was closed, so opening it must read the manager's state
    // afresh.
    win = OpenSettings();
    EXPECT_EQ(look("btnSoundSwitch"), 0);
    EXPECT_EQ(look("btnMusicSwitch"), 0);
}

TEST_F(SettingsTest, OnlyARiseOfMoreThanTheDistanceIsAShake) {
    std::vector<float> xs;
    std::size_t at = 0;
    InputPhoneVibrate::accelerationSource = [&]() -> std::optional<Vector3> {
        // One sample is handed out per read; once the list is used up the source answers as a
        // device with no accelerometer.
        if (at >= xs.size()) return std::nullopt;
        return Vector3(xs[at++], 0, 0);
    };
    auto* v = GameObject::Create("shake")->AddComponent<InputPhoneVibrate>();
    int shakes = 0;
    v->OnPhoneVibrate.AddListener([&] { ++shakes; });
    // From -0.2 to 0.9 is a rise of 1.1, enough for one shake.
    xs = {-0.2f, 0.9f};
    Frames(2);
    EXPECT_EQ(shakes, 1);
    EXPECT_NEAR(v->currentDistance, 1.1f, 1e-5);
    // No change from the last 0.9, then a fall of 1.1, then a rise of 0.7: the fall does not count
    // despite its size, and the rise is too small.
    xs = {0.9f, -0.2f, 0.5f};
    at = 0;
    Frames(3);
    EXPECT_EQ(shakes, 1);
    // No accelerometer (a desktop): nothing is read, nothing is raised.
    Frames(3);
    EXPECT_EQ(shakes, 1);
    // Still the last real sample: frames without a reading leave the remembered value alone.
    EXPECT_FLOAT_EQ(v->old_x, 0.5f);
}

}  // namespace
