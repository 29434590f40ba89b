#pragma once
// Puts the pivot of its own rectangle at one of a list of points by number.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

class UIPivotIndex : public engine::Component {
public:
    JJ_COPYABLE(UIPivotIndex)

    std::vector<engine::Vector2> pivots;
    // This object's rectangle, looked up when created.
    engine::Ref<engine::RectTransform> rect;

    int index() const { return index_; }
    // Clamped to the pivot list.
    void SetIndex(int value);

    void Awake() override;

private:
    int index_ = 0;
};
