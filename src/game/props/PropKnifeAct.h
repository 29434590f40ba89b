#pragma once
// The knife prop's sweep: once across the fruit container from left to right along a random
// curve framed by the theme's four corner anchors, collecting every live fruit it passes
// through, each as a group of its own.
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ContactListener2D.h"

class PropKnifeAct : public engine::Component, public engine::ContactListener2D {
public:
    JJ_COPYABLE(PropKnifeAct)

    // Knife speed along the path's straight segments, units per second.
    static constexpr float kSpeed = 9.6f;
    // The knife lingers this long after the path so the last collections finish on it.
    static constexpr float kTail = 0.1f;

    void Act();
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The corners LD, LU, RD, RU (keys 0..3) of the current theme's border, by child name (the
    // later of two equal names counts); none when one is missing.
    static std::optional<std::array<engine::Vector3, 4>> ReadCorners();
    // The four path points, with fresh random heights and inner bands.
    static std::array<engine::Vector3, 4> BuildPath(const std::array<engine::Vector3, 4>& corners);

private:
    void End();
};
