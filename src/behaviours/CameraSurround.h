#pragma once
// An orbit rig for a child camera: dragging with the primary button or a finger turns it
// (pitch within limits), the wheel zooms, the middle button resets; the rig eases toward the
// wanted angles and zoom every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

class CameraSurround : public engine::Component {
public:
    JJ_COPYABLE(CameraSurround)

    float limitTop = 7.3f;
    float limitBottom = 0.f;
    engine::Ref<engine::Camera> mCamera;
    engine::Vector3 targetEulerAngles{0, 0, 0};
    bool enableInput = true;
    // Input over a UI element is left to the UI.
    bool isUIBlock = false;
    float dragSpeed = 1.f;    // scene data only
    float scrollSpeed = 1.f;  // scene data only
    // Zoom factor on the camera's starting size, 0..2.
    float cameraScaler = 1.f;
    bool enableScroll = true;
    bool enableDragV = true;
    bool enableDragH = true;
    // (-1, -1, -1): no drag frame seen yet.
    engine::Vector3 _lastMousePosition{-1, -1, -1};
    engine::Vector3 _defaultMousePos{-1, -1, -1};
    // The engine's cameras are orthographic: the field of view is kept for scene data only.
    float _originCameraFov = 0.f;
    float _originCameraSize = 0.f;

    void ResetCamera();
    void SetCameraState(const engine::Vector3& angles, float scaler);
    // A UI raycast at the pointer hits something; false without a UI event system.
    bool IsClickUI() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
};
