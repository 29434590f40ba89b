// AudioManager and AudioSourceCtrl on the silent output, whose play history shows what started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "services/MyRandom.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioSourceCtrl.h"
#include "services/audio/E_AudioType.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"

namespace fs = std::filesystem;
using engine::Audio;
using engine::AudioSource;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
std::string Wav(double seconds, int rate = 8000) {
    // The fraction of a frame is dropped. Half a second at 8000 Hz is 4000 frames, or 8000 bytes
    // of samples.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // WAV fields are little-endian; shifting the bytes out lowest first gives that order on any
    // host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size counts what follows this field: 36 header bytes plus two bytes per frame, so
    // 8036 for 4000 frames.
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two-byte samples. It must agree with the rate above and the
    // block size of 2 below.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    // A square wave with a 16-frame period, 500 Hz at the default rate. The cast wraps -1000 to
    // 64536, which is its 16-bit two's complement pattern.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i % 16 < 8 ? 1000 : -1000));
    return out;
}

// Builds the clip in memory at a constant level, so no asset file is needed. Only its name and
// length matter to the tests: 1.0 second is 8000 samples.
std::shared_ptr<engine::AudioClip> Tone(const char* name, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.1f);
    return engine::AudioClip::FromSamples(name, samples, 1, 8000);
}

// Gives each test its own preference directory, the silent output with an empty history, and fresh
// static state. Preferences are open before the test body runs, because AudioManager reads its
// switches and volumes from them when Instance() first creates it.
class AudioManagerTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and test name keep tests running in parallel out of each other's
        // directory. Anything left there under the same name is removed before Prefs opens it.
        dir = fs::temp_directory_path() / ("jj-audio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(engine::AudioMode::Silent);
        Audio::ClearPlayHistory();
        engine::AudioClip::ClearCache();
        // These statics outlive a test within one process. Without the reset, a test that ended
        // with sound off would mute the sources of the next one.
        AudioSourceCtrl::IsMuteAll = false;
        AudioSourceCtrl::onSoundSettings.clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Shutdown();
        engine::AudioClip::ClearCache();
        // Prefs is closed before its directory is deleted.
        Prefs::Close();
        fs::remove_all(dir);
    }
    // Counts starts since the history was last cleared, not voices still sounding, so a clip that
    // has already ended is included.
    static int Played(const std::string& clip) {
        const auto h = Audio::PlayHistory();
        return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const auto& r) { return r.clip == clip; }));
    }
    // An object with its own looping sound and an AudioSourceCtrl.
    AudioSourceCtrl* Speaker(const char* clip = "hum") {
        GameObject* go = GameObject::Create("speaker");
        // The object stays inactive while it is put together. AudioSourceCtrl starts its source on
        // activation, so the clip and loop flag have to be in place by then.
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(Tone(clip, 1.0));
        source->SetLoop(true);
        auto* ctrl = go->AddComponent<AudioSourceCtrl>();
        go->SetActive(true);
        return ctrl;
    }
    fs::path dir;
};

TEST_F(AudioManagerTest, MadeOnFirstUseWithBothSourcesAndStoredSwitches) {
    // Both keys are written before the first Instance() call; the manager takes them over as it is
    // created.
    Prefs::SetInt(AudioManager::kMusicKey, 0);
    Prefs::SetInt(AudioManager::kSoundKey, 2);  // only 1 means on
    AudioManager* am = AudioManager::Instance();
    ASSERT_NE(am, nullptr);
    EXPECT_EQ(am->gameObject()->name(), "[AudioManager]");
    EXPECT_EQ(AudioManager::Instance(), am);
    EXPECT_FALSE(am->canPlayMusic);
    EXPECT_FALSE(am->canPlaySound);
    EXPECT_TRUE(AudioSourceCtrl::IsMuteAll);
    ASSERT_TRUE(am->curAudioSE && am->curAudioBGM);
    EXPECT_FALSE(am->curAudioSE->loop());
    EXPECT_TRUE(am->curAudioBGM->loop());
    EXPECT_FLOAT_EQ(am->volumeSE, 1);
    EXPECT_FLOAT_EQ(am->volumeBGM(), 1);

    // The reset discards the manager, so the next Instance() builds a new one that reads the
    // emptied preferences. The old pointer must not be used after this, hence the assignment to
    // am.
    engine::Engine::Reset();
    Prefs::DeleteAll();
    am = AudioManager::Instance();
    EXPECT_TRUE(am->canPlayMusic);  // nothing stored reads as on
    EXPECT_TRUE(am->canPlaySound);
}

