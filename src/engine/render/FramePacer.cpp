#include "engine/render/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

FramePacer::Clock FramePacer::SystemClock() {
    Clock c;
    c.now = [] {
        using clock = std::chrono::steady_clock;
        return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    };
    c.sleepFor = [](double s) {
        if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
    };
    c.waitForEvent = [](double s) {
        // The event stays queued for the input phase; only the wait matters here.
        const int ms = static_cast<int>(std::ceil(std::clamp(s, 0.0, 3600.0) * 1000.0));
        SDL_WaitEventTimeout(nullptr, ms);
    };
    return c;
}

FramePacer::FramePacer(Clock clock) : clock_(std::move(clock)) { last_ = clock_.now(); }

bool FramePacer::CanIdle() const {
    const RenderSystem* rs = RenderSystem::Find();
    // Pending input is handled at once, without a wait.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
    return stillFrames_ >= settleFrames && rs && Engine::Get().Quiescent();
}

void FramePacer::Step() {
    Engine& eng = Engine::Get();
    idle_ = CanIdle();
    double dt;
    if (idle_) {
        ++idleWaits_;
        clock_.waitForEvent(std::min(heartbeatSeconds, eng.SecondsToNextEvent()));
        const double now = clock_.now();
        const double gap = now - last_;
        last_ = now;
        // The clock moves over the still stretch (never past the next timed event); the frame
        // itself runs one ordinary step.
        const double skipped = std::clamp(std::min(gap, eng.SecondsToNextEvent()) - frameSeconds, 0.0, gap);
        eng.AdvanceIdle(skipped);
        dt = std::min(gap - skipped, static_cast<double>(eng.maximumDeltaTime));
        framesCovered_ = std::max(1L, std::lround(gap / frameSeconds));
    } else {
        framesCovered_ = 1;
        clock_.sleepFor(last_ + frameSeconds - clock_.now());
        const double now = clock_.now();
        dt = now - last_;
        last_ = now;
    }
    eng.Tick(dt);
    const RenderSystem* rs = RenderSystem::Find();
    stillFrames_ = rs && !rs->lastFrameChanged() ? stillFrames_ + 1 : 0;
}

}  // namespace engine
