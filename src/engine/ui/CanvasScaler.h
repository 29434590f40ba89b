#pragma once
// Sizes a root canvas for the screen: with ScaleWithScreenSize the canvas is laid out in a
// reference resolution (1080 x 1920) and scaled to the screen, matching its width, its height or
// a blend of both (matchWidthOrHeight 0 = width, 1 = height, on a logarithmic scale).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    JJ_COPYABLE(CanvasScaler)
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler() = default;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.f;
    // ConstantPixelSize: canvas units per screen pixel.
    float scaleFactor = 1.f;

    // Screen pixels per canvas unit for a screen (or camera rect) of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;

    void OnEnable() override;
};

}  // namespace engine
