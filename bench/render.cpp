// One rendered frame of the test scene (55 fruits, 3 cups, 300 particles, a trail) at
// 1080 x 1920: on the software renderer (pixels), and on the null backend (the engine's own
// cost: sorting, batching, vertex building).
#include <benchmark/benchmark.h>

#include "content/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace {

void Build(int fruits = 55, int cups = 3, int particles = 300) {
    engine::Engine::Reset();
    engine::Log::SetConsoleEnabled(false);
    content::BuildRenderDemo({fruits, cups, particles, 7, true});
    engine::Engine::Get().Tick(1.0 / 60.0);  // starts and places everything once
}

void BM_FrameSoftware1080x1920(benchmark::State& state) {
    Build();
    auto& rs = engine::RenderSystem::Get();
    if (!rs.UseOffscreen(1080, 1920)) {
        state.SkipWithError("no software renderer");
        return;
    }
    rs.RenderFrame(true);  // uploads the textures once
    for (auto _ : state) rs.RenderFrame(true);
    state.counters["renderables"] = rs.lastFrame().renderables;
    state.counters["quads"] = rs.lastFrame().quads;
    state.counters["batches"] = rs.lastFrame().batches;
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameSoftware1080x1920)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Where the time goes: the same frame with parts left out (fruits, cups, particles).
void BM_FrameSoftwareParts(benchmark::State& state) {
    Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    auto& rs = engine::RenderSystem::Get();
    if (!rs.UseOffscreen(1080, 1920)) {
        state.SkipWithError("no software renderer");
        return;
    }
    rs.RenderFrame(true);
    for (auto _ : state) rs.RenderFrame(true);
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameSoftwareParts)
    ->ArgNames({"fruits", "cups", "particles"})
    ->Args({0, 0, 0})
    ->Args({55, 0, 0})
    ->Args({0, 3, 0})
    ->Args({0, 0, 300})
    ->Unit(benchmark::kMillisecond);

void BM_FrameNullBackend(benchmark::State& state) {
    Build();
    auto& rs = engine::RenderSystem::Get();
    rs.UseRecorder(1080, 1920, false);
    for (auto _ : state) rs.RenderFrame(true);
    state.counters["quads"] = rs.lastFrame().quads;
    state.counters["batches"] = rs.lastFrame().batches;
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);

// A whole engine frame (updates, animators, particles, trail, then the software draw).
void BM_TickAndRenderSoftware(benchmark::State& state) {
    Build();
    auto& rs = engine::RenderSystem::Get();
    if (!rs.UseOffscreen(1080, 1920)) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) engine::Engine::Get().Tick(1.0 / 60.0);
    engine::Engine::Reset();
}
BENCHMARK(BM_TickAndRenderSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
