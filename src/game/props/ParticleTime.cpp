/*
 * Finds how long an effect's particles can live by walking the object tree and keeping the largest
 * start lifetime found.
 */
#include "game/props/ParticleTime.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

float Counted(const MinMaxCurve& c) {
    switch (c.mode) {
        case MinMaxCurve::Mode::Constant: return c.constant;
        case MinMaxCurve::Mode::TwoConstants: return std::max(c.constantMin, c.constantMax);
        default: return 0.f;
    }
}

void Walk(const GameObject* go, bool includeInactive, float& longest) {
    for (const ParticleSystem* ps : go->GetComponents<ParticleSystem>()) {
        // Lifetimes of 1.5 and of two constants 0.5 and 2 give 2.
        if (ps->emission.enabled) longest = std::max(longest, Counted(ps->main.startLifetime));
    }
    for (const Transform* child : go->transform()->children()) {
        const GameObject* c = child->gameObject();
        // A switched-off child ends the walk here, so its whole branch is left out.
        if (includeInactive || c->activeSelf()) Walk(c, includeInactive, longest);
    }
}

}  // namespace

float ParticleTimeOf(const GameObject* root, bool includeInactive) {
    if (!root) return 0.f;
    float longest = 0.f;
    Walk(root, includeInactive, longest);
    return longest;
}
