/*
 * Forwards each query to the engine's InputSystem and keeps no state of its own, so answers change
 * as that system works through its events.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
InputSystem& Sys() { return Engine::Get().System<InputSystem>(); }
}  // namespace

Vector2 Input::mousePosition() { return Sys().mousePosition(); }
bool Input::GetMouseButton(int button) { return Sys().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Sys().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Sys().mouseButtonUp(button); }
Vector2 Input::mouseScrollDelta() { return Sys().mouseScrollDelta(); }
int Input::touchCount() { return static_cast<int>(Sys().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = Sys().touches();
    // The index is a place in the list, not a fingerId: once finger 0 has lifted and been dropped,
    // finger 1 is at index 0.
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) {
        Log::Error("Index out of bounds in GetTouch: " + std::to_string(index));
        return {};
    }
    return touches[static_cast<std::size_t>(index)];
}

}  // namespace engine
