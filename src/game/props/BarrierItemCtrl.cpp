/*
 * Finds the fragile barriers near a fruit group or a blast and passes group hits on to them. Each
 * operation asks ActiveFragile for a fresh list, so no barrier pointers are kept between calls and
 * hidden barriers drop out by themselves. The tests use the barrier's current radius, which
 * changes as hits shrink it.
 */
#include "game/props/BarrierItemCtrl.h"

#include <cmath>

#include "game/level/NodeRecordCtrl.h"
#include "game/props/BarrierFragileItem.h"

using engine::GameObject;
using engine::Vector3;

std::vector<BarrierFragileItem*> BarrierItemCtrl::ActiveFragile() const {
    GameObject* container = NodeRecordCtrl::I().barrierContainer.Get();
    if (!container) return {};
    return container->GetComponentsInChildren<BarrierFragileItem>(false);
}

void BarrierItemCtrl::Init() {
    GameObject* container = NodeRecordCtrl::I().barrierContainer.Get();
    barrierNum = container ? container->transform()->childCount() : 0;
    for (BarrierFragileItem* b : ActiveFragile()) b->Init();
}

void BarrierItemCtrl::CheckFragileItemBroken(const std::vector<GameObject*>& groupFruit, float radius) {
    // The scan ends before the first Hit, since a hit can change a barrier's scale and with it
    // radius().
    std::vector<BarrierFragileItem*> hits;
    for (BarrierFragileItem* b : ActiveFragile()) {
        // A radius of 0.5 against a barrier of 2.2 reaches 2.8 between the centres.
        const float reach = radius + b->radius() + 0.1f;
        const Vector3 at = b->transform()->position();
        for (GameObject* fruit : groupFruit) {
            if (fruit && glm::distance(fruit->transform()->position(), at) <= reach) {
                hits.push_back(b);
                break;
            }
        }
    }
    for (BarrierFragileItem* b : hits) b->Hit();
}

std::vector<GameObject*> BarrierItemCtrl::GetAllBarrierFragileItemWithinRectangle(engine::Vector2 pos,
                                                                                  engine::Vector2 rect) const {
    std::vector<GameObject*> found;
    for (BarrierFragileItem* b : ActiveFragile()) {
        const Vector3 at = b->transform()->position();
        // rect holds half extents, widened by the barrier's radius on each axis. Corners are not
        // rounded: with rect (1, 1) and radius 2, an offset of (3, 3) still counts.
        if (std::abs(at.x - pos.x) <= rect.x + b->radius() && std::abs(at.y - pos.y) <= rect.y + b->radius())
            found.push_back(b->gameObject());
    }
    return found;
}

std::vector<GameObject*> BarrierItemCtrl::GetAllBarrierFragileItemWithinCircle(Vector3 pos, float radius) const {
    std::vector<GameObject*> found;
    for (BarrierFragileItem* b : ActiveFragile()) {
        // Circles that just touch count as well; unlike the group check there is no extra 0.1.
        if (glm::distance(pos, b->transform()->position()) <= b->radius() + radius) found.push_back(b->gameObject());
    }
    return found;
}
