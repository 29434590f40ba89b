#include "game/level/CanvasAutoFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

void CanvasAutoFit::Start() { Fit(); }

void CanvasAutoFit::OnEnable() {
    refit_.Start([this] { Fit(); });
}

void CanvasAutoFit::OnDisable() { refit_.Stop(); }

void CanvasAutoFit::Fit() {
    const float a = ScreenFit::MeasureAndLog();
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    if (!scaler) {
        engine::Log::Warning("CanvasAutoFit on " + name() + " has no CanvasScaler");
        return;
    }
    scaler->matchWidthOrHeight = a > ScreenFit::kReferenceAspect ? 1.f : 0.f;
    // Placed now, not at the next draw, so positions worked out this frame (the cup counters
    // over their cups, taps) already see the fitted canvas.
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) canvas->UpdateRootPlacement();
}
