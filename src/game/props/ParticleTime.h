#pragma once
// The particle time of an effect: the longest start lifetime over a particle system's object and
// the particle systems below it, skipping systems whose emission is off and, unless
// includeInactive, those on objects switched off below root. A constant counts with its value,
// two constants with the larger, any curve form as 0; nothing to count gives 0.
//
// Activity is judged by the switches below root (root itself is taken as shown), so the time is
// right inside root's Awake, while the engine is still switching root's children on.
#include "engine/core/GameObject.h"

float ParticleTimeOf(const engine::GameObject* root, bool includeInactive = false);
