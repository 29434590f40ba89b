#pragma once
// What a renderable draws with during a frame: triangles, quads, sprites and 9-slices in target
// pixels (origin top-left, y down), with clip rects and blend modes. Consecutive draws with the
// same texture, blend mode and clip go to the backend as one batch.
#include <SDL.h>

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Sprite;
class Texture;

struct Vertex {
    Vector2 position;  // target pixels
    Color color = Color::White();
    Vector2 uv{0, 0};  // 0..1 over the texture, v down from the top
};

class RenderContext {
public:
    explicit RenderContext(RenderBackend& backend);
    ~RenderContext() { Flush(); }
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    RenderBackend& backend() { return backend_; }
    int width() const { return backend_.width(); }
    int height() const { return backend_.height(); }

    // The camera being drawn (the world pass), or nullptr (the overlay pass, in pixels).
    const Camera* camera() const { return camera_; }
    // World to target pixels for the current camera; identity in the overlay pass.
    const Matrix4& worldToPixels() const { return worldToPixels_; }
    Vector2 WorldToPixel(const Vector3& world) const;
    void SetCamera(const Camera* camera, const Matrix4& worldToPixels);

    // ---- primitives (positions in target pixels) ----
    // indices may be nullptr: then vertices are consecutive triangles.
    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend = BlendMode::Alpha);
    // Corners in order around the quad (e.g. top-left, top-right, bottom-right, bottom-left),
    // uv the matching texture coordinates.
    void DrawQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uv[4], const Color& color,
                  BlendMode blend = BlendMode::Alpha);
    void FillRect(const Rect& pixels, const Color& color, BlendMode blend = BlendMode::Alpha);

    // ---- sprites (toPixels maps the sprite's local units to target pixels) ----
    void DrawSprite(const Sprite& sprite, const Matrix4& toPixels, const Color& color, bool flipX = false,
                    bool flipY = false, BlendMode blend = BlendMode::Alpha);
    // A 9-slice of the sprite's border stretched to `size` local units around its pivot.
    void DrawSlicedSprite(const Sprite& sprite, const Matrix4& toPixels, Vector2 size, const Color& color,
                          BlendMode blend = BlendMode::Alpha);
    // 9-slice in any local space: the source rect (texture pixels, top-left origin) with its
    // border (l, b, r, t pixels) mapped onto localRect (y up) with borders of localBorder units.
    // Borders larger than the rect shrink proportionally.
    void DrawSliced(const Texture* texture, const Rect& source, Vector4 border, const Rect& localRect,
                    Vector4 localBorder, const Matrix4& toPixels, const Color& color,
                    BlendMode blend = BlendMode::Alpha);

    // ---- clipping (pixels; nested clips intersect) ----
    void PushClip(const SDL_Rect& rect);
    void PopClip();
    const SDL_Rect* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

    // Sends what is batched to the backend.
    void Flush();
    // Off: every draw is its own batch (tests that look at single draws).
    bool batching = true;
    int batches() const { return batches_; }
    int quads() const { return quads_; }

private:
    void Begin(const Texture* texture, BlendMode blend, int vertexCount);
    void Push(const Vertex& v);

    RenderBackend& backend_;
    const Camera* camera_ = nullptr;
    Matrix4 worldToPixels_{1.f};
    const Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    int batches_ = 0;
    int quads_ = 0;
};

}  // namespace engine
