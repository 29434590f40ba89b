#pragma once
// A prop button's short hint: shown as a tip the first time the prop is pressed in a run, and
// whenever the button is held for kHoldSeconds (a held press shows the hint only: the click
// that ends it does not use the prop).
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventInterfaces.h"

class UIPropHint : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    JJ_COPYABLE(UIPropHint)

    static constexpr float kHoldSeconds = 0.5f;

    // String table key of the hint.
    std::string hintKey;

    // Called by the click: shows the hint when this prop was not pressed before in this run.
    void OnPress();
    // True (once) when the click that just came ends a held press.
    bool ConsumeHold();
    void ShowHint();

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDisable() override;

private:
    engine::Routine HoldRoutine();
    static std::set<std::string>& Shown();
    engine::RoutineId hold_ = 0;
    bool held_ = false;
};
