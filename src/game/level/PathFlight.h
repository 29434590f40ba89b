#pragma once
// A pooled object flown along a curve through three points and handed back to its pool on
// arrival: the juice drops into the cups and the light trails of the rainbow and the bomb shower.
#include <array>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

struct PathFlight {
    // The pool the flyer came from and goes back to.
    std::string pool;
    // The flyer hangs here while it flies; left where it is when null.
    engine::Transform* parent = nullptr;
    // Where the flyer is put before it leaves.
    engine::Vector3 startAt{0, 0, 0};
    // Start, swing point, end (world positions), through which the curve passes.
    std::array<engine::Vector3, 3> path{};
    float duration = 0;
    // Runs once the flyer is back in its pool; without a flyer, once `duration` has passed, so
    // what the flight brings still arrives.
    std::function<void()> arrived;
};

// Flies `flyer` (taken from flight.pool; may be null, see PathFlight::arrived).
void FlyAlongPath(engine::GameObject* flyer, PathFlight flight);
