#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    // Blending on a log scale keeps the result symmetric: 2x wider and 2x shorter give 1.
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.f, logW + (logH - logW) * m);
}

void CanvasScaler::OnEnable() {
    if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) c->UpdateRootPlacement();
}

}  // namespace engine
