// The window manager: windows by class and from templates, the touch blocker and its locks,
// the click and toggle wiring, the dialog count, the click cool-downs and the UI's say over
// world taps.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TapReceiver.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/WindowTestSupport.h"
#include "support/InputFixture.h"

using namespace engine;
using jjtest::WinA;
using jjtest::WinB;

namespace {

// Exercises a UIManager on a simulated 1080 x 1920 screen, stepping frames by hand and reading the
// results back from the object tree, the captured log and a few recording components. Most tests
// start with MakeManager, whose callback adds child windows and sets manager fields such as
// mTemplateList or hideOnStart before the manager is used. Input arrives either as Press and
// SetIsOn calls on a widget or as simulated taps that go through raycasting, so the blocker can be
// seen to stop the latter. ClickLog and DirectClicks record the same events through two different
// routes, CoolDownDriver supplies the per-frame tick, and WorldTapProbe reports through the shared
// gTaps pointer, which a test must set before tapping.
class WindowManagerTest : public jjtest::WindowTest {};

// Counts the clicks a window hears through each way of hearing them.
class ClickLog : public Component {
public:
    void Awake() override {
        // The handler is found by this string, and its argument type has to match what the wiring
        // sends: the button's GameObject here, the Toggle component itself below.
        RegisterHandlerOf<GameObject*>("OnBtnClick", [this](GameObject* b) { byMessage.push_back(b->name()); });
        RegisterHandlerOf<Toggle*>("OnToggle", [this](Toggle* t) { toggles.push_back(t->name()); });
    }
    // Names are appended in order of arrival, so a listener that was added twice shows up as a
    // repeated name.
    std::vector<std::string> byMessage, toggles;
};

// Takes the same events through virtual calls. It registers no handler by name, so anything
// recorded here came through the interfaces.
class DirectClicks : public Component, public IUIBtnClickHandler, public IUIToggleHandler {
public:
    void OnBtnClick(GameObject* btn) override { clicks.push_back(btn->name()); }
    void OnToggle(Toggle* tg) override { toggles.push_back(tg->name()); }
    std::vector<std::string> clicks, toggles;
};

// Cool-downs run down through RefreshClickDelay, and this component calls it once per frame while
// it is attached to an active object.
class CoolDownDriver : public Component {
public:
    void Update() override {
        // The manager is looked up again every frame and checked, so a frame without one is
        // harmless.
        if (UIManager* m = UIManager::Instance.Get()) m->RefreshClickDelay();
    }
};

// Probes are made by AddComponent and are not handed a list, so they find the running test's local
// vector through this pointer. While it is null, taps are dropped.
std::vector<std::string>* gTaps = nullptr;
class WorldTapProbe : public Component, public TapReceiver {
public:
    void OnTap(const PointerEvent&) override {
        if (gTaps) gTaps->push_back(name());
    }
};

TEST_F(WindowManagerTest, WindowsAreFoundByClassAndCopiedOnceFromTheFirstTemplateCarryingIt) {
    GameObject* tplA = MakeTemplate<WinA>("TplA");
    GameObject* tplA2 = MakeTemplate<WinA>("TplA2");
    // The builder fills in the root when the prefab is loaded, so the template list can mix loaded
    // prefabs with plain objects.
    Prefabs::Register("Prefab/UI/WinB", [](GameObject& root) {
        root.UseTransform<RectTransform>()->SetSizeDelta({300, 300});
        root.AddComponent<WinB>();
    });
    GameObject* tplB = Prefabs::Load("Prefab/UI/WinB");
    UIManager* m = MakeManager([&](GameObject* windows, UIManager& mgr) {
        MakeWindow("UIGame", windows->transform());
        // The order matters: tplB comes first to show that a template of another class is skipped,
        // and tplA stands before tplA2, so the copy has to be named after TplA.
        mgr.mTemplateList = {tplB, tplA, tplA2};
    });
    LogCapture log;

    WinA* a = m->GetWindow<WinA>(true);
    ASSERT_NE(a, nullptr);
    GameObject* aObj = a->gameObject();
    EXPECT_EQ(aObj->name(), "TplA(Clone)");
    EXPECT_TRUE(aObj->activeSelf());
    // Reset and laid out to fill the manager, whatever the template's own pose.
    auto* rt = dynamic_cast<RectTransform*>(aObj->transform());
    ASSERT_NE(rt, nullptr);
    // The template itself has scale 2, checked at the end of the test, so a copy that merely kept
    // its pose would fail here.
    EXPECT_EQ(rt->localScale(), Vector3(1));
    EXPECT_NEAR(rt->localEulerAngles().z, 0, 1e-4);
    EXPECT_EQ(rt->offsetMin(), Vector2(0));
    EXPECT_EQ(rt->offsetMax(), Vector2(0));
    // Zero offsets only mean that the edges sit on the anchors; the screen rectangle proves that
    // the anchors span the whole 1080 x 1920 as well.
    const Rect screen = ScreenRect(*rt);
    EXPECT_NEAR(screen.width, 1080, 0.01);
    EXPECT_NEAR(screen.height, 1920, 0.01);

    // A prefab template works the same; each copy is drawn above the earlier windows.
    WinB* b = m->OpenWindow<WinB>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ChildNames(m->transform()), (std::vector<std::string>{"UIGame", "TplA(Clone)", "WinB(Clone)"}));

