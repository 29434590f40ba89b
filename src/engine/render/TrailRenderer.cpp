/*
 * Keeps a trail of timed positions and turns it into a flat strip of triangles. LateUpdate drops
 * expired points, then may add one at the object's position; Render walks what is left from newest
 * to oldest and rebuilds the mesh on each call. Both rely on points_ staying oldest first.
 */
#include "engine/render/TrailRenderer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"

namespace engine {

void TrailRenderer::Clear() { points_.clear(); }

// Expired points form a run at the front, so one erase removes them. With time at 0.5, a point
// aged exactly 0.5 goes.
void TrailRenderer::Age() {
    const double now = Time::time();
    std::size_t dead = 0;
    while (dead < points_.size() && now - points_[dead].born >= time) ++dead;
    if (dead) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(dead));
}

void TrailRenderer::LateUpdate() {
    Age();
    // Ageing has already run, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const Vector3 head = transform()->position();
    if (points_.empty() || glm::length(head - points_.back().position) >= minVertexDistance) {
        points_.push_back({head, Time::time()});
    }
}

void TrailRenderer::Render(RenderContext& ctx) {
    // The ribbon runs from the current position (head) back through the points (tail).
    std::vector<Vector3> path;
    path.reserve(points_.size() + 1);
    if (emitting) path.push_back(transform()->position());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // Skips a point that coincides with the last one taken, such as a fresh point right under
        // the head.
        if (path.empty() || glm::length(it->position - path.back()) > 1e-5f) path.push_back(it->position);
    }
    if (path.size() < 2) return;

    const Matrix4& m = ctx.worldToPixels();
    const Color tint = materialColor();
    std::vector<float> along(path.size(), 0.f);
    for (std::size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
    const float total = along.back() > 0 ? along.back() : 1.f;

    std::vector<Vertex> verts;
    verts.reserve(path.size() * 2);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Side direction: perpendicular to the averaged neighbouring segments, in the x-y plane.
        const Vector3 prev = path[i > 0 ? i - 1 : i], next = path[i + 1 < path.size() ? i + 1 : i];
        Vector2 d(next.x - prev.x, next.y - prev.y);
        if (i == 0) d = Vector2(path[1].x - path[0].x, path[1].y - path[0].y);
        const float len = glm::length(d);
        // Motion along z alone, or a path doubling back on itself, leaves no x-y direction; the
        // fixed side avoids dividing by zero.
        const Vector2 side = len > 1e-6f ? Vector2(-d.y, d.x) / len : Vector2(0, 1);
        const float t = along[i] / total;
        const float half = 0.5f * widthMultiplier * std::max(0.f, widthCurve.Evaluate(t));
        const Color c = colorGradient.Evaluate(t) * tint;
        for (float s : {1.f, -1.f}) {
            const Vector3 p = path[i] + Vector3(side * (half * s), 0.f);
            const Vector4 q = m * Vector4(p, 1.f);
            verts.push_back(Vertex{{q.x, q.y}, c, {t, s > 0 ? 0.f : 1.f}});
        }
    }
    std::vector<int> idx;
    idx.reserve((path.size() - 1) * 6);
    for (int i = 0; i + 1 < static_cast<int>(path.size()); ++i) {
        // Point i owns vertices 2i and 2i + 1, so i = 0 gives triangles 0, 1, 2 and 1, 3, 2.
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, b, c, b, d, c});
    }
    ctx.DrawTriangles(texture.get(), verts.data(), static_cast<int>(verts.size()), idx.data(),
                      static_cast<int>(idx.size()), blendMode());
}

}  // namespace engine
