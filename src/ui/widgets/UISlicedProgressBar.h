#pragma once
// A bar that shows progress by its width (a sliced image keeps its ends), growing to the right.
// A sliver narrower than the ends would draw badly, so any non-zero width is at least
// minWidthHide.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

class UISlicedProgressBar : public engine::Component {
public:
    float maxWidth = 256.f;
    float minWidthHide = 8.f;
    // Own rectangle, looked up when created.
    engine::Ref<engine::RectTransform> rect;

    float progress() const { return progress_; }
    // Clamped to 0..1, then the width follows.
    void SetProgress(float value);

    void Awake() override;

private:
    void Refresh();
    float progress_ = 1.f;
};
