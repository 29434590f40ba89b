// Pointer input: one stream for mouse and fingers, frame state, taps on the topmost collider,
// the UI's say first, and the SDL translation.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlPointerSource.h"
#include "engine/input/TapReceiver.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "support/EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "support/InputFixture.h"

using namespace engine;
using jjtest::Pointer;

namespace {

// Points at the running fixture's list from SetUp to TearDown and is null otherwise. Probes are
// made by AddComponent and hold no link to the fixture, so they write through this.
std::vector<std::string>* gTaps = nullptr;

// Notes one entry per tap it receives: the object's name alone for the mouse, and the name with
// the finger's number for a touch, such as "b@finger1". Two enabled probes on one object therefore
// give the same entry twice.
class TapProbe : public Component, public TapReceiver {
public:
    void OnTap(const PointerEvent& e) override {
        if (gTaps) gTaps->push_back(name() + (e.isTouch() ? "@finger" + std::to_string(e.pointerId) : ""));
    }
};

// Gives an object a picking order without any renderer. The order is a public field so that a test
// can change it between two taps.
class SortedSprite : public Component, public PickingOrder {
public:
    explicit SortedSprite(int o) : order(o) {}
    int SortingOrderForPicking() const override { return order; }
    int order;
};

class InputTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gTaps = &taps;
    }
    void TearDown() override {
        // The base goes down first, while gTaps still points at a living list; a probe called
        // during that teardown could still write to it.
        EngineTest::TearDown();
        gTaps = nullptr;
    }
    // Makes an object that can be hit within radius of its position and that records its taps.
    // With the default of 0.5, a target at the origin is hit at x = 0.3 but not at x = 3.
    GameObject* Target(const std::string& name, Vector3 at, float radius = 0.5f) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<CircleCollider2D>()->SetRadius(radius);
        g->AddComponent<TapProbe>();
        return g;
    }
    InputSystem& In() { return E().System<InputSystem>(); }
    // Hands over the taps noted so far and leaves the list empty, so each check sees only what
    // came since the one before.
    std::vector<std::string> Take() { return std::exchange(taps, {}); }
    std::vector<std::string> taps;
};

using V = std::vector<std::string>;

TEST_F(InputTest, ACompletedTapReachesTheEnabledReceiversOnTheCollidersObject) {
    auto* fruit = Target("fruitItem", {0, 0, 0});
    fruit->AddComponent<TapProbe>();
    // Of the three probes on this object the disabled one must stay silent, which is why two
    // entries are expected and not three.
    fruit->AddComponent<TapProbe>()->SetEnabled(false);
    jjtest::Tap(fruit);
    EXPECT_EQ(Take(), (V{"fruitItem", "fruitItem"}));

    // Press and release may come in different frames, with moves between.
    Pointer().Press({0.2f, 0});
    Frames(1);
    // The pointer leaves the circle and comes back before the release. Only the two end points
    // decide: the release at (0, 0.3) is 0.3 from the centre, inside the radius of 0.5.
    Pointer().Move({3, 3});
    Pointer().Move({0, 0.3f});
    Frames(1);
    EXPECT_TRUE(Take().empty());
    Pointer().Release({0, 0.3f});
    Frames(1);
    EXPECT_EQ(Take(), (V{"fruitItem", "fruitItem"}));
}

