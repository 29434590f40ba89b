/*
 * Moves an object along a three-point curve, then returns it to its pool and runs the arrival
 * callback.
 */
#include "game/level/PathFlight.h"

#include <span>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "services/pool/EasyPoolMgr.h"

void FlyAlongPath(engine::GameObject* flyer, PathFlight flight) {
    if (!flyer) {
        // The callback still waits the full duration, so the caller's timing is the same with or
        // without a flyer.
        if (flight.arrived) engine::Tweens::DelayedCall(flight.duration, std::move(flight.arrived));
        return;
    }
    engine::Transform* t = flyer->transform();
    if (flight.parent) t->SetParent(flight.parent);
    t->SetPosition(flight.startAt);
    engine::Ref<engine::GameObject> ref(flyer);
    engine::DOPath(t, std::span<const engine::Vector3>(flight.path), flight.duration, engine::PathType::CatmullRom,
                   engine::PathMode::Full3D, 10)
        .OnComplete([ref, pool = std::move(flight.pool), arrived = std::move(flight.arrived)] {
            // The return comes first, so the callback may already take the same object for another
            // flight.
            EasyPoolMgr::Return(pool, ref.Get());
            if (arrived) arrived();
        });
}
