// Object pools in steady state: 1,000 objects taken and returned every frame, once the pool is
// filled. The "madeInLoop" counter is the number of scene objects created during the timed loop
// and must stay 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

namespace {

constexpr int kObjects = 1000;

// Stand-ins for a fruit's own components: copyable settings and a per-frame call.
struct Body : Component {
    float radius = 0.3f;
    JJ_COPYABLE(Body)
};
struct Wobble : Component {
    float phase = 0;
    JJ_COPYABLE(Wobble)
    void Update() override { phase += Time::deltaTime(); }
};

// A manager with one "FruitItem" pool whose template is a fruit-like object with a child, filled
// with kObjects copies.
EasyPoolMgr* MakeFilledManager() {
    GameObject* root = GameObject::Create("PoolMgr");
    GameObject* holder = GameObject::Create("FruitItem", root->transform());
    GameObject* templ = GameObject::Create("fruitItem", holder->transform());
    templ->AddComponent<Body>();
    templ->AddComponent<Wobble>();
    GameObject::Create("shadow", templ->transform())->AddComponent<Body>();
    holder->SetActive(false);
    auto* pool = holder->AddComponent<BhvEasyPool>();
    pool->initCacheSize = kObjects;
    holder->SetActive(true);
    return root->AddComponent<EasyPoolMgr>();
}

template <bool WithFrame, bool ByName>
void BM_PoolGetPut(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    EasyPoolMgr* mgr = MakeFilledManager();
    BhvEasyPool* pool = mgr->FindPool("FruitItem");
    std::vector<GameObject*> out(kObjects);
    Engine::Get().Tick(1.0 / 60);
    const std::size_t objectsBefore = Engine::Get().objectCount();
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) out[i] = ByName ? mgr->GetTarget("FruitItem") : pool->Get();
        if constexpr (WithFrame) Engine::Get().Tick(1.0 / 60);
        for (int i = 0; i < kObjects; ++i) {
            if constexpr (ByName) mgr->PutTarget("FruitItem", out[i]);
            else pool->Put(out[i]);
        }
    }
    state.counters["madeInLoop"] = static_cast<double>(Engine::Get().objectCount() - objectsBefore);
    state.counters["objects/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                     benchmark::Counter::kIsRate);
    Engine::Reset();
}

BENCHMARK(BM_PoolGetPut<false, false>)->Name("BhvEasyPool_GetPut1000")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolGetPut<false, true>)->Name("EasyPoolMgr_GetPut1000")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolGetPut<true, true>)->Name("EasyPoolMgr_GetPut1000_WithFrame")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
