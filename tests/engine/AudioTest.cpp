#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerApi.h"
#include "engine/audio/MusicDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;
using engine::Audio;
using engine::AudioClip;
using engine::AudioPlayer;

namespace {

std::shared_ptr<AudioClip> Tone(const char* name, double seconds, int rate = 22050, int channels = 1) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(i / channels) / rate));
    }
    return AudioClip::FromSamples(name, samples, channels, rate);
}

class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Init(engine::AudioMode::Silent);
        Audio::ClearPlayHistory();
        Audio::SetListenerPosition({0, 0, -10});
        Audio::SetMasterVolume(1);
    }
    void TearDown() override { Audio::Shutdown(); }
};

TEST_F(SilentAudioTest, ClipPlaysForItsLengthScaledByPitch) {
    auto clip = Tone("pop", 0.5);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_EQ(clip->frequency(), 22050);

    struct Case {
        float pitch;
        bool loop;
        double stillPlayingAt;
        double endedBy;  // < 0: never ends
    };
    for (const Case c : {Case{1, false, 0.45, 0.55}, Case{2, false, 0.2, 0.3}, Case{0.5f, false, 0.9, 1.1},
                         Case{1, true, 2.9, -1}}) {
        AudioPlayer player;
        player.SetClip(clip);
        player.SetPitch(c.pitch);
        player.SetLoop(c.loop);
        player.Play();
        double t = 0;
        auto advance = [&](double to) {
            for (; t + 1e-9 < to; t += 0.05) Audio::Update(0.05);
        };
        advance(c.stillPlayingAt);
        EXPECT_TRUE(player.isPlaying()) << "pitch " << c.pitch << " at " << t;
        if (c.endedBy > 0) {
            advance(c.endedBy);
            EXPECT_FALSE(player.isPlaying()) << "pitch " << c.pitch << " at " << t;
        }
    }
    EXPECT_EQ(Audio::VoiceCount(), 0);  // each player stopped its voice when it went
}

