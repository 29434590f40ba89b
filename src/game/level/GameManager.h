#pragma once
// Scene-level operations of the game scene (reload the scene, go to the collection scene) and
// the empty advertising and rating hooks; nothing in the game calls them.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"

class GameManager : public engine::Component {
public:
    static inline engine::InstanceSlot<GameManager> Instance;
    static inline bool hasInited = false;
    static inline bool SkipHomeMenuFlag = false;
    static inline bool WEED_OUT_MODE = false;

    engine::Ref<engine::GameObject> DebugLevelCanvas;
    bool useGameSave = true;

    void Awake() override;
    void StartGame();
    void GoToCollectScene();
    void ResetGame() {}
    void PauseGame() {}
    void ForceGameOver() {}
    void OnCheckAppRate() {}
    void ShowBannerAd() {}
    void HideBanner() {}
    void ShowFullscreenAd(std::function<void()> /*callback*/) {}

private:
    // Waits 0.5 s, silences the effects, stops every tween and reloads the current scene.
    engine::Routine _ResetGame();
};
