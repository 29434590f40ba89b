#pragma once
// Puts an object at one of a list of local positions by number.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/LocalRef.h"

class UIPositionIndex : public engine::Component {
public:
    UIPositionIndex() = default;
    UIPositionIndex(const UIPositionIndex& other);
    JJ_COPYABLE(UIPositionIndex)

    std::vector<engine::Vector3> postions;
    // This object when none is set.
    engine::LocalRef<engine::Transform> targetTransform;
    // Set when the component is created; before that an index is only stored.
    bool afterAwake = false;

    int index() const { return index_; }
    // Clamped to the position list.
    void SetIndex(int value);

    void Awake() override { afterAwake = true; }

private:
    int index_ = 0;
};
