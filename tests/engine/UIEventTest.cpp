#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/TapReceiver.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/UITestSupport.h"
#include "support/InputFixture.h"

using namespace engine;

namespace {

class UIEventTest : public jjtest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
        root = canvas->rectTransform();
    }
    // A button that counts its clicks.
    Button* CountingButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int& clicks) {
        Button* b = UIFactory::CreateButton(name, parent, name, pos, size);
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    GameObject* HitAt(Vector2 p) {
        RaycastResult r;
        return EventSystem::Get().Raycast(p, r) ? r.gameObject.Get() : nullptr;
    }
    // A blocker as the window manager builds it: its own canvas far above, an invisible
    // full-screen image and a button.
    GameObject* MakeBlocker() {
        RectTransform* b = UIFactory::CreateRect("[Blocker]", root);
        auto* c = b->gameObject()->AddComponent<Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = 29999;
        b->gameObject()->AddComponent<GraphicRaycaster>();
        b->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0});
        b->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 0);
        b->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 0);
        b->SetAnchors({0, 0}, {1, 1});
        b->gameObject()->AddComponent<Button>();
        return b->gameObject();
    }
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    const Vector2 centre{540, 960};
};

TEST_F(UIEventTest, TheTopmostHitGraphicTakesTheClick) {
    int under = 0, over = 0, nested = 0;
    CountingButton("Under", root, {0, 0}, {400, 200}, under);
    Button* top = CountingButton("Over", root, {0, 0}, {300, 100}, over);
    // Later siblings draw over earlier ones.
    Tap(centre);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // A graphic that does not take raycasts lets the tap through (the label already does).
    top->gameObject()->GetComponent<Image>()->raycastTarget = false;
    Tap(centre);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    top->gameObject()->GetComponent<Image>()->raycastTarget = true;

    // A nested canvas sorted above wins though it comes first in the hierarchy.
    Button* early = CountingButton("Early", root, {0, 0}, {100, 100}, nested);
    early->transform()->SetAsFirstSibling();
    auto* c = early->gameObject()->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 5;
    Tap(centre);
    EXPECT_EQ(nested, 0);  // no raycaster of its own: seen, not touched
    EXPECT_EQ(over, 2);
    early->gameObject()->AddComponent<GraphicRaycaster>();
    Tap(centre);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(over, 2);
    // Outside every graphic: nothing.
    EXPECT_EQ(HitAt({10, 10}), nullptr);
}

TEST_F(UIEventTest, ABlockerSwallowsEveryTapAndReportsThePointerOverUI) {
    int clicks = 0;
    CountingButton("Button", root, {0, 0}, {300, 100}, clicks);
    GameObject* blocker = MakeBlocker();
    EventSystem& es = EventSystem::Get();
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(HitAt({5, 5}), blocker);  // covers the whole screen
    es.Tap({5, 5}, 3);
    EXPECT_TRUE(es.IsPointerOverGameObject(3));
    blocker->SetActive(false);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // A tap on empty screen is not over the UI (the world tap path takes it).
    es.Tap({5, 5}, 3);
    EXPECT_FALSE(es.IsPointerOverGameObject(3));
    EXPECT_FALSE(es.IsPointOverUI({5, 5}));
    EXPECT_TRUE(es.IsPointOverUI(centre));
    // The mouse hovering over a button counts as over the UI.
    es.PointerMove(EventSystem::kMousePointerId, centre);
    EXPECT_TRUE(es.IsPointerOverUI());
    es.PointerMove(EventSystem::kMousePointerId, {5, 5});
    EXPECT_FALSE(es.IsPointerOverUI());
}

