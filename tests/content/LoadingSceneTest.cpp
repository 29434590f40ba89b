// The loading scene as the game starts on it: the consent popup over the sign-in group, the
// four consent buttons, sign-in through the login bridge (answered by the test), the background
// load of the game scene behind the bar and the switch no sooner than 3.33 s, the loading dots,
// the second consent window, and the play-time limits started once the game scene is in.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <unistd.h>

#include "data/Lang.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/level/GameScene.h"
#include "content/screens/LoadingScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/TapSDKCtrl.h"
#include "platform/UITapTapHealthTip.h"
#include "platform/YSDKApi.h"
#include "platform/YSDKLoom.h"
#include "services/MyRandom.h"
#include "support/EngineFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/UIGame.h"
#include "ui/screens/UILoading.h"
#include "ui/screens/UILoadingDot.h"
#include "ui/screens/UIPopPrivacyWindow.h"
#include "data/URLConfig.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The native login side: counts the logins; the test answers them.
class CountingSide final : public ILoginSide {
public:
    struct Shared {
        int logins = 0;
        std::shared_ptr<ILoginListener> listener;
    };
    explicit CountingSide(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    void SetupCallback(std::shared_ptr<ILoginListener> l) override { s_->listener = std::move(l); }
    void Init() override {}
    void Login() override { ++s_->logins; }

private:
    std::shared_ptr<Shared> s_;
};

// A kit whose results the test queues; it records what the game asks of it.
class ScriptedKit final : public IAntiAddictionKit {
public:
    struct Shared {
        std::vector<std::string> calls;
        std::deque<AntiAddictionResult> queued;
        std::deque<std::string> failures;
    };
    explicit ScriptedKit(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    void Init(const AntiAddictionConfig&, ResultHandler r, FailureHandler f) override {
        s_->calls.push_back("Init");
        onResult_ = std::move(r);
        onFailure_ = std::move(f);
    }
    void StartUp(bool, const std::string& id) override { s_->calls.push_back("StartUp " + id); }
    void EnterGame() override { s_->calls.push_back("EnterGame"); }
    void LeaveGame() override { s_->calls.push_back("LeaveGame"); }
    void Logout() override { s_->calls.push_back("Logout"); }
    int CurrentUserAgeLimit() const override { return kAgeAdult; }
    void Pump() override {
        auto failures = std::exchange(s_->failures, {});
        auto results = std::exchange(s_->queued, {});
        for (const auto& f : failures) onFailure_(f);
        for (const auto& r : results) onResult_(r);
    }

private:
    std::shared_ptr<Shared> s_;
    ResultHandler onResult_;
    FailureHandler onFailure_;
};

class LoadingSceneTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::Reset();
        dir = fs::temp_directory_path() / ("jj-loading-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(AudioMode::Silent);
        VellUtils::MyRandom::SetSeed(7);
        side = std::make_shared<CountingSide::Shared>();
        YSDKApi::UseLoginSide([s = side] { return std::make_unique<CountingSide>(s); });
        kit = std::make_shared<ScriptedKit::Shared>();
        TapSDKCtrl::I().UseKit(std::make_unique<ScriptedKit>(kit));
        content::RegisterLoadingContent();
        SceneManager::LoadScene(content::kLoadingScene);
        Frames(1);
        ui = Find<UILoading>();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        YSDKApi::UseLoginSide(nullptr);
        Application::Reset();
        Audio::Shutdown();
        Prefs::Close();
        fs::remove_all(dir);
        Prefabs::ForgetLoaded();
    }
    template <class T>
    T* Find() {
        for (GameObject* g : SceneManager::GetActiveScene().roots()) {
            if (T* t = g->GetComponentInChildren<T>(true)) return t;
        }
        return nullptr;
    }
    Button* Btn(const std::string& name) {
        for (GameObject* g : SceneManager::GetActiveScene().roots()) {
            for (Button* b : g->GetComponentsInChildren<Button>(true)) {
                if (b->gameObject()->name() == name) return b;
            }
        }
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    // A click as the button's own wiring delivers it.
    void Click(const std::string& name) {
        if (Button* b = Btn(name)) b->onClick.Invoke();
    }
    void AnswerLogin(bool ok) {
        ASSERT_TRUE(side->listener);
        side->listener->OnResult(ok);
    }
    bool InGame() { return SceneManager::GetActiveScene().name() == content::kGameScene; }
    // Signs in with a successful answer; the load starts in the next frame.
    void SignIn() {
        Click("btnSingin");
        AnswerLogin(true);
        Frames(1);
    }
    double SwitchTime(double readyAt, int* starts);

    fs::path dir;
    std::shared_ptr<CountingSide::Shared> side;
    std::shared_ptr<ScriptedKit::Shared> kit;
    UILoading* ui = nullptr;
};

// The art a windowed start decodes ahead is exactly the set of atlases the scene loads for its
// first frame: one left out waits for its decode, one too many is decoded for nothing.
TEST_F(LoadingSceneTest, TheArtDecodedAheadIsWhatTheFirstFrameLoads) {
    const auto any = Resources::Resolve("atlas/UI.atlas.json");
    ASSERT_TRUE(any);
    std::set<std::string> loaded, warmed(std::begin(content::kLoadingArt), std::end(content::kLoadingArt));
    for (const auto& entry : fs::directory_iterator(any->parent_path())) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".atlas.json";
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const std::string path = "atlas/" + file.substr(0, file.size() - suffix.size());
        if (SpriteAtlas::IsLoaded(path)) loaded.insert(path);
    }
    EXPECT_EQ(loaded, warmed);
}

TEST_F(LoadingSceneTest, StartsWithTheConsentOverTheSignInGroupAndTheBridgeReady) {
    RunFor(0.6);
    GameObject* pop = ui->loaderPopTips.Get();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->activeInHierarchy()) << "the popup opened itself";
    EXPECT_NEAR(pop->GetComponent<UIPopAnimate>()->contentTransform()->localScale().x, 1.f, 1e-3);
    EXPECT_TRUE(ui->Singin->activeInHierarchy());
    EXPECT_FALSE(ui->Loading->activeInHierarchy());
    EXPECT_GT(pop->transform()->GetSiblingIndex(), ui->Singin->transform()->GetSiblingIndex()) << "drawn over it";
    EXPECT_TRUE(ui->isOn);
    EXPECT_TRUE(YSDKApi::Instance().HasInited());
    EXPECT_TRUE(Application::KeepScreenAwake());
    auto* title = dynamic_cast<RectTransform*>(ui->imgTitle->transform());
    ASSERT_TRUE(ui->imgTitle->sprite);
    EXPECT_EQ(title->sizeDelta(), Vector2(860, 600)) << "the title at its natural size";
    EXPECT_NE(E().persistentScene().FindRoot(YSDKLoom::kObjectName), nullptr);
    // Nothing was stored by starting: consent is asked again at every start.
    EXPECT_FALSE(Prefs::HasKey(UILoading::kAgreeKey));
}

