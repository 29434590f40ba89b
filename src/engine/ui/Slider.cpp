/*
 * Keeps one value in range and mirrors it in the anchors or fill amount of its rectangles. Pointer
 * input becomes a fraction of the track in UpdateDrag and goes through SetNormalizedValue to Set,
 * where limits, rounding, redraw and notification happen. Code that changes value_ should go
 * through Set so that these stay in step.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Slider::Slider(const Slider& o)
    : Selectable(o), direction(o.direction), minValue(o.minValue), maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers), value_(o.value_) {
    fillRect.Rebase(o.fillRect, o.gameObject());
    handleRect.Rebase(o.handleRect, o.gameObject());
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as 0. Swapped limits still work: from 10
    // to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0.f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.f, 1.f)); }

void Slider::Set(float v, bool notify) {
    // NaN would pass through clamp and stick in value_, so non-finite input leaves the slider as
    // it was.
    if (!std::isfinite(v)) return;
    // clamp needs its limits in order, while minValue may be larger than maxValue.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // The limits or rectangles may have changed though the value did not, so redraw, but
        // without an event.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float nv = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.Get(gameObject())) {
        Image* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            img->SetFillAmount(nv);
        } else {
            Vector2 mn{0, 0}, mx{1, 1};
            // At 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed.
            if (reversed()) mn[a] = 1.f - nv;
            else mx[a] = nv;
            fill->SetAnchors(mn, mx);
        }
    }
    if (RectTransform* handle = handleRect.Get(gameObject())) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Equal anchors on this axis pin the handle to a point, while the other axis stays
        // stretched.
        mn[a] = mx[a] = reversed() ? 1.f - nv : nv;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Applies the limits to the stored value and redraws, without telling listeners.
    Set(value_, false);
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The area the handle (or else the fill) moves in.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get(gameObject())) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area) {
        if (RectTransform* f = fillRect.Get(gameObject())) area = dynamic_cast<RectTransform*>(f->parent());
    }
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, data.position, data.pressEventCamera(), local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    // The local point is measured from the rectangle's lower edge: with x -100 and width 200, a
    // local x of 50 gives 150 / 200 = 0.75, or 0.25 reversed.
    const float t = std::clamp((local[a] - (a == 0 ? r.x : r.y)) / size, 0.f, 1.f);
    SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base call records the press and updates the tint; the value then jumps to the pressed
    // point at once.
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateDrag(data);
}

// Sliding starts at the first movement, without the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
