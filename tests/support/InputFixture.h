#pragma once
// Drives the engine's real input path by hand: pointer events are queued here and read by the
// next frame's input phase. With no camera hook installed, screen and world coordinates coincide,
// so a world position is also where to press.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"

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

inline void Tap(engine::GameObject* target) {
    const engine::Vector3 p = target->transform()->position();
    TapAt({p.x, p.y});
}

}  // namespace jjtest
