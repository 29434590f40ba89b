/*
 * Takes the player from the consent buttons through sign-in to the game scene. OnSinginBtn calls
 * LoadGame directly when already logged in, or else from the login answer. LoadGame starts a scene
 * load that may not activate yet, along with a bar tween or, without a bar, a plain wait of the
 * same length. Update watches for both to be done and then starts FinishLoad, which fills the bar
 * and lets the scene in.
 */
#include "ui/screens/UILoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TweenShortcuts.h"
#include "platform/YSDKApi.h"
#include "ui/framework/UIPopAnimate.h"
#include "data/URLConfig.h"

using namespace engine;

void UILoading::Start() {
    if (Image* title = imgTitle.Get()) title->SetNativeSize();
    if (GameObject* g = Loading.Get()) g->SetActive(false);
    OnYsdkInit();
    Application::SetKeepScreenAwake(true);
}

void UILoading::OnButtonDown(const std::string& type) {
    if (type == "agreement") {
        URLConfig::Load();
        Application::OpenURL(URLConfig::userAgreement);
    } else if (type == "privacy") {
        URLConfig::Load();
        Application::OpenURL(URLConfig::userPrivacy);
    } else if (type == "agree") {
        if (GameObject* pop = loaderPopTips.Get()) {
            if (auto* anim = pop->GetComponent<UIPopAnimate>()) anim->OnPlayAnimationOut();
            else pop->SetActive(false);
        }
        Prefs::SetInt(kAgreeKey, 1);
        isOn = true;
        OnYsdkInit();
    } else if (type == "cancel") {
        Application::Quit();
    }
}

void UILoading::OnYsdkInit() {
    // Start and the "agree" button both come through here, so the bridge is initialised only if it
    // is not yet.
    if (!YSDKApi::Instance().HasInited()) YSDKApi::Instance().Init();
    isOn = true;
}

void UILoading::OnSinginBtn() {
    if (!isOn) return;
    Prefs::SetInt(kAgreeKey, 1);
    Prefs::SetInt(kSinginKey, 1);
    if (YSDKApi::Instance().HasLogin()) {
        LoadGame();
        return;
    }
    Ref<UILoading> self(this);
    // The answer may come after this screen is destroyed, hence a reference instead of a bare
    // this.
    YSDKApi::Instance().Login([self](bool succeed) {
        UILoading* ui = self.Get();
        if (!ui) return;  // the loading screen is gone (the game scene is in)
        if (succeed) {
            ui->LoadGame();
        } else {
            Log::Warning("UILoading: sign-in failed; the sign-in button stays available");
        }
    });
}

void UILoading::LoadGame() {
    // The login handler stays stored and runs again at every later answer: one load is enough.
    if (mAysncLoad) return;
    if (GameObject* g = Loading.Get()) g->SetActive(true);
    if (GameObject* g = Singin.Get()) g->SetActive(false);
    mAysncLoad = SceneManager::LoadSceneAsync(kGameScene);
    // Keeps a quickly loaded scene from replacing the screen before the bar has run; FinishLoad
    // lifts it.
    mAysncLoad->allowSceneActivation = false;
    if (onGameSceneActive) mAysncLoad->completed = onGameSceneActive;
    Image* bar = imgBar.Get();
    if (!bar) {
        Log::Warning("UILoading: no loading bar; the load keeps its time without one");
        StartRoutine(WaitForBar());
        return;
    }
    Ref<UILoading> self(this);
    // Clearing isGoWeChatLogin is the signal that the bar's part is over; WaitForBar gives the
    // same signal.
    DOFillAmount(bar, kBarLoaded, kBarSeconds).SetId(gameObject()).OnComplete([self] {
        if (UILoading* ui = self.Get()) ui->isGoWeChatLogin = false;
    });
}

void UILoading::Update() {
    // Both conditions must hold: a load ready after 1 s still waits for the bar's 3 s, and a 5 s
    // load holds back a finished bar. The two flags set below make FinishLoad start once.
    if (!mAysncLoad || mAysncLoad->progress() < kBarLoaded || isGoWeChatLogin) return;
    isGoWeChatLogin = true;
    if (isPreLogin) return;
    isPreLogin = true;
    StartRoutine(FinishLoad());
}

Routine UILoading::WaitForBar() {
    co_await Wait(kBarSeconds);
    isGoWeChatLogin = false;
}

Routine UILoading::FinishLoad() {
    if (Image* bar = imgBar.Get()) DOFillAmount(bar, 1.f, kFinishSeconds).SetId(gameObject());
    co_await Wait(kFinishSeconds);
    // With the 3 s bar before it, the switch comes no sooner than about 3.33 s after LoadGame.
    if (mAysncLoad) mAysncLoad->allowSceneActivation = true;
}
