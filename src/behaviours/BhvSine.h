#pragma once
// Waves one property of its transform: a local position axis, the local scale (all axes or
// one), a local Euler angle, or nothing (the value is only read). Position and angle waves ride
// on top of whatever else moves the object.
#include <cstdint>

#include "behaviours/SineBase.h"

class BhvSine : public SineBase {
public:
    JJ_COPYABLE(BhvSine)

    enum class Movement : std::int32_t {
        horizontal = 0,
        vertical = 1,
        depth = 2,
        scale = 3,
        scaleX = 4,
        scaleY = 5,
        scaleZ = 6,
        eulerX = 7,
        eulerY = 8,
        eulerZ = 9,
        value = 10,
    };
    JJ_ENUM_IN_CLASS(Movement, horizontal, vertical, depth, scale, scaleX, scaleY, scaleZ, eulerX, eulerY, eulerZ, value)

    Movement movement = Movement::horizontal;

    void SetMovement(Movement m);

    // An eulerX angle as written: (a mod 180) brought into [-90, 90].
    static float FoldPitch(float a);

protected:
    void AfterInit() override;
    void UpdateFromPhase(float v) override;

private:
    // The driven property as it reads now (positions and angles only).
    float ReadTracked() const;
};
