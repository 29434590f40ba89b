/*
 * Draws a sprite through its object's transform and computes its world box, applying the same
 * flips and Sliced size in Render and bounds, so a change to one needs the other changed too.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"

namespace engine {

void SpriteRenderer::Render(RenderContext& ctx) {
    if (!sprite || !sprite->texture()) return;
    const Color tint = color * materialColor();
    if (tint.a <= 0.f) return;
    // Applied right to left: sprite units go to world space, then to pixels.
    const Matrix4 toPixels = ctx.worldToPixels() * transform()->localToWorldMatrix();
    if (drawMode == DrawMode::Sliced) {
        Matrix4 m = toPixels;
        // Flips mirror the sliced quad about the pivot.
        if (flipX || flipY) m = m * glm::scale(Matrix4(1.f), Vector3(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f, 1.f));
        ctx.DrawSlicedSprite(*sprite, m, size, tint, blendMode());
    } else {
        ctx.DrawSprite(*sprite, toPixels, tint, flipX, flipY, blendMode());
    }
}

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {};
    Rect local = sprite->localBounds();
    if (drawMode == DrawMode::Sliced) {
        const Vector2 p = sprite->pivot();
        local = {-p.x * size.x, -p.y * size.y, size.x, size.y};
    }
    const Matrix4 m = transform()->localToWorldMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are needed because a rotated quad's extremes can lie at any of them.
    // Flipping negates about the pivot, the local origin: a sprite 2 units wide with pivot x 0
    // then spans -2 to 0.
    for (Vector2 c : {Vector2{local.xMin(), local.yMin()}, Vector2{local.xMax(), local.yMin()},
                      Vector2{local.xMax(), local.yMax()}, Vector2{local.xMin(), local.yMax()}}) {
        if (flipX) c.x = -c.x;
        if (flipY) c.y = -c.y;
        const Vector4 w = m * Vector4(c, 0.f, 1.f);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
