#pragma once
// Taps on colliders. A tap is complete when a pointer (the left mouse button or a finger) is
// pressed and released over the same collider, with no UI element over it at either moment.
// Only the topmost collider under the pointer takes part: highest sorting order first (asked of
// PickingOrder components, engine/render/Renderable.h, see InputSystem::sortingOrderOf), then the
// lowest z, then the newest.
#include "engine/input/PointerEvent.h"

namespace engine {

// Components on the tapped collider's object that derive from this receive the tap (enabled
// ones on an active object), in component order.
class TapReceiver {
public:
    virtual ~TapReceiver() = default;
    virtual void OnTap(const PointerEvent& release) = 0;
};

}  // namespace engine