// Events the program makes (a key that taps) join the source's at the next input phase and take
// their whole path: listeners first, then the tap.
TEST_F(InputTest, InjectedEventsTakeThePathOfRealOnes) {
    Target("fruitItem", {0, 0, 0});
    std::vector<PointerPhase> heard;
    In().AddListener([&](const PointerEvent& e) { heard.push_back(e.phase); });
    // The move goes through the test's pointer and the next two events through Inject, so the list
    // of phases heard below shows both kinds arriving in one stream.
    Pointer().Move({4, 4});
    In().Inject({PointerPhase::Press, PointerEvent::kMouse, 0, {0.1f, 0}, {0, 0}});
    In().Inject({PointerPhase::Release, PointerEvent::kMouse, 0, {0.1f, 0}, {0, 0}});
    // Inject only queues the events; nothing is delivered until a frame runs.
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_EQ(Take(), V{"fruitItem"});
    EXPECT_EQ(heard, (std::vector<PointerPhase>{PointerPhase::Move, PointerPhase::Press, PointerPhase::Release}));
    // The UI's say holds for them too.
    In().isPointerOverUI = [](int) { return true; };
    In().Inject({PointerPhase::Press, PointerEvent::kMouse, 0, {0.1f, 0}, {0, 0}});
    In().Inject({PointerPhase::Release, PointerEvent::kMouse, 0, {0.1f, 0}, {0, 0}});
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputTest, PressAndReleaseMustBeOverTheSameCollider) {
    auto* a = Target("a", {0, 0, 0});
    Target("b", {2, 0, 0});
    struct Case {
        Vector2 press, release;
        int button;
    };
    // Circle a covers x from -0.5 to 0.5 and b from 1.5 to 2.5, while (5, 5) hits neither. The
    // rows are a to b, b to a, empty to a and a to empty. The last is a full click on a, but with
    // button 1, which makes no tap.
    for (const Case& c : {Case{{0, 0}, {2, 0}, 0}, Case{{2, 0}, {0, 0}, 0}, Case{{5, 5}, {0, 0}, 0},
                          Case{{0, 0}, {5, 5}, 0}, Case{{0, 0}, {0, 0}, 1}}) {
        Pointer().Press(c.press, PointerEvent::kMouse, c.button);
        Pointer().Release(c.release, PointerEvent::kMouse, c.button);
        Frames(1);
        EXPECT_TRUE(Take().empty()) << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
    }
    // The pressed object destroyed before the release: nothing, and no harm.
    Pointer().Press({0, 0});
    Frames(1);
    // The object goes while its press is still open, so the release at the same point must not
    // reach for the collider it was pressed on.
    DestroyImmediate(a);
    Pointer().Release({0, 0});
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputTest, TheTopmostColliderTakesTheTap) {
    auto* low = Target("low", {0, 0, -5});  // nearer the camera, but drawn below
    low->AddComponent<SortedSprite>(1);
    auto* high = Target("high", {0.3f, 0, 0});
    high->AddComponent<SortedSprite>(5);
    // The point x = 0.1 lies in both circles: low spans -0.5 to 0.5 and high -0.2 to 0.8. Order 5
    // beats order 1 although low has the smaller z.
    jjtest::TapAt({0.1f, 0});
    EXPECT_EQ(Take(), V{"high"});
    jjtest::TapAt({-0.4f, 0});  // only "low" is under this point
    EXPECT_EQ(Take(), V{"low"});

    // Same order: the lower z wins; a hook overrides the components' say.
    high->GetComponent<SortedSprite>()->order = 1;
    // Both orders are now 1, so z decides, and -5 comes before 0.
    jjtest::TapAt({0.1f, 0});
    EXPECT_EQ(Take(), V{"low"});
    // The components still say 1 and 1, but the hook answers 10 for high and 0 for the rest, so z
    // no longer matters.
    In().sortingOrderOf = [](const GameObject& g) { return g.name() == "high" ? 10 : 0; };
    jjtest::TapAt({0.1f, 0});
    EXPECT_EQ(Take(), V{"high"});
}

