#pragma once
// Turns a completed tap on the object's collider into a bus event: "SpriteClick_FruitItem" for
// objects named with "fruitItem", "SpriteClick_PropItem" for "propItem". Taps over the UI and
// taps after the level's tasks are complete are ignored.
#include "engine/core/Component.h"
#include "engine/input/TapReceiver.h"

class SpriteClick : public engine::Component, public engine::TapReceiver {
public:
    JJ_COPYABLE(SpriteClick)

    void OnTap(const engine::PointerEvent& release) override;
};
