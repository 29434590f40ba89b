#pragma once
// One stream for the mouse and touches: each press, move, release (and wheel turn) of a pointer.
// Positions are screen pixels with the origin at the bottom left and y up.
#include "engine/math/Math.h"

namespace engine {

enum class PointerPhase { Press, Move, Release, Scroll };

struct PointerEvent {
    static constexpr int kMouse = -1;

    PointerPhase phase = PointerPhase::Press;
    // kMouse for the mouse; 0, 1, ... for fingers (the lowest free number when a finger comes down).
    int pointerId = kMouse;
    // Mouse button (0 left, 1 right, 2 middle, 3+ extra) of a press or release; 0 for fingers.
    int button = 0;
    Vector2 position{0, 0};
    // Wheel turn of a Scroll: y positive away from the user, x positive to the right.
    Vector2 scroll{0, 0};

    bool isTouch() const { return pointerId >= 0; }
};

}  // namespace engine
