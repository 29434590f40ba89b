#pragma once
// Keeps its object on another object's position every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class BhvPin : public engine::Component {
public:
    JJ_COPYABLE(BhvPin)

    engine::Ref<engine::Transform> target;

    void Pin(engine::Transform* trans) { target = trans; }
    void UnPin() { target.Reset(); }

    void Update() override;
    void OnDestroy() override { UnPin(); }
};
