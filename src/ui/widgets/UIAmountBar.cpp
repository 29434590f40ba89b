/*
 * Keeps the slot count and the lit count of a segmented bar within their limits and passes changes
 * on to the child switches. The lit count is clamped to the slot count, so raise the slots first
 * when both grow: with 3 slots, a request for 5 lit ones ends at 3.
 */
#include "ui/widgets/UIAmountBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/UISwitchChild.h"

void UIAmountBar::SetMaxCount(std::int32_t value) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds.
    const std::int32_t count = std::clamp(value, 0, std::max(0, maxCountLimit));
    if (count == maxCount_) return;
    maxCount_ = count;
    if (amountSwitchChild) amountSwitchChild->SetIndex(count);
    // With the default sizes, 3 slots give a width of 100 + 40 * 3 = 220.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                        minWidth + offsetWidth * static_cast<float>(count));
    else
        engine::Log::Warning("UIAmountBar on " + gameObject()->name() + " has no RectTransform");
    // Fewer slots than lit ones would read as more than full.
    if (curCount_ > maxCount_) SetCurCount(maxCount_);
}

void UIAmountBar::SetCurCount(std::int32_t value) {
    const std::int32_t count = std::clamp(value, 0, maxCount_);
    if (count == curCount_) return;
    curCount_ = count;
    if (indexSwitchChild) indexSwitchChild->SetIndex(count);
}

engine::Vector3 UIAmountBar::GetChildPosition(int index) const {
    return amountSwitchChild ? amountSwitchChild->GetChildPosition(index) : engine::Vector3(0);
}
