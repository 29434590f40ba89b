#pragma once
// The browser's frame loop: the page calls Frame once per animation frame and the call returns at
// once (a browser never lets a page block). It keeps the desktop pacer's idle rule: once the
// picture has stood still for a few frames and the engine is quiescent, animation frames pass
// without running the engine, until input arrives, a timed event falls due or the heartbeat
// comes; then the game clock moves over the skipped stretch and one ordinary frame runs.
#include <cstdint>

namespace engine {

class BrowserFrames {
public:
    // now: the page's clock in seconds (performance.now() / 1000). True when a frame ran.
    bool Frame(double now);

    int settleFrames = 2;
    double heartbeatSeconds = 0.5;
    // A frame never gets more than this much time (a tab in the background gets no frames at all).
    double longestFrame = 0.1;

    std::uint64_t framesRun() const { return framesRun_; }
    std::uint64_t framesSkipped() const { return framesSkipped_; }

private:
    bool started_ = false;
    bool idle_ = false;
    double last_ = 0;
    int stillFrames_ = 0;
    std::uint64_t framesRun_ = 0, framesSkipped_ = 0;
};

}  // namespace engine
