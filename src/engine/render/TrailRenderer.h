#pragma once
// A ribbon left behind a moving object: points are dropped as the object moves, each lives
// `time` seconds, and the ribbon narrows and fades from the head (0) to the tail (1) by
// widthCurve and colorGradient.
#include <memory>
#include <vector>

#include "engine/render/Curves.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    JJ_COPYABLE(TrailRenderer)
    TrailRenderer() = default;

    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // world units the object moves before a new point
    float widthMultiplier = 0.3f;    // world units
    AnimationCurve widthCurve = AnimationCurve::Linear(0, 1, 1, 0);
    Gradient colorGradient = Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
    bool emitting = true;
    // Stretched along the ribbon; nullptr draws plain colour.
    std::shared_ptr<Texture> texture;

    // Erases the drawn trail.
    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<std::size_t>(index)).position; }

    void LateUpdate() override;
    void Render(RenderContext& context) override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    void Age();
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
