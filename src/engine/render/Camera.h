#pragma once
// Orthographic camera: looks along its local +z; half the visible height is orthographicSize
// world units, the width follows the aspect of its pixel rect. Screen points are pixels from
// the bottom-left of the screen; viewport points run 0..1 over the camera's rect; z of a
// converted point is the distance in front of the camera.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
// One ray type for camera rays and the 3D ray caster.
#include "engine/math/Ray.h"

namespace engine {


class Camera : public Component {
public:
    JJ_COPYABLE(Camera)
    enum class ClearFlags { SolidColor, Nothing };

    float orthographicSize = 5.f;
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0.f;
    // Normalised viewport on the screen (x, y from the bottom-left).
    Rect rect{0, 0, 1, 1};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // Bit n set: objects on layer n are drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    // The enabled camera tagged "MainCamera" (the first in draw order, if several); nullptr if none.
    static Camera* main();
    // Every enabled camera, in draw order.
    static std::vector<Camera*> allCameras();

    // In screen pixels (bottom-left origin).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the screen point, along the camera's forward.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // World to camera-local (no scale): x right, y up, z forward.
    Matrix4 worldToCameraMatrix() const;
    // World to pixels of a target of the given size, top-left origin, y down (what backends draw in).
    Matrix4 WorldToTargetPixels(int targetWidth, int targetHeight) const;
    // The world rectangle the camera sees (for an unrotated camera).
    Rect WorldViewRect() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    bool registered_ = false;
};

}  // namespace engine
