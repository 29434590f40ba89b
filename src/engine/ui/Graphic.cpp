/*
 * Turns a graphic into triangles on screen. Draw works out the tint, has BuildMesh collect the
 * subclass's geometry and pass it through the mesh effects, then moves the vertices to pixels and
 * sends them out in as few runs as the textures allow. While the mesh is built, drawnBy_ names the
 * drawing canvas, so unit scaling follows that canvas rather than the nearest one above.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { gameObject()->UseTransform<RectTransform>(); }

// Null when the object has another kind of transform, so callers check the result.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// A disabled canvas does not end the search; it goes on with the object's other canvases and then
// its parents.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

float Graphic::referencePixelsPerUnit() const {
    const Canvas* c = drawingCanvas();
    return c ? c->rootCanvas()->referencePixelsPerUnit : 100.f;
}

void Graphic::CrossFadeColor(const Color& target, float duration) {
    // Read before the other fields change, so a fade that interrupts another starts from the
    // colour now showing. White to black over 0.2 s, interrupted after 0.1 s, goes on from
    // mid-grey.
    tintFrom_ = tint();
    tintTo_ = target;
    tintStart_ = Time::unscaledTime();
    tintDuration_ = std::max(duration, 0.f);
}

// A duration of zero or less shows the target at once.
Color Graphic::tint() const {
    if (tintDuration_ <= 0) return tintTo_;
    const float t = static_cast<float>((Time::unscaledTime() - tintStart_) / tintDuration_);
    return t >= 1.f ? tintTo_ : Color::Lerp(tintFrom_, tintTo_, std::max(t, 0.f));
}

bool Graphic::ContainsLocalPoint(Vector2 p) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void Graphic::BuildMesh(UIMesh& mesh) {
    mesh.Clear();
    if (!rectTransform()) return;
    OnPopulateMesh(mesh);
    const auto& comps = gameObject()->components();
    // Each effect receives the mesh as the one before left it, so component order changes the
    // result. An emptied mesh ends the loop.
    for (std::size_t i = 1; i < comps.size() && !mesh.empty(); ++i) {
        if (comps[i].get() == this) continue;
        if (auto* e = dynamic_cast<BaseMeshEffect*>(comps[i].get()); e && e->enabled() && !e->IsDestroying()) {
            e->ModifyMesh(mesh, *this);
        }
    }
}

void Graphic::Draw(RenderContext& ctx, const Matrix4& canvasToPixels, float groupAlpha, const Canvas* drawnBy) {
    const Color t = tint();
    // Group alpha 0.5 with tint alpha 0.5 leaves 0.25 of the vertex alpha. At zero the mesh is not
    // even built.
    const float alphaScale = groupAlpha * t.a;
    if (alphaScale <= 0.f) return;
    // Kept between calls to reuse their memory. All graphics drawn on a thread share them, so
    // building a mesh must not call Draw.
    thread_local UIMesh mesh;
    thread_local std::vector<Vertex> pixels;
    drawnBy_ = drawnBy;
    BuildMesh(mesh);
    drawnBy_ = nullptr;
    if (mesh.empty()) return;
    const Matrix4 m = canvasToPixels * transform()->localToWorldMatrix();
    pixels.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const UIVertex& v = mesh.vertices[i];
        const Vector4 p = m * Vector4(v.position.x, v.position.y, 0.f, 1.f);
        pixels[i] = Vertex{{p.x, p.y}, {v.color.r * t.r, v.color.g * t.g, v.color.b * t.b, v.color.a * alphaScale}, v.uv};
    }
    const int n = static_cast<int>(pixels.size());
    // Neighbouring runs of one texture (a shadow and its original) go out as one draw.
    std::size_t i = 0;
    // Merging needs adjoining indices as well as the same texture, since one draw takes one
    // unbroken index range. Runs A 0-5, A 6-11, B 12-17 become two draws.
    while (i < mesh.subMeshes.size()) {
        const UISubMesh& s = mesh.subMeshes[i];
        int count = s.indexCount;
        std::size_t j = i + 1;
        while (j < mesh.subMeshes.size() && mesh.subMeshes[j].texture == s.texture &&
               mesh.subMeshes[j].firstIndex == s.firstIndex + count) {
            count += mesh.subMeshes[j].indexCount;
            ++j;
        }
        if (count > 0) ctx.DrawTriangles(s.texture, pixels.data(), n, mesh.indices.data() + s.firstIndex, count);
        i = j;
    }
}

void Shadow::ModifyMesh(UIMesh& mesh, const Graphic&) {
    mesh.AddCopiesBehind({effectDistance}, effectColor_, useGraphicAlpha);
}

void Outline::ModifyMesh(UIMesh& mesh, const Graphic&) {
    // Both signs of both axes are used, so (1, -1) and (1, 1) give the same four diagonal copies,
    // only in another order.
    const Vector2 d = effectDistance;
    mesh.AddCopiesBehind({{-d.x, d.y}, {d.x, d.y}, {-d.x, -d.y}, {d.x, -d.y}}, effectColor_, useGraphicAlpha);
}

}  // namespace engine
