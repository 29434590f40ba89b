/*
 * Adds yaw to a stored copy of the world angles, so outside turns are overwritten until SyncAngles
 * rereads them.
 */
#include "behaviours/BhvRotateAlone.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void BhvRotateAlone::SyncAngles() { angles = transform()->eulerAngles(); }

void BhvRotateAlone::Update() {
    angles += engine::Vector3(0, speed * engine::Time::deltaTime(), 0);
    transform()->SetEulerAngles(angles);
}
