/*
 * Turns a progress value into the width of this object's rectangle, whose pivot sits on the left
 * edge so that the right edge does the moving.
 */
#include "ui/widgets/UISlicedProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

void UISlicedProgressBar::Awake() {
    rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) {
        engine::Log::Warning("UISlicedProgressBar on " + gameObject()->name() + " has no RectTransform");
        return;
    }
    rect->SetPivot({0.f, 0.5f});
}

void UISlicedProgressBar::SetProgress(float value) {
    progress_ = engine::Clamp01(value);
    Refresh();
}

void UISlicedProgressBar::Refresh() {
    // Progress may be set before this component is created (by a bar that owns it).
    if (!rect) rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    float width = maxWidth * progress_;
    // With the default sizes a progress of 0.01 gives 2.56, which is raised to 8, while an exact 0
    // stays 0.
    if (width > 0.f && width < minWidthHide) width = minWidthHide;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}
