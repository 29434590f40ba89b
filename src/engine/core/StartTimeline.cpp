/*
 * Keeps one process-wide list of step names and times behind a mutex. Begin sets the zero point,
 * Mark adds or updates entries, and Presented closes the list and writes it out. Mark and
 * Presented do nothing before Begin or once Presented has run, until Reset and a new Begin. Times
 * come from the steady clock, so setting the system clock can't distort them.
 */
#include "engine/core/StartTimeline.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::StartTimeline {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
    std::mutex mutex;
    bool begun = false;
    bool done = false;
    Clock::time_point start;
    double wallStart = 0;  // seconds since the epoch
    std::vector<std::pair<std::string, double>> steps;
};

State& S() {
    static State s;
    return s;
}

// Callers hold the mutex and have checked begun, as start means nothing before Begin.
double Since(const State& s) { return std::chrono::duration<double, std::milli>(Clock::now() - s.start).count(); }

}  // namespace

void Begin() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.begun) return;
    s.begun = true;
    s.start = Clock::now();
    s.wallStart = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Mark(const char* step, bool latest) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.done || !s.begun) return;
    const double at = Since(s);
    for (auto& [name, ms] : s.steps) {
        if (name != step) continue;
        // The entry keeps its place: marks at 40 and 90 ms leave one entry, 90, where 40 stood.
        if (latest) ms = at;
        return;
    }
    s.steps.emplace_back(step, at);
}

void Presented() {
    State& s = S();
    std::string line;
    {
        std::lock_guard lock(s.mutex);
        if (s.done || !s.begun) return;
        s.steps.emplace_back("present", Since(s));
        // Set under the same lock as the test above, so of two threads arriving together one logs.
        s.done = true;
        char head[64];
        std::snprintf(head, sizeof head, "Start: main at %.6f s;", s.wallStart);
        line = head;
        const char* sep = " ";
        for (const auto& [name, ms] : s.steps) {
            char part[96];
            std::snprintf(part, sizeof part, "%s%s %.1f", sep, name.c_str(), ms);
            line += part;
            sep = ", ";
        }
        line += " ms";
    }
    Log::Info(line);
}

std::vector<std::pair<std::string, double>> Steps() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.steps;
}

void Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.begun = s.done = false;
    s.steps.clear();
}

}  // namespace engine::StartTimeline