TEST_F(AudioManagerTest, OnceOnlyEffectPlaysOnceWithinItsLengthThenAgain) {
    AudioManager* am = AudioManager::Instance();
    am->Play(E_AudioType::FruitDie, 1, true);
    ASSERT_NE(am->audioClip, nullptr);
    // The timings below are fractions of the real clip length, so the test holds if the asset is
    // replaced by a longer or shorter one.
    const float length = am->audioClip->length();
    ASSERT_GT(length, 0.1f);
    RunFor(length * 0.3);
    am->Play(E_AudioType::FruitDie, 1, true);
    RunFor(length * 0.5);
    // This request comes at 0.8 of the length and the one before at 0.3, both inside the block set
    // by the first play, so the count stays at 1.
    am->Play(E_AudioType::FruitDie, 1, true);
    EXPECT_EQ(Played("fruitDie"), 1);
    // A plain request is never blocked, and other names are not either.
    am->Play(E_AudioType::FruitDie);
    am->Play(E_AudioType::JuiceUp, 1, true);
    EXPECT_EQ(Played("fruitDie"), 2);
    EXPECT_EQ(Played("juiceUp"), 1);

    // Now at 1.1 lengths after the first play, so the tag has gone. Neither the refused requests
    // nor the plain one extended the block, or it would still be there.
    RunFor(length * 0.3);
    EXPECT_EQ(am->_cacheTags.count(E_AudioType::FruitDie), 0u);
    am->Play(E_AudioType::FruitDie, 1, true);
    EXPECT_EQ(Played("fruitDie"), 3);
}