TEST_F(LoadingSceneTest, SignInWithoutAgreeProceedsAndStoresBothFlags) {
    Click("btnSingin");
    EXPECT_EQ(Prefs::GetInt(UILoading::kAgreeKey), 1);
    EXPECT_EQ(Prefs::GetInt(UILoading::kSinginKey), 1);
    EXPECT_EQ(side->logins, 1);
    EXPECT_FALSE(ui->Loading->activeSelf()) << "waits for the answer";
    AnswerLogin(true);
    Frames(1);
    EXPECT_TRUE(ui->Loading->activeInHierarchy());
    EXPECT_FALSE(ui->Singin->activeSelf());
    ASSERT_TRUE(ui->mAysncLoad);
    EXPECT_FALSE(ui->mAysncLoad->allowSceneActivation);
}

TEST_F(LoadingSceneTest, ConsentButtons) {
    std::vector<std::string> opened;
    Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Click("btnAgreement");
    Click("btnPrivacy");
    const fs::path docs = fs::canonical(fs::path(JJ_SOURCE_DIR) / "assets/docs");
    EXPECT_EQ(opened, (std::vector<std::string>{Application::FileUrl(docs / "user-agreement.html"),
                                                 Application::FileUrl(docs / "privacy-policy.html")}));
    ui->OnButtonDown("something else");
    EXPECT_FALSE(Prefs::HasKey(UILoading::kAgreeKey));
    Click("btnAgree");
    EXPECT_EQ(Prefs::GetInt(UILoading::kAgreeKey), 1);
    EXPECT_FALSE(Prefs::HasKey(UILoading::kSinginKey));
    RunFor(0.5);
    EXPECT_FALSE(ui->loaderPopTips->activeSelf()) << "closed by its animation";
    EXPECT_TRUE(ui->Singin->activeInHierarchy());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(LoadingSceneTest, CancelQuitsWithoutStoringAnything) {
    Click("btnCancel");
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_FALSE(Prefs::HasKey(UILoading::kAgreeKey));
    EXPECT_FALSE(Prefs::HasKey(UILoading::kSinginKey));
    EXPECT_EQ(side->logins, 0);
}

TEST_F(LoadingSceneTest, AFailedLoginLeavesTheScreenAndASecondPressAsksAgain) {
    Click("btnSingin");
    AnswerLogin(false);
    Frames(1);
    EXPECT_FALSE(YSDKApi::Instance().HasLogin());
    EXPECT_TRUE(ui->Singin->activeInHierarchy());
    EXPECT_FALSE(ui->Loading->activeSelf());
    EXPECT_FALSE(ui->mAysncLoad);
    Click("btnSingin");
    EXPECT_EQ(side->logins, 2);
    AnswerLogin(true);
    Frames(1);
    EXPECT_TRUE(ui->Loading->activeInHierarchy());
    // A later answer runs the stored handler again; the one load goes on.
    auto load = ui->mAysncLoad;
    AnswerLogin(true);
    Frames(1);
    EXPECT_EQ(ui->mAysncLoad, load);
}

// When the game scene replaces the loading scene, in seconds from the successful answer, with
// the load's handle reading ready only from readyAt on.
double LoadingSceneTest::SwitchTime(double readyAt, int* starts) {
    ui->onGameSceneActive = [starts] { ++*starts; };
    Click("btnSingin");
    AnswerLogin(true);
    Frames(1);  // the answer runs: LoadGame
    const double t0 = Time::time() - kFrame;
    const auto real = ui->mAysncLoad;
    if (!real) return -1;
    ui->mAysncLoad = std::make_shared<AsyncOperation>();
    while (Time::time() - t0 < 8) {
        if (Time::time() - t0 >= readyAt && ui->mAysncLoad != real) ui->mAysncLoad = real;
        Frames(1);
        if (InGame()) return Time::time() - t0;
    }
    return -1;
}

// The bar takes 3 s and the last step 0.33 s; a slower load holds the switch until it is ready.
TEST_F(LoadingSceneTest, AQuickLoadStillSwitchesAfter3_33Seconds) {
    int starts = 0;
    const double at = SwitchTime(1.0, &starts);
    EXPECT_GE(at, 3.33 - 1e-6);
    EXPECT_LE(at, 3.33 + 3 * kFrame);
    EXPECT_EQ(starts, 1);
    EXPECT_NE(Find<UIGame>(), nullptr) << "the game scene started itself";
}

TEST_F(LoadingSceneTest, ASlowLoadSwitches0_33SecondsAfterItIsReady) {
    int starts = 0;
    const double at = SwitchTime(5.0, &starts);
    EXPECT_GE(at, 5.33 - 1e-6);
    EXPECT_LE(at, 5.33 + 3 * kFrame);
    EXPECT_EQ(starts, 1);
}

TEST_F(LoadingSceneTest, TheFinalStepRunsOnceWhileTheCheckStaysTrue) {
    int starts = 0;
    ui->onGameSceneActive = [&] { ++starts; };
    SignIn();
    RunFor(3.05);
    ASSERT_TRUE(ui->isPreLogin);
    EXPECT_GT(ui->imgBar->fillAmount(), 0.9f);
    // The frame check reads true again: nothing starts a second time.
    ui->isGoWeChatLogin = false;
    Frames(1);
    ui->isGoWeChatLogin = false;
    RunFor(0.4);
    ASSERT_TRUE(InGame());
    RunFor(0.5);
    EXPECT_EQ(starts, 1);
}

TEST_F(LoadingSceneTest, TheBarFillsTo0_9InThreeSecondsThenToFull) {
    SignIn();
    RunFor(1.5);
    const float mid = ui->imgBar->fillAmount();
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.9f);
    RunFor(1.5);
    EXPECT_NEAR(ui->imgBar->fillAmount(), 0.9f, 0.02f);
    RunFor(0.25);
    EXPECT_GT(ui->imgBar->fillAmount(), 0.93f);
}

