// The game's own share of three figures, in process (the X server, the GL driver and the sound
// device are measured by tools/perf/measure.sh against the peer games):
// - BM_FirstFrame: the game scene built and its first frame drawn offscreen (1080 x 1920,
//   software), as after the window opens; reports wall milliseconds and the textures decoded.
// - BM_SettledBoardIdle: a settled board left alone for 60 s under the frame pacer (its clock
//   jumps over the sleeps); reports the engine frames run, the frames presented and the CPU
//   the game's thread would use, in percent of one core.
// - BM_ShippedSize: the bytes of the shipped assets beside the executable (the installed
//   binary is stripped; its size is reported as built).
// Without the game's data and built art the program runs nothing and fails (GameBenchMain.h).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "GameBenchMain.h"
#include "content/autoplay/ScriptedPlay.h"
#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderSystem.h"
#include "services/MyRandom.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Session {
    fs::path dir = fs::temp_directory_path() / ("jj-bench-idle-" + std::to_string(::getpid()));
    Session() {
        Log::SetConsoleLevel(LogLevel::Error);  // the game's own lines would bury the table
        Prefs::Open(dir);
        Audio::Init(AudioMode::Silent);
    }
    ~Session() {
        Engine::Reset();
        Audio::Shutdown();
        Prefs::Close();
        fs::remove_all(dir);
    }
};

void BM_FirstFrame(benchmark::State& state) {
    Session session;
    double ms = 0;
    for (auto _ : state) {
        Engine::Reset();
        VellUtils::MyRandom::SetSeed(2026);
        const auto t0 = std::chrono::steady_clock::now();
        RenderSystem::Get().UseOffscreen(1080, 1920);
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        Engine::Get().Tick(1.0 / 60);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["first_frame_ms"] = ms;
}
BENCHMARK(BM_FirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SettledBoardIdle(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        Engine::Reset();
        VellUtils::MyRandom::SetSeed(2026);
        RenderSystem::Get().UseOffscreen(1080, 1920);
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        for (int i = 0; i < 60 * 15; ++i) Engine::Get().Tick(1.0 / 60);  // the fill settles and sleeps
        double now = 0;
        FramePacer pacer({[&] { return now; }, [&](double s) { now += std::max(s, 0.0); },
                          [&](double s) { now += s; }});
        const std::uint64_t frames0 = Time::frameCount(), shown0 = RenderSystem::Get().framesPresented();
        const double cpu0 = content::CpuSeconds();
        while (now < 60) pacer.Step();
        const double cpu = content::CpuSeconds() - cpu0;
        state.counters["frames_in_60s"] = static_cast<double>(Time::frameCount() - frames0);
        state.counters["presented_in_60s"] = static_cast<double>(RenderSystem::Get().framesPresented() - shown0);
        state.counters["game_cpu_pct"] = 100.0 * cpu / 60.0;
    }
}
BENCHMARK(BM_SettledBoardIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ShippedSize(benchmark::State& state) {
    std::uintmax_t assets = 0, exe = 0;
    for (auto _ : state) {
        assets = 0;
        for (const fs::path& root : {Resources::AssetRoot(), Resources::GeneratedRoot()}) {
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                const auto ext = it->path().extension();
                // What an install carries: no art sources.
                if (it->is_regular_file() && ext != ".svg" && ext != ".md") assets += it->file_size();
            }
        }
        const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "juicejar";
        exe = fs::exists(game) ? fs::file_size(game) : 0;
    }
    state.counters["assets_MB"] = static_cast<double>(assets) / 1e6;
    state.counters["juicejar_unstripped_MB"] = static_cast<double>(exe) / 1e6;
}
BENCHMARK(BM_ShippedSize)->Iterations(1);

}  // namespace

JJ_GAME_BENCHMARK_MAIN();
