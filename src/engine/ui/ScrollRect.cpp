/*
 * Measures the view and the content as boxes in the view's local units, and scrolls by changing
 * the content's anchored position. Drag and wheel handlers place the content as events arrive;
 * LateUpdate then runs the glide, the pull back to the edges and the change event. Both paths
 * share the cached bounds and velocity_. CalculateOffset reads those bounds without refreshing
 * them, so UpdateBounds has to run first whenever the content or view may have moved.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Moves current towards target and updates the caller's velocity, which must be kept between
// calls. From 0 towards 10 at rest, with smoothTime 0.1 and dt 0.02, omega is 20, x is 0.4 and e
// about 0.67, so the step ends near 0.62 with a velocity near 53.6.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        // Out equals target here, so this sets the velocity to zero and the spring comes to rest.
        velocity = (out - target) / dt;
    }
    return out;
}

// Only the settings and the two references carry over: the copy starts with no drag, no velocity,
// no recorded previous frame and an empty onValueChanged.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o), horizontal(o.horizontal), vertical(o.vertical), movementType(o.movementType),
      elasticity(o.elasticity), inertia(o.inertia), decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity) {
    content.Rebase(o.content, o.gameObject());
    viewport.Rebase(o.viewport, o.gameObject());
}

// Null when no viewport resolves and the object's own transform is not a RectTransform, so callers
// have to check.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get(gameObject())) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get(gameObject());
    // Without a view the earlier bounds stay; without content, below, the content box becomes
    // empty.
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // Content corners in the view's space.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4 toView = view->worldToLocalMatrix();
    // Inverted start values let the first corner replace both. Taking min and max over four
    // corners gives an upright box even for rotated content.
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (const Vector3& w : corners) {
        const Vector3 p = Vector3(toView * Vector4(w, 1.f));
        mn = glm::min(mn, Vector2(p));
        mx = glm::max(mx, Vector2(p));
    }
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vector2 size = mx - mn;
    Vector2 centre = (mn + mx) * 0.5f;
    const Vector2 excess = viewBounds_.size() - size;
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            // Shifts the centre so that the added size grows away from the pivot. Content 60 high
            // in a view of 100 has an excess of 40; with pivot 1 the centre drops by 20, so the
            // top edge stays put and the box grows downwards.
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes any gap between content and view edge once the content has
// moved by delta. With a view of 0..100, content of 0..300 and a delta of +20, the content would
// start at 20, so the result is -20. The small tolerance keeps rounding noise from counting as a
// gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        const float minOffset = viewBounds_.min.x - mn.x, maxOffset = viewBounds_.max.x - mx.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = viewBounds_.min.y - mn.y, maxOffset = viewBounds_.max.y - mx.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Maps an overshoot to a shorter visible stretch with the same sign, which approaches viewSize but
// does not reach it. In a view of 100, an overshoot of 100 gives about 35.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.f - 1.f / (std::fabs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// An axis that is switched off keeps its present position. The bounds are measured again after a
// move, so later reads match the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get(gameObject());
    if (!c) return;
    const Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

// Stops a running glide before the drag starts, so old speed does not carry into it.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get(gameObject());
    if (!view || !c) return;
    UpdateBounds();
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.pressEventCamera(),
                                                                  pointerStart_)) {
        return;
    }
    // OnDrag works from this start position and pointerStart_ instead of adding up steps, so the
    // content stays under the pointer and errors do not build up.
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

// velocity_ is left alone, so LateUpdate can carry on with the speed measured during the drag.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_) return;
    RectTransform* view = viewRect();
    RectTransform* c = content.Get(gameObject());
    if (!view || !c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.pressEventCamera(), local)) {
        return;
    }
    UpdateBounds();
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The bounds describe the content where it is now, so the offset needs the distance from
    // there, not from the drag's start.
    const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Adding the offset put the content exactly at the edge; subtracting the damped part lets
        // it pass the edge by that smaller amount.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData&, Vector2 delta) {
    RectTransform* c = content.Get(gameObject());
    if (!c) return;
    UpdateBounds();
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        // With one axis enabled, the larger wheel movement drives it: a vertical view given (3,
        // -1) here scrolls by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped stops at the edge here; Elastic may pass it and is pulled back in LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    scrolling_ = true;
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get(gameObject());
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({0, 0});
    if (dt > 0 && !dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Past an edge the spring takes over this axis from inertia, while the other axis can
            // still glide.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                // A wheel step since the last LateUpdate makes the pull back three times slower,
                // 0.3 instead of 0.1 by default, so it does not fight the wheel as hard.
                const float smooth = scrolling_ ? elasticity * 3.f : elasticity;
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smooth, dt);
                if (std::fabs(speed) < 1.f) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second. Speeds below 1 are cut to zero so
                // that the glide ends.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1.f) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have carried the content past an edge, so the new position is
            // corrected before it is applied.
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Needs prevPosition_ from the previous frame, so it must come before the update below.
        // Blending smooths uneven pointer input: at dt 0.02 the new speed counts for 20 percent.
        const Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (v - velocity_) * std::min(dt * 10.f, 1.f);
    }
    if (!hasPrev_ || viewBounds_ != prevView_ || contentBounds_ != prevContent_ || c->anchoredPosition() != prevPosition_) {
        // The first pass only records the state, so appearing does not count as a change.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevView_ = viewBounds_;
        prevContent_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
    }
    scrolling_ = false;
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
        if (hidden <= 0.f) {
            // Nothing is hidden, so there is no range to divide by; the result is one of the two
            // ends.
            out[a] = viewBounds_.min[a] > contentBounds_.min[a] + 1e-3f ? 1.f : 0.f;
        } else {
            // With a view of 0..100 and content of -50..250, 200 units are hidden and the result
            // is 50 / 200 = 0.25. Content stretched past an edge gives values outside 0..1.
            out[a] = (viewBounds_.min[a] - contentBounds_.min[a]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPositionAxis(v.x, 0);
    SetNormalizedPositionAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = content.Get(gameObject());
    RectTransform* view = viewRect();
    if (!c || !view) return;
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The inverse of normalizedPosition: 0.25 with 200 hidden units puts the content's lower edge
    // 50 below the view's. The value is not clamped.
    const float wantMin = viewBounds_.min[axis] - value * hidden;
    // Content moves in the view's units; its anchored position is in its parent's.
    const float shift = wantMin - contentBounds_.min[axis];
    Vector3 worldShift = view->TransformVector(axis == 0 ? Vector3(shift, 0, 0) : Vector3(0, shift, 0));
    if (Transform* p = c->parent()) worldShift = p->InverseTransformDirection(worldShift) / p->lossyScale();
    Vector2 ap = c->anchoredPosition();
    ap[axis] += axis == 0 ? worldShift.x : worldShift.y;
    if (std::fabs(ap[axis] - c->anchoredPosition()[axis]) > 0.01f) {
        c->SetAnchoredPosition(ap);
        // Ends the glide on this axis, which would otherwise carry the content away from the place
        // just set.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

}  // namespace engine
