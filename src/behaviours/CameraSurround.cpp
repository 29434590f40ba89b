/*
 * Splits the camera rig into wanted values and easing. Update turns pointer, wheel and middle
 * button input into targetEulerAngles and cameraScaler, and LateUpdate moves the real rotation and
 * camera size part of the way there. ResetCamera and SetCameraState change only the wanted values,
 * so their effect is eased in too.
 */
#include "behaviours/CameraSurround.h"

#include <algorithm>

#include "behaviours/BhvMath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using engine::Input;
using engine::Vector3;

void CameraSurround::Awake() {
    targetEulerAngles = transform()->eulerAngles();
    mCamera = gameObject()->GetComponentInChildren<engine::Camera>(true);
    if (mCamera) _originCameraSize = mCamera->orthographicSize;
    else engine::Log::Warning("CameraSurround on " + gameObject()->name() + " has no camera");
}

void CameraSurround::ResetCamera() {
    targetEulerAngles = Vector3(0);
    cameraScaler = 1.f;
}

void CameraSurround::SetCameraState(const Vector3& angles, float scaler) {
    // Stored unclamped; the pitch and zoom limits are applied only when a drag or the wheel next
    // changes them.
    targetEulerAngles = angles;
    cameraScaler = scaler;
}

namespace {
// The held primary button, or else a finger on the screen (touches do not stand in for the mouse
// here), and where it is.
bool PrimaryPointer(engine::Vector2& at) {
    at = Input::mousePosition();
    if (Input::GetMouseButton(0)) return true;
    if (Input::touchCount() > 0) {
        const engine::Touch t = Input::GetTouch(0);
        at = t.position;
        return t.phase != engine::TouchPhase::Ended;
    }
    return false;
}
}  // namespace

bool CameraSurround::IsClickUI() const {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    engine::Vector2 at;
    // The held state is ignored, so merely hovering over UI counts, and with isUIBlock that also
    // stops the wheel and the middle button.
    PrimaryPointer(at);
    engine::RaycastResult hit;
    return events->Raycast(at, hit);
}

void CameraSurround::Update() {
    if (!enableInput) return;
    if (isUIBlock && IsClickUI()) return;
    const float dt = engine::Time::deltaTime();
    engine::Vector2 p;
    if (PrimaryPointer(p)) {
        const Vector3 mouse(p.x, p.y, 0);
        // A delta needs two held frames, so the first one only records its position. Real
        // positions have z 0 and cannot match the default marker, whose z is -1.
        if (_lastMousePosition != _defaultMousePos) {
            Vector3 delta = mouse - _lastMousePosition;
            if (!enableDragH) delta.x = 0;
            if (!enableDragV) delta.y = 0;
            // A move of 50 turns the rig by 10 degrees; from 75 upwards the step is held at 15,
            // which tames sudden jumps.
            const float dx = std::clamp(delta.x * 0.2f, -15.f, 15.f);
            const float dy = std::clamp(delta.y * 0.2f, -15.f, 15.f);
            targetEulerAngles.y = engine::DeltaAngle(0.f, targetEulerAngles.y + dx);
            // The top limit is applied last, so it wins if the two limits are ever crossed.
            targetEulerAngles.x = std::min(std::max(targetEulerAngles.x - dy, limitBottom), limitTop);
        }
        _lastMousePosition = mouse;
    } else {
        _lastMousePosition = _defaultMousePos;
    }
    if (enableScroll) {
        const float s = Input::mouseScrollDelta().y;
        // At 60 frames a second a scroll of 1 changes the factor by about 0.23.
        if (s != 0) cameraScaler = std::clamp(cameraScaler + s * 14.f * dt, 0.f, 2.f);
    }
    if (Input::GetMouseButtonDown(2)) ResetCamera();
}

void CameraSurround::LateUpdate() {
    // The share of the remaining gap closed this frame, about 0.13 at 60 frames a second.
    const float k = 8.f * engine::Time::deltaTime();
    engine::Transform* t = transform();
    const Vector3 now = t->eulerAngles();
    t->SetEulerAngles(Vector3(BhvMath::LerpAngle(now.x, targetEulerAngles.x, k),
                              BhvMath::LerpAngle(now.y, targetEulerAngles.y, k), now.z));
    if (engine::Camera* cam = mCamera.Get()) {
        cam->orthographicSize = engine::Lerp(cam->orthographicSize, _originCameraSize * cameraScaler, k);
    }
}
