#include "engine/render/BrowserFrames.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool BrowserFrames::Frame(double now) {
    Engine& eng = Engine::Get();
    if (!started_) {
        started_ = true;
        last_ = now - 1.0 / 60.0;
    }
    const double gap = std::max(0.0, now - last_);
    const RenderSystem* rs = RenderSystem::Find();
    SDL_PumpEvents();
    const bool input = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const bool still = !input && stillFrames_ >= settleFrames && rs && eng.Quiescent();
    if (still && gap < std::min(heartbeatSeconds, eng.SecondsToNextEvent())) {
        ++framesSkipped_;
        idle_ = true;
        return false;
    }
    double dt = gap;
    if (idle_) {
        // Back from a still stretch: the clock moves over it (never past the next timed event);
        // the frame itself is an ordinary step.
        const double skipped = std::clamp(std::min(gap, eng.SecondsToNextEvent()) - 1.0 / 60.0, 0.0, gap);
        eng.AdvanceIdle(skipped);
        dt = gap - skipped;
        idle_ = false;
    }
    last_ = now;
    eng.Tick(std::min(dt, longestFrame));
    ++framesRun_;
    stillFrames_ = rs && !rs->lastFrameChanged() ? stillFrames_ + 1 : 0;
    return true;
}

}  // namespace engine