TEST_F(UIEventTest, CanvasGroupsGateHitsAndInteractionAndMultiplyAlpha) {
    int clicks = 0;
    RectTransform* panel = UIFactory::CreateRect("Panel", root, {0, 0}, {600, 600});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Button* b = CountingButton("Button", panel, {0, 0}, {300, 100}, clicks);
    int behind = 0;
    Button* back = CountingButton("Behind", root, {0, 0}, {700, 700}, behind);
    back->transform()->SetAsFirstSibling();

    group->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 0);  // hit, but not usable: the tap stops there
    EXPECT_EQ(behind, 0);
    RunFor(0.2);  // the look follows in the frame and fades over 0.1 s
    EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
    EXPECT_EQ(b->graphic()->tint(), b->colors.disabledColor);

    group->interactable = true;
    group->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 1);  // the group is see-through for taps
    group->blocksRaycasts = true;
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    // Alpha multiplies down; a group that ignores its parents starts over.
    group->SetAlpha(0.5f);
    auto* inner = b->gameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::StateAt(b->gameObject()).alpha, 0.25f);
    std::vector<Canvas::Entry> entries;
    std::vector<Canvas::Clip> clips;
    canvas->CollectGraphics(entries, clips);
    auto alphaOf = [&](const Graphic* g) {
        for (const auto& e : entries) {
            if (e.graphic == g) return e.alpha;
        }
        return -1.f;
    };
    EXPECT_FLOAT_EQ(alphaOf(b->graphic()), 0.25f);
    inner->ignoreParentGroups = true;
    canvas->CollectGraphics(entries, clips);
    EXPECT_FLOAT_EQ(alphaOf(b->graphic()), 0.5f);

    // And reaches the pixels: the button's vertices carry it.
    inner->ignoreParentGroups = false;
    auto& rec = RenderSystem::Get().UseRecorder(1080, 1920, true);
    Frames(2);  // the tint fade of the last tap has settled
    bool seen = false;
    for (const auto& d : rec.draws()) {
        for (const SDL_Vertex& v : d.vertices) {
            if (std::abs(v.position.x - 540) < 160 && std::abs(v.position.y - 960) < 60 && v.color.a == 64) seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(UIEventTest, DraggingAwayFromAButtonCancelsItsClickAndPressTintsIt) {
    int clicks = 0;
    Button* b = CountingButton("Button", root, {0, 0}, {300, 100}, clicks);
    EventSystem& es = EventSystem::Get();
    es.PointerDown(0, centre);
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(b->graphic()->tint(), Color::White());  // the tint fades in over 0.1 s
    RunFor(0.05);
    const Color half = b->graphic()->tint();
    EXPECT_GT(half.r, b->colors.pressedColor.r);
    EXPECT_LT(half.r, 1.f);
    RunFor(0.1);
    EXPECT_EQ(b->graphic()->tint(), b->colors.pressedColor);
    es.PointerUp(0, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->currentState(), Selectable::State::Normal);

    // Released off the button: no click.
    es.PointerDown(0, centre);
    es.PointerUp(0, {100, 100});
    EXPECT_EQ(clicks, 1);
    // A button that is not interactable takes no press and no click.
    b->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
}

TEST_F(UIEventTest, HandlersMayDestroyWhatTheyAreCalledOn) {
    int clicks = 0;
    Button* b = CountingButton("Button", root, {0, 0}, {300, 100}, clicks);
    b->onClick.AddListener([b] { DestroyImmediate(b->gameObject()); });
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::Get().IsPointOverUI(centre));
    Tap(centre);  // nothing left to hit, nothing crashes
    EXPECT_EQ(clicks, 1);
}

// A collider that counts the taps the world path gives it.
class TapCounter : public Component, public TapReceiver {
public:
    int taps = 0;
    void OnTap(const PointerEvent&) override { ++taps; }
};

TEST_F(UIEventTest, TheInputStreamFeedsTheUIAndTapsOnTheUINeverReachTheWorld) {
    Camera* cam = MakeCamera();
    GameObject* fruit = GameObject::Create("Fruit");
    fruit->AddComponent<BoxCollider2D>()->SetSize({4, 4});
    auto* counter = fruit->AddComponent<TapCounter>();
    (void)cam;
    int clicks = 0;
    CountingButton("Button", root, {0, 0}, {300, 100}, clicks);

    jjtest::TapAt(centre);  // through the input phase: the button, not the fruit under it
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->taps, 0);
    jjtest::TapAt(centre + Vector2(0, 120), 0);  // a finger beside the button reaches the fruit
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->taps, 1);
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject(0));

    // The blocker swallows taps for the world too; a right click is not a press.
    GameObject* blocker = MakeBlocker();
    jjtest::TapAt(centre + Vector2(0, 120), 0);
    EXPECT_EQ(counter->taps, 1);
    blocker->SetActive(false);
    jjtest::Pointer().Press(centre, PointerEvent::kMouse, 1);
    jjtest::Pointer().Release(centre, PointerEvent::kMouse, 1);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
