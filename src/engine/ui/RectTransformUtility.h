#pragma once
// Conversions between screen points, world points and layout rectangles. A null camera means
// screen space itself (overlay canvases: world units are screen pixels).
//
// World <-> canvas placement: a world point (seen by the game camera) goes to the screen and
// from there onto a canvas's plane through the canvas's own camera, and back; UI put there sits
// exactly over the world point on screen.
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class Canvas;
class RectTransform;

class RectTransformUtility {
public:
    // Screen pixels (bottom-left origin) of a world point; z is the distance in front.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screen);
    // Where the screen point meets the rectangle's plane; false when the view runs along it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector3& world);
    // The same in the rectangle's local units (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
    // The screen point of the centre of a rectangle on its canvas (where a tap on it lands).
    static Vector2 ScreenCenterOf(const RectTransform& rect);

    // A world point seen through worldCamera, moved onto the canvas's plane: the world position
    // to give a UI object so it shows over that point.
    static Vector3 WorldToCanvasPosition(const Vector3& world, const Camera* worldCamera, const Canvas& canvas);
    // Back: a position on the canvas to the world point under it on the plane z = worldZ.
    static Vector3 CanvasToWorldPosition(const Vector3& canvasPosition, const Canvas& canvas, const Camera* worldCamera,
                                         float worldZ = 0.f);
};

}  // namespace engine
