/*
 * Keeps a list of reset callbacks and runs them on demand, around a teardown of the engine.
 * Holders join through OnProcessReset; ResetProcessState resets the engine, runs the list
 * backwards, and repeats for a few passes while new entries keep appearing.
 */
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Entry {
    void (*withState)(void*) = nullptr;
    void* state = nullptr;
    void (*plain)() = nullptr;
    // All three pointers count, so two holders sharing one function but passing different state
    // are two entries.
    bool operator==(const Entry&) const = default;
    void Run() const { plain ? plain() : withState(state); }
};

std::vector<Entry>& Registered() {
    static std::vector<Entry> entries;
    return entries;
}

void Add(const Entry& e) {
    auto& list = Registered();
    if (std::find(list.begin(), list.end(), e) == list.end()) list.push_back(e);
}

}  // namespace

void OnProcessReset(void (*fn)(void*), void* state) { Add({fn, state, nullptr}); }
void OnProcessReset(void (*fn)()) { Add({nullptr, nullptr, fn}); }

std::size_t PendingProcessResets() { return Registered().size(); }

void ResetProcessState() {
    // Objects first: their OnDestroy may still reach for singletons, which then register anew.
    Engine::Reset();
    constexpr int kPasses = 4;
    for (int pass = 0; pass < kPasses && !Registered().empty(); ++pass) {
        // The list is emptied before it runs: a reset that registers again fills a fresh list for
        // the next pass and leaves this walk's iterators valid.
        const std::vector<Entry> run = std::exchange(Registered(), {});
        for (auto it = run.rbegin(); it != run.rend(); ++it) it->Run();
        Engine::Reset();
    }
    if (!Registered().empty()) {
        Log::Warning("ResetProcessState: state is still being made after " + std::to_string(kPasses) + " passes");
    }
}

}  // namespace engine
