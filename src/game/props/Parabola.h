#pragma once
// A parabolic flight: from a start point with speeds along x and y under gravity, up to the top
// and down the same curve until h_offset below the start height. ParabolaBomb flies it every
// frame and at the end returns its object to the PropItemBombCircle pool.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Parabola : public engine::Component {
public:
    JJ_COPYABLE(Parabola)

    engine::Vector3 dir_begin{0, 0, 0};
    bool mIsParabola = false;
    engine::Vector3 mPosBegin{0, 0, 0};
    float mV_x = 0, mV_y = 0;
    float mG = 0;
    float mT_up = 0;
    float mY_top = 0, mX_top = 0;
    float mA = 0;
    float mH_max = 0;
    float mT_down = 0;
    float mT_total = 0;
    float mT_cur = 0;
    std::function<void()> mCall;

    // Starts a flight; g must be positive (units per second squared, pulling down).
    void init(const engine::Vector3& pos_begin, float v_x, float v_y, float g, float h_offset,
              std::function<void()> call = {});
    // The point of the flight t seconds after its start.
    engine::Vector3 PositionAt(float t) const;

protected:
    virtual void InitSelf() {}
};

class ParabolaBomb : public Parabola {
public:
    JJ_COPYABLE(ParabolaBomb)
    void Update() override;
};
