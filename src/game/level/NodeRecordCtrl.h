#pragma once
// The registry of scene anchors: the board's code never searches the scene, it reads these.
// Each entry is written by the component that owns the object when that component is created
// (the theme, the game scene's Game, the HUD) and replaced by the next one; handles read empty
// once their object is gone.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "services/Singleton.h"

class Theme;

class NodeRecordCtrl : public VellUtils::Singleton<NodeRecordCtrl> {
public:

    // Written by the theme.
    engine::Ref<engine::GameObject> fruitContainer;
    engine::Ref<engine::GameObject> fruitMask;
    engine::Ref<engine::GameObject> barrierContainer;
    engine::Ref<engine::GameObject> borderRoot;
    engine::Ref<engine::GameObject> curPointRoot;
    engine::Ref<Theme> theme;
    // Written by Game.
    engine::Ref<engine::GameObject> themeRoot;
    engine::Ref<engine::GameObject> cupRoot;
    // Written by the HUD.
    engine::Ref<engine::Canvas> canvasGame;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::GameObject> effectTopRoot;
    engine::Ref<engine::GameObject> uiCupRoot;
    engine::Ref<engine::GameObject> goPropRainbow;
    engine::Ref<engine::GameObject> goPropBomb;
};
