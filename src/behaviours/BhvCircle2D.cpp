/*
 * Recomputes the children's local positions from their index each frame, so added or removed
 * children are spread anew on the next update.
 */
#include "behaviours/BhvCircle2D.h"

#include <cmath>

#include "behaviours/BhvMath.h"
#include "engine/core/Transform.h"

void BhvCircle2D::Update() {
    engine::Transform* t = transform();
    const int n = t->childCount();
    if (n == 0) return;
    // Integer division: 7 children stand 51 degrees apart, which leaves 54 between the last and
    // the first.
    const int step = 360 / n;
    for (int k = 0; k < n; ++k) {
        engine::Transform* child = t->GetChild(k);
        const float a = (offsetAngle + static_cast<float>(step * k)) * engine::kDeg2Rad;
        const engine::Vector3 offset(std::cos(a) * radius, 0.f, std::sin(a) * radius);
        child->SetLocalPosition(offset);
        child->SetLocalRotation(lookAtToPivot ? BhvMath::LookRotation(engine::Vector3(offset.x, 0, offset.z))
                                              : engine::Quaternion(1, 0, 0, 0));
    }
}
