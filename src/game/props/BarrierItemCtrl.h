#pragma once
// The registry of the theme's ice barriers: their count for the refill cap, the hits a large
// group deals to the fragile ones it touches, and the area queries of blasts.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "services/Singleton.h"

class BarrierFragileItem;

class BarrierItemCtrl : public VellUtils::Singleton<BarrierItemCtrl> {
public:

    // Children of the barrier container at Init, broken or not.
    std::int32_t barrierNum = 0;

    void Init();
    void Reset() { barrierNum = 0; }
    // Hits, once each, the fragile barriers within radius + their own radius + 0.1 of a fruit.
    void CheckFragileItemBroken(const std::vector<engine::GameObject*>& groupFruit, float radius);
    std::vector<engine::GameObject*> GetAllBarrierFragileItemWithinRectangle(engine::Vector2 pos,
                                                                             engine::Vector2 rect) const;
    std::vector<engine::GameObject*> GetAllBarrierFragileItemWithinCircle(engine::Vector3 pos, float radius) const;

private:
    // The active fragile barriers under the container, in hierarchy order.
    std::vector<BarrierFragileItem*> ActiveFragile() const;
};
