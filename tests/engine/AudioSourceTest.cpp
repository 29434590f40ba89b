// Sound components and the platform frame system in the real engine, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Prefs.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::Audio;
using engine::AudioSource;
using engine::GameObject;

namespace {

// Runs sound components in the engine with the silent output, so results are read from the
// components, the play history and the live voices instead of being heard. Clips are flat samples
// at 8000 Hz that matter only for their length, and time moves on through RunFor and Frames. The
// fixture empties the history before each test because tests count its entries. The last test
// sends application state changes to recording components and checks when preferences are saved.
std::shared_ptr<engine::AudioClip> Tone(const char* name, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.1f);
    return engine::AudioClip::FromSamples(name, samples, 1, 8000);
}

class AudioSourceTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Init(engine::AudioMode::Silent);
        Audio::ClearPlayHistory();
    }
    void TearDown() override {
        // The reverse of SetUp: the engine is torn down while Audio is still initialised.
        EngineTest::TearDown();
        Audio::Shutdown();
    }
};

TEST_F(AudioSourceTest, PlaysOnEnableStopsWhenDeactivatedAndEndsOnTheEngineClock) {
    GameObject* go = GameObject::Create("speaker");
    // Switched off before the component is added, so playOnAwake takes effect only once the clip
    // is set and the object is activated.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Tone("overHeart", 0.5));
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);  // playOnAwake
    EXPECT_TRUE(source->isPlaying());
    // 0.4 s is inside the 0.5 s clip; the next 0.2 s brings the total to 0.6 and past its end.
    RunFor(0.4);
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.2);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    RunFor(2.0);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0);

    // The looping clip is still set, so only this flag keeps reactivation from starting it again.
    source->playOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(Tone("click", 0.1));
    EXPECT_TRUE(source->isPlaying());
    engine::Destroy(go);
    Frames(1);
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PositionalSourceIsHeardFromTheListener) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<engine::AudioListener>();

    GameObject* go = GameObject::Create("far");
    go->transform()->SetPosition({25, 0, 0});
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Tone("bg", 5));
    source->SetSpatialBlend(1);
    source->SetLoop(true);
    source->Play();
    Frames(1);
    const auto history = Audio::PlayHistory();
    ASSERT_EQ(history.size(), 1u);
    // The source is 25 to the side, halfway between full volume at 10 and silence at 40, so the
    // gain is (40 - 25) / 30 = 0.5. Pan is full from 10 sideways.
    EXPECT_NEAR(history[0].gain, 0.5f, 1e-5);
    EXPECT_NEAR(history[0].pan, 1.f, 1e-5);

    // The listener follows the camera and the sound follows its object, frame by frame.
    const auto voice = source->player().voice();
    camera->transform()->SetPosition({25, 0, -10});
    Frames(1);
    EXPECT_NEAR(Audio::VoiceGain(voice), 1.f, 1e-5);
    go->transform()->SetPosition({50, 0, 0});
    Frames(1);
    EXPECT_NEAR(Audio::VoiceGain(voice), 0.5f, 1e-5);

    // A one-shot starts where its object is.
    Audio::ClearPlayHistory();
    auto* near = GameObject::Create("near")->AddComponent<AudioSource>();
    near->SetSpatialBlend(1);
    near->transform()->SetPosition({20, 0, 0});
    near->PlayOneShot(Tone("pop", 0.1));
    ASSERT_EQ(Audio::PlayHistory().size(), 1u);
    // The listener is now at x 25 and the object at 20: a distance of 5 keeps full gain, and the
    // pan is -5 / 10. No frame runs after the move, so the position must be read when the shot
    // starts.
    EXPECT_NEAR(Audio::PlayHistory()[0].gain, 1.f, 1e-5);
    EXPECT_NEAR(Audio::PlayHistory()[0].pan, -0.5f, 1e-5);
}

class Recorder : public engine::Component {
public:
    // Not owned, and used without a null check, so it must be set before any notification arrives
    // and the list must outlive the component.
    std::vector<std::string>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard->push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { heard->push_back("quit"); }
};

TEST_F(AudioSourceTest, PlatformSystemReportsApplicationStateAndSavesPrefs) {
    engine::Application::Reset();
    // mkdtemp writes the final name into this buffer, so it has to be a writable array.
    char tmpl[] = "/tmp/jj_platform_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    engine::Prefs::Open(tmpl);

    E().System<engine::PlatformSystem>();
    std::vector<std::string> heard;
    GameObject::Create("listener")->AddComponent<Recorder>()->heard = &heard;
    GameObject* off = GameObject::Create("inactive");
    // Shares the same list, so a notification reaching the inactive object would show up as an
    // extra entry in the exact comparison.
    off->AddComponent<Recorder>()->heard = &heard;
    off->SetActive(false);

    engine::Application::SetMinimized(true);
    engine::Application::SetMinimized(false);
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
    engine::Application::NotifyQuitting();
    // Minimising gives only pause and resume, while losing focus gives blur and then pause, and
    // regaining it focus and then resume.
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume", "blur", "pause", "focus", "resume", "quit"}));

    // Values written during play reach the file from the frame loop.
    engine::Prefs::SetInt("agree", 1);
    // Half a second is too soon for the save; by 1.5 s in total it must have happened.
    RunFor(0.5);
    EXPECT_TRUE(engine::Prefs::HasUnsavedChanges());
    RunFor(1.0);
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());

    engine::Prefs::Close();
    fs::remove_all(tmpl);
    engine::Application::Reset();
}

}  // namespace
