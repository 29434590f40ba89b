#pragma once
// A slider: a value between minValue and maxValue, shown by a fill rectangle (its anchors, or
// the fill amount of a filled image there) and a handle, and set by pressing or dragging along
// its direction.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    JJ_COPYABLE(Slider)
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& o);

    LocalRef<RectTransform> fillRect;
    LocalRef<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    // Places the fill and the handle for the value (after changing the rectangles by hand).
    void UpdateVisuals();

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& data);
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    float value_ = 0.f;
};

}  // namespace engine
