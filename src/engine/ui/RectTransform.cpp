/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position.
 * Setters change the stored values and then call Relayout, which hands a changed rectangle down to
 * child RectTransforms. Control also runs the other way: when the Transform is moved directly,
 * OnPlacementChanged derives the anchored position from the new local position. The syncing_ flag
 * and syncedLocal_ keep these two directions from answering each other.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

// Without a parent the last rectangle used still counts. A parent that is a plain Transform acts
// as an empty rectangle at its origin, so anchors have no extent there.
Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (!p) return parentRect_;
    if (const auto* rp = dynamic_cast<const RectTransform*>(p)) return rp->rect_;
    return {0, 0, 0, 0};
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
    // The pivot picks the point between the two anchors: with anchors 0 and 1 and pivot 0.25, the
    // reference lies a quarter of the way across the parent.
    const Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return {p.x + p.width * a.x, p.y + p.height * a.y};
}

void RectTransform::Relayout() {
    const Rect p = ParentRect();
    parentRect_ = p;
    const Vector2 size = Vector2(p.width, p.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const Vector2 want = AnchorReference(p) + anchored_;
    const Vector3 local = localPosition();
    if (want.x != local.x || want.y != local.y) {
        // SetLocalPosition can report back through OnPlacementChanged; the flag makes that call
        // return before it rewrites anchored_.
        syncing_ = true;
        SetLocalPosition({want.x, want.y, local.z});
        syncing_ = false;
    }
    syncedLocal_ = want;
    // Children are laid out against this rectangle and not against its position, so a mere move
    // ends here and the recursion stops at the first unchanged rectangle.
    if (r == rect_) return;
    rect_ = r;
    for (Transform* child : children()) {
        if (auto* rc = dynamic_cast<RectTransform*>(child)) rc->Relayout();
    }
}

void RectTransform::OnPlacementChanged() {
    if (syncing_ || !gameObject()) return;
    const Vector3 local = localPosition();
    if (!attached_) {
        // Just put on its object: keep where the object is.
        attached_ = true;
        anchored_ = Vector2(local) - AnchorReference(ParentRect());
        Relayout();
        return;
    }
    // Only a change of x or y since the last sync is a move the anchored position has to follow.
    if (local.x == syncedLocal_.x && local.y == syncedLocal_.y) return;
    anchored_ = Vector2(local) - AnchorReference(ParentRect());
    syncedLocal_ = Vector2(local);
}

void RectTransform::OnParentChanged() {
    if (!gameObject()) return;
    Relayout();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Relayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Relayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchored_ = v;
    Relayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Relayout();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    // The upper-right corner stays put: the size shrinks by d while the pivot moves by the share
    // of d that lies on its side. With pivot 0.5 and d = 10, the size loses 10 and the position
    // gains 5.
    sizeDelta_ -= d;
    anchored_ += d * (Vector2(1) - pivot_);
    Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchored_ += d * pivot_;
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect p = ParentRect();
    const float parentSize = i == 0 ? p.width : p.height;
    // The anchors already contribute their span of the parent. With a parent of 200, anchors 0.25
    // to 0.75 and a wanted size of 150, the delta is 150 - 100 = 50.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    Relayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    const float a = far ? 1.f : 0.f;
    anchorMin_[i] = a;
    anchorMax_[i] = a;
    sizeDelta_[i] = size;
    // At the top or right edge the inset runs inwards, hence the negative sign. Right edge, inset
    // 10, size 80 and pivot 0.5 give -10 - 40 = -50.
    anchored_[i] = far ? -inset - size * (1.f - pivot_[i]) : inset + size * pivot_[i];
    Relayout();
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Zero offsets: no size beyond the anchors, pivot on its anchor reference.
    sizeDelta_ = {0, 0};
    anchored_ = {0, 0};
    Relayout();
}

void RectTransform::GetLocalCorners(Vector3 c[4]) const {
    c[0] = {rect_.xMin(), rect_.yMin(), 0};
    c[1] = {rect_.xMin(), rect_.yMax(), 0};
    c[2] = {rect_.xMax(), rect_.yMax(), 0};
    c[3] = {rect_.xMax(), rect_.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
    GetLocalCorners(c);
    const Matrix4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) c[i] = Vector3(m * Vector4(c[i], 1.f));
}

std::unique_ptr<Transform> RectTransform::CloneTransform() const {
    auto t = std::make_unique<RectTransform>();
    t->anchorMin_ = anchorMin_;
    t->anchorMax_ = anchorMax_;
    t->pivot_ = pivot_;
    t->anchored_ = anchored_;
    t->sizeDelta_ = sizeDelta_;
    t->rect_ = rect_;
    // A copy without a parent computes its anchor reference from this rectangle, so it has to come
    // along with the anchored position.
    t->parentRect_ = parentRect_;
    t->SetLocalPosition(localPosition());
    t->SetLocalRotation(localRotation());
    t->SetLocalScale(localScale());
    t->syncedLocal_ = Vector2(localPosition());
    return t;
}

}  // namespace engine
