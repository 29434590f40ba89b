/*
 * Builds the meshes for sprites and raw textures in the rectangle's local units. Image picks one
 * of three ways: one stretched quad, up to nine quads cut along the sprite's border, or a partial
 * fill made of a smaller quad or a triangle fan. RawImage cuts its quad at whole texture repeats
 * instead. Local y runs up while texture v runs down, so each path flips v when it pairs corners
 * with uvs. Graphic::BuildMesh has already checked that there is a RectTransform before these
 * methods run.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Turns a local point into the sprite's uv, so a cut shape shows the matching part of the picture
// instead of squeezing all of it. With a rectangle 100 high and v from 0 to 1, a point 25 above
// the bottom gets v 0.75.
struct UvMap {
    Rect rect;  // local rectangle the whole sprite covers
    Rect uv;    // sprite uv (uv.y = top v)
    Vector2 At(Vector2 p) const {
        const float fx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0.f;
        const float fy = rect.height != 0 ? (p.y - rect.y) / rect.height : 0.f;
        return {uv.x + fx * uv.width, uv.yMax() - fy * uv.height};
    }
};

Rect FullUv(const Sprite* s) { return s ? s->uvRect() : Rect{0, 0, 1, 1}; }

// The point where a ray from `c` at `angle` (radians) leaves the rectangle.
Vector2 Exit(const Rect& r, Vector2 c, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // In floats the cosine of 90 degrees is a tiny negative number, not 0. From a centre on the
    // left edge that would count as leaving at once through that edge, with t = 0, and the point
    // would collapse onto the centre.
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    // The nearest side in the ray's direction wins, so t shrinks to the smallest distance.
    float t = 1e30f;
    if (dx > 0) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < 0) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > 0) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < 0) t = std::min(t, (r.yMin() - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void Image::SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.f, 1.f); }

Vector2 Image::nativeSize() const {
    if (!sprite) return {0, 0};
    // A sprite 64 pixels wide at 200 pixels per unit, with a reference of 100, is 32 units wide.
    const float k = referencePixelsPerUnit() / sprite->pixelsPerUnit();
    return {sprite->rect().width * k, sprite->rect().height * k};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // The anchors meet first so that the size delta stands for the whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(nativeSize());
}

Rect Image::DrawingRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite || sprite->rect().height <= 0 || r.height <= 0) return r;
    // Fit the sprite's aspect inside the rectangle, placed by the pivot.
    const float spriteAspect = sprite->rect().width / sprite->rect().height;
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rectTransform()->pivot();
    // The sprite is wider than the rectangle in proportion: keep the width and lower the height.
    // Otherwise the height stays: a square sprite in 200 x 100 becomes 100 wide, and pivot 0.5
    // moves it 50 to the right.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(UIMesh& mesh) {
    const Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return;
    mesh.UseTexture(sprite ? sprite->texture().get() : nullptr);
    // Slicing takes the full rectangle, not the one fitted to the aspect. A sliced image whose
    // sprite has no border is drawn as a simple one.
    if (type == Type::Sliced && sprite && sprite->hasBorder()) {
        AddSliced(mesh, rectTransform()->rect());
    } else if (type == Type::Filled) {
        AddFilled(mesh, r);
    } else {
        mesh.AddRect(r, FullUv(sprite.get()), color());
    }
}

void Image::AddSliced(UIMesh& mesh, const Rect& r) const {
    const Vector4 b = sprite->border();  // l, b, r, t in texture pixels
    // A 10 pixel border at equal pixels per unit and multiplier 2 becomes 5 units. The lower bound
    // keeps a zero or negative multiplier from dividing by zero or turning the border round.
    const float k = referencePixelsPerUnit() / sprite->pixelsPerUnit() / std::max(pixelsPerUnitMultiplier, 1e-4f);
    Vector4 lb = b * k;
    // Borders wider than the rectangle shrink together.
    if (lb.x + lb.z > r.width && lb.x + lb.z > 0) {
        // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, which keeps their
        // proportion and leaves the middle column empty.
        const float s = r.width / (lb.x + lb.z);
        lb.x *= s;
        lb.z *= s;
    }
    if (lb.y + lb.w > r.height && lb.y + lb.w > 0) {
        const float s = r.height / (lb.y + lb.w);
        lb.y *= s;
        lb.w *= s;
    }
    const Texture& tex = *sprite->texture();
    const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    const Rect src = sprite->rect();
    const float xs[4] = {r.xMin(), r.xMin() + lb.x, r.xMax() - lb.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + lb.y, r.yMax() - lb.w, r.yMax()};
    // Uses the unscaled border b: shrinking the corners on screen must not change which texels
    // they show. The vs below start at the sprite's bottom, its largest v, to match ys.
    const float us[4] = {src.xMin() / tw, (src.xMin() + b.x) / tw, (src.xMax() - b.z) / tw, src.xMax() / tw};
    const float vs[4] = {src.yMax() / th, (src.yMax() - b.y) / th, (src.yMin() + b.w) / th, src.yMin() / th};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Columns or rows that shrank to nothing add no quads.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            mesh.AddRect(cell, uv, color());
        }
    }
}

void Image::AddFilled(UIMesh& mesh, const Rect& r) const {
    const float f = fillAmount_;
    if (f <= 0.f) return;
    const UvMap map{r, FullUv(sprite.get())};
    const Color c = color();
    auto addRect = [&](const Rect& part) {
        // The part's lower left corner has the larger v, so the uv rectangle starts at b.y and its
        // height is a.y - b.y.
        const Vector2 a = map.At({part.xMin(), part.yMin()}), b = map.At({part.xMax(), part.yMax()});
        mesh.AddRect(part, {a.x, b.y, b.x - a.x, a.y - b.y}, c);
    };
    if (fillMethod == FillMethod::Horizontal) {
        // A quarter of a width of 200 is 50; from the right origin the strip starts at xMax - 50.
        const float w = r.width * f;
        addRect({fillOrigin == Right ? r.xMax() - w : r.x, r.y, w, r.height});
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * f;
        addRect({r.x, fillOrigin == Top ? r.yMax() - h : r.y, r.width, h});
        return;
    }
    // A full fill needs no fan, and at 360 degrees its start and end would fall on the same point.
    if (f >= 1.f) {
        addRect(r);
        return;
    }
    // Radial: a fan from the centre point through the rectangle's edge, from the start angle
    // over f of the full sweep. Angles in degrees, counter-clockwise from +x.
    Vector2 centre;
    float startCw = 0, sweep = 360;
    // Keeps an origin outside 0..3 from reading past the tables below.
    const int o = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        sweep = 90;
        const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        // The start angles are for a clockwise sweep that stays inside the rectangle: bottom left
        // runs from 90 down to 0, top left from 0 down to -90.
        const float starts[4] = {90, 0, -90, 180};
        centre = corners[o];
        startCw = starts[o];
    } else if (fillMethod == FillMethod::Radial180) {
        sweep = 180;
        const Vector2 mids[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        // From the middle of the bottom edge the sweep runs from 180 down to 0, from the left edge
        // from 90 down to -90.
        const float starts[4] = {180, 90, 0, 270};
        centre = mids[o];
        startCw = starts[o];
    } else {
        const float starts[4] = {-90, 0, 90, 180};
        centre = r.center();
        startCw = starts[o];
    }
    // Clockwise runs down from the start; counter-clockwise runs up from the sweep's far end.
    const float dir = fillClockwise ? -1.f : 1.f;
    // Radial90 from the bottom left at half fill covers 90 down to 45 clockwise, and 0 up to 45
    // counter-clockwise.
    const float start = fillClockwise ? startCw : startCw - sweep;
    const float end = start + dir * sweep * f;

    std::vector<Vector2> points;
    points.push_back(Exit(r, centre, start * kDeg2Rad));
    // Corners strictly inside the swept range, in sweep order.
    std::vector<std::pair<float, Vector2>> inside;
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (const Vector2& k : corners) {
        const Vector2 d = k - centre;
        // For Radial90 the centre is itself a corner, which has no direction from itself.
        if (glm::length(d) < 1e-5f) continue;
        const float a = std::atan2(d.y, d.x) * kRad2Deg;
        // Measures how far along the sweep the corner lies, brought into 0..360. For a half fill
        // of a square, clockwise from the top (start 90), the top right corner at 45 gives 45 and
        // the bottom right at -45 gives 135, both inside 180; the top left at 135 gives -45, so
        // 315, and is left out.
        float rel = std::fmod((a - start) * dir, 360.f);
        if (rel < 0) rel += 360.f;
        // Corners right at either end are dropped because Exit already supplies those points;
        // keeping them would add triangles without area.
        if (rel > 1e-4f && rel < sweep * f - 1e-4f) inside.emplace_back(rel, k);
    }
    // The corners were tested in a fixed order, but the fan must follow the sweep or its triangles
    // would overlap.
    std::sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [rel, k] : inside) points.push_back(k);
    points.push_back(Exit(r, centre, end * kDeg2Rad));

    const int ci = mesh.AddVertex({centre, c, map.At(centre)});
    int prev = mesh.AddVertex({points[0], c, map.At(points[0])});
    // Each triangle shares the centre and the previous edge point, so n points give n - 1
    // triangles.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const int cur = mesh.AddVertex({points[i], c, map.At(points[i])});
        mesh.AddTriangle(ci, prev, cur);
        prev = cur;
    }
}

// ---------------------------------------------------------------- RawImage

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    rt->SetAnchorMax(rt->anchorMin());
    // Counts only the part shown: a texture 256 wide with a uv width of 0.5 becomes 128 wide.
    rt->SetSizeDelta({texture->width() * uvRect_.width, texture->height() * uvRect_.height});
}

void RawImage::OnPopulateMesh(UIMesh& mesh) {
    const RectTransform* rt = rectTransform();
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    mesh.UseTexture(texture.get());
    const Color c = color();
    const Rect uv = uvRect_;
    if (uv.width == 0 || uv.height == 0) return;
    // Split at whole texture repeats so each piece samples inside 0..1 (backends clamp).
    const float u0 = std::min(uv.xMin(), uv.xMax()), u1 = std::max(uv.xMin(), uv.xMax());
    // A negative uv width or height mirrors the texture, so the bounds are put in order for the
    // loops below.
    const float v0 = std::min(uv.yMin(), uv.yMax()), v1 = std::max(uv.yMin(), uv.yMax());
    constexpr int kMaxCells = 32;
    // Limits the number of quads: a range crossing more than 32 repeats on either axis is drawn as
    // the whole texture once.
    if ((std::floor(u1) - std::floor(u0)) > kMaxCells || (std::floor(v1) - std::floor(v0)) > kMaxCells) {
        mesh.AddRect(r, {0, 0, 1, 1}, c);
        return;
    }
    // Inverse of the uv rectangle: finds where a given u falls on screen. A negative width makes x
    // fall as u rises.
    const auto toX = [&](float u) { return r.x + (u - uv.x) / uv.width * r.width; };
    const auto toY = [&](float v) { return r.y + (v - uv.y) / uv.height * r.height; };
    // With u from 0.5 to 1.5 over a width of 200, the first piece covers x 0 to 100 with u 0.5 to
    // 1, and the second x 100 to 200 with u 0 to 0.5.
    for (float cu = std::floor(u0); cu < u1; cu += 1.f) {
        const float a = std::max(u0, cu), b = std::min(u1, cu + 1.f);
        // Rounding can leave slivers at a repeat's edge; they are skipped.
        if (b - a <= 1e-6f) continue;
        for (float cv = std::floor(v0); cv < v1; cv += 1.f) {
            const float p = std::max(v0, cv), q = std::min(v1, cv + 1.f);
            if (q - p <= 1e-6f) continue;
            float x0 = toX(a), x1 = toX(b), y0 = toY(p), y1 = toY(q);
            float ua = a - cu, ub = b - cu;
            // uv is from the bottom (v up); textures run v down from the top.
            float vt = 1.f - (q - cv), vb = 1.f - (p - cv);
            // Happens when mirrored. Positions and uvs swap together, so the quad's corners keep
            // their order and the picture stays flipped.
            if (x0 > x1) {
                std::swap(x0, x1);
                std::swap(ua, ub);
            }
            if (y0 > y1) {
                std::swap(y0, y1);
                std::swap(vt, vb);
            }
            const UIVertex quad[4] = {{{x0, y0}, c, {ua, vb}}, {{x0, y1}, c, {ua, vt}},
                                      {{x1, y1}, c, {ub, vt}}, {{x1, y0}, c, {ub, vb}}};
            mesh.AddQuad(quad);
        }
    }
}

}  // namespace engine
