/*
 * Converts points between world, viewport and screen space for an orthographic view, and keeps
 * enabled cameras registered with the render system. Conversions meet in viewport space: the world
 * side depends on the transform, orthographicSize and aspect, the screen side on pixelRect. The
 * static lookups read the render system's camera list.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

Camera::~Camera() {
    // Reached when the camera is destroyed without OnDisable; the render system would otherwise
    // keep a dangling pointer.
    if (registered_) {
        if (RenderSystem* rs = RenderSystem::Find()) rs->UnregisterCamera(this);
    }
}

void Camera::OnEnable() {
    RenderSystem::Get().RegisterCamera(this);
    registered_ = true;
}

void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->UnregisterCamera(this);
    registered_ = false;
}

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras()) {
        if (c->gameObject()->tag == "MainCamera") return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::Find();
    return rs ? rs->cameras() : std::vector<Camera*>{};
}

Rect Camera::pixelRect() const {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Clamped to the screen like a viewport that cannot leave it.
    const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    // Edges are clamped, not sizes: x = -0.5 with width 1 gives edges 0 and 0.5, the left half of
    // the screen.
    const float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * sw, y0 * sh, (x1 - x0) * sw, (y1 - y0) * sh};
}

// Rounds, since float products can land just below a whole pixel and truncation would lose one.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    // The fallback avoids dividing by zero when the rect has no height.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Built from position and rotation alone, so the transform's scale does not zoom the view.
    const Matrix4 camToWorld = glm::translate(Matrix4(1.f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 local = worldToCameraMatrix() * Vector4(world, 1.f);
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // With size 5 and aspect 1.6 the half width is 8, so a point 4 units right of centre maps to
    // 0.5 + 4 / 16 = 0.75.
    return {0.5f + local.x / (2.f * halfW), 0.5f + local.y / (2.f * halfH), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // Exact reverse of WorldToViewportPoint: 0.75 becomes 0.25 * 16 = 4 units right.
    const Vector3 local{(vp.x - 0.5f) * 2.f * halfW, (vp.y - 0.5f) * 2.f * halfH, vp.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    const Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    // An empty rect yields 0 instead of a division by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    // The caller's z is ignored. Rays of one camera run parallel and differ just in origin.
    const Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    return {origin, transform()->forward()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4 Camera::WorldToTargetPixels(int targetWidth, int targetHeight) const {
    const Rect r = pixelRect();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // Camera-local units to target pixels: scale, flip y (targets grow downward), move to the rect.
    const float sx = r.width / (2.f * halfW), sy = r.height / (2.f * halfH);
    const float cx = r.x + r.width * 0.5f;
    // The rect counts from the bottom and the target from the top, hence the subtraction.
    const float cy = static_cast<float>(targetHeight) - (r.y + r.height * 0.5f);
    (void)targetWidth;
    // glm indexes columns first, so m[3] holds the translation. With a full 800x600 rect and size
    // 5 the scale is 60, so a point 1 unit above the centre lands at y = 300 - 60 = 240.
    Matrix4 m(1.f);
    m[0][0] = sx;
    m[1][1] = -sy;
    m[3][0] = cx;
    m[3][1] = cy;
    return m * worldToCameraMatrix();
}

Rect Camera::WorldViewRect() const {
    const Vector3 p = transform()->position();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // The lower-left corner and full size; rotation is not taken into account.
    return {p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
}

}  // namespace engine