TEST_F(AudioManagerTest, EffectVolumeIsSeTimesTheCallersAndOverlaps) {
    AudioManager* am = AudioManager::Instance();
    am->volumeSE = 0.5f;
    am->Play(E_AudioType::Click, 0.5f);
    am->Play(E_AudioType::Click);
    const auto h = Audio::PlayHistory();
    ASSERT_EQ(h.size(), 2u);
    // Gain is volumeSE times the caller's volume: 0.5 * 0.5 = 0.25, then 0.5 * 1 = 0.5. Both
    // voices sound at once, as the second play does not cut off the first.
    EXPECT_FLOAT_EQ(h[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(h[1].gain, 0.5f);
    EXPECT_EQ(Audio::VoiceCount(), 2);
    // At zero effect volume nothing is started at all, not even a silent voice, so the count stays
    // at 2.
    am->volumeSE = 0;
    am->Play(E_AudioType::Click);
    am->PlayAtPoint(E_AudioType::Click, {0, 0, 0});
    EXPECT_EQ(Played("click"), 2);
}

TEST_F(AudioManagerTest, GdNamesBlockEachOtherWhileOneBlocks) {
    TempAssets assets;
    assets.Write("audio/se/gd_coin.wav", Wav(0.5));
    assets.Write("audio/se/gd_gem.wav", Wav(0.5));
    assets.Write("audio/se/tick.wav", Wav(0.5));
    AudioManager* am = AudioManager::Instance();
    am->Play("gd_coin", 1, true);
    am->Play("gd_gem");  // not once-only itself, but a gd_ sound blocks
    am->Play("tick");
    EXPECT_EQ(Played("gd_coin"), 1);
    EXPECT_EQ(Played("gd_gem"), 0);
    EXPECT_EQ(Played("tick"), 1);
    // Past the 0.5 second length of gd_coin, so its block on the other gd_ names has ended.
    RunFor(0.6);
    am->Play("gd_gem");
    EXPECT_EQ(Played("gd_gem"), 1);
}

TEST_F(AudioManagerTest, SoundOffSilencesEffectsAndMutesEverySourceCtrl) {
    AudioManager* am = AudioManager::Instance();
    AudioSourceCtrl* before = Speaker();
    ASSERT_TRUE(before->audioSource);
    EXPECT_FALSE(before->audioSource->mute());
    EXPECT_TRUE(before->audioSource->isPlaying());  // autoPlay

    am->SetSoundOpen(false);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(AudioManager::kSoundKey, -1), 0);
    EXPECT_TRUE(AudioSourceCtrl::IsMuteAll);
    EXPECT_TRUE(before->audioSource->mute());
    // Created while sound is off, so it missed the switch itself and has to take its mute state
    // from IsMuteAll. It still plays, only at zero gain.
    AudioSourceCtrl* after = Speaker("hum2");
    EXPECT_TRUE(after->audioSource->mute());
    EXPECT_FLOAT_EQ(Audio::VoiceGain(after->audioSource->player().voice()), 0.f);

    // Drops the starts of the two speakers, so the empty history checked below speaks for the
    // effects alone. It also shows that unmuting does not restart the speakers.
    Audio::ClearPlayHistory();
    am->Play(E_AudioType::Click);
    am->Play(E_AudioType::FruitDie, 1, true);
    am->DelayPlay(0.1f, E_AudioType::Click);
    am->PlayAtPoint(E_AudioType::Click, {1, 2, 0});
    am->DelayPlayAtPoint(0.1f, E_AudioType::Click, {1, 2, 0});
    // Switched on before the delay ends: nothing was scheduled while it was off.
    am->SetSoundOpen(true);
    RunFor(0.3);
    EXPECT_TRUE(Audio::PlayHistory().empty());
    EXPECT_TRUE(am->_cacheTags.empty());

    EXPECT_EQ(Prefs::GetInt(AudioManager::kSoundKey, -1), 1);
    EXPECT_FALSE(before->audioSource->mute());
    EXPECT_FALSE(after->audioSource->mute());
    EXPECT_GT(Audio::VoiceGain(after->audioSource->player().voice()), 0.f);

    // A component switched off while the switch changed catches up when shown again.
    after->gameObject()->SetActive(false);
    am->SetSoundOpen(false);
    // An inactive component does not follow the switch, so its mute flag is out of date until it
    // is activated again.
    EXPECT_FALSE(after->audioSource->mute());
    after->gameObject()->SetActive(true);
    EXPECT_TRUE(after->audioSource->mute());
}

TEST_F(AudioManagerTest, DelayedEffectsPlayAfterTheirDelay) {
    AudioManager* am = AudioManager::Instance();
    am->DelayPlay(0.5f, E_AudioType::StarOk, 0.5f);
    am->DelayPlayAtPoint(0.5f, E_AudioType::OverLight, {3, 0, 0});
    // Just short of the 0.5 second delay; the 0.1 seconds that follow take the clock to 0.55, past
    // it.
    RunFor(0.45);
    EXPECT_TRUE(Audio::PlayHistory().empty());
    RunFor(0.1);
    const auto h = Audio::PlayHistory();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].clip, "starOk");
    EXPECT_FLOAT_EQ(h[0].gain, 0.5f);
    EXPECT_EQ(h[1].clip, "overLight");
    EXPECT_TRUE(h[1].positional);
}

TEST_F(AudioManagerTest, MusicOffStartsMutedAndSwitchingOnIsAudibleAtOnce) {
    AudioManager* am = AudioManager::Instance();
    am->SetMusicOpen(false);
    EXPECT_EQ(Prefs::GetInt(AudioManager::kMusicKey, -1), 0);
    am->PlayBGM(E_AudioType::BGM);
    EXPECT_EQ(am->curMusicName, "bg");
    AudioSource* bgm = am->curAudioBGM.Get();
    ASSERT_TRUE(bgm->isPlaying());
    // The voice is kept for comparison: muted music runs on silently, and switching it on must
    // raise the gain of this same voice.
    const auto voice = bgm->player().voice();
    EXPECT_TRUE(bgm->mute());
    EXPECT_FLOAT_EQ(Audio::VoiceGain(voice), 0.f);
    ASSERT_EQ(Played("bg"), 1);
    EXPECT_TRUE(Audio::PlayHistory().back().loop);
    RunFor(1.0);

    am->SetMusicOpen(true);
    EXPECT_EQ(bgm->player().voice(), voice);  // resumed in place, not restarted
    EXPECT_FLOAT_EQ(Audio::VoiceGain(voice), 1.f);
    EXPECT_EQ(Played("bg"), 1);
}

