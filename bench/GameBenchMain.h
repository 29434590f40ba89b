#pragma once
// The main of the benchmark programs that play or draw the game. Without the game's data or its
// built art (a program copied away from the build tree finds neither beside itself) the game
// loads placeholders and the figures would measure them: the program says why and runs nothing.
// A row that fails (FailRow) makes the exit status 1 as well.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/autoplay/ScriptedPlay.h"
#include "engine/core/Log.h"

namespace jjbench {

inline bool& AnyRowFailed() {
    static bool failed = false;
    return failed;
}

// The reason stands in the row of the table.
inline void FailRow(benchmark::State& state, const std::string& why) {
    state.SkipWithError(why.c_str());
    AnyRowFailed() = true;
}

inline int RunGameBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (const std::string missing = content::MissingGameAssets(); !missing.empty()) {
        const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "benchmark";
        engine::Log::Error(program + ": " + missing + "; nothing run, its figures would measure placeholders");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return AnyRowFailed() ? 1 : 0;
}

}  // namespace jjbench

#define JJ_GAME_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return jjbench::RunGameBenchmarks(argc, argv); }