TEST_F(InputTest, ListenersHearEverythingFirstAndThePointerOverUIBlocksTaps) {
    Target("fruitItem", {0, 0, 0});
    std::vector<PointerPhase> heard;
    In().AddListener([&](const PointerEvent& e) { heard.push_back(e.phase); });
    bool overUI = true;
    // The flag is captured by reference so that it can change between press and release. The hook
    // covers the mouse only; fingers pass whatever the flag says.
    In().isPointerOverUI = [&](int pointerId) { return overUI && pointerId == PointerEvent::kMouse; };
    jjtest::TapAt({0, 0});
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(heard, (std::vector<PointerPhase>{PointerPhase::Press, PointerPhase::Release}));
    jjtest::TapAt({0, 0}, 0);  // a finger the UI does not cover
    EXPECT_EQ(Take(), V{"fruitItem@finger0"});

    // Covered at the press, uncovered at the release: still no tap (and the other way round).
    Pointer().Press({0, 0});
    Frames(1);
    overUI = false;
    Pointer().Release({0, 0});
    Frames(1);
    EXPECT_TRUE(Take().empty());
    // A whole tap after the blocked one gets through, so the refused press leaves nothing behind
    // that would stop the next.
    jjtest::TapAt({0, 0});
    EXPECT_EQ(Take(), V{"fruitItem"});
}

TEST_F(InputTest, FingersTapIndependentlyAndTheCameraHookMapsScreenToWorld) {
    Target("a", {1, 1, 0});
    Target("b", {3, 1, 0});
    // Dividing by 100 puts screen (100, 100) at (1, 1), the centre of a, and (300, 100) at (3, 1),
    // the centre of b. A negative x has no world point at all, and a tap there reaches nothing.
    In().screenToWorld = [](Vector2 screen) -> std::optional<Vector2> {
        if (screen.x < 0) return std::nullopt;
        return screen / 100.f;
    };
    Pointer().Press({100, 100}, 0);
    Pointer().Press({300, 100}, 1);
    Frames(1);
    // The fingers lift in the opposite order to their presses. Taps come out in release order,
    // each matched to the press of its own pointer number.
    Pointer().Release({300, 100}, 1);
    Pointer().Release({100, 100}, 0);
    Frames(1);
    EXPECT_EQ(Take(), (V{"b@finger1", "a@finger0"}));
    jjtest::TapAt({-100, 100});
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputTest, FrameStateOfTheMouseAndTouches) {
    Pointer().Press({10, 20});
    // Two scroll events in one frame add up, 1 + 2 = 3, instead of the later one replacing the
    // earlier.
    Pointer().Scroll({0, 1});
    Pointer().Scroll({0, 2});
    Pointer().Press({5, 5}, 0);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The finger pressed at (5, 5) after the mouse, yet the mouse position stays at (10, 20):
    // touches do not move it.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A frame without events ends what lasts one frame, the button's down edge and the scroll,
    // while the held button and the resting finger stay.
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Pointer().Move({8, 9}, 0);
    Pointer().Release({30, 40});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (5, 5) to (8, 9), hence the delta (3, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 4));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Pointer().Release({8, 9}, 0);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "a lifted finger shows for one frame";
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    LogCapture logs;
    // No touch is left, so index 3 is out of range: the call gives a touch with finger 0 and logs
    // a message instead of failing.
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
    EXPECT_TRUE(logs.Contains("GetTouch"));
}

