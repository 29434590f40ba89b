// One fixed physics step (transform sync, Box2D step, write-back, contact reports) with 55, 550
// and 5,500 fruit-sized circles in a jar of edge colliders, while the pile falls in and once it
// has settled; the idle board (55 settled circles) awake and asleep, as a step and as a frame;
// and how long a board filled the way the game fills it takes to fall asleep.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kDiameter = 1.1f, kStep = 0.02f;

Transform* Jar(float width, float top) {
    auto* jar = GameObject::Create("jar");
    jar->AddComponent<EdgeCollider2D>()->SetPoints({{-width / 2, top}, {-width / 2, 0}, {width / 2, 0}, {width / 2, top}});
    return GameObject::Create("fruitContainer")->transform();
}

void Fruit(Transform* container, Vector2 at, bool maySleep) {
    auto* g = GameObject::Create("fruitItem", container);
    g->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* rb = g->AddComponent<Rigidbody2D>();
    if (!maySleep) rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    g->AddComponent<CircleCollider2D>()->SetRadius(kDiameter / 2);
}

// A jar wide enough for the count (7 units, the board's, for 55) and the circles on a staggered
// grid above its floor, parented to a container as the board's fruits are.
void GridPile(int count, bool maySleep) {
    const float width = std::max(7.f, std::sqrt(static_cast<float>(count)) * 0.95f);
    const int columns = static_cast<int>(width / (kDiameter + 0.05f));
    const int rows = (count + columns - 1) / columns;
    Transform* container = Jar(width, rows * (kDiameter + 0.05f) + 10.f);
    for (int i = 0; i < count; ++i) {
        const int c = i % columns, r = i / columns;
        const float x = -width / 2 + (c + 0.5f + 0.2f * static_cast<float>(r % 2)) * (width / static_cast<float>(columns));
        Fruit(container, {x, 1.f + r * (kDiameter + 0.05f)}, maySleep);
    }
}

// The board's own fill: one fruit per physics step around a spawn point above the pile.
void GameFill(bool maySleep) {
    Transform* container = Jar(7.f, 15.f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-1.f, 1.f);
    for (int i = 0; i < 55; ++i) {
        const float x = jitter(rng), y = jitter(rng);
        Fruit(container, {x, 11.f + y}, maySleep);
        Physics2D::Simulate(kStep);
    }
}

void Fresh() {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    Physics2D::SetAutoSimulation(false);  // steps only where the benchmark says
}

void Steps(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) Physics2D::Simulate(kStep);
}

void Report(benchmark::State& state) {
    const auto& sys = Engine::Get().System<PhysicsSystem2D>();
    state.counters["bodies"] = static_cast<double>(sys.bodyCount());
    state.counters["awake"] = static_cast<double>(sys.awakeBodyCount());
}

// The first second after the pile is dropped in: every body moving, contacts forming.
void BM_StepFalling(benchmark::State& state) {
    Fresh();
    GridPile(static_cast<int>(state.range(0)), true);
    for (auto _ : state) Physics2D::Simulate(kStep);
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_StepFalling)->Arg(55)->Arg(550)->Arg(5500)->Iterations(50)->Unit(benchmark::kMicrosecond);

// The pile at rest but awake, as a board is for seconds after every change.
void BM_StepSettledAwake(benchmark::State& state) {
    Fresh();
    GridPile(static_cast<int>(state.range(0)), false);
    Steps(5.f);
    for (auto _ : state) Physics2D::Simulate(kStep);
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_StepSettledAwake)->Arg(55)->Arg(550)->Arg(5500)->Unit(benchmark::kMicrosecond);

// The idle board filled as the game fills it: settled and awake (0) or all asleep (1).
void BM_IdleBoardStep(benchmark::State& state) {
    Fresh();
    const bool asleep = state.range(0) == 1;
    GameFill(asleep);
    Steps(5.f);
    auto& sys = Engine::Get().System<PhysicsSystem2D>();
    for (int i = 0; asleep && i < 5000 && sys.awakeBodyCount() > 0; ++i) Physics2D::Simulate(kStep);
    for (auto _ : state) Physics2D::Simulate(kStep);
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_IdleBoardStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole engine frame at 60 fps of the idle board with automatic simulation on.
void BM_IdleBoardFrame(benchmark::State& state) {
    Fresh();
    const bool asleep = state.range(0) == 1;
    GameFill(asleep);
    Steps(5.f);
    auto& sys = Engine::Get().System<PhysicsSystem2D>();
    for (int i = 0; asleep && i < 5000 && sys.awakeBodyCount() > 0; ++i) Physics2D::Simulate(kStep);
    Physics2D::SetAutoSimulation(true);
    for (auto _ : state) Engine::Get().Tick(1.0 / 60);
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_IdleBoardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Virtual seconds from the start of the game's fill until every fruit sleeps (not a timing).
void BM_TimeToSleep(benchmark::State& state) {
    double seconds = -1;
    for (auto _ : state) {
        Fresh();
        GameFill(true);
        auto& sys = Engine::Get().System<PhysicsSystem2D>();
        int steps = 55;
        for (; steps < 10000 && sys.awakeBodyCount() > 0; ++steps) Physics2D::Simulate(kStep);
        seconds = steps * kStep;
        Engine::Reset();
    }
    state.counters["sleep_s"] = seconds;
}
BENCHMARK(BM_TimeToSleep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
