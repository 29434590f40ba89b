// Level play, headless: the game scene "UIGame" as the executable runs it (physics, the board,
// effects; no backend, so no frame is built) for 10,000 frames of 1/60 s while a scripted player
// taps the largest fruit group every 0.5 s and presses "btnNext" on each level passed popup.
// Argument 1 draws every frame into the null backend instead, for comparison. Reports frames per
// CPU second of the frame loop, that as a multiple of real time, and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "content/autoplay/AutoPlayer.h"
#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "game/level/GameData.h"
#include "services/MyRandom.h"

using namespace engine;

namespace {

constexpr int kFrames = 10'000;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_LevelPlay(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("jj-bench-level-" + std::to_string(::getpid()));
    Prefs::Open(dir);
    Audio::Init(AudioMode::Silent);
    double frameRate = 0;
    int taps = 0, levels = 0;
    for (auto _ : state) {
        Engine::Reset();
        VellUtils::MyRandom::SetSeed(2026);
        if (state.range(0) == 1) RenderSystem::Get().UseRecorder(1080, 1920, false);
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        auto* tapper = GameObject::Create("AutoPlayer")->AddComponent<content::AutoPlayer>();
        tapper->interval = 0.5f;
        const int startLevel = GameData::I().lv;
        const double cpu0 = CpuSeconds();
        for (int i = 0; i < kFrames; ++i) Engine::Get().Tick(1.0 / 60);
        const double cpu = CpuSeconds() - cpu0;
        frameRate = cpu > 0 ? kFrames / cpu : 0;
        taps = tapper->taps;
        levels = (GameData::I().lv - startLevel + 13) % 13;
        Engine::Reset();
    }
    state.counters["frames_per_cpu_s"] = frameRate;
    state.counters["x_real_time"] = frameRate / 60.0;
    state.counters["peak_rss_MB"] = PeakMegabytes();
    state.counters["taps"] = taps;
    state.counters["levels_passed"] = levels;
    Audio::Shutdown();
    Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelPlay)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
