// One engine frame with 200 objects carrying two updating components each and 50 live routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Mover : Component {
    float speed = 1.f;
    // Scaled by the frame time: 1 unit per second, or about 0.017 in a 1/60 s tick.
    void Update() override { transform()->SetLocalPosition(transform()->localPosition() + Vector3(speed * Time::deltaTime(), 0, 0)); }
};

struct Spinner : Component {
    void Update() override { transform()->Rotate({0, 0, 45 * Time::deltaTime()}); }
    void LateUpdate() override { ++late; }
    int late = 0;
};

// Never finishes by itself, so the number of live routines stays constant while frames are timed.
// The 0.05 s wait spans about three 1/60 s frames and NextFrame adds another. Growth compounds
// slowly: 10,000 pulses scale the object by about 2.7.
Routine Pulse(Transform* t) {
    for (;;) {
        co_await Wait(0.05);
        t->SetLocalScale(t->localScale() * 1.0001f);
        co_await NextFrame();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    auto* root = GameObject::Create("root");
    for (int i = 0; i < 200; ++i) {
        auto* g = GameObject::Create("obj", root->transform());
        g->AddComponent<Mover>();
        auto* s = g->AddComponent<Spinner>();
        if (i < 50) s->StartRoutine(Pulse(g->transform()));
    }
    // One untimed tick keeps first-frame work out of the measurement.
    Engine::Get().Tick(1.0 / 60);
    for (auto _ : state) Engine::Get().Tick(1.0 / 60);
    // Read before the reset, while the 50 routines can still be counted.
    state.counters["routines"] = static_cast<double>(Engine::Get().routineCount());
    Engine::Reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