TEST_F(SilentAudioTest, OneShotsOverlapAndStopStopsThemAll) {
    auto music = Tone("bg", 2.0);
    auto pop = Tone("fruitDie", 0.3);
    AudioPlayer player;
    player.SetClip(music);
    player.SetVolume(0.5f);
    player.Play();
    player.PlayOneShot(pop);
    player.PlayOneShot(pop, 0.5f);
    player.PlayOneShot(pop);
    EXPECT_EQ(Audio::VoiceCount(), 4);
    const auto history = Audio::PlayHistory();
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].clip, "bg");
    EXPECT_FLOAT_EQ(history[0].gain, 0.5f);
    EXPECT_EQ(history[2].clip, "fruitDie");
    EXPECT_FLOAT_EQ(history[2].gain, 0.25f);

    // Play restarts the clip and leaves one-shots alone.
    Audio::Update(0.2);
    player.Play();
    EXPECT_EQ(Audio::VoiceCount(), 4);
    Audio::Update(0.2);  // the one-shots end
    EXPECT_EQ(Audio::VoiceCount(), 1);
    EXPECT_TRUE(player.isPlaying());

    player.PlayOneShot(pop);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(SilentAudioTest, PauseHoldsThePlaceAndMuteKeepsPlaying) {
    AudioPlayer player;
    player.SetClip(Tone("bg", 1.0));
    player.Play();
    Audio::Update(0.6);
    player.Pause();
    EXPECT_FALSE(player.isPlaying());
    Audio::Update(5.0);
    player.UnPause();
    EXPECT_TRUE(player.isPlaying());
    Audio::Update(0.3);
    EXPECT_TRUE(player.isPlaying());
    Audio::Update(0.2);
    EXPECT_FALSE(player.isPlaying());

    // Muted music plays on in silence and is heard again at once, where it is.
    player.SetLoop(true);
    player.SetVolume(0.8f);
    player.SetMute(true);
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FLOAT_EQ(Audio::VoiceGain(player.voice()), 0.f);
    Audio::Update(3.0);
    player.SetMute(false);
    EXPECT_FLOAT_EQ(Audio::VoiceGain(player.voice()), 0.8f);
    Audio::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(Audio::VoiceGain(player.voice()), 0.4f);
    Audio::SetPaused(true);
    EXPECT_FALSE(player.isPlaying());
    Audio::SetPaused(false);
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(SilentAudioTest, SoundsAtAPointArePannedAndFadeWithDistance) {
    auto clip = Tone("bombLine", 0.2);
    struct Case {
        engine::Vector3 at;
        float gain, pan;
    };
    // Defaults: full volume within 10, silent from 40, full pan 10 to a side; depth is ignored.
    const Case cases[] = {
        {{0, 0, 0}, 1, 0}, {{5, 0, 0}, 1, 0.5f}, {{-3, 4, 0}, 1, -0.3f}, {{-25, 0, 0}, 0.5f, -1}, {{0, 50, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        Audio::ClearPlayHistory();
        Audio::PlayClipAtPoint(clip, c.at, 1.f);
        const auto history = Audio::PlayHistory();
        ASSERT_EQ(history.size(), 1u);
        EXPECT_TRUE(history[0].positional);
        EXPECT_NEAR(history[0].gain, c.gain, 1e-5) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(history[0].pan, c.pan, 1e-5) << c.at.x << "," << c.at.y;
    }
    // A positional player follows the listener.
    AudioPlayer player;
    player.SetClip(clip);
    player.SetPositional(true);
    player.SetPosition({20, 0, 0});
    player.Play();
    const float before = Audio::VoiceGain(player.voice());
    Audio::SetListenerPosition({20, 0, -10});
    EXPECT_LT(before, 1.f);
    EXPECT_FLOAT_EQ(Audio::VoiceGain(player.voice()), 1.f);
}

TEST(AudioClipLoad, ByResourcePathWithCacheMissingAndDamagedFiles) {
    char tmpl[] = "/tmp/jj_audio_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;
    fs::create_directories(root / "audio" / "se");
    auto tone = Tone("x", 0.25);
    std::ofstream(root / "audio/se/click.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(tone->bytes().data()), static_cast<std::streamsize>(tone->bytes().size()));
    fs::copy_file(fs::path(JJ_SOURCE_DIR) / "tests/engine/fixtures/tone.ogg", root / "audio/se/juiceUp.ogg");
    std::ofstream(root / "audio/se/broken.wav") << "RIFF but not really a wave file";
    engine::Resources::SetAssetRoot(root);
    AudioClip::ClearCache();

    auto click = AudioClip::Load("audio/se/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "click");
    EXPECT_NEAR(click->length(), 0.25f, 1e-4);
    EXPECT_EQ(AudioClip::Load("audio/se/click"), click);

    auto ogg = AudioClip::Load("audio/se/juiceUp");
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->name(), "juiceUp");
    EXPECT_EQ(ogg->frequency(), 22050);
    EXPECT_EQ(ogg->channels(), 1);
    EXPECT_NEAR(ogg->length(), 0.3f, 1e-3);

    {
        engine::LogCapture capture;
        EXPECT_EQ(AudioClip::Load("audio/se/noSuchSound"), nullptr);
        EXPECT_TRUE(capture.Entries().empty());  // callers decide whether a missing sound is worth a line
    }
    engine::LogCapture capture;
    EXPECT_EQ(AudioClip::Load("audio/se/broken"), nullptr);
    EXPECT_TRUE(capture.Contains("not a WAV or OGG", engine::LogLevel::Warning));
    EXPECT_EQ(AudioClip::FromMemory("empty", {}), nullptr);

    engine::Resources::SetAssetRoot({});
    AudioClip::ClearCache();
    fs::remove_all(root);
}

// The library itself, as the mixer output loaded it.
const engine::audio_detail::MixerApi& Mixer() {
    const engine::audio_detail::MixerApi* mix = engine::audio_detail::LoadMixer();
    if (!mix) std::abort();
    return *mix;
}

engine::audio_detail::MusicStatus Music() { return engine::audio_detail::CurrentMusic(); }

// The game's music, looping, as the game plays it.
void PlayTheMusic(AudioPlayer& bgm) {
    bgm.SetClip(AudioClip::Load("audio/bgm/bg"));
    bgm.SetLoop(true);
    bgm.Play();
}

// Whether the mixer has a device open, once no open or close is under way.
bool DeviceOpen() {
    Audio::WaitForDevice();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mixer().QuerySpec(&frequency, &format, &channels) != 0;
}

// Drives the audio frame by frame until done() or a generous limit.
template <class F>
bool PumpUntil(F done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Audio::Update(0.005);
    }
    return true;
}

void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
}

// The mixer for real, on SDL's dummy audio driver: it consumes sound at the device's pace.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(Audio::Init(engine::AudioMode::Device));
        ASSERT_EQ(Audio::BackendName(), "mixer");
        ASSERT_NE(engine::audio_detail::LoadMixer(), nullptr);
    }
    void TearDown() override {
        Audio::Shutdown();
        engine::audio_detail::SetMixerCloseAfter(closeAfter);
    }
    // The tests below shorten the silent stretch.
    double closeAfter = engine::audio_detail::SetMixerCloseAfter(0.2);
};

