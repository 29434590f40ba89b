#pragma once
// The HUD shown while a level is played, and the game scene's entry point: it registers the
// scene anchors and starts the services when created, starts the first level when it starts,
// turns its buttons into prop actions and follows the level's events (score, prop effects,
// level passed, next level).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

class UIGame : public engine::Component, public IUIBtnClickHandler {
public:
    engine::Ref<engine::GameObject> trsCupRoot;
    engine::Ref<engine::Canvas> cvs;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::GameObject> effectTopRoot;
    engine::Ref<engine::GameObject> goKnife;
    engine::Ref<engine::GameObject> goPsKnife_back;
    engine::Ref<engine::GameObject> goPsKnife_front;
    engine::Ref<engine::GameObject> goPsBombCircle_front;
    engine::Ref<engine::GameObject> goPsPosition_front;
    engine::Ref<engine::GameObject> trsScoreStarRoot;
    engine::Ref<engine::Image> imgScorePg;
    engine::Ref<engine::GameObject> goPropRainbow;
    engine::Ref<engine::GameObject> goPsRainbow_front;
    engine::Ref<engine::GameObject> goPropBomb;
    engine::Ref<engine::GameObject> goPropBombImg;
    // Uses left: [0] position, [1] circle bomb, [2] rainbow, [3] knife.
    std::array<engine::Ref<engine::Text>, 4> txtPropArr;
    // The current level's number.
    engine::Ref<engine::Text> txtLevel;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void InitGame();
    void InitTaskProgress();
    void RefreshPropData();
    void OnBtnClick(engine::GameObject* trsTarget) override;
    void EnableKnifePs(bool isEnable);
    void EnableRainbowPs(bool isEnable);
    void EnableBombCircle(bool isEnable);
    void DataScoreDirty(int starIndex);
    void Handle_ShowPassLvPopUp();

    // Editor aids with no caller in the game.
    void EditorBtnPop();
    void EditorPassLv();
    void EditorGenerateBombs();

private:
    void OpenTaskTip();
    // Tells the player of the daily gift once, after the first task tip, so the two do not overlap.
    engine::Routine TellDailyGift();
};
