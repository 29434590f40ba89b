#pragma once
// Base of the controls: interactable or not (also switched off by canvas groups above), and a
// colour tint of its target graphic for the normal, highlighted (pointer over), pressed and
// disabled looks, faded over colors.fadeDuration.
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalRef.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted; the one on this object when none is set.
    LocalRef<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, active, and allowed by every canvas group above.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }
    Graphic* graphic() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& o);
    void ApplyState(bool instant);

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    State shown_ = State::Normal;
    bool everShown_ = false;
};

}  // namespace engine