// ---------------------------------------------------------------- SDL

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    // Zero stands for an ordinary mouse here; SDL_TOUCH_MOUSEID in this field marks a mouse event
    // that SDL made from a touch.
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, not in pixels. The
// device tells a real touch from one that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = device;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlPointerSourceTest, TranslatesMouseAndFingersIntoOneStreamWithYUp) {
    SdlPointerSource src;
    const Vector2 view(100, 200);
    auto p = src.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT), view);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->phase, PointerPhase::Press);
    EXPECT_EQ(p->pointerId, PointerEvent::kMouse);
    // SDL counts y from the top and the engine from the bottom: 200 - 20 = 180.
    EXPECT_EQ(p->position, Vector2(10, 180));
    // SDL numbers the middle button 2 and the right one 3, while the engine uses 1 for right and 2
    // for middle, so the numbers cannot be passed on by subtracting one.
    EXPECT_EQ(src.Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT), view)->button, 1);
    EXPECT_EQ(src.Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_MIDDLE), view)->button, 2);
    EXPECT_FALSE(src.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), view))
        << "mouse events made up from touches are dropped";
    // The mirror case: a touch made up from the mouse is dropped too, or one click would arrive as
    // two pointers.
    EXPECT_FALSE(src.Translate(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), view));

    // Fingers get the lowest free pointer number.
    auto f1 = src.Translate(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f), view);
    auto f2 = src.Translate(Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f), view);
    ASSERT_TRUE(f1 && f2);
    EXPECT_EQ(f1->pointerId, 0);
    // The fractions are scaled by the view and y is flipped: 0.25 * 100 = 25 and (1 - 0.75) * 200
    // = 50.
    EXPECT_EQ(f1->position, Vector2(25, 50));
    EXPECT_EQ(f2->pointerId, 1);
    // Lifting 1001 frees number 0, which 1003 then takes, while 1002 keeps its 1 for as long as it
    // is down.
    EXPECT_EQ(src.Translate(Finger(SDL_FINGERUP, 1001, 0.25f, 0.75f), view)->phase, PointerPhase::Release);
    EXPECT_EQ(src.Translate(Finger(SDL_FINGERDOWN, 1003, 0, 0), view)->pointerId, 0);
    EXPECT_EQ(src.Translate(Finger(SDL_FINGERMOTION, 1002, 0.6f, 0.5f), view)->pointerId, 1);
    EXPECT_FALSE(src.Translate(Finger(SDL_FINGERMOTION, 4242, 0, 0), view)) << "a finger never seen down";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel reports the opposite sign, so 1.5 must come out as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto w = src.Translate(wheel, view);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->phase, PointerPhase::Scroll);
    EXPECT_EQ(w->scroll, Vector2(0, -1.5f));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(src.Translate(key, view));
}

TEST(SdlPointerSourceTest, PollsNothingWhileSdlEventsAreNotInitialised) {
    // The test only means something if nothing in this process has started SDL's events, so it
    // stops here otherwise.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    SdlPointerSource src;
    std::vector<PointerEvent> out;
    src.Poll(out);
    EXPECT_TRUE(out.empty());
}

}  // namespace

// Through a real camera and sprite renderers: the tap lands on what is drawn on top.
namespace {
struct TapCounter : engine::Component, engine::TapReceiver {
    int taps = 0;
    void OnTap(const engine::PointerEvent&) override { ++taps; }
};
}  // namespace

// There is no fixture here, so the test resets the engine itself, before and after, to keep
// objects from leaking between tests.
TEST(InputThroughCamera, TapPicksTheSpriteDrawnOnTop) {
    engine::Engine::Reset();
    auto* camGo = engine::GameObject::Create("cam");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 9.6f;
    camGo->transform()->SetPosition({0, 0, -10});
    // Both objects share one position and one radius, so sortingOrder alone can decide which of
    // them takes the tap.
    auto make = [](const char* name, int order) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->SetPosition({1, 2, 0});
        g->AddComponent<engine::CircleCollider2D>()->SetRadius(0.55f);
        g->AddComponent<engine::SpriteRenderer>()->sortingOrder = order;
        return g->AddComponent<TapCounter>();
    };
    auto* low = make("low", 1);
    auto* high = make("high", 5);
    engine::Engine::Get().Tick(1.0 / 60);
    jjtest::Tap(high->gameObject());
    EXPECT_EQ(high->taps, 1);
    EXPECT_EQ(low->taps, 0);
    // Far from both on screen: nothing.
    jjtest::TapAt(jjtest::ScreenOf({-4, -6, 0}));
    // The sum still holds only the first tap; the point is more than 9 units from the sprites,
    // against a radius of 0.55.
    EXPECT_EQ(high->taps + low->taps, 1);
    engine::Engine::Reset();
}