    // Closed by deactivation: the same window comes back where it was, never copied again.
    aObj->SetActive(false);
    EXPECT_EQ(m->GetWindow<WinA>(true), a);
    EXPECT_TRUE(aObj->activeSelf());
    EXPECT_EQ(aObj->transform()->GetSiblingIndex(), 1);
    // Passing false does more than leave the window alone: one that is already open gets
    // deactivated.
    EXPECT_EQ(m->GetWindow<WinA>(false), a);
    EXPECT_FALSE(aObj->activeSelf());
    EXPECT_EQ(m->transform()->childCount(), 3);

    // Destroyed: a fresh copy, as the last child, left inactive when asked.
    const int oldId = aObj->GetInstanceID();
    Destroy(aObj);
    // Gives the deferred destruction a frame to finish, so the next lookup cannot find the old
    // window.
    Frames(1);
    WinA* again = m->GetWindow<WinA>(false);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->gameObject()->GetInstanceID(), oldId);
    EXPECT_FALSE(again->gameObject()->activeSelf());
    EXPECT_EQ(again->transform()->GetSiblingIndex(), m->transform()->childCount() - 1);
    EXPECT_EQ(ChildNames(m->transform()), (std::vector<std::string>{"UIGame", "WinB(Clone)", "TplA(Clone)"}));

    // The templates themselves are untouched.
    EXPECT_FALSE(tplA->activeSelf());
    EXPECT_EQ(tplA->transform()->localScale(), Vector3(2));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(WindowManagerTest, AClassWithoutTemplateOrWindowIsNoneWithoutAWord) {
    UIManager* m = MakeManager();
    LogCapture log;
    // With neither a window nor a template, a request to open yields null, so callers have to
    // check the result.
    EXPECT_EQ(m->GetWindow<WinA>(true), nullptr);
    EXPECT_EQ(m->GetFromTemplate<WinA>(), nullptr);
    EXPECT_FALSE(m->IsWindowOpen<WinA>());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(WindowManagerTest, IsWindowOpenWantsTheWindowsOwnObjectActive) {
    GameObject* tpl = MakeTemplate<WinA>("TplA");
    UIManager* m = MakeManager([&](GameObject*, UIManager& mgr) { mgr.mTemplateList = {tpl}; });
    // A template in the list does not count as an open window, and asking does not make a copy.
    EXPECT_FALSE(m->IsWindowOpen<WinA>());
    WinA* a = m->OpenWindow<WinA>();
    EXPECT_TRUE(m->IsWindowOpen<WinA>());
    // The window still exists under the manager; only its own active flag decides the answer.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(m->IsWindowOpen<WinA>());
}

TEST_F(WindowManagerTest, HideOnStartKeepsOnlyTheEnterList) {
    UIManager* m = MakeManager([&](GameObject* windows, UIManager& mgr) {
        MakeWindow("A", windows->transform());
        GameObject* b = MakeWindow("B", windows->transform());
        // The four windows cover each case: A is active and unlisted, B active and listed, C
        // inactive and unlisted, D inactive and listed. D shows that the enter list also switches
        // windows on, not just spares them.
        MakeWindow("C", windows->transform())->SetActive(false);
        GameObject* d = MakeWindow("D", windows->transform());
        d->SetActive(false);
        mgr.hideOnStart = true;
        mgr.mEnterList = {b, d};
    });
    std::vector<bool> active;
    for (Transform* c : m->transform()->children()) active.push_back(c->gameObject()->activeSelf());
    EXPECT_EQ(active, (std::vector<bool>{false, true, false, true}));
}

TEST_F(WindowManagerTest, TheBlockerCoversTheScreenAboveEverythingAndSwallowsTaps) {
    UIManager* m = MakeManager([&](GameObject* windows, UIManager&) {
        GameObject* w = MakeWindow("UIGame", windows->transform());
        UIFactory::CreateButton("btnGo", w->transform(), "Go", {0, 0}, {300, 120});
    });
    // A later top-level canvas sorts below the blocker's own canvas.
    UIFactory::CreateCanvas("Overlay", nullptr, 500);

    GameObject* blocker = m->mBlocker.Get();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->name(), "[Blocker]");
    EXPECT_EQ(blocker->transform()->parent(), canvas->transform());
    EXPECT_FALSE(blocker->activeSelf());
    auto* bc = blocker->GetComponent<Canvas>();
    ASSERT_NE(bc, nullptr);
    EXPECT_TRUE(bc->overrideSorting);
    // This order is compared with the other canvases, so 29999 beats the overlay's 500 even though
    // the overlay was made later.
    EXPECT_EQ(bc->sortingOrder, 29999);
    ASSERT_NE(blocker->GetComponent<Image>(), nullptr);
    // Alpha 0 keeps the image invisible, yet it still catches raycasts, as the taps below show.
    EXPECT_EQ(blocker->GetComponent<Image>()->color(), Color(1, 1, 1, 0));
    ASSERT_NE(blocker->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(blocker->GetComponent<GraphicRaycaster>()->ignoreReversedGraphics);
    EXPECT_NE(blocker->GetComponent<Button>(), nullptr);

    int clicks = 0;
    auto* button = m->transform()->Find("UIGame/btnGo")->gameObject()->GetComponent<Button>();
    // The first tap, with the blocker down, proves that the button can be reached; without it the
    // unchanged count under the lock would prove nothing.
    button->onClick.AddListener([&] { ++clicks; });
    Tap(button->gameObject());
    EXPECT_EQ(clicks, 1);

    m->LockUserTouch(true);
    // Locking also moves the blocker behind all its siblings in the child list, which makes it the
    // last one drawn among them.
    EXPECT_EQ(blocker->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    const Rect r = ScreenRect(*dynamic_cast<RectTransform*>(blocker->transform()));
    EXPECT_NEAR(r.x, 0, 0.01);
    EXPECT_NEAR(r.y, 0, 0.01);
    EXPECT_NEAR(r.width, 1080, 0.01);
    EXPECT_NEAR(r.height, 1920, 0.01);
    Tap(button->gameObject());
    // A point near the corner, away from the button, checks that the blocker reaches the screen's
    // edge.
    Tap(Vector2(5, 5));
    EXPECT_EQ(clicks, 1);
    RaycastResult hit;
    ASSERT_TRUE(EventSystem::Get().Raycast({5, 5}, hit));
    EXPECT_EQ(hit.gameObject.Get(), blocker);

    m->UnlockUserTouch();
    Tap(button->gameObject());
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowManagerTest, TimedLocksEndAtTheEarliestPendingUnlock) {
    UIManager* m = MakeManager();
    GameObject* blocker = m->mBlocker.Get();

    // Two 0.2 s locks 0.1 s apart: touches come back 0.2 s after the first.
    m->LockUserTouch(0.2f);
    // A frame is 1/60 s, so 6 frames are 0.1 s. The first unlock is due after 12 frames and the
    // second after 18.
    Frames(6);  // 0.1 s
    m->LockUserTouch(0.2);
    Frames(5);  // 0.183 s
    // 11 frames have passed, one short of the first unlock.
    EXPECT_TRUE(blocker->activeSelf());
    Frames(2);  // 0.217 s
    // After 13 frames the first unlock has run, although the second lock had asked for touches to
    // stay off until frame 18.
    EXPECT_FALSE(blocker->activeSelf());
    Frames(10);  // past the second unlock, which finds nothing to do
    EXPECT_FALSE(blocker->activeSelf());

    // A pending unlock also ends an untimed lock made after it.
    m->LockUserTouch(0.5f);
    Frames(6);
    // This lock has no end of its own. The pending unlock is due 30 frames after the 0.5 s lock:
    // 26 frames in the blocker is still up, and after 31 it is down.
    m->LockUserTouch(true);
    Frames(20);  // 0.433 s
    EXPECT_TRUE(blocker->activeSelf());
    Frames(5);  // 0.517 s
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(WindowManagerTest, BlockerOperationsWithoutABlockerDoNothing) {
    UIManager* m = MakeManager();
    // Destroyed at once rather than at the end of a frame, so the very next call already meets an
    // empty reference.
    DestroyImmediate(m->mBlocker.Get());
    m->LockUserTouch(true);
    m->LockUserTouch(0.2f);
    // Runs past the 0.2 s of the timed lock, so an unlock left pending by it would also have to
    // cope with the missing blocker.
    RunFor(0.3);
    m->UnlockUserTouch();
    EXPECT_FALSE(m->mBlocker);
}

TEST_F(WindowManagerTest, DialogCountIsActiveChildrenLessOneBlockerIncluded) {
    // On the canvas itself the blocker is one of the manager's children.
    UIManager* m = MakeManager(
        [&](GameObject* windows, UIManager&) {
            for (const char* n : {"UIGame", "Dlg1", "Dlg2"}) MakeWindow(n, windows->transform());
        },
        true);
    ASSERT_EQ(m->mBlocker->transform()->parent(), m->transform());
    LogCapture log;
    m->RefreshDialogNums();
    // Three active windows less one; the blocker is a child too but is inactive, so it is not
    // counted.
    EXPECT_EQ(m->dialogNums, 2);
    EXPECT_EQ(log.Count("GameCtrl RefreshDialogNums dialogNums = 2", LogLevel::Info), 1);

    m->LockUserTouch(true);
    m->RefreshDialogNums();
    // The raised blocker counts like a dialog: four active children less one.
    EXPECT_EQ(m->dialogNums, 3);

    m->UnlockUserTouch();
    for (Transform* c : m->transform()->children()) c->gameObject()->SetActive(false);
    m->RefreshDialogNums();
    // The result is not clamped: no active children gives 0 - 1 = -1, so code reading dialogNums
    // must allow for a negative value.
    EXPECT_EQ(m->dialogNums, -1);
    EXPECT_EQ(log.Count("GameCtrl RefreshDialogNums dialogNums = -1"), 1);
}

TEST_F(WindowManagerTest, ClickCoolDownsRunDownWithTheFrames) {
    UIManager* m = MakeManager();
    m->gameObject()->AddComponent<CoolDownDriver>();
    // A key that was never set is simply not cooling down.
    EXPECT_FALSE(m->IsClickDelay("btnBomb"));

    m->ResetClickDelay("btnBomb", 1);
    m->ResetClickDelay("btnKnife", 0.25f);
    EXPECT_TRUE(m->IsClickDelay("btnBomb"));
    RunFor(0.5);
    EXPECT_TRUE(m->IsClickDelay("btnBomb"));
    // Each key has its own time: after 0.5 s the 0.25 s of btnKnife is used up, while btnBomb has
    // about half a second left.
    EXPECT_FALSE(m->IsClickDelay("btnKnife"));
    // Overwritten, not added again.
    m->ResetClickDelay("btnBomb", 1);
    // Keys stay listed in order of first use, even after their time has run out, as btnKnife
    // shows.
    EXPECT_EQ(m->allClickKeys, (std::vector<std::string>{"btnBomb", "btnKnife"}));
    RunFor(0.95);
    // The second reset started a full second again, so 0.95 s later about 0.05 s is left; the next
    // 0.1 s uses that up.
    EXPECT_TRUE(m->IsClickDelay("btnBomb"));
    RunFor(0.1);
    EXPECT_FALSE(m->IsClickDelay("btnBomb"));
    // Not clamped at 0, and no longer counted once it got there.
    const float left = m->clickDelay.at("btnBomb");
    EXPECT_LE(left, 0.f);
    // The last step takes off one frame at most, so the overshoot stays within 1/60 s; the extra
    // 1e-4 allows for float rounding.
    EXPECT_GT(left, -1.f / 60.f - 1e-4f);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(m->clickDelay.at("btnBomb"), left);
}

TEST_F(WindowManagerTest, EveryButtonUnderTheWindowReachesItsClickHandlerWithItsOwnObject) {
    UIManager* m = MakeManager();
    GameObject* w = MakeWindow("UISetting", m->transform());
    auto* byName = w->AddComponent<ClickLog>();
    Button* ok = UIFactory::CreateButton("btnOk", w->transform(), "OK", {0, 0}, {200, 100});
    GameObject* panel = UIFactory::CreateRect("Panel", w->transform())->gameObject();
    Button* close = UIFactory::CreateButton("btnClose", panel->transform(), "X", {0, 300}, {100, 100});
    panel->SetActive(false);  // inactive buttons are wired too

    LogCapture log;
    // Walks the whole subtree, so btnClose is wired although it sits one level deeper in a panel
    // that is switched off.
    UIManager::AddBtnListener(w->transform());
    ok->Press();
    panel->SetActive(true);
    close->Press();
    EXPECT_EQ(byName->byMessage, (std::vector<std::string>{"btnOk", "btnClose"}));
    EXPECT_EQ(log.Count("AddBtnListener  target.name = btnOk", LogLevel::Info), 1);
    EXPECT_EQ(log.Count("AddBtnListener  target.name = btnClose", LogLevel::Info), 1);

    // A button made after the wiring is not wired; wiring again adds listeners again.
    Button* late = UIFactory::CreateButton("btnLate", w->transform(), "L", {0, -300}, {100, 100});
    late->Press();
    // The press on btnLate left no record, so the count is still the two earlier clicks.
    EXPECT_EQ(byName->byMessage.size(), 2u);
    UIManager::AddBtnListener(w->transform());
    late->Press();
    ok->Press();
    // After the second wiring btnLate has one listener but btnOk has two, so a single press of
    // btnOk is recorded twice. Code that wires a window must do it once, or each click is handled
    // repeatedly.
    EXPECT_EQ(byName->byMessage, (std::vector<std::string>{"btnOk", "btnClose", "btnLate", "btnOk", "btnOk"}));

    // A real tap goes the same way.
    byName->byMessage.clear();
    Tap(ok->gameObject());
    // One tap, two records, because both listeners on btnOk are still in place.
    EXPECT_EQ(byName->byMessage, (std::vector<std::string>{"btnOk", "btnOk"}));
}

TEST_F(WindowManagerTest, AHandlerInterfaceTakesTheClicksAndAWindowWithoutHandlerIsReported) {
    UIManager* m = MakeManager();
    GameObject* w = MakeWindow("UIPassLvPopUp", m->transform());
    auto* direct = w->AddComponent<DirectClicks>();
    Button* next = UIFactory::CreateButton("btnNext", w->transform(), "Next", {0, 0}, {200, 100});
    Toggle* music = UIFactory::CreateToggle("tgMusic", w->transform(), "Music", {0, 200}, {300, 80});
    UIManager::AddBtnListener(w->transform());
    UIManager::AddToggleListener(w->transform());
    LogCapture log;
    next->Press();
    // Flipping the current state guarantees a change whatever value the toggle starts with.
    music->SetIsOn(!music->isOn());
    EXPECT_EQ(direct->clicks, std::vector<std::string>{"btnNext"});
    EXPECT_EQ(direct->toggles, std::vector<std::string>{"tgMusic"});
    // A class that only implements the interface counts as a receiver, so the missing-handler
    // error stays out of the log.
    EXPECT_FALSE(log.Contains("no receiver"));

    GameObject* bare = MakeWindow("UIBare", m->transform());
    Button* b = UIFactory::CreateButton("btnLost", bare->transform(), "?", {0, 0}, {100, 100});
    UIManager::AddBtnListener(bare->transform());
    // The wiring itself succeeds without a handler; the click is still logged, and the error names
    // the message that nobody took.
    b->Press();
    EXPECT_TRUE(log.Contains("AddBtnListener  target.name = btnLost"));
    EXPECT_TRUE(log.Contains("SendMessage OnBtnClick has no receiver!", LogLevel::Error));
}

TEST_F(WindowManagerTest, TogglesReachOnToggleByName) {
    UIManager* m = MakeManager();
    GameObject* w = MakeWindow("UIUserSetting", m->transform());
    auto* byName = w->AddComponent<ClickLog>();
    Toggle* sound = UIFactory::CreateToggle("tgSound", w->transform(), "Sound", {0, 0}, {300, 80});
    // Switched off during the wiring to show that inactive toggles are found as well.
    sound->gameObject()->SetActive(false);
    UIManager::AddToggleListener(w->transform());
    sound->gameObject()->SetActive(true);
    sound->SetIsOn(!sound->isOn());
    // Changes the state a second time but silently, which is why the list below holds a single
    // entry.
    sound->SetIsOnWithoutNotify(!sound->isOn());
    EXPECT_EQ(byName->toggles, std::vector<std::string>{"tgSound"});
}

TEST_F(WindowManagerTest, SetupSortingOrderMakesASeparateLayerReusingWhatIsThere) {
    GameObject* layer = UIFactory::CreateRect("Layer", canvas->transform())->gameObject();
    // Put there beforehand so that a setup which blindly added its own group would leave two.
    layer->AddComponent<CanvasGroup>();
    UIManager::SetupSortingOrder(layer, false, 40);
    ASSERT_NE(layer->GetComponent<Canvas>(), nullptr);
    EXPECT_TRUE(layer->GetComponent<Canvas>()->overrideSorting);
    EXPECT_EQ(layer->GetComponent<Canvas>()->sortingOrder, 40);
    // With false the raycaster is present but disabled, so the second call only has to enable it.
    EXPECT_FALSE(layer->GetComponent<GraphicRaycaster>()->enabled());
    EXPECT_EQ(layer->GetComponents<CanvasGroup>().size(), 1u);
    UIManager::SetupSortingOrder(layer, true, 41);
    EXPECT_TRUE(layer->GetComponent<GraphicRaycaster>()->enabled());
    // Calling again updates the existing canvas to the new order instead of adding another one.
    EXPECT_EQ(layer->GetComponents<Canvas>().size(), 1u);
    EXPECT_EQ(layer->GetComponent<Canvas>()->effectiveSortingOrder(), 41);
}

TEST_F(WindowManagerTest, WorldTapsAndIsTouchedUIGetTheSameAnswerFromTheUI) {
    std::vector<std::string> taps;
    gTaps = &taps;
    UIManager* m = MakeManager([&](GameObject* windows, UIManager&) {
        // A panel over the left half of the screen.
        auto* panel = UIFactory::CreateImage("Panel", windows->transform(), {0, 0}, {0, 0});
        // Anchors from 0 to 0.5 with a zero size delta make the panel exactly half the width: x
        // from 0 to 540, at full height.
        panel->rectTransform()->SetAnchors({0, 0}, {0.5f, 1});
        panel->rectTransform()->SetSizeDelta({0, 0});
    });
    // Without a camera, world and screen coordinates are the same.
    for (auto [name, x] : {std::pair{"covered", 270.f}, std::pair{"open", 810.f}}) {
        auto* fruit = GameObject::Create(name);
        // The two probes sit at x 270, under the panel, and x 810, clear of it, and each is tapped
        // at its centre.
        fruit->transform()->SetPosition({x, 960, 0});
        fruit->AddComponent<CircleCollider2D>()->SetRadius(50);
        fruit->AddComponent<WorldTapProbe>();
    }
    jjtest::TapAt({270, 960});
    ASSERT_TRUE(E().System<InputSystem>().isPointerOverUI);  // the UI event system's answer
    EXPECT_TRUE(UIManager::IsTouchedUI());
    jjtest::TapAt({810, 960});
    EXPECT_FALSE(UIManager::IsTouchedUI());
    // The covered probe heard nothing, so the UI took that tap before it could reach the collider.
    EXPECT_EQ(taps, std::vector<std::string>{"open"});

    // The blocker is UI like any other: while it is up, nothing reaches the world.
    m->LockUserTouch(true);
    jjtest::TapAt({810, 960});
    EXPECT_TRUE(UIManager::IsTouchedUI());
    // The open probe was tapped again under the lock, yet the count did not move.
    EXPECT_EQ(taps.size(), 1u);
    m->LockUserTouch(false);
    // The extra argument sends the tap as finger 0 instead of the default pointer, so touch input
    // is shown to reach the world again after the unlock.
    jjtest::TapAt({810, 960}, 0);  // a finger
    EXPECT_EQ(taps, (std::vector<std::string>{"open", "open"}));
    // The vector is local to the test, so the pointer is cleared before it goes out of scope.
    gTaps = nullptr;
}

}  // namespace
