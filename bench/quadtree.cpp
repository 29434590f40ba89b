// Quad tree with 5,000 bodies spread over a 100 x 100 field: building it (inserts, splits, nodes
// from the pool), clearing it, and circle and rectangle queries of the kind the game would run
// (radius 2, a 4 x 4 box), averaged over many query points.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "behaviours/QuadTree.h"

namespace {

constexpr int kBodies = 5000;
constexpr float kField = 100.f;

struct Body : IQuadTreeBody {
    engine::Vector2 pos;
    engine::Vector2 Position() const override { return pos; }
};

std::vector<Body> MakeBodies() {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(0.f, kField);
    std::vector<Body> bodies(kBodies);
    for (Body& b : bodies) b.pos = {u(rng), u(rng)};
    return bodies;
}

std::vector<engine::Vector2> MakeQueryPoints(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.f, kField);
    std::vector<engine::Vector2> pts(static_cast<std::size_t>(n));
    for (auto& p : pts) p = {u(rng), u(rng)};
    return pts;
}

const engine::Rect kBounds{0, 0, kField, kField};

int CountNodes(const QuadTree& t) {
    if (t.isLeaf()) return 1;
    return 1 + CountNodes(*t.childA()) + CountNodes(*t.childB()) + CountNodes(*t.childC()) + CountNodes(*t.childD());
}

// Insert all 5,000, then Clear (nodes back to the pool) so every run starts empty.
void BM_InsertAndClear(benchmark::State& state) {
    std::vector<Body> bodies = MakeBodies();
    QuadTree tree(kBounds, QuadTreePool::_defaultMaxBodiesPerNode, QuadTreePool::_defaultMaxLevel);
    int nodes = 0;
    for (auto _ : state) {
        for (Body& b : bodies) tree.AddBody(&b);
        benchmark::ClobberMemory();
        nodes = CountNodes(tree);
        tree.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
    // More nodes than the pool keeps (1,024) are made and freed again on every build.
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_InsertAndClear)->Unit(benchmark::kMicrosecond);

void BM_QueryCircle(benchmark::State& state) {
    std::vector<Body> bodies = MakeBodies();
    QuadTree tree(kBounds, QuadTreePool::_defaultMaxBodiesPerNode, QuadTreePool::_defaultMaxLevel);
    for (Body& b : bodies) tree.AddBody(&b);
    const auto points = MakeQueryPoints(1024);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto& hits = tree.GetBodies(points[i++ & 1023], 2.f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["bodiesPerQuery"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QueryCircle)->Unit(benchmark::kNanosecond);

void BM_QueryRect(benchmark::State& state) {
    std::vector<Body> bodies = MakeBodies();
    QuadTree tree(kBounds, QuadTreePool::_defaultMaxBodiesPerNode, QuadTreePool::_defaultMaxLevel);
    for (Body& b : bodies) tree.AddBody(&b);
    const auto points = MakeQueryPoints(1024);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const engine::Vector2 p = points[i++ & 1023];
        const auto& hits = tree.GetBodies(engine::Rect{p.x - 2, p.y - 2, 4, 4});
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["bodiesPerQuery"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QueryRect)->Unit(benchmark::kNanosecond);

// One frame's worth for a busy board: rebuild from scratch and run a query per body.
void BM_RebuildAndQueryEveryBody(benchmark::State& state) {
    std::vector<Body> bodies = MakeBodies();
    QuadTree tree(kBounds, QuadTreePool::_defaultMaxBodiesPerNode, QuadTreePool::_defaultMaxLevel);
    std::size_t found = 0;
    for (auto _ : state) {
        tree.Clear();
        for (Body& b : bodies) tree.AddBody(&b);
        for (const Body& b : bodies) found += tree.GetBodies(b.pos, 1.f).size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_RebuildAndQueryEveryBody)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
