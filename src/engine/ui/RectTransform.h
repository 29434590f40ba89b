#pragma once
// A layout rectangle: the Transform of UI objects. Its rectangle is placed by anchors (a
// region of the parent's rectangle, normalised), a pivot (normalised in its own rectangle),
// the pivot's offset from the anchors (anchoredPosition) and the size beyond the anchors'
// extent (sizeDelta). All values are in the parent's local units (canvas reference pixels).
//
// The anchored position is what a layout keeps: when the parent's rectangle changes, the local
// position of every child follows at once, so world positions read right after a change are
// current. Moving the Transform directly (SetPosition, SetLocalPosition, tweens) rewrites the
// anchored position. Put it on an object with go->UseTransform<RectTransform>().
#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const { return anchored_; }
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Edge offsets: lower-left corner from the lower-left anchor, upper-right from the upper-right.
    Vector2 offsetMin() const { return anchored_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const { return anchored_ + sizeDelta_ * (Vector2(1) - pivot_); }
    void SetOffsetMax(Vector2 v);

    // The rectangle in local units, relative to the pivot (x, y = lower-left corner).
    Rect rect() const { return rect_; }
    Vector2 size() const { return {rect_.width, rect_.height}; }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors (0,0)-(1,1) and zero offsets: the rectangle covers its parent's.
    void Stretch();

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;

    std::unique_ptr<Transform> CloneTransform() const override;

protected:
    void OnParentChanged() override;
    void OnPlacementChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Recomputes the rectangle from the parent's, puts the local position at the anchored
    // position and passes a changed rectangle on to the children.
    void Relayout();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchored_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Rect rect_{-50, -50, 100, 100};
    // The parent rectangle last laid out against; kept while the object has no parent, so a
    // detached copy lays out like its original until it is parented.
    Rect parentRect_{0, 0, 0, 0};
    Vector2 syncedLocal_{0, 0};
    bool syncing_ = false;
    bool attached_ = false;
};

}  // namespace engine
