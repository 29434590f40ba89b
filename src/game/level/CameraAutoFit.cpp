#include "game/level/CameraAutoFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/level/ScreenFit.h"

void CameraAutoFit::Awake() {
    const float a = ScreenFit::MeasureAndLog();
    if (a >= ScreenFit::kReferenceAspect) return;
    if (auto* cam = gameObject()->GetComponent<engine::Camera>()) cam->orthographicSize = 5.4f / a;
    else engine::Log::Warning("CameraAutoFit on " + name() + " has no Camera");
}