TEST_F(AudioManagerTest, MissingNamesWarnOncePerCallAndChangeNothing) {
    AudioManager* am = AudioManager::Instance();
    am->Play(E_AudioType::Click);
    const auto last = am->audioClip;
    LogCapture log;
    am->Play("noSuchSound", 1, true);
    am->Play("noSuchSound");
    am->PlayAtPoint("noSuchSound", {0, 0, 0});
    // One warning for each of the three calls. The failed once-only request must leave no tag, and
    // the last clip loaded stays in audioClip.
    EXPECT_EQ(log.Count("Audio Loaded Failed:noSuchSound", LogLevel::Warning), 3);
    EXPECT_EQ(am->audioClip, last);
    EXPECT_TRUE(am->_cacheTags.empty());
    EXPECT_EQ(Audio::PlayHistory().size(), 1u);

    // Missing music: silence and no message.
    log.Clear();
    am->PlayBGM("noSuchMusic");
    EXPECT_FALSE(am->curAudioBGM->isPlaying());
    // The requested name is recorded even though nothing could be loaded for it.
    EXPECT_EQ(am->curMusicName, "noSuchMusic");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioManagerTest, StopBgmFadesOutThenStopsAndANewTuneSurvivesTheFade) {
    AudioManager* am = AudioManager::Instance();
    am->PlayBGM(E_AudioType::BGM, 0.8f);
    AudioSource* bgm = am->curAudioBGM.Get();
    EXPECT_FLOAT_EQ(bgm->volume(), 0.8f);
    Frames(1);
    am->StopBGM(true, 0.5f);
    RunFor(0.25);
    // Halfway through the fade, 0.8 has dropped to 0.4; the tolerance allows for volume moving in
    // whole frames. The source plays on and the name is kept until the fade ends.
    EXPECT_NEAR(bgm->volume(), 0.4f, 0.05f);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_EQ(am->curMusicName, "bg");
    RunFor(0.3);
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_TRUE(am->curMusicName.empty());

    am->PlayBGM(E_AudioType::BGM);
    am->StopBGM(true, 0.5f);
    RunFor(0.2);
    // Starts a tune 0.2 seconds into a 0.5 second fade. The wait after it runs to 0.7, beyond the
    // old fade's end, so a fade left running would have stopped the tune or lowered its volume.
    am->PlayBGM(E_AudioType::BGM);
    RunFor(0.5);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume(), 1.f);

    am->StopAll();
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_TRUE(am->curMusicName.empty());
}

TEST_F(AudioManagerTest, VolumeBgmEasesAndPauseResumeMuteButKeepIt) {
    AudioManager* am = AudioManager::Instance();
    am->PlayBGM(E_AudioType::BGM);
    Frames(1);
    AudioSource* bgm = am->curAudioBGM.Get();
    am->SetVolumeBGM(0.4f);
    // The getter reports the new target at once, while the source itself moves there over the next
    // frames.
    EXPECT_FLOAT_EQ(am->volumeBGM(), 0.4f);
    EXPECT_GT(bgm->volume(), 0.9f);
    RunFor(0.12);
    EXPECT_FLOAT_EQ(bgm->volume(), 0.4f);

    E().NotifyApplicationPause(true);
    EXPECT_TRUE(bgm->mute());
    EXPECT_FLOAT_EQ(am->volumeBGM(), 0.4f);
    E().NotifyApplicationPause(false);
    EXPECT_FALSE(bgm->mute());
    RunFor(0.12);
    EXPECT_FLOAT_EQ(bgm->volume(), 0.4f);

    am->SetMusicOpen(false);
    // Resuming must respect the music switch and not simply clear the mute that the pause set.
    E().NotifyApplicationPause(true);
    E().NotifyApplicationPause(false);
    EXPECT_TRUE(bgm->mute());  // music stays off
}

