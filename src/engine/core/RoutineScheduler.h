#pragma once
// The routines and the calls scheduled by name, resumed by the frame loop at their phases.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// The clock the scheduler reads when it decides what is due.
struct SchedulerClock {
    double time = 0;
    std::uint64_t frame = 0;
    std::uint64_t fixedStep = 0;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait; 0 for an empty routine.
    RoutineId Start(Component* host, Routine routine);
    void Stop(Component* host, RoutineId id);
    void StopAll(Component* host);
    // FixedStep resumes the routines waiting for the physics step; None the ones waiting for time,
    // a frame or a condition.
    void Resume(RoutineWait phase, const SchedulerClock& clock);
    std::size_t Count() const;
    // Destroys every routine frame (the engine is shutting down).
    void Clear();

    void Invoke(Component* host, std::string name, double due, float repeat);
    void CancelInvoke(const Component* host);
    void CancelInvoke(const Component* host, std::string_view name);
    bool IsInvoking(const Component* host, std::string_view name) const;
    void RunInvokes(double time);

private:
    struct Entry {
        RoutineId id = 0;
        Component* host = nullptr;
        Routine::Handle handle;
        std::unique_ptr<RoutineState> state;
        bool dead = false;
        bool running = false;
    };
    struct InvokeEntry {
        Ref<Component> host;
        std::string name;
        double due = 0;
        float repeat = 0;
        bool cancelled = false;
    };
    void ResumeEntry(Entry& e);
    void Kill(Entry& e);
    void Compact();

    std::vector<Entry> routines_;
    std::size_t dead_ = 0;
    RoutineId nextId_ = 1;
    std::vector<InvokeEntry> invokes_;
};

}  // namespace engine
