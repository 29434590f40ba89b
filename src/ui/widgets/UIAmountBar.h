#pragma once
// A segmented bar: how many slots there are (maxCount, which also sets the bar's width) and how
// many of them are lit (curCount), each shown by a child switch.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class UISwitchChild;

class UIAmountBar : public engine::Component {
public:
    engine::Ref<UISwitchChild> amountSwitchChild;
    engine::Ref<UISwitchChild> indexSwitchChild;
    float minWidth = 100.f;
    float offsetWidth = 40.f;
    std::int32_t maxCountLimit = 10;

    std::int32_t maxCount() const { return maxCount_; }
    // Clamped to 0..maxCountLimit; a change shows that many slots and sizes the bar to
    // minWidth + offsetWidth per slot (height kept).
    void SetMaxCount(std::int32_t value);
    std::int32_t curCount() const { return curCount_; }
    // Clamped to 0..maxCount; a change lights that many slots.
    void SetCurCount(std::int32_t value);

    // World position of that slot, or the origin without a slot switch.
    engine::Vector3 GetChildPosition(int index) const;

private:
    std::int32_t maxCount_ = 10;
    std::int32_t curCount_ = 10;
};
