// Effects in steady play: a frame of the game's particle effects while a group bursts (every
// frame a tinted fruit burst is played through EffectCtrl and its pool, a few dozen alive at
// once), with and without drawing them to a 1080 x 1920 offscreen picture; and once-only sound
// requests as a large group asks for them. "madeInLoop" counts scene objects created during the
// timed loop (pools warmed first) and should stay 0.
#include <benchmark/benchmark.h>

#include "content/effects/EffectPrefabs.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/props/EffectCtrl.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void MakeBurstPool() {
    content::RegisterEffectPrefabs();
    GameObject* mgr = GameObject::Create("EasyPoolMgr");
    mgr->SetActive(false);
    GameObject* holder = GameObject::Create("FruitItemBomb", mgr->transform());
    Instantiate("sfx/FruitItemBomb", holder->transform());
    holder->AddComponent<BhvEasyPool>()->initCacheSize = 40;
    mgr->AddComponent<EasyPoolMgr>();
    mgr->SetActive(true);
}

template <bool Draw>
void BM_FruitBurstFrames(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    EffectCtrl::Destroy();
    if (Draw) {
        RenderSystem::Get().UseOffscreen(1080, 1920);
        auto* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
    }
    MakeBurstPool();
    GameObject* container = GameObject::Create("fruitContainer");
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.686f, 0, 0.686f, 1}, {1, 1, 0, 1}};
    int n = 0;
    auto frame = [&] {
        const float x = static_cast<float>(n % 8) - 3.5f, y = static_cast<float>((n / 8) % 8) - 5.f;
        EffectCtrl::Instance().PlayWithColorAndAutoRecycle(container->transform(), "FruitItemBomb", {x, y, 0}, 0.45f,
                                                           colors[n % 4]);
        ++n;
        Engine::Get().Tick(kFrame);
    };
    for (int i = 0; i < 120; ++i) frame();  // pools warmed, steady number alive
    const std::size_t before = Engine::Get().objectCount();
    for (auto _ : state) frame();
    state.counters["madeInLoop"] = static_cast<double>(Engine::Get().objectCount() - before);
    Engine::Reset();
}
BENCHMARK(BM_FruitBurstFrames<false>)->Name("FruitBurstFrames/simulate")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FruitBurstFrames<true>)->Name("FruitBurstFrames/simulate+draw")->Unit(benchmark::kMicrosecond);

// A group of 30 fruits asking for "fruitDie" once-only, then a frame.
void BM_OnceOnlyRequests(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    Audio::Init(AudioMode::Silent);
    AudioManager* am = AudioManager::Instance();
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) am->Play(E_AudioType::FruitDie, 1, true);
        Engine::Get().Tick(kFrame);
    }
    Engine::Reset();
    Audio::Shutdown();
}
BENCHMARK(BM_OnceOnlyRequests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
