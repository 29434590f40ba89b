#pragma once
// Runs the real engine headless with fixed frames; every test starts from a clean process: the
// engine and every singleton, instance slot and bus listener (engine::ResetProcessState).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace jjtest {

class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    engine::Engine& E() { return engine::Engine::Get(); }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) E().Tick(dt);
    }
    // Ticks fixed frames until `seconds` of game time have passed.
    void RunFor(double seconds, double dt = kFrame) {
        const int n = static_cast<int>(std::ceil(seconds / dt - 1e-9));
        Frames(n, dt);
    }
};

}  // namespace jjtest
