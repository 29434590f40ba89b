// Cost of a bus post, and how many heap allocations a post makes (reported as allocs/post).
// The game posts on every juice drop, so a post must stay allocation-free.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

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

using namespace VellEvents;

namespace {

struct TaskInfo {
    bool isComplete = false;
    int leftNum = 3, typeId = 101, needNum = 10, ownNum = 7;
};

struct CupItem {
    long seen = 0;
    void OnCupDirty(const TaskInfo& t) { seen += t.ownNum; }
};

// The bus by name: the stand-in task record is not the game's.
constexpr std::string_view kCupDirty = GlobalEvents::CupDirty.name;

void Report(benchmark::State& state, long before) {
    state.counters["allocs/post"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_PostToCupCounters(benchmark::State& state) {
    GlobalEvent::Dispose();
    std::vector<CupItem> cups(static_cast<std::size_t>(state.range(0)));
    for (auto& c : cups) GlobalEvent::Addlistener(kCupDirty, &c, &CupItem::OnCupDirty);
    // A few other names in the table, as in the game.
    for (auto name : GlobalEvents::All)
        if (name != kCupDirty) GlobalEvent::Addlistener(name, GlobalDelegate<>::Keyed(&cups, "x", [] {}));
    TaskInfo task;
    const long before = allocations.load();
    for (auto _ : state) {
        GlobalEvent::Dispatcher(kCupDirty, task);
        benchmark::DoNotOptimize(cups.data());
    }
    Report(state, before);
    GlobalEvent::Dispose();
}
BENCHMARK(BM_PostToCupCounters)->Arg(1)->Arg(3)->Arg(16);

void BM_PostWithoutListeners(benchmark::State& state) {
    GlobalEvent::Dispose();
    const long before = allocations.load();
    for (auto _ : state) GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty.name, -1);
    Report(state, before);
}
BENCHMARK(BM_PostWithoutListeners);

void BM_AddAndRemoveListener(benchmark::State& state) {
    GlobalEvent::Dispose();
    CupItem a, b;
    GlobalEvent::Addlistener(kCupDirty, &a, &CupItem::OnCupDirty);
    for (auto _ : state) {
        GlobalEvent::Addlistener(kCupDirty, &b, &CupItem::OnCupDirty);
        GlobalEvent::Removelistener(kCupDirty, &b, &CupItem::OnCupDirty);
    }
    GlobalEvent::Dispose();
}
BENCHMARK(BM_AddAndRemoveListener);

}  // namespace

BENCHMARK_MAIN();