TEST_F(LoadingSceneTest, LoadingDotsCycleAfterTheBaseText) {
    Lang::I().SetLanguage(Lang::kChinese);
    SignIn();
    auto* text = ui->Loading->transform()->Find("txtLoading")->gameObject()->GetComponent<Text>();
    ASSERT_NE(text->gameObject()->GetComponent<UILoadingDot>(), nullptr);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        RunFor(0.13);
        seen.push_back(text->text());
        RunFor(0.13);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"正在加载.", "正在加载..", "正在加载...", "正在加载", "正在加载."}));
}

// The real start: the limits start once the game scene is in, with the stored identifier, so
// the health tip opens in the game scene's window manager.
TEST_F(LoadingSceneTest, PlayTimeLimitsStartWhenTheGameSceneIsIn) {
    Lang::I().SetLanguage(Lang::kChinese);
    SignIn();
    RunFor(3.2);
    EXPECT_TRUE(kit->calls.empty()) << "not before the game scene";
    RunFor(0.3);
    ASSERT_TRUE(InGame());
    const std::string guid = Prefs::GetString(TapSDKCtrl::kGuidKey);
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_EQ(kit->calls, (std::vector<std::string>{"Init", "StartUp " + guid}));

    LogCapture capture;
    kit->queued.push_back({500, ""});
    Frames(1);
    EXPECT_TRUE(capture.Contains("TapSDKCtrl: play admitted, age limit 18"));
    EXPECT_EQ(kit->calls.back(), "EnterGame");

    kit->queued.push_back({1095, ""});
    Frames(1);
    ASSERT_TRUE(UIManager::Instance->IsWindowOpen<UITapTapHealthTip>()) << "opened by the game scene's manager";
    auto* tip = Find<UITapTapHealthTip>();
    EXPECT_EQ(tip->txtBtn->text(), "确定");
    tip->BtnSure();
    RunFor(0.5);
    EXPECT_FALSE(Application::IsQuitRequested());

    kit->queued.push_back({1030, ""});
    Frames(1);
    EXPECT_EQ(tip->mType, E_HealthTipType::OverTime);
    EXPECT_EQ(tip->txtBtn->text(), "退出游戏");
    tip->BtnSure();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(kit->calls.back(), "Logout");
}