TEST_F(MixerAudioTest, GeneratedClipPlaysReportsItsLengthAndEnds) {
    auto clip = Tone("tone", 0.2, 44100, 2);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.2f);
    AudioPlayer player;
    player.SetClip(clip);
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !player.isPlaying(); }));
    // It really played through rather than failing at once.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(MixerAudioTest, OggPitchLoopAndManyVoices) {
    auto ogg = AudioClip::FromMemory("tone", [] {
        std::ifstream in(fs::path(JJ_SOURCE_DIR) / "tests/engine/fixtures/tone.ogg", std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }());
    ASSERT_NE(ogg, nullptr);

    AudioPlayer fast, looping;
    fast.SetClip(ogg);
    fast.SetPitch(2);
    fast.Play();
    looping.SetClip(ogg);
    looping.SetLoop(true);
    looping.Play();
    ASSERT_TRUE(fast.isPlaying());
    ASSERT_TRUE(PumpUntil([&] { return !fast.isPlaying(); }));
    EXPECT_TRUE(looping.isPlaying());

    // More overlapping sounds than the first allocation of channels.
    AudioPlayer crowd;
    for (int i = 0; i < 40; ++i) crowd.PlayOneShot(ogg, 0.1f);
    EXPECT_EQ(Audio::VoiceCount(), 41);  // the fast one has ended
    looping.Stop();
    crowd.Stop();
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

// The shipped music is an Ogg stream: it plays, pauses and stops like any voice without ever
// being decoded whole, and a second stream takes over from the first.
TEST_F(MixerAudioTest, MusicStreamsFromItsOggInsteadOfBeingDecodedWhole) {
    auto music = AudioClip::Load("audio/bgm/bg");
    ASSERT_NE(music, nullptr);
    ASSERT_GE(music->bytes().size(), 4u);
    EXPECT_EQ(std::string(music->bytes().begin(), music->bytes().begin() + 4), "OggS");
    EXPECT_GT(music->length(), 8.f);

    AudioPlayer bgm;
    bgm.SetClip(music);
    bgm.SetLoop(true);
    bgm.Play();
    ASSERT_TRUE(bgm.isPlaying());
    EXPECT_FALSE(music->decoded().data);  // no chunk of decoded samples was made
    bgm.SetVolume(0.3f);
    bgm.Pause();
    EXPECT_FALSE(bgm.isPlaying());
    bgm.UnPause();
    EXPECT_TRUE(bgm.isPlaying());
    // Music turned off is not decoded to be mixed at nothing: muted, it still counts as playing,
    // but its stream stands still until it is heard again.
    ASSERT_TRUE(PumpUntil([] { return !Audio::IsWaiting(); }));
    ASSERT_TRUE(Music().open);
    bgm.SetMute(true);
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_TRUE(Music().paused);
    bgm.SetMute(false);
    EXPECT_FALSE(Music().paused);
    // Sound effects still play beside it.
    AudioPlayer se;
    se.PlayOneShot(Tone("tone", 0.1, 44100, 2));
    EXPECT_EQ(Audio::VoiceCount(), 2);

    AudioPlayer next;
    next.SetClip(music);
    next.Play();
    Audio::Update(0.01);
    EXPECT_TRUE(next.isPlaying());
    EXPECT_FALSE(bgm.isPlaying());
    next.Stop();
    EXPECT_FALSE(next.isPlaying());
    ASSERT_TRUE(PumpUntil([] { return Audio::VoiceCount() == 0; }));
}

// With nothing to hear for a while the device closes (its thread would go on feeding the sound
// server silence); the next sound opens it again off the main thread and plays whole.
TEST_F(MixerAudioTest, TheDeviceClosesAfterASilentStretchAndTheNextSoundReopensIt) {
    const auto tone = Tone("tone", 0.3, 44100, 2);
    AudioPlayer se;
    se.PlayOneShot(tone);
    ASSERT_TRUE(PumpUntil([] { return Audio::VoiceCount() == 0; }));
    EXPECT_TRUE(DeviceOpen());  // the stretch has only begun
    ASSERT_TRUE(PumpUntil([] { return !DeviceOpen(); }));

    se.PlayOneShot(tone);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(se.isPlaying());  // waiting for the device counts as playing
    EXPECT_TRUE(Audio::IsWaiting());
    ASSERT_TRUE(PumpUntil([] { return !Audio::IsWaiting(); }));
    EXPECT_TRUE(DeviceOpen());
    EXPECT_EQ(Mixer().Playing(-1), 1);
    ASSERT_TRUE(PumpUntil([&] { return !se.isPlaying(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(250));

    // A clip decoded for the first device plays on the second (the same format).
    AudioPlayer again;
    again.PlayOneShot(tone, 0.5f);
    EXPECT_EQ(Mixer().Playing(-1), 1);
}

// Music turned off (muted, or the game paused) lets the device close; heard again, it goes on
// from where it stopped.
TEST_F(MixerAudioTest, SilencedMusicLetsTheDeviceCloseAndGoesOnWhereItWas) {
    struct Way {
        const char* name;
        void (*silence)(AudioPlayer&, bool);
    };
    const Way ways[] = {{"mute", [](AudioPlayer& p, bool off) { p.SetMute(off); }},
                        {"pause", [](AudioPlayer&, bool off) { Audio::SetPaused(off); }}};
    for (const Way& way : ways) {
        AudioPlayer bgm;
        PlayTheMusic(bgm);
        PumpFor(std::chrono::milliseconds(600));
        ASSERT_TRUE(Music().open) << way.name;
        const double before = Music().position;
        EXPECT_GT(before, 0.3) << way.name;
        way.silence(bgm, true);
        ASSERT_TRUE(PumpUntil([] { return !Music().open; })) << way.name;
        EXPECT_TRUE(Audio::IsVoiceAlive(bgm.voice())) << way.name;

        way.silence(bgm, false);
        EXPECT_TRUE(bgm.isPlaying()) << way.name;
        ASSERT_TRUE(PumpUntil([] { return !Audio::IsWaiting(); })) << way.name;
        ASSERT_TRUE(Music().open) << way.name;
        EXPECT_FALSE(Music().paused) << way.name;
        EXPECT_NEAR(Music().position, before, 0.15) << way.name;
        bgm.Stop();
    }
}

// The desktop music's own device, on SDL's dummy driver (which plays at the device's pace): it
// starts where it is asked to, stands still while paused, loops or ends, and refuses what is not
// an Ogg Vorbis stream.
TEST(MusicDeviceTest, PlaysFromItsPlacePausesLoopsAndEnds) {
    using engine::audio_detail::MusicDevice;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    std::string why;
    {
        auto bgm = MusicDevice::Open({AudioClip::Load("audio/bgm/bg"), 10.0, true, 0.5f}, &why);
        ASSERT_NE(bgm, nullptr) << why;
        EXPECT_GE(bgm->PeriodFrames(), bgm->Frequency() * 18 / 100);  // few wake-ups a second
        EXPECT_NEAR(bgm->Position(), 10.0, 0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const double played = bgm->Position();
        EXPECT_GT(played, 10.2);
        EXPECT_LT(played, 11.0);
        bgm->SetPaused(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a period already asked for
        const double held = bgm->Position();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_DOUBLE_EQ(bgm->Position(), held);
        bgm->SetPaused(false);
        EXPECT_FALSE(bgm->Ended());
    }
    const auto tone = AudioClip::FromMemory("tone", [] {
        std::ifstream in(fs::path(JJ_SOURCE_DIR) / "tests/engine/fixtures/tone.ogg", std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }());
    for (const bool loop : {false, true}) {
        auto m = MusicDevice::Open({tone, 0, loop, 1}, &why);
        ASSERT_NE(m, nullptr) << why;
        std::this_thread::sleep_for(std::chrono::milliseconds(900));  // three times the clip
        EXPECT_EQ(m->Ended(), !loop) << loop;
    }
    // Past the end of the clip: from the start.
    auto past = MusicDevice::Open({tone, 60, false, 1}, &why);
    ASSERT_NE(past, nullptr) << why;
    EXPECT_LT(past->Position(), 0.3);
    past.reset();

    why.clear();
    EXPECT_EQ(MusicDevice::Open({Tone("wav", 1.0), 0, true, 1}, &why), nullptr);
    EXPECT_NE(why.find("not an Ogg Vorbis stream"), std::string::npos) << why;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A private PulseAudio server with a null sink, when pulseaudio is installed: the one driver here
// that opens more than one output at a time, as a desktop's sound server does.
class PulseServer {
public:
    PulseServer() {
        dir_ = fs::temp_directory_path() / ("jj-pulse-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        const std::string socket = (dir_ / "run/pulse.sock").string();
        const std::string home = "HOME=" + dir_.string(), run = "XDG_RUNTIME_DIR=" + (dir_ / "run").string();
        const std::string protocol = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
        std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                         "--use-pid-file=no", "--log-target=stderr", "-L", "module-null-sink",
                                         "-L", "module-always-sink", "-L", protocol};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envs = {home, run, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "pulseaudio", &quiet, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
        for (int i = 0; pid_ && i < 200 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (fs::exists(socket)) server_ = "unix:" + socket;
    }
    ~PulseServer() {
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& Address() const { return server_; }

private:
    fs::path dir_;
    pid_t pid_ = 0;
    std::string server_;
};

// On a sound server the music has a device of its own: on a still board the effects' device
// closes while the music plays on, a tap reopens only that one, and the music muted closes too
// and goes on where it was.
TEST(PulseAudioTest, MusicPlaysOnItsOwnDeviceWhileTheEffectsDeviceSleeps) {
    PulseServer pulse;
    if (pulse.Address().empty()) GTEST_SKIP() << "no pulseaudio to start";
    setenv("PULSE_SERVER", pulse.Address().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    const double closeAfter = engine::audio_detail::SetMixerCloseAfter(0.3);
    engine::LogCapture log;
    ASSERT_TRUE(Audio::Init(engine::AudioMode::Device));
    {
        AudioPlayer bgm, se;
        PlayTheMusic(bgm);
        se.PlayOneShot(Tone("tone", 0.2, 44100, 2));
        ASSERT_TRUE(PumpUntil([] { return !Audio::IsWaiting(); }));
        EXPECT_TRUE(Music().open);
        EXPECT_FALSE(log.Contains("music through the effects' device"));
        ASSERT_TRUE(PumpUntil([] { return !DeviceOpen(); }));
        EXPECT_TRUE(Music().open);
        EXPECT_FALSE(Music().paused);
        EXPECT_TRUE(bgm.isPlaying());

        se.PlayOneShot(Tone("tone", 0.2, 44100, 2));
        ASSERT_TRUE(PumpUntil([] { return !Audio::IsWaiting(); }));
        EXPECT_TRUE(DeviceOpen());
        EXPECT_EQ(Mixer().Playing(-1), 1);
        ASSERT_TRUE(PumpUntil([] { return !DeviceOpen(); }));
        EXPECT_TRUE(Music().open);

        const double before = Music().position;
        bgm.SetMute(true);
        ASSERT_TRUE(PumpUntil([] { return !Music().open; }));
        bgm.SetMute(false);
        ASSERT_TRUE(PumpUntil([] { return !Audio::IsWaiting(); }));
        ASSERT_TRUE(Music().open);
        EXPECT_NEAR(Music().position, before, 0.5);
        EXPECT_FALSE(DeviceOpen());
        bgm.Stop();
        Audio::Update(0.01);
        ASSERT_TRUE(PumpUntil([] { return !Music().open; }));
    }
    Audio::Shutdown();
    engine::audio_detail::SetMixerCloseAfter(closeAfter);
    unsetenv("PULSE_SERVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The game's start: sounds asked for before the device is open wait for it, and nothing opens
// until the game says so (after its first frame).
TEST(DeferredAudioTest, WhatPlaysBeforeTheDeviceOpensStartsWhenItDoes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    Audio::Init(engine::AudioMode::Deferred);
    EXPECT_EQ(Audio::BackendName(), "mixer");
    auto& engine = engine::Engine::Get();
    engine.System<engine::AudioSystem>();

    AudioPlayer bgm, se;
    PlayTheMusic(bgm);
    se.PlayOneShot(Tone("tone", 0.3, 44100, 2));
    for (int i = 0; i < 10; ++i) Audio::Update(0.016);
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_TRUE(se.isPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 2);
    EXPECT_FALSE(Audio::IsWaiting());  // nothing is being opened that a frame could wait for
    EXPECT_FALSE(log.Contains("Audio: mixer output"));

    Audio::StartOpening();
    EXPECT_TRUE(Audio::IsWaiting());
    EXPECT_FALSE(engine.Quiescent());  // frames keep coming to start the sounds promptly
    ASSERT_TRUE(PumpUntil([] { return !Audio::IsWaiting(); }));
    EXPECT_TRUE(engine.Quiescent());
    EXPECT_EQ(log.Count("Audio: mixer output"), 1);
    EXPECT_TRUE(Music().open);
    EXPECT_FALSE(Music().paused);
    EXPECT_EQ(Mixer().Playing(-1), 1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !se.isPlaying(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_TRUE(bgm.isPlaying());
    bgm.Stop();
    engine::Engine::Reset();
    Audio::Shutdown();
}

// A device that took over a second to open does not play the taps of that second all at once;
// what loops (the music) still starts.
TEST(DeferredAudioTest, OneShotsAskedForLongBeforeTheDeviceOpenedAreDropped) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    Audio::Init(engine::AudioMode::Deferred);
    AudioPlayer bgm, se;
    PlayTheMusic(bgm);
    se.PlayOneShot(Tone("tone", 0.3, 44100, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    AudioPlayer late;
    late.PlayOneShot(Tone("tone", 0.3, 44100, 2));
    Audio::StartOpening();
    Audio::WaitForDevice();
    Audio::Update(0.01);
    EXPECT_FALSE(se.isPlaying());
    EXPECT_TRUE(late.isPlaying());
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_EQ(Mixer().Playing(-1), 1);
    EXPECT_TRUE(log.Contains("1 sound(s) asked for over 1000 ms before the device opened were not played"));
    bgm.Stop();
    late.Stop();
    Audio::Shutdown();
}

// No device after all: the silent output takes the waiting sounds over, with one line.
TEST(DeferredAudioTest, WithoutADeviceTheSoundsGoOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    Audio::Init(engine::AudioMode::Deferred);
    AudioPlayer bgm, se;
    PlayTheMusic(bgm);
    bgm.Pause();
    se.PlayOneShot(Tone("tone", 0.3));
    Audio::StartOpening();
    Audio::WaitForDevice();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    EXPECT_EQ(Audio::BackendName(), "silent");
    int warnings = 0;
    for (const auto& e : log.Entries()) warnings += e.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("playing silently", engine::LogLevel::Warning));
    EXPECT_TRUE(se.isPlaying());
    EXPECT_TRUE(Audio::IsVoiceAlive(bgm.voice()));
    EXPECT_FALSE(bgm.isPlaying());  // still paused
    Audio::Update(0.35);
    EXPECT_FALSE(se.isPlaying());
    bgm.UnPause();
    EXPECT_TRUE(bgm.isPlaying());
    bgm.Stop();
    Audio::Shutdown();
}

}  // namespace
