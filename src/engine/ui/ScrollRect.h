#pragma once
// A scroll view: its content rectangle moves inside the viewport (the view's own rectangle when
// none is set) by dragging, horizontally and/or vertically. Released, it keeps moving with the
// drag's speed, slowing by decelerationRate per second (inertia); past the content's edges it
// stretches back elastically (Elastic), stops there (Clamped) or is left free (Unrestricted).
// Normalised position 0..1: 0 = left / bottom, 1 = right / top.
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LocalRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    JJ_COPYABLE(ScrollRect)
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    LocalRef<RectTransform> content;
    LocalRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 60.f;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

    RectTransform* viewRect() const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data, Vector2 delta) override;

protected:
    // View and content extents in the viewport's local units.
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    Bounds viewBounds_, contentBounds_;

private:
    static float RubberDelta(float overStretching, float viewSize);
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 prevPosition_{0, 0};
    Bounds prevView_, prevContent_;
    bool hasPrev_ = false;
};

// Unity-style critically damped spring towards target (what elastic edges use).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