TEST_F(LoadingSceneTest, AKitFailureInTheRealStartEndsTheGame) {
    SignIn();
    RunFor(3.5);
    ASSERT_TRUE(InGame());
    kit->failures.push_back("service unreachable");
    LogCapture capture;
    Frames(1);
    EXPECT_TRUE(capture.Contains("TapSDKCtrl init call exception = service unreachable", LogLevel::Error));
    EXPECT_TRUE(Application::IsQuitRequested());
}

// A second start on the same data: the popup shows again (consent is not read back) and the
// kit gets the identifier stored by the first.
TEST_F(LoadingSceneTest, ARestartAsksConsentAgainAndReusesThePlayerIdentifier) {
    SignIn();
    RunFor(3.5);
    ASSERT_TRUE(InGame());
    const std::string guid = Prefs::GetString(TapSDKCtrl::kGuidKey);
    ASSERT_FALSE(guid.empty());

    // A new process on the same saved data.
    ResetProcessState();
    Application::Reset();
    kit->calls.clear();
    TapSDKCtrl::I().UseKit(std::make_unique<ScriptedKit>(kit));
    SceneManager::LoadScene(content::kLoadingScene);
    RunFor(0.6);
    ui = Find<UILoading>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->loaderPopTips->activeInHierarchy());
    SignIn();
    RunFor(3.5);
    ASSERT_TRUE(InGame());
    EXPECT_EQ(kit->calls, (std::vector<std::string>{"Init", "StartUp " + guid}));
}

