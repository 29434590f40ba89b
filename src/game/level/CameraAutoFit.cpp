/*
 * Derives the camera's orthographic size from the screen aspect, on waking and at each refit.
 */
#include "game/level/CameraAutoFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

void CameraAutoFit::Awake() { Fit(); }

void CameraAutoFit::OnEnable() {
    refit_.Start([this] { Fit(); });
}

void CameraAutoFit::OnDisable() { refit_.Stop(); }

void CameraAutoFit::Fit() {
    const float a = ScreenFit::MeasureAndLog();
    auto* cam = gameObject()->GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Warning("CameraAutoFit on " + name() + " has no Camera");
        return;
    }
    if (sceneSize_ < 0) sceneSize_ = cam->orthographicSize;
    // The size is half the view's height, so 5.4 / a keeps 10.8 across: at a = 0.5 it is 10.8.
    cam->orthographicSize = a < ScreenFit::kReferenceAspect ? 5.4f / a : sceneSize_;
}
