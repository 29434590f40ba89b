/*
 * Turns shapes into vertex and index lists and hands them to the backend in batches. Quads, rects
 * and sprites go through DrawQuad, 9-slices through DrawTriangles; both first call Begin, which
 * decides whether the pending batch can go on, and then append to the shared lists. Flush sends
 * those lists and empties them. Changing the camera or the clip flushes first, so pending geometry
 * is drawn under the state it was made for. The pending texture is held as a raw pointer and must
 * stay alive until the flush.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Checked before a draw is added, so a batch can pass it only when one draw alone is larger. With
// 65534 vertices pending, a quad would make 65538, so the pending ones are sent first.
constexpr std::size_t kMaxBatchVertices = 1 << 16;

SDL_Color ToSdl(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

Vector2 Apply(const Matrix4& m, float x, float y) {
    // The 1 in w lets the matrix's translation apply. The result is not divided by w, so the
    // matrix is taken to be affine.
    const Vector4 p = m * Vector4(x, y, 0.f, 1.f);
    return {p.x, p.y};
}

}  // namespace

RenderContext::RenderContext(RenderBackend& backend) : backend_(backend) {}

void RenderContext::SetCamera(const Camera* camera, const Matrix4& worldToPixels) {
    Flush();
    camera_ = camera;
    worldToPixels_ = worldToPixels;
}

Vector2 RenderContext::WorldToPixel(const Vector3& world) const {
    const Vector4 p = worldToPixels_ * Vector4(world, 1.f);
    return {p.x, p.y};
}

// Must run before a draw adds its vertices, because it may empty the lists. vertexCount only
// counts toward the limit; nothing is reserved.
void RenderContext::Begin(const Texture* texture, BlendMode blend, int vertexCount) {
    const bool same = texture == texture_ && blend == blend_;
    if (!batching || !same || vertices_.size() + static_cast<std::size_t>(vertexCount) > kMaxBatchVertices) {
        Flush();
    }
    texture_ = texture;
    blend_ = blend;
}

void RenderContext::Push(const Vertex& v) {
    vertices_.push_back(SDL_Vertex{{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
}

void RenderContext::Flush() {
    // Makes repeated flushes free: an empty list sends nothing and does not count as a batch.
    if (vertices_.empty()) return;
    DrawBatch b;
    b.texture = texture_;
    b.blend = blend_;
    // The batch borrows the lists' storage, so these pointers hold only until the lists are next
    // changed. Clearing after Draw keeps the capacity for the next batch.
    b.vertices = vertices_.data();
    b.vertexCount = static_cast<int>(vertices_.size());
    b.indices = indices_.data();
    b.indexCount = static_cast<int>(indices_.size());
    backend_.Draw(b);
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void RenderContext::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0) return;
    Begin(texture, blend, vertexCount);
    // Read after Begin, since a flush there resets the count to 0. Indices are relative to the
    // whole batch: with 8 vertices pending, the caller's triangle 0, 1, 2 becomes 8, 9, 10.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < vertexCount; ++i) Push(vertices[i]);
    if (indices) {
        for (int i = 0; i + 2 < indexCount; i += 3) {
            // Indices outside the given vertices would read other draws' vertices: drop the triangle.
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
            indices_.insert(indices_.end(), {base + a, base + b, base + c});
        }
    } else {
        // Leftover vertices form no triangle: 7 vertices give two triangles, and the last vertex
        // is stored but not referenced.
        for (int i = 0; i + 2 < vertexCount; i += 3) indices_.insert(indices_.end(), {base + i, base + i + 1, base + i + 2});
    }
}

void RenderContext::DrawQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uv[4],
                             const Color& color, BlendMode blend) {
    Begin(texture, blend, 4);
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) Push(Vertex{corners[i], color, uv[i]});
    // Both triangles share the diagonal from corner 0 to corner 2, which is why the corners must
    // run around the quad; a zigzag order would make the triangles overlap.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++quads_;
}

void RenderContext::FillRect(const Rect& r, const Color& color, BlendMode blend) {
    const Vector2 c[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A null texture is compared like any other in Begin, so fills placed between textured draws
    // split the batch.
    DrawQuad(nullptr, c, uv, color, blend);
}

void RenderContext::DrawSprite(const Sprite& sprite, const Matrix4& toPixels, const Color& color, bool flipX,
                               bool flipY, BlendMode blend) {
    const Rect b = sprite.localBounds();
    float x0 = b.xMin(), x1 = b.xMax(), y0 = b.yMin(), y1 = b.yMax();
    // Flips mirror about the pivot, like a negative scale.
    if (flipX) {
        // Negating swaps the roles of the edges: bounds from -1 to 3 become -3 to 1, and x0 stays
        // the smaller one.
        const float left = -x1;
        x1 = -x0;
        x0 = left;
    }
    if (flipY) {
        const float bottom = -y1;
        y1 = -y0;
        y0 = bottom;
    }
    const Rect uv = sprite.uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax(), vTop = uv.yMin(), vBottom = uv.yMax();
    // Moving the bounds only shifts an off-centre sprite; swapping the texture edges is what
    // mirrors the picture itself.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    // Local y grows upward; the texture's v grows downward.
    const Vector2 corners[4] = {Apply(toPixels, x0, y1), Apply(toPixels, x1, y1), Apply(toPixels, x1, y0),
                                Apply(toPixels, x0, y0)};
    const Vector2 uvs[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    DrawQuad(sprite.texture().get(), corners, uvs, color, blend);
}

void RenderContext::DrawSlicedSprite(const Sprite& sprite, const Matrix4& toPixels, Vector2 size,
                                     const Color& color, BlendMode blend) {
    const Vector2 p = sprite.pivot();
    // The pivot is a fraction of the size, so the pivot point lands on the local origin: pivot
    // (0.5, 0.5) with size 4 by 2 gives a rect starting at (-2, -1).
    const Rect local{-p.x * size.x, -p.y * size.y, size.x, size.y};
    const float ppu = sprite.pixelsPerUnit();
    DrawSliced(sprite.texture().get(), sprite.rect(), sprite.border(), local, sprite.border() / ppu, toPixels,
               color, blend);
}

void RenderContext::DrawSliced(const Texture* texture, const Rect& src, Vector4 border, const Rect& local,
                               Vector4 lb, const Matrix4& toPixels, const Color& color, BlendMode blend) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    // Shrink the borders when the target is smaller than both borders together.
    if (lb.x + lb.z > local.width && lb.x + lb.z > 0) {
        // Keeps the ratio of the two borders: 3 and 1 on a width of 2 give k = 0.5, so 1.5 and
        // 0.5, and the middle column vanishes. A negative width counts as 0.
        const float k = std::max(local.width, 0.f) / (lb.x + lb.z);
        lb.x *= k;
        lb.z *= k;
    }
    if (lb.y + lb.w > local.height && lb.y + lb.w > 0) {
        const float k = std::max(local.height, 0.f) / (lb.y + lb.w);
        lb.y *= k;
        lb.w *= k;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float xs[4] = {local.xMin(), local.xMin() + lb.x, local.xMax() - lb.z, local.xMax()};
    const float ys[4] = {local.yMin(), local.yMin() + lb.y, local.yMax() - lb.w, local.yMax()};  // up
    // Uses the unshrunk source border, so a shrunken corner still shows all of its art, only
    // smaller.
    const float us[4] = {src.xMin() / tw, (src.xMin() + border.x) / tw, (src.xMax() - border.z) / tw,
                         src.xMax() / tw};
    // v from the top: local bottom is the source's bottom edge.
    const float vs[4] = {src.yMax() / th, (src.yMax() - border.y) / th, (src.yMin() + border.w) / th,
                         src.yMin() / th};
    Vertex v[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) v[j * 4 + i] = Vertex{Apply(toPixels, xs[i], ys[j]), color, {us[i], vs[j]}};
    }
    // Nine cells of two triangles each need at most 9 * 6 = 54 indices.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;  // empty cell
            // The grid has four vertices per row, so the one above a is a + 4. The centre cell (i
            // = 1, j = 1) uses 5, 6, 10 and 9.
            const int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
            for (int k : {a, b, c, a, c, d}) idx[n++] = k;
        }
    }
    DrawTriangles(texture, v, 16, idx, n, blend);
    // The whole 9-slice counts as one quad; DrawTriangles adds nothing to this count.
    ++quads_;
}

void RenderContext::PushClip(const SDL_Rect& rect) {
    Flush();
    SDL_Rect r = rect;
    if (!clips_.empty()) {
        SDL_Rect out;
        // Without overlap the new clip gets zero size at the outer clip's corner, so clips nested
        // inside it stay empty too.
        if (!SDL_IntersectRect(&clips_.back(), &rect, &out)) out = {clips_.back().x, clips_.back().y, 0, 0};
        r = out;
    }
    r.w = std::max(r.w, 0);
    r.h = std::max(r.h, 0);
    clips_.push_back(r);
    backend_.SetClip(&clips_.back());
}

void RenderContext::PopClip() {
    if (clips_.empty()) return;
    Flush();
    clips_.pop_back();
    // Brings back the enclosing clip, or no clip once the last one is gone. A pop without a push
    // has already returned above.
    backend_.SetClip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace engine
