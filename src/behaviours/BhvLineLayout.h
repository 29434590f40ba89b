#pragma once
// Shows the first `count` children and lines them up along a direction, `gridSize` apart,
// around the object (pivot 0.5 centres the row).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class BhvLineLayout : public engine::Component {
public:
    JJ_COPYABLE(BhvLineLayout)

    float gridSize = 1.f;
    engine::Vector3 direction{1, 0, 0};
    float pivot = 0.5f;

    int count() const { return _count; }
    // Clamped to [0, number of children]; lays the row out again.
    void SetCount(int value);
    void UpdateLayout();

private:
    int _count = 0;
};