// The volumes the settings stored are the ones that play, from the first frame on and after a
// pause and resume; nothing stored plays at 1.
TEST_F(AudioManagerTest, StartsFromTheStoredVolumes) {
    Prefs::SetFloat(AudioManager::kMusicVolumeKey, 0.f);
    Prefs::SetFloat(AudioManager::kSoundVolumeKey, 0.25f);
    AudioManager* am = AudioManager::Instance();
    EXPECT_FLOAT_EQ(am->volumeBGM(), 0.f);
    EXPECT_FLOAT_EQ(am->volumeSE, 0.25f);
    am->PlayBGM(E_AudioType::BGM);
    AudioSource* bgm = am->curAudioBGM.Get();
    EXPECT_FLOAT_EQ(bgm->volume(), 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(bgm->volume(), 0.f);
    E().NotifyApplicationPause(true);
    E().NotifyApplicationPause(false);
    // Long enough for any easing after the resume to finish, so a move back towards full volume
    // would show here.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(am->volumeBGM(), 0.f);
    EXPECT_FLOAT_EQ(bgm->volume(), 0.f);

    // Out-of-range values stored by hand are held to 0..1.
    engine::Engine::Reset();
    Prefs::SetFloat(AudioManager::kMusicVolumeKey, 7.f);
    Prefs::SetFloat(AudioManager::kSoundVolumeKey, -1.f);
    am = AudioManager::Instance();
    EXPECT_FLOAT_EQ(am->volumeBGM(), 1.f);
    EXPECT_FLOAT_EQ(am->volumeSE, 0.f);
}

TEST_F(AudioManagerTest, SourceCtrlWithoutMultiPlayDoesNotRestart) {
    AudioSourceCtrl* ctrl = Speaker();
    AudioSource* source = ctrl->audioSource.Get();
    ASSERT_TRUE(source->isPlaying());
    const auto voice = source->player().voice();
    RunFor(0.3);
    ctrl->Play();
    // An unchanged voice shows that the call left the running sound alone. With multiPlay set, the
    // same call replaces the voice and adds a second start.
    EXPECT_EQ(source->player().voice(), voice);
    EXPECT_EQ(Played("hum"), 1);

    ctrl->multiPlay = true;
    ctrl->Play();
    EXPECT_NE(source->player().voice(), voice);
    EXPECT_EQ(Played("hum"), 2);

    ctrl->Stop();
    EXPECT_FALSE(source->isPlaying());
    ctrl->multiPlay = false;
    // With multiPlay off, only a sound still playing blocks Play; after Stop it starts again.
    ctrl->Play();
    EXPECT_EQ(Played("hum"), 3);
}

TEST_F(AudioManagerTest, SourceCtrlPicksAClipAndSpreadsThePitch) {
    // A fixed seed makes the clip and pitch choices repeat on every run. It is released at the end
    // so that later tests do not inherit it.
    VellUtils::MyRandom::SetSeed(7);
    GameObject* go = GameObject::Create("birds");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    // Set before activation, when the controller records it as initalPitch, the centre of the
    // random spread.
    source->SetPitch(2.f);
    auto* ctrl = go->AddComponent<AudioSourceCtrl>();
    ctrl->clips = {Tone("a", 0.05), Tone("b", 0.05), Tone("c", 0.05)};
    ctrl->randomPitch = 0.25f;
    ctrl->autoPlay = false;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(ctrl->initalPitch, 2.f);
    EXPECT_TRUE(Audio::PlayHistory().empty());  // neither the source nor the ctrl started it

    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        ctrl->Play();
        const auto rec = Audio::PlayHistory().back();
        heard.insert(rec.clip);
        // The spread is 25% either side of the recorded pitch, 1.5 to 2.5 here, with a little room
        // for float rounding. Forty plays staying in range also shows that each pitch starts from
        // the recorded value, not from the last one.
        EXPECT_GE(rec.pitch, 2.f * 0.75f - 1e-5f);
        EXPECT_LE(rec.pitch, 2.f * 1.25f + 1e-5f);
        // Lets the clip end before the next Play, which would otherwise do nothing as multiPlay is
        // off. At the lowest pitch, 1.5, a 0.05 second clip lasts about 0.033 seconds.
        RunFor(0.1);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
    VellUtils::MyRandom::ResetSeed();
}

}  // namespace
