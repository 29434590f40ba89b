/*
 * Clears, looks up and reorders the children of a scene node. Each function accepts a null node,
 * doing nothing or returning nullptr.
 */
#include "services/TranformExtend.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace VellUtils {

void TranformExtend::DestroyChildren(engine::Transform* transform) {
    if (!transform) return;
    // Works on a copy of the list, so the loop does not depend on the node's children staying
    // unchanged.
    const std::vector<engine::Transform*> children = transform->children();
    for (engine::Transform* c : children) engine::Destroy(c->gameObject());
}

void TranformExtend::DestroyChildrenImmediate(engine::Transform* transform) {
    if (!transform) return;
    // One at a time from the end: a child's OnDestroy may itself change the list.
    while (transform->childCount() > 0) {
        const int before = transform->childCount();
        engine::DestroyImmediate(transform->GetChild(before - 1)->gameObject());
        if (transform->childCount() >= before) break;  // refused; never loop forever
    }
}

engine::Transform* TranformExtend::GetFirstChild(const engine::Transform* transform) {
    return transform && transform->childCount() > 0 ? transform->GetChild(0) : nullptr;
}

engine::Transform* TranformExtend::GetLastChild(const engine::Transform* transform) {
    return transform && transform->childCount() > 0 ? transform->GetChild(transform->childCount() - 1) : nullptr;
}

void TranformExtend::SortChildrenByName(engine::Transform* transform, bool reverse) {
    if (!transform) return;
    std::vector<engine::Transform*> sorted = transform->children();
    // Descending order swaps the operands instead of negating the result, so the comparison stays
    // strict and equal names still count as equal.
    std::stable_sort(sorted.begin(), sorted.end(), [reverse](engine::Transform* a, engine::Transform* b) {
        return reverse ? b->name() < a->name() : a->name() < b->name();
    });
    // Positions are filled from 0 upwards, so each step settles one more child at the front.
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i]->SetSiblingIndex(static_cast<int>(i));
}

}  // namespace VellUtils
