#include "game/level/CanvasAutoFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "game/level/ScreenFit.h"

void CanvasAutoFit::Start() {
    const float a = ScreenFit::MeasureAndLog();
    if (auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight = a > ScreenFit::kReferenceAspect ? 1.f : 0.f;
    else engine::Log::Warning("CanvasAutoFit on " + name() + " has no CanvasScaler");
}
