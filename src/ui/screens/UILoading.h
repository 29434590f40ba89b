#pragma once
// The loading screen, the first thing a player sees: the consent popup over the sign-in group,
// the login through the SDK bridge, then the game scene loaded in the background behind a bar
// (0.9 over 3 s, then 1 over 0.33 s) and switched in once both the bar and the load are ready.
//
// The screen never opens the consent popup itself: the popup's animation starts on its own when
// the scene is made. Consent is stored but not read back, so the popup shows at every start.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

class UILoading : public engine::Component {
public:
    static constexpr const char* kGameScene = "UIGame";
    static constexpr const char* kAgreeKey = "agree";
    static constexpr const char* kSinginKey = "Singin";
    static constexpr float kBarLoaded = 0.9f;
    static constexpr float kBarSeconds = 3.f;
    static constexpr float kFinishSeconds = 0.33f;

    // ---- set on the scene object ----
    engine::Ref<engine::Image> imgBar;
    engine::Ref<engine::Image> imgTitle;
    engine::Ref<engine::GameObject> Singin;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> loaderPopTips;
    // Runs once, right after the game scene has replaced this one (the game's own start-up hook).
    std::function<void()> onGameSceneActive;

    // ---- state ----
    std::shared_ptr<engine::AsyncOperation> mAysncLoad;
    bool isOn = false;
    bool isGoWeChatLogin = true;
    bool isPreLogin = false;

    // The consent popup's buttons: "agreement", "privacy", "agree", "cancel".
    void OnButtonDown(const std::string& type);
    void OnSinginBtn();
    void OnYsdkInit();
    void LoadGame();

    void Start() override;
    void Update() override;

private:
    engine::Routine WaitForBar();
    engine::Routine FinishLoad();
};
