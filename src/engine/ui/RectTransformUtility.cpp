/*
 * Converts points by casting a ray through a screen point and intersecting it with a plane. The
 * rectangle tests build on each other: screen to ray, ray to world point on the rectangle's plane,
 * world to local units, then a bounds check. The two canvas conversions chain a projection to the
 * screen through one camera with a ray cast through the other.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Solves for the distance t at which the ray meets the plane through the given point. A ray almost
// parallel to the plane returns false and leaves hit untouched, which callers use to keep a preset
// fallback. A negative t is accepted, so the hit can lie behind the ray's origin.
bool IntersectPlane(const Ray& ray, const Vector3& point, const Vector3& normal, Vector3& hit) {
    const float denom = glm::dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-8f) return false;
    const float t = glm::dot(point - ray.origin, normal) / denom;
    hit = ray.GetPoint(t);
    return true;
}

}  // namespace

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screen) {
    if (camera) return camera->ScreenPointToRay({screen.x, screen.y, 0});
    // The ray starts far back and runs along +z, so it keeps the screen x and y: on the plane z =
    // 0, t is 100000 and the hit is (x, y, 0).
    return {{screen.x, screen.y, -100000.f}, {0, 0, 1}};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    return IntersectPlane(ScreenPointToRay(camera, screen), rect.position(), rect.forward(), world);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    const Vector3 l = rect.InverseTransformPoint(world);
    // A rectangle scaled to zero has no usable inverse, and the result may be infinite or not a
    // number; that counts as a miss, and local keeps its value.
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect r = rect.rect();
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::ScreenCenterOf(const RectTransform& rect) {
    const Canvas* canvas = rect.gameObject()->GetComponentInParent<Canvas>();
    const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
    // The rectangle is relative to the pivot, so its centre is not the object's position in
    // general: with pivot (0, 0) and size 100 by 40 it is (50, 20).
    const Rect r = rect.rect();
    return WorldToScreenPoint(cam, rect.TransformPoint({r.center().x, r.center().y, 0}));
}

Vector3 RectTransformUtility::WorldToCanvasPosition(const Vector3& world, const Camera* worldCamera,
                                                    const Canvas& canvas) {
    const Vector2 screen = WorldToScreenPoint(worldCamera, world);
    const Canvas* root = canvas.rootCanvas();
    // This value stands if the root canvas has no RectTransform or the ray runs along its plane.
    // The plane is the root canvas's, while the camera is asked of the canvas passed in.
    Vector3 out{screen.x, screen.y, 0};
    if (const RectTransform* rt = root->rectTransform()) {
        ScreenPointToWorldPointInRectangle(*rt, screen, canvas.eventCamera(), out);
    }
    return out;
}

Vector3 RectTransformUtility::CanvasToWorldPosition(const Vector3& canvasPosition, const Canvas& canvas,
                                                    const Camera* worldCamera, float worldZ) {
    const Vector2 screen = WorldToScreenPoint(canvas.eventCamera(), canvasPosition);
    // The fallback for a ray parallel to the plane: the screen coordinates at the requested depth.
    Vector3 out{screen.x, screen.y, worldZ};
    IntersectPlane(ScreenPointToRay(worldCamera, screen), {0, 0, worldZ}, {0, 0, 1}, out);
    return out;
}

}  // namespace engine
