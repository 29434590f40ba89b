#pragma once
// The pointer state of the current frame, as game code polls it. Positions are screen pixels,
// origin bottom left. "Down" and "Up" are true during the frame in which the change arrived.
#include "engine/input/InputSystem.h"

namespace engine {

class Input {
public:
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();
    // Fingers on the screen this frame, including those lifted during it (phase Ended).
    static int touchCount();
    // Out-of-range indexes are logged and give a default touch.
    static Touch GetTouch(int index);
};

}  // namespace engine
