#pragma once
// Drives the engine's real input path by hand: pointer events are queued here and read by the
// next frame's input phase. Taps go through the main camera when there is one; without a camera
// (and no hook installed) screen and world coordinates coincide.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

namespace jjtest {

// The queue feeding the input phase (installed in place of the SDL source on first use).
inline engine::QueuedPointerSource& Pointer() {
    auto& input = engine::Engine::Get().System<engine::InputSystem>();
    if (auto* q = dynamic_cast<engine::QueuedPointerSource*>(input.source())) return *q;
    auto q = std::make_unique<engine::QueuedPointerSource>();
    auto& ref = *q;
    input.SetSource(std::move(q));
    return ref;
}

// A completed tap (press and release) at a point, delivered during the next frame.
inline void TapAt(engine::Vector2 at, int pointerId = engine::PointerEvent::kMouse) {
    Pointer().Press(at, pointerId);
    Pointer().Release(at, pointerId);
    engine::Engine::Get().Tick(1.0 / 60);
}

// Where a world point is on the screen, as the input phase will map it back.
inline engine::Vector2 ScreenOf(const engine::Vector3& world) {
    if (const engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

inline void Tap(engine::GameObject* target) { TapAt(ScreenOf(target->transform()->position())); }

}  // namespace jjtest