// The scripted player goes through the screen as a player does: "同意", then sign-in, again
// after a refused login, and it is still there to play once the game scene is in.
TEST_F(LoadingSceneTest, TheScriptedPlayerAgreesSignsInAgainAfterARefusalAndPlays) {
    auto* go = GameObject::Create("AutoPlayer");
    DontDestroyOnLoad(go);
    auto* player = go->AddComponent<content::AutoPlayer>();
    player->signInRetryWait = 0;
    RunFor(0.7);
    EXPECT_FALSE(Prefs::HasKey(UILoading::kAgreeKey)) << "waits for the popup to open";
    RunFor(0.2);
    EXPECT_EQ(Prefs::GetInt(UILoading::kAgreeKey), 1);
    EXPECT_EQ(side->logins, 0);
    RunFor(0.9);
    ASSERT_EQ(side->logins, 1);
    AnswerLogin(false);
    RunFor(1);
    ASSERT_EQ(side->logins, 2) << "pressed again";
    AnswerLogin(true);
    RunFor(4);
    ASSERT_TRUE(InGame());
    EXPECT_EQ(player->signInPresses, 2);
    RunFor(3);
    EXPECT_GT(player->taps + player->bombTaps + player->propUses, 0) << "playing level 1";
}

// The second consent window on its own object: its addresses, its buttons and HasAgree.
TEST_F(LoadingSceneTest, TheSecondConsentWindow) {
    std::vector<std::string> opened;
    Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* go = GameObject::Create("privacy");
    auto* win = go->AddComponent<UIPopPrivacyWindow>();
    int closedCalls = 0;
    win->Init([&] { ++closedCalls; });
    EXPECT_FALSE(UIPopPrivacyWindow::HasAgree());
    win->OnButtonDown("agreement");  // the shipped setting: our own page
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/assets/docs/user-agreement.html"), std::string::npos) << opened[0];
    UIPopPrivacyWindow::SetPrivacyPolicyURL("https://juicejar.example.org/privacy");
    UIPopPrivacyWindow::SetUserAgreementURL("https://juicejar.example.org/terms");
    win->OnButtonDown("privacy");
    win->OnButtonDown("agreement");
    win->OnButtonDown("other");
    EXPECT_EQ(opened, (std::vector<std::string>{opened[0], "https://juicejar.example.org/privacy",
                                                "https://juicejar.example.org/terms"}));
    win->OnButtonDown("cancel");
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(UIPopPrivacyWindow::HasAgree());
    go->SetActive(true);
    win->OnButtonDown("agree");
    EXPECT_TRUE(UIPopPrivacyWindow::HasAgree());
    EXPECT_FALSE(go->activeSelf());
    Prefs::SetInt("agree", 2);
    EXPECT_FALSE(UIPopPrivacyWindow::HasAgree()) << "only the integer 1 is an agreement";
    EXPECT_EQ(closedCalls, 0) << "closing does not run the stored callback";
}

}  // namespace
