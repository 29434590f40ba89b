/*
 * Sets the shown children on a world-space row through the object and deactivates the rest.
 * SetCount clamps the count and lays out; UpdateLayout clamps again, as children may have gone
 * since.
 */
#include "behaviours/BhvLineLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void BhvLineLayout::SetCount(int value) {
    _count = std::clamp(value, 0, transform()->childCount());
    UpdateLayout();
}

void BhvLineLayout::UpdateLayout() {
    engine::Transform* t = transform();
    // Activation may run code that reorders children: work on a snapshot.
    const std::vector<engine::Transform*> children = t->children();
    _count = std::clamp(_count, 0, static_cast<int>(children.size()));
    const float a = std::floor(pivot * static_cast<float>(_count));
    // c is the index that falls on the object. With pivot 0.5, five children give c = 2 and steps
    // -2 to 2; four give 1.5 and steps -1.5 to 1.5.
    const float c = _count % 2 == 1 ? a : a - 0.5f;
    const float len = glm::length(direction);
    const engine::Vector3 dir = len > 1e-6f ? direction / len : engine::Vector3(0);
    const engine::Vector3 origin = t->position();
    for (int n = 0; n < static_cast<int>(children.size()); ++n) {
        engine::Transform* child = children[static_cast<std::size_t>(n)];
        const bool shown = n < _count;
        child->gameObject()->SetActive(shown);
        if (shown) child->SetPosition(origin + dir * (gridSize * (static_cast<float>(n) - c)));
    }
}
