// One frame of the tween system with 1,000 position tweens and 100 sequences running, and the
// heap allocations such frames make (allocs/frame), also while tweens keep being made and ended.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacement of the global allocator; g++ cannot see that new and free pair up here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// 1,000 objects moving back and forth and 100 looping sequences of five steps each.
void BuildScene(int& callbacks) {
    auto* root = GameObject::Create("root");
    for (int i = 0; i < 1000; ++i) {
        Transform* t = GameObject::Create("fruit", root->transform())->transform();
        t->SetPosition({i * 0.01f, 0, 0});
        DOMove(t, {i * 0.01f, 5, 0}, 0.5f + (i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    }
    for (int i = 0; i < 100; ++i) {
        Transform* t = GameObject::Create("star", root->transform())->transform();
        Tweens::Sequence()
            .Append(DOScale(t, 1.2f, 0.25f).SetEase(Ease::OutSine))
            .Append(DOScale(t, 1.f, 0.25f).SetEase(Ease::InSine))
            .Append(DOLocalMove(t, {3, 1, 0}, 0.5f))
            .Join(DOLocalRotate(t, {0, 0, 90}, 0.7f))
            .AppendInterval(0.1f)
            .AppendCallback([&callbacks] { ++callbacks; })
            .SetLoops(-1)
            .SetId(t->gameObject());
    }
}

void BM_TweenFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    int callbacks = 0;
    BuildScene(callbacks);
    for (int i = 0; i < 120; ++i) Engine::Get().Tick(kFrame);  // every tween and sequence under way
    const long before = allocations.load();
    for (auto _ : state) Engine::Get().Tick(kFrame);
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = Tweens::TotalActive();
    benchmark::DoNotOptimize(callbacks);
    Engine::Reset();
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

// The tween phase alone, without the rest of the frame.
void BM_TweenPhase(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    int callbacks = 0;
    BuildScene(callbacks);
    for (int i = 0; i < 120; ++i) Engine::Get().Tick(kFrame);
    TweenManager& m = TweenManager::Get();
    for (auto _ : state) m.OnTweens(static_cast<float>(kFrame), static_cast<float>(kFrame));
    benchmark::DoNotOptimize(callbacks);
    Engine::Reset();
}
BENCHMARK(BM_TweenPhase)->Unit(benchmark::kMicrosecond);

// Steady churn: 50 short tweens and 5 short sequences made every frame, each ending a few
// frames later, as bursts and juice drops do. Finished tweens are reused, so nothing is allocated.
void BM_TweenChurn(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    std::vector<Transform*> ts;
    for (int i = 0; i < 50; ++i) ts.push_back(GameObject::Create("drop")->transform());
    int done = 0;
    auto frame = [&] {
        for (Transform* t : ts) DOScale(t, 0.5f, 0.1f).OnComplete([&done] { ++done; });
        for (int i = 0; i < 5; ++i)
            Tweens::Sequence().Append(DOLocalMoveY(ts[i], 2.f, 0.05f)).AppendInterval(0.02f).AppendCallback([&done] {
                ++done;
            });
        Engine::Get().Tick(kFrame);
    };
    for (int i = 0; i < 60; ++i) frame();
    const long before = allocations.load();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(done);
    Engine::Reset();
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
