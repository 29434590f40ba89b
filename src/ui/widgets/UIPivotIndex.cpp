/*
 * Clamps a number into the list of pivots and gives the chosen one to this object's rectangle,
 * with a warning when the list is empty or the rectangle is absent.
 */
#include "ui/widgets/UIPivotIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

void UIPivotIndex::Awake() { rect = dynamic_cast<engine::RectTransform*>(transform()); }

void UIPivotIndex::SetIndex(int value) {
    const int clamped = std::clamp(value, 0, std::max(0, static_cast<int>(pivots.size()) - 1));
    // Set before the component was created: its own rectangle all the same.
    if (!rect) rect = dynamic_cast<engine::RectTransform*>(transform());
    if (pivots.empty()) {
        engine::Log::Warning("UIPivotIndex on " + gameObject()->name() + " has no pivots");
    } else if (!rect) {
        engine::Log::Warning("UIPivotIndex on " + gameObject()->name() + " has no rectangle");
    } else {
        rect->SetPivot(pivots[static_cast<std::size_t>(clamped)]);
    }
    // Kept even when no pivot was applied; with an empty list the number becomes 0.
    index_ = clamped;
}
