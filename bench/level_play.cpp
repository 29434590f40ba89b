// Level play, headless: the game scene "UIGame" as the executable runs it (physics, the board,
// effects; no backend, so no frame is built) for 10,000 frames of 1/60 s while a scripted player
// taps the largest fruit group every 0.5 s and presses "btnNext" on each level passed popup.
// Argument 1 draws every frame into the null backend instead, for comparison: both rows play the
// same game (the label is the board's fingerprint after the last frame). Reports frames per CPU
// second of the frame loop, that as a multiple of real time, and the peak resident memory.
// Without the game's data and built art the program runs nothing and fails (GameBenchMain.h); a
// row whose run logged an error fails too (a stale art folder missing an atlas).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "GameBenchMain.h"
#include "content/autoplay/ScriptedPlay.h"
#include "engine/core/Log.h"

namespace {

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_LevelPlay(benchmark::State& state) {
    // Only errors: the run's own lines would bury the table.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    content::ScriptedPlaySettings settings;
    settings.drawn = state.range(0) == 1;
    content::ScriptedPlayResult run;
    for (auto _ : state) run = content::PlayScripted(settings);
    if (!run.error.empty()) return jjbench::FailRow(state, run.error);
    if (run.errorLines > 0) {
        return jjbench::FailRow(state, "the run logged " + std::to_string(run.errorLines) + " error lines: it measured a broken game");
    }
    const double frameRate = run.cpuSeconds > 0 ? settings.frames / run.cpuSeconds : 0;
    state.counters["frames_per_cpu_s"] = frameRate;
    state.counters["x_real_time"] = frameRate / 60.0;
    state.counters["peak_rss_MB"] = PeakMegabytes();
    state.counters["taps"] = run.taps;
    state.counters["levels_passed"] = run.levelsPassed;
    // "autoplay: frame F level L score S board H (K fruits)"
    state.SetLabel(run.fingerprint.substr(run.fingerprint.find("frame")));
}
BENCHMARK(BM_LevelPlay)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

JJ_GAME_BENCHMARK_MAIN();
