#pragma once
// The game scene's entry until the HUD and its popups are built: it does what the HUD does when
// created (registers the HUD anchors, starts the services) and when it starts (music, the first
// level), starts the next level on "Game_Start", and stands in for the level passed popup on
// "UIPassLvPopUp_Show": resets the board, advances the level and, after a short pause, posts
// "Game_Start".
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace content {

class GameSceneEntry : public engine::Component {
public:
    std::string TypeName() const override { return "GameSceneEntry"; }

    // Seconds between the cleared board and the next level.
    static constexpr float kNextLevelPause = 1.0f;

    engine::Ref<engine::Canvas> cvs;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::GameObject> trsCupRoot;
    engine::Ref<engine::GameObject> effectTopRoot;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // The level start sequence: the level, its theme, the initial fill and the cups.
    void InitGame();

private:
    void OnPassed();
    engine::Routine NextLevel();
};

}  // namespace content
