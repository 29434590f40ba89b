#pragma once
// A fruit on the board: its kind, colour, size and dead mark. The object also carries a physics
// body and collider, the atlas frame that shows its picture and the tap component.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/level/S_FruitInfo.h"

class FruitItem : public engine::Component {
public:
    JJ_COPYABLE(FruitItem)

    engine::Color curC = engine::Color::White();
    std::int32_t typeId = -1;
    // Two fruits of a kind touch when their centres are at most this plus 0.1 apart.
    float diameter = 1.1f;
    // Taken by a collection or clearing sequence: no tap, query or other action may use it.
    bool mIsDie = false;
    S_FruitInfo mFruitInfo;

    bool isDie() const { return mIsDie; }
    void SetIsDie(bool value) { mIsDie = value; }
    const S_FruitInfo& fruitInfo() const { return mFruitInfo; }

    // Makes the fruit one of that kind, live, showing the kind's picture.
    void Init(const S_FruitInfo& inFruitInfo);
};
