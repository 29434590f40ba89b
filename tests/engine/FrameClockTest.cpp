// The engine's clocks add frame durations in double, so decimal waits end on the frame they name.
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Host : Component {};

class FrameClock : public jjtest::EngineTest {};

Routine WaitOnce(double seconds, std::uint64_t* wokeAt) {
    co_await Wait(seconds);
    *wokeAt = Time::frameCount();
}

TEST_F(FrameClock, DecimalWaitsEndExactlyOnTheirFrameBoundary) {
    struct Case {
        double wait, frame;
        std::uint64_t frames;  // frames after the start that the routine resumes in
    };
    // A wait given as a float (0.4f is 0.4 + 6e-9) ends on its decimal frame too.
    const Case cases[] = {{0.06, 0.02, 3}, {0.3, 0.02, 15}, {0.1, 0.05, 2}, {1.0, 0.02, 50},
                          {0.07, 0.02, 4}, {0.4f, 1.0 / 60, 24}, {0.1f, 1.0 / 60, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Wait(" << c.wait << ") with " << c.frame << " s frames");
        Engine::Reset();
        auto* host = GameObject::Create("host")->AddComponent<Host>();
        std::uint64_t wokeAt = 0;
        const std::uint64_t start = Time::frameCount();
        host->StartRoutine(WaitOnce(c.wait, &wokeAt));
        Frames(static_cast<int>(c.frames) + 1, c.frame);
        EXPECT_EQ(wokeAt - start, c.frames);
    }
    // Game time after 50 frames of 0.02 s is 1 s to double precision, not float's.
    Engine::Reset();
    Frames(50, 0.02);
    EXPECT_NEAR(Time::time(), 1.0, 1e-12);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-12);
}

}  // namespace
