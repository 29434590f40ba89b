#pragma once
// The game scene's board component: registers the cup and theme roots, turns tap events into
// the level controller's tap handling, and runs the per-frame checks.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Game : public engine::Component {
public:
    // Parent of the three world cups, and parent under which the theme is loaded.
    engine::Ref<engine::GameObject> cupRoot;
    engine::Ref<engine::GameObject> themeRoot;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnFruitClick(engine::GameObject* target);
    void OnPropClick(engine::GameObject* target);
};
