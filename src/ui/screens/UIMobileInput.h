#pragma once
// Publishes the on-screen controls' state for game code to read without holding the controls:
// whether the stick is dragged and where it points, and whether the accelerate button is held.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Math.h"

class UIJoystick;
class UIPressButton;

class UIMobileInput : public engine::Component {
public:
    JJ_COPYABLE(UIMobileInput)

    // The last one created.
    static inline engine::InstanceSlot<UIMobileInput> Instance;
    static inline bool IsAccelerate = false;
    static inline bool IsMoving = false;
    // Kept while the stick is let go, so a mover can coast in the last direction.
    static inline engine::Vector2 MoveDirection{0, 0};
    // Kept for scene data; the stick always keeps its knob in its range.
    static inline bool autoLockInRange = true;

    engine::Ref<UIPressButton> accelButton;
    engine::Ref<UIJoystick> joystick;

    static bool IsMobile();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
};
