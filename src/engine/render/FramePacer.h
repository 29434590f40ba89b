#pragma once
// The windowed frame loop's clock: a frame every 1/60 s while anything moves; once the picture
// has stood still for a few frames and the engine is quiescent, it sleeps in the event wait
// until input, a window event or the next timed event, and draws nothing meanwhile (music plays
// on in the mixer's thread). Waking, it moves the game clock over the stretch it slept through,
// up to the event that woke it, so timed events fall due at their wall time.
#include <cstdint>
#include <functional>

namespace engine {

class FramePacer {
public:
    struct Clock {
        std::function<double()> now;              // seconds, steadily increasing
        std::function<void(double)> sleepFor;     // a paced frame's rest
        std::function<void(double)> waitForEvent; // returns early when an event arrives
    };
    // The real clock: steady_clock, a thread sleep, SDL's event wait.
    static Clock SystemClock();

    explicit FramePacer(Clock clock = SystemClock());

    // Sleeps as the state allows, then runs one engine frame.
    void Step();

    double frameSeconds = 1.0 / 60.0;
    // Frames in a row whose picture must repeat the one before before the loop goes idle.
    int settleFrames = 2;
    // Longest sleep: components that poll in Update (no timer the engine can see) get a frame
    // at least this often.
    double heartbeatSeconds = 0.5;

    bool idle() const { return idle_; }
    // Paced frames the last Step stood for: 1 for a frame in motion, and for a frame after an
    // idle wait as many as fit in the stretch it slept through (what a run of N frames counts).
    long framesCovered() const { return framesCovered_; }
    std::uint64_t idleWaits() const { return idleWaits_; }

private:
    bool CanIdle() const;

    Clock clock_;
    double last_ = 0;
    int stillFrames_ = 0;
    bool idle_ = false;
    long framesCovered_ = 1;
    std::uint64_t idleWaits_ = 0;
};

}  // namespace engine
