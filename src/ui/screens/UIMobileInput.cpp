/*
 * Copies the stick's and button's state into static fields once a frame, and clears them when
 * disabled so that no input stays stuck.
 */
#include "ui/screens/UIMobileInput.h"

#include "engine/platform/Application.h"
#include "ui/widgets/UIJoystick.h"
#include "ui/widgets/UIPressButton.h"

bool UIMobileInput::IsMobile() { return engine::Application::IsMobilePlatform(); }

void UIMobileInput::Awake() { Instance = this; }

void UIMobileInput::Update() {
    if (joystick) {
        IsMoving = joystick->isDragging;
        if (IsMoving) MoveDirection = joystick->direction;
    }
    // Without a button this reads as not held.
    IsAccelerate = accelButton ? accelButton->isTouchDown : false;
}

void UIMobileInput::OnDisable() {
    MoveDirection = {0, 0};
    IsMoving = false;
    // A bridge that is off must not report a button still held.
    IsAccelerate = false;
}
