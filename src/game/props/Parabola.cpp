#include "game/props/Parabola.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

void Parabola::init(const Vector3& pos_begin, float v_x, float v_y, float g, float h_offset, std::function<void()> call) {
    if (!(g > 0) || !std::isfinite(g) || !std::isfinite(v_x) || !std::isfinite(v_y) || !std::isfinite(h_offset)) {
        Log::Warning("Parabola: no flight with gravity " + std::to_string(g) + " on " + name());
        mIsParabola = false;
        return;
    }
    mPosBegin = pos_begin;
    mV_x = v_x;
    mV_y = v_y;
    mG = g;
    mCall = std::move(call);
    mT_up = v_y / g;
    mY_top = pos_begin.y + 0.5f * g * mT_up * mT_up;
    mX_top = pos_begin.x + mT_up * v_x;
    const float dx = pos_begin.x - mX_top;
    // Straight up or down (dx 0) has no x-shape; the flight then follows its time alone.
    mA = dx != 0 ? (pos_begin.y - mY_top) / (dx * dx) : 0.f;
    // An end above the top would have no real fall time: the flight then ends at the top.
    mH_max = std::max(0.f, mY_top + h_offset - pos_begin.y);
    mT_down = std::sqrt(2 * mH_max / g);
    mT_total = mT_up + mT_down;
    mT_cur = 0;
    mIsParabola = true;
    InitSelf();
}

Vector3 Parabola::PositionAt(float t) const {
    const float x = mPosBegin.x + t * mV_x;
    // The same curve as y_top + a (x_top - x)^2, written by time so a vertical throw works too.
    const float fromTop = t - mT_up;
    const float y = mY_top - 0.5f * mG * fromTop * fromTop;
    return {x, y, 0};
}

void ParabolaBomb::Update() {
    if (!mIsParabola) return;
    mT_cur += Time::deltaTime();
    const bool arrived = mT_cur >= mT_total;
    transform()->SetPosition(PositionAt(arrived ? std::max(mT_total, 0.f) : mT_cur));
    if (!arrived) return;
    mIsParabola = false;
    auto call = std::move(mCall);
    mCall = nullptr;
    EasyPoolMgr::Return(E_EasyPollType::PropItemBombCircle, gameObject());
    if (call) call();
}
