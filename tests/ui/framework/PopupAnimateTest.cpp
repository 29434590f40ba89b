// The popup animation: the self-running default timeline, the start and end poses of the ten
// motions, disabling against destroying, the close callback, tween ids, and windows closed by
// their popups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/WindowTestSupport.h"
#include "ui/framework/UIBase.h"

using namespace engine;
using State = UIPopAnimate::ANIMATE_STATE;

namespace {

class PopupAnimateTest : public jjtest::WindowTest {
protected:
    // A popup root holding a "Panel" content image, its UIPopAnimate set up by `setup` before
    // it wakes.
    UIPopAnimate* MakePopup(const std::function<void(UIPopAnimate&, GameObject& root)>& setup = {},
                            Transform* parent = nullptr) {
        GameObject* root = MakeWindow("Popup", parent ? parent : canvas->transform());
        Image* panel = UIFactory::CreateImage("Panel", root->transform(), {0, 0}, {600, 400});
        // A component added to an inactive object does not wake until the object is activated.
        // This leaves room to set content and the fields from setup first; in the default setup
        // the popup starts opening during SetActive(true).
        root->SetActive(false);
        auto* pop = root->AddComponent<UIPopAnimate>();
        pop->content = panel->transform();
        if (setup) setup(*pop, *root);
        root->SetActive(true);
        return pop;
    }
    static float Scale(const UIPopAnimate* p) { return p->contentTransform()->localScale().x; }
    static float Alpha(const UIPopAnimate* p) { return p->canvasGroup->alpha(); }
    // Turns off both the automatic opening and the automatic end, so that a test decides when each
    // motion starts and no second timeline interferes.
    static void Manual(UIPopAnimate& p, GameObject&) {
        p.isAutoStartAnimate = false;
        p.isAutoEndAnimate = false;
    }
};

// The default timeline: opening from 0 to 0.5 s, waiting until 1 s, closing until 1.5 s, and
// destruction a tenth later. The checks sit between those moments, not on them, so that a frame of
// rounding does not matter.
TEST_F(PopupAnimateTest, DefaultsOpenWaitCloseAndDestroyByThemselves) {
    UIPopAnimate* pop = MakePopup();
    // Becomes false once the object is destroyed, which a raw pointer could not show.
    const Ref<GameObject> obj(pop->gameObject());
    ASSERT_TRUE(pop->canvasGroup);  // added when created
    EXPECT_FLOAT_EQ(Scale(pop), 0.7f);
    EXPECT_FLOAT_EQ(Alpha(pop), 0.f);
    EXPECT_TRUE(Tweens::IsTweening(TweenId(obj.Get())));

    RunFor(0.25);  // half-way: in-out back crosses its middle, the group fade is out-quad
    // Half-way between 0.7 and 1 is 0.85. The fade's out-quad at half time gives 1 - 0.5 * 0.5 =
    // 0.75.
    EXPECT_NEAR(Scale(pop), 0.85f, 1e-4f);
    EXPECT_NEAR(Alpha(pop), 0.75f, 1e-4f);
    RunFor(0.25);
    EXPECT_NEAR(Scale(pop), 1.f, 1e-5f);
    EXPECT_NEAR(Alpha(pop), 1.f, 1e-5f);

    RunFor(0.45);  // 0.95 s: still open
    EXPECT_NEAR(Scale(pop), 1.f, 1e-5f);
    EXPECT_NEAR(Alpha(pop), 1.f, 1e-5f);
    RunFor(0.3);  // 1.25 s: closing
    EXPECT_GT(Alpha(pop), 0.f);
    EXPECT_LT(Alpha(pop), 1.f);
    RunFor(0.3);  // 1.55 s: closed, destruction pending
    ASSERT_TRUE(obj);
    EXPECT_NEAR(Scale(pop), 0.7f, 1e-5f);
    EXPECT_NEAR(Alpha(pop), 0.f, 1e-5f);
    RunFor(0.1);  // 1.65 s
    EXPECT_FALSE(obj);
}

// One opening motion: its strength v, the pose expected right after the call, and for turns the
// angle expected at half time.
struct PoseCase {
    State kind;
    // Read differently by the motions. Turns start at (v - 0.5) * 360 degrees: 0.3 gives -72,
    // listed as 288, 0.5 gives no turn and 0.7 gives 72. SCALE starts at 1 - v, and moves start v
    // of the screen's size away.
    float v;
    Vector3 startPos, startScale, startEuler;  // local, at the call
    float midAngle;                            // z or x or y reading at half time, -1 for none
};

// Each motion gets a new popup, is checked at the start, at 0.25 s and at 0.5 s, and has to end
// unscaled, unturned and opaque. NONE and the unknown kind 42 leave the content's pose alone but
// still fade in.
TEST_F(PopupAnimateTest, OpeningMotionsStartAtTheirPoseAndEndAtRest) {
    // 1080 x 1920 pixels: moves go v * 1920 up or down, v * 1080 sideways.
    const PoseCase cases[] = {
        {State::SCALE, 0.3f, {0, 0, 0}, Vector3(0.7f), {0, 0, 0}, -1},
        {State::SPREAD, 0.3f, {0, 0, 0}, Vector3(2.5f), {0, 0, 0}, -1},
        {State::ROTATE_Z, 0.3f, {0, 0, 0}, Vector3(1), {0, 0, 288}, 324},
        {State::ROTATE_Z, 0.5f, {0, 0, 0}, Vector3(1), {0, 0, 0}, 0},
        {State::ROTATE_X, 0.7f, {0, 0, 0}, Vector3(1), {72, 0, 0}, 36},
        {State::ROTATE_Y, 0.3f, {0, 0, 0}, Vector3(1), {0, 288, 0}, 324},
        {State::MOVE_UP, 0.3f, {40, -576, 0}, Vector3(1), {0, 0, 0}, -1},
        {State::MOVE_DOWN, 0.3f, {40, 576, 0}, Vector3(1), {0, 0, 0}, -1},
        {State::MOVE_RIGHT, 0.3f, {40 - 324, 0, 0}, Vector3(1), {0, 0, 0}, -1},
        {State::MOVE_LEFT, 0.3f, {40 + 324, 0, 0}, Vector3(1), {0, 0, 0}, -1},
        {State::FADE, 0.3f, {0, 0, 0}, Vector3(1), {0, 0, 0}, -1},
        {State::NONE, 0.3f, {0, 0, 0}, Vector3(1), {0, 0, 0}, -1},
        {static_cast<State>(42), 0.3f, {0, 0, 0}, Vector3(1), {0, 0, 0}, -1},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Relies on the four move kinds lying next to one another in the enum, from MOVE_UP to
        // MOVE_LEFT.
        const bool moves = c.kind >= State::MOVE_UP && c.kind <= State::MOVE_LEFT;
        UIPopAnimate* pop = MakePopup(Manual);
        Transform* content = pop->contentTransform();
        // The offset of 40 tells the moves apart: vertical ones keep it to the end, while sideways
        // ones start from it (40 - 324 for MOVE_RIGHT) and finish at 0.
        if (moves) content->SetLocalPosition({40, 0, 0});  // x is kept by vertical moves
        pop->animatePopIn = c.kind;
        pop->easeValuePopIn = c.v;
        // Read before the call, because a move puts the content's world z into its local z.
        const float worldZ = content->position().z;
        pop->OnPlayAnimationIn();

        Vector3 expectPos = c.startPos;
        expectPos.z = moves ? worldZ : 0;
        const Vector3 pos = content->localPosition();
        EXPECT_NEAR(pos.x, expectPos.x, 1e-3f);
        EXPECT_NEAR(pos.y, expectPos.y, 1e-3f);
        EXPECT_NEAR(pos.z, expectPos.z, 1e-3f);
        EXPECT_NEAR(content->localScale().x, c.startScale.x, 1e-5f);
        const Vector3 e = content->localEulerAngles();
        // Adding 360 and taking the remainder folds a negative reading into the table's range, for
        // example -72 into 288.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::fmod(e[i] + 360.f, 360.f), c.startEuler[i], 1e-2f) << i;

        RunFor(0.25);
        if (c.midAngle >= 0) {
            const Vector3 mid = content->localEulerAngles();
            const float reading = c.kind == State::ROTATE_X ? mid.x : c.kind == State::ROTATE_Y ? mid.y : mid.z;
            // The turn takes the short way to rest: from -72 it passes -36, which reads 324,
            // rather than going down through 144.
            EXPECT_NEAR(std::fmod(reading + 360.f, 360.f), c.midAngle, 0.05f);
        }
        RunFor(0.25);
        const Vector3 rest = content->localPosition();
        if (c.kind == State::MOVE_UP || c.kind == State::MOVE_DOWN) {
            EXPECT_NEAR(rest.y, 0, 1e-3f);
            EXPECT_NEAR(rest.x, 40, 1e-3f);
        }
        if (c.kind == State::MOVE_RIGHT || c.kind == State::MOVE_LEFT) {
            EXPECT_NEAR(rest.x, 0, 1e-3f);
        }
        EXPECT_NEAR(content->localScale().x, 1, 1e-5f);
        const Quaternion q = content->localRotation();
        // A quaternion and its negative are the same rotation, so w may be 1 or -1 at rest.
        EXPECT_NEAR(std::fabs(q.w), 1, 1e-5f);
        EXPECT_NEAR(Alpha(pop), 1, 1e-5f);
        // Removed at once, so that the next case does not run beside this popup.
        DestroyImmediate(pop->gameObject());
    }
}

// Closing poses use the default strength. Moves leave in the direction they are named for: MOVE_UP
// ends at +576, whereas its opening starts at -576 and rises to rest. Turns end at -72 degrees,
// read as 288.
TEST_F(PopupAnimateTest, ClosingMotionsLeaveToTheirPoseAndNothingEndsWithoutDisableOrDestroy) {
    struct OutCase {
        State kind;
        Vector3 pos;
        float scale;
        float angle;  // reading on the turned axis
    };
    const OutCase cases[] = {
        {State::SCALE, {0, 0, 0}, 0.7f, 0},      {State::SPREAD, {0, 0, 0}, 2.5f, 0},
        {State::ROTATE_Z, {0, 0, 0}, 1, 288},    {State::ROTATE_X, {0, 0, 0}, 1, 288},
        {State::MOVE_UP, {0, 576, 0}, 1, 0},     {State::MOVE_DOWN, {0, -576, 0}, 1, 0},
        {State::MOVE_RIGHT, {324, 0, 0}, 1, 0},  {State::MOVE_LEFT, {-324, 0, 0}, 1, 0},
        {State::FADE, {0, 0, 0}, 1, 0},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        int called = 0;
        UIPopAnimate* pop = MakePopup([&](UIPopAnimate& p, GameObject& g) {
            Manual(p, g);
            // With neither disabling nor destroying switched on, the end of the motion has no
            // follow-up: the popup stays active but invisible, and the stored callback is not run.
            p.isFadeOutDestroy = false;
            p.animatePopOut = c.kind;
            p.callbackAction = [&called] { ++called; };
        });
        pop->OnPlayAnimationOut();
        RunFor(0.25);
        EXPECT_GT(Alpha(pop), 0.f);
        // Brings the total to 0.6 s, past the 0.5 s motion, so the final pose is what gets
        // measured.
        RunFor(0.35);
        Transform* content = pop->contentTransform();
        EXPECT_NEAR(content->localPosition().x, c.pos.x, 1e-3f);
        EXPECT_NEAR(content->localPosition().y, c.pos.y, 1e-3f);
        EXPECT_NEAR(content->localScale().x, c.scale, 1e-5f);
        const Vector3 e = content->localEulerAngles();
        const float reading = c.kind == State::ROTATE_X ? e.x : e.z;
        EXPECT_NEAR(std::fmod(reading + 360.f, 360.f), c.angle, 1e-2f);
        // Still there, still active, faded out; the callback was not run.
        EXPECT_TRUE(pop->gameObject()->activeSelf());
        EXPECT_NEAR(Alpha(pop), 0, 1e-5f);
        EXPECT_EQ(called, 0);
        DestroyImmediate(pop->gameObject());
    }
}

// With both flags on, the popup is switched off and survives. The callback still finds it active,
// so code run from there may use the popup before it goes.
TEST_F(PopupAnimateTest, DisableWinsOverDestroyAndTheCallbackRunsFirst) {
    bool activeInCallback = false;
    int called = 0;
    UIPopAnimate* pop = MakePopup([&](UIPopAnimate& p, GameObject& g) {
        Manual(p, g);
        p.isFadeOutDisable = true;
        p.isFadeOutDestroy = true;
    });
    const Ref<GameObject> obj(pop->gameObject());
    pop->PopEnd([&] {
        ++called;
        activeInCallback = obj->activeSelf();
    });
    // Beyond 0.6 s, the moment at which destruction would have happened.
    RunFor(0.7);
    ASSERT_TRUE(obj);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(activeInCallback);
    EXPECT_FALSE(obj->activeSelf());

    // The action stays stored: a later plain PopEnd runs it again.
    obj->SetActive(true);
    // Opens again before the second end, since the first one left the popup closed and faded out.
    pop->PopStart();
    RunFor(0.5);
    pop->PopEnd();
    RunFor(0.6);
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(obj->activeSelf());
    ASSERT_TRUE(obj);
}

// The callback runs as the motion ends, at 30 frames or 0.5 s. Destruction is due 0.1 s later: 35
// frames (0.583 s) still find the object, 37 frames (0.617 s) do not.
TEST_F(PopupAnimateTest, DestroyingRunsTheCallbackOnceAndDestroysATenthLater) {
    int called = 0;
    UIPopAnimate* pop = MakePopup(Manual);
    const Ref<GameObject> obj(pop->gameObject());
    pop->PopEnd([&] { ++called; });
    Frames(30);  // 0.5 s: the closing tween has just ended
    EXPECT_EQ(called, 1);
    // Cleared after running on this path, whereas the disabling path keeps it for a later PopEnd.
    EXPECT_FALSE(pop->callbackAction);
    ASSERT_TRUE(obj);
    Frames(5);
    ASSERT_TRUE(obj);
    Frames(2);
    EXPECT_FALSE(obj);
    EXPECT_EQ(called, 1);
}

// The popup's object is the key under which its tweens are found. Killing by that key and
// destroying the object both stop the tweens where they are, so the closing callback does not run.
TEST_F(PopupAnimateTest, TweensCarryThePopupAsIdAndDieWithItUncompleted) {
    int called = 0;
    UIPopAnimate* pop = MakePopup([&](UIPopAnimate& p, GameObject& g) {
        Manual(p, g);
        Image* dark = UIFactory::CreateImage("Dark", g.transform(), {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.6f));
        // Moved in front of the panel in sibling order, so that it is drawn behind it.
        dark->transform()->SetAsFirstSibling();
        p.darkImage = dark;
    });
    GameObject* obj = pop->gameObject();
    Image* dark = pop->darkImageGraphic();
    pop->OnPlayAnimationIn();
    EXPECT_FLOAT_EQ(dark->alpha(), 0.f);
    // The backdrop fade has no id: killing the popup's tweens leaves it running.
    EXPECT_EQ(Tweens::Kill(TweenId(obj)), 2);
    RunFor(0.5);
    EXPECT_NEAR(dark->alpha(), 0.6f, 1e-5f);
    // The tweens were killed, not completed: the group's alpha stays at its starting 0 while the
    // backdrop beside it reached 0.6.
    EXPECT_FLOAT_EQ(Alpha(pop), 0.f);

    pop->PopEnd([&] { ++called; });
    RunFor(0.2);
    const TweenId id(obj);  // held weakly: still a key once the object is gone
    EXPECT_TRUE(Tweens::IsTweening(id));
    // The closing motion is 0.2 s into its 0.5 s here, so its callback is still pending.
    Destroy(obj);
    Frames(1);
    EXPECT_FALSE(Tweens::IsTweening(id));
    // Runs well past the time at which the closing would have ended, to show that the callback is
    // dropped and not just late.
    RunFor(1);
    EXPECT_EQ(called, 0);
}

// While the 0.3 s delay runs, the popup is hidden by alpha alone and its content keeps scale 1.
TEST_F(PopupAnimateTest, ADelayedStartHidesThePopupUntilItOpens) {
    UIPopAnimate* pop = MakePopup([](UIPopAnimate& p, GameObject&) {
        p.delayStartTime = 0.3f;
        p.isAutoEndAnimate = false;
    });
    EXPECT_FLOAT_EQ(Alpha(pop), 0.f);
    EXPECT_FLOAT_EQ(Scale(pop), 1.f);  // untouched until the opening
    RunFor(0.25);
    EXPECT_FLOAT_EQ(Alpha(pop), 0.f);
    EXPECT_FLOAT_EQ(Scale(pop), 1.f);
    RunFor(0.1);
    // About 0.05 s into the opening the scale has barely left its start, hence the wide tolerance
    // of 0.02.
    EXPECT_NEAR(Scale(pop), 0.7f, 0.02f);
    // Brings the total to 0.9 s, past the 0.3 s delay and the 0.5 s motion.
    RunFor(0.55);
    EXPECT_NEAR(Scale(pop), 1.f, 1e-5f);
    EXPECT_NEAR(Alpha(pop), 1.f, 1e-5f);
    RunFor(1);
    EXPECT_NEAR(Alpha(pop), 1.f, 1e-5f);  // no automatic end
}

// The content is cleared before the popup wakes, so the error is logged while MakePopup runs. The
// automatic timeline still goes through, and the object is gone after its usual 1.6 s.
TEST_F(PopupAnimateTest, APopupWithoutContentIsReportedAndStillEnds) {
    LogCapture log;
    UIPopAnimate* pop = MakePopup([](UIPopAnimate& p, GameObject&) { p.content = nullptr; });
    const Ref<GameObject> obj(pop->gameObject());
    EXPECT_TRUE(log.Contains("UIPopAnimate: no content on Popup", LogLevel::Error));
    RunFor(1.7);
    EXPECT_FALSE(obj);
}

// A window in the game's shape: Open plays the popup in, Close plays it out.
class PopWindow : public UIBase {
public:
    JJ_COPYABLE(PopWindow)
    PopWindow() = default;
    // Init leads to both Refresh and the popup's opening: right after Open the test finds
    // refreshed at 1 and the content at its starting scale of 0.7.
    void Open() { Init(); }
    void Refresh() override { ++refreshed; }
    int refreshed = 0;
};

// Runs the same open and close twice, varying what the popup does at its end. Disabling leaves the
// window for the next GetWindow to find again; destroying it forces a new copy of the template.
TEST_F(PopupAnimateTest, AWindowClosedByItsPopupIsReusedInPlaceOrCopiedAgain) {
    for (const bool disable : {true, false}) {
        SCOPED_TRACE(disable ? "disable" : "destroy");
        // The template: a window whose popup's content is its own child.
        GameObject* tpl = MakeWindow("TplPop", canvas->transform());
        Image* panel = UIFactory::CreateImage("Panel", tpl->transform(), {0, 0}, {600, 400});
        tpl->AddComponent<PopWindow>();
        // Inactive before the popup component is added, so that the template neither wakes nor
        // animates; its panel must still have scale 1 later on.
        tpl->SetActive(false);
        auto* tplPop = tpl->AddComponent<UIPopAnimate>();
        tplPop->content = panel->transform();
        // Both automatic motions are off because the window's own Open and Close start them here.
        tplPop->isAutoStartAnimate = false;
        tplPop->isAutoEndAnimate = false;
        tplPop->isFadeOutDisable = disable;

        UIManager* m = MakeManager([&](GameObject* windows, UIManager& mgr) {
            MakeWindow("UIGame", windows->transform());
            MakeWindow("Other", windows->transform());
            mgr.mTemplateList = {tpl};
        });
        PopWindow* w = m->GetWindow<PopWindow>(true);
        ASSERT_NE(w, nullptr);
        w->Open();
        auto* pop = w->gameObject()->GetComponent<UIPopAnimate>();
        // The copy animates its own panel, not the template's.
        ASSERT_NE(pop->contentTransform(), nullptr);
        // A copy whose content still pointed at the template's panel would animate the wrong
        // object, so the parent is checked as well as the scale.
        EXPECT_EQ(pop->contentTransform()->parent(), w->transform());
        EXPECT_FLOAT_EQ(pop->contentTransform()->localScale().x, 0.7f);
        EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.f);
        EXPECT_EQ(w->refreshed, 1);
        RunFor(0.5);
        // Another window opened on top, then ours closes.
        m->transform()->Find("Other")->SetAsLastSibling();
        // Taken before closing, because in the destroying round w no longer exists once the popup
        // has ended.
        const int firstId = w->gameObject()->GetInstanceID();
        w->Close();
        // Covers the 0.5 s motion and the 0.1 s wait before destruction.
        RunFor(0.7);

        PopWindow* again = m->GetWindow<PopWindow>(true);
        ASSERT_NE(again, nullptr);
        if (disable) {
            EXPECT_EQ(again->gameObject()->GetInstanceID(), firstId);
            // The reused window keeps its old place below "Other"; getting it again does not bring
            // it to the front.
            EXPECT_EQ(ChildNames(m->transform()), (std::vector<std::string>{"UIGame", "TplPop(Clone)", "Other"}));
        } else {
            EXPECT_NE(again->gameObject()->GetInstanceID(), firstId);
            // The old window is gone and the new copy is appended, so it comes after "Other".
            EXPECT_EQ(ChildNames(m->transform()), (std::vector<std::string>{"UIGame", "Other", "TplPop(Clone)"}));
        }
        EXPECT_TRUE(again->gameObject()->activeSelf());
        // Manager and template are removed at once, so the second round does not find windows left
        // by the first.
        DestroyImmediate(m->gameObject());
        DestroyImmediate(tpl);
    }
}

}  // namespace
