/*
 * Scales the rate by frame time: 90 degrees a second over 0.02 seconds turns 1.8.
 */
#include "behaviours/BhvRotate.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void BhvRotate::Update() { transform()->Rotate(angle * engine::Time::deltaTime(), space == Space::World); }
