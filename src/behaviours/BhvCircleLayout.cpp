/*
 * Places children in world space by turning a base direction about a world axis, so the object's
 * own rotation does not tilt the circle.
 */
#include "behaviours/BhvCircleLayout.h"

#include "behaviours/BhvMath.h"
#include "engine/core/Transform.h"

using engine::Vector3;

void BhvCircleLayout::Update() {
    engine::Transform* t = transform();
    const int n = t->childCount();
    if (n == 0) return;
    // Four children are 90 degrees apart when filling the circle; a fixed spacing of 30 puts them
    // at 0, 30, 60 and 90, plus offset.
    const float step = mode == ModeEnum::FixedStep ? spacing : ONE_CIRCLE / static_cast<float>(n);
    const bool vertical = circleAxis == CircleAxis::Vertical;
    const Vector3 axis = vertical ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Vector3 base = vertical ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    const Vector3 centre = t->position();
    for (int k = 0; k < n; ++k) {
        engine::Transform* child = t->GetChild(k);
        const Vector3 offsetDir = engine::AngleAxis(step * static_cast<float>(k) + offset, axis) * base;
        child->SetPosition(centre + offsetDir * radius);
        if (lookAtToPivot) child->SetRotation(BhvMath::LookRotation(offsetDir * radius));
    }
}
