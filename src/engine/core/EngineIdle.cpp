// What the frame loop asks before it sleeps: whether anything would move without input, and
// when the next timed event falls due.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace engine {

double EngineSystem::WakeAt() const { return std::numeric_limits<double>::infinity(); }

bool Engine::Quiescent() const {
    if (!pendingStart_.empty() || !pendingDestroy_.empty() || !pendingDestroyComponents_.empty() ||
        !pendingScene_.empty() || !asyncLoads_.empty()) {
        return false;
    }
    // A paused frame moves nothing: only input or a window event has anything to show.
    if (paused) return true;
    for (const auto& [order, sys] : systemOrder_) {
        if (sys->Animating()) return false;
    }
    // A routine waiting for the next frame, step or condition looks at the world every frame.
    return !routines_.AnyPolling();
}

double Engine::SecondsToNextEvent() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double due = routines_.NextDue();  // game time
    for (const auto& [obj, at] : delayedDestroy_) {
        if (obj) due = std::min(due, at);
    }
    double wait = kNever;
    // Stopped game time never reaches a game-time deadline.
    if (due < kNever && timeScale > 0 && !paused) wait = (due - time_) / timeScale;
    for (const auto& [order, sys] : systemOrder_) wait = std::min(wait, sys->WakeAt() - unscaledTime_);
    return std::max(wait, 0.0);
}

void Engine::AdvanceIdle(double seconds) {
    if (seconds <= 0 || inFrame_) return;
    unscaledTime_ += seconds;
    // Game time stands still while paused, asleep or not.
    if (paused) return;
    const double scaled = seconds * timeScale;
    time_ += scaled;
    // The steps of a still world are not run, but counted, and the accumulator keeps the phase a
    // frame-by-frame run would have: the steps after the stretch fall at the same game times.
    if (fixedDeltaTime > 0) {
        fixedAccumulator_ += scaled;
        const double steps = std::floor((fixedAccumulator_ + 1e-9) / fixedDeltaTime);
        fixedAccumulator_ -= steps * fixedDeltaTime;
        fixedStep_ += static_cast<std::uint64_t>(steps);
    }
}

}  // namespace engine
