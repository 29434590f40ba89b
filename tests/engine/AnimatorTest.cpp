/*
 * Drives an animator through time and checks what its clips do to the scene: curves written into
 * transforms and sprite renderers, events that call handlers by name, and state changes decided by
 * triggers, floats and exit times. Clips go into a controller, the controller into an Animator on
 * a game object, and small components beside it steer or record the playback. Three tests let time
 * pass through the fixture with Frames and RunFor; the pose test calls Advance itself to land on
 * exact times. A LogCapture is created before the call whose warning it has to catch.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public jjtest::EngineTest {};

// The cup of the juice collection: the animator is frozen, a new progress lets it run at
// speed 0.3 until the normalised time reaches the target, then freezes it again.
class FillCup : public Component {
public:
    // Looks the Animator up once, so it must be on the object before this component wakes; the
    // test adds it first.
    void Awake() override { animator = gameObject()->GetComponent<Animator>(); }
    void Start() override { animator->speed = 0; }
    // The target is in normalised time, 0 to 1 for one pass of the clip. Nothing is rewound: a
    // target at or below the present time just stops the clip at the next Update.
    void SetProgress(float p) {
        target = p;
        dirty = true;
        animator->speed = 0.3f;
    }
    void Update() override {
        // Polled once a frame, so the clip stops on the first frame at or past the target and may
        // overshoot by up to one frame's step. Without the flag the speed would be set to 0 again
        // on each later frame.
        if (dirty && animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= target) {
            dirty = false;
            animator->speed = 0;
        }
    }
    Animator* animator = nullptr;
    float target = 0;
    bool dirty = false;
};

TEST_F(AnimatorTest, CupFillRunsAtSpeedPointThreeAndStopsAtItsTarget) {
    auto clip = AnimationClip::Make("fill");
    // The value climbs from 0 to 1 over the whole clip, so the water's height equals the
    // normalised time. The comparison with nt below depends on that.
    clip->SetCurve("Water", "Transform", "localScale.y", AnimationCurve::Linear(0, 0, 2, 1));  // 2 s clip
    auto* cup = GameObject::Create("cup");
    auto* water = GameObject::Create("Water", cup->transform());
    cup->AddComponent<Animator>(AnimatorController::FromClips({clip}));
    auto* fill = cup->AddComponent<FillCup>();
    // Gives Start a frame to set the speed to 0. Play with time 0 then puts the clip at its
    // beginning, whatever that frame did to it.
    Frames(1);
    fill->animator->Play("fill", 0, 0);
    EXPECT_FLOAT_EQ(water->transform()->localScale().y, 0);
    RunFor(1);
    EXPECT_FLOAT_EQ(fill->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);  // frozen

    fill->SetProgress(0.5f);
    // 0.5 of a 2 s clip at speed 0.3 takes 1/0.3 s.
    RunFor(3.2);
    // 3.2 s * 0.3 / 2 s = 0.48, still short of the target. The next 0.2 s would bring it to 0.51,
    // so the stop falls between the two checks.
    EXPECT_TRUE(fill->dirty);
    EXPECT_LT(fill->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    RunFor(0.2);
    float nt = fill->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // At 60 frames a second this is 0.0025, the most the fill may overshoot.
    const float step = 0.3f / 60 / 2;  // normalised time per frame
    EXPECT_GE(nt, 0.5f);
    EXPECT_LE(nt, 0.5f + step + 1e-5f);
    EXPECT_FALSE(fill->dirty);
    EXPECT_NEAR(water->transform()->localScale().y, nt, 1e-5f);
    RunFor(1);
    EXPECT_FLOAT_EQ(fill->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, nt);  // stays

    fill->SetProgress(1.0f);
    // The second half needs another 3.33 s, so 4 s leaves room for the stop as well.
    RunFor(4.0);
    nt = fill->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_GE(nt, 1.0f);
    EXPECT_LE(nt, 1.0f + step + 1e-5f);
    EXPECT_FLOAT_EQ(water->transform()->localScale().y, 1);  // a one-shot holds its last pose

    // A new level: the first clip restarts from empty.
    fill->animator->Play(fill->animator->runtimeAnimatorController->animationClips()[0]->name, 0, 0);
    // No frame passes after Play, so a start time given explicitly must pose the object at once.
    EXPECT_FLOAT_EQ(water->transform()->localScale().y, 0);
}

// The celebration window: its clip calls handlers by name at keyed moments, the last of which
// closes the window.
class Celebration : public Component {
public:
    void Awake() override {
        for (const char* n : {"PSStarTop", "PSStarBottom", "PSStarRainbow"}) {
            // Each call is labelled with the game time in rounded tenths of a second, so small
            // frame offsets do not matter. The lambda copies the pointer n, which stays valid
            // after the loop because it points to a string literal.
            RegisterHandler(n, std::function<void()>([this, n] { calls.push_back(std::string(n) + "@" + std::to_string(static_cast<int>(std::lround(Time::time() * 10)))); }));
        }
        RegisterHandler("Close", std::function<void()>([this] {
            calls.push_back("Close");
            gameObject()->SetActive(false);
        }));
    }
    std::vector<std::string> calls;
};

TEST_F(AnimatorTest, ClipEventsCallHandlersByNameOncePerPass) {
    auto clip = AnimationClip::Make("passLvAmn");
    clip->AddEvent(0.2f, "PSStarTop");
    clip->AddEvent(0.5f, "PSStarBottom");
    clip->AddEvent(0.8f, "PSStarRainbow");
    clip->AddEvent(1.2f, "Close");
    auto ctrl = std::make_shared<AnimatorController>();
    // Has no clip, and is the state the animator starts in, so no event can run before Play.
    ctrl->AddState("idle", nullptr);
    ctrl->AddState("passLvAmn", clip);
    auto* win = GameObject::Create("UIPassLvAmn");
    auto* animator = win->AddComponent<Animator>(ctrl);
    auto* cel = win->AddComponent<Celebration>();
    RunFor(1);
    EXPECT_TRUE(cel->calls.empty());  // the idle state has no events

    animator->Play("passLvAmn");
    // Play came at 1 s, so events at 0.2, 0.5 and 0.8 s are labelled 12, 15 and 18. The time left
    // after Close at 1.2 s must add no more calls.
    RunFor(2);
    EXPECT_EQ(cel->calls, (std::vector<std::string>{"PSStarTop@12", "PSStarBottom@15", "PSStarRainbow@18", "Close"}));
    EXPECT_FALSE(win->activeSelf());

    // Shown again, it starts from its default state; played again, the events run again.
    cel->calls.clear();
    win->SetActive(true);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "idle");
    animator->Play("passLvAmn");
    // Just long enough to pass the last event at 1.2 s. Only the count is compared, since the
    // labels now carry later times.
    RunFor(1.3);
    EXPECT_EQ(cel->calls.size(), 4u);

    // An event nobody handles is reported.
    LogCapture log;
    auto lone = AnimationClip::Make("lone");
    lone->AddEvent(0.0f, "Nobody");
    auto* other = GameObject::Create("other");
    other->AddComponent<Animator>(AnimatorController::FromClips({lone}));
    Frames(1);
    EXPECT_TRUE(log.Contains("SendMessage Nobody has no receiver"));
}

TEST_F(AnimatorTest, ColourSpriteAndLoopingPoses) {
    auto a = Sprite::Create(Texture::Solid(Color::Red(), 2, 2));
    auto b = Sprite::Create(Texture::Solid(Color::Blue(), 2, 2));
    auto blink = AnimationClip::Make("blink", true);
    blink->SetCurve("", "SpriteRenderer", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
    // Sprites switch at their keys and are not blended: a shows from 0 s, b from 0.5 s to the end
    // of the lap.
    blink->SetSpriteKeys("", {{0, a}, {0.5f, b}});
    blink->SetCurve("", "Transform", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
    auto* go = GameObject::Create("blinker");
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* animator = go->AddComponent<Animator>(AnimatorController::FromClips({blink}));
    // A quarter of the way, alpha has fallen from 1 to 0.75 and the angle is 90 * 0.25 = 22.5.
    animator->Advance(0.25f);
    EXPECT_NEAR(sr->color.a, 0.75f, 1e-5f);
    EXPECT_EQ(sr->sprite, a);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 22.5f, 1e-3f);
    animator->Advance(0.5f);
    EXPECT_EQ(sr->sprite, b);
    animator->Advance(0.5f);  // 1.25: second lap
    // The normalised time keeps counting over laps, while the pose uses only its fraction: 1.25
    // looks the same as 0.25.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-5f);
    EXPECT_NEAR(sr->color.a, 0.75f, 1e-5f);
    EXPECT_EQ(sr->sprite, a);

    // Playing the current state without a time keeps it going; with one, it restarts there.
    animator->Play("blink");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-5f);
    animator->Play("blink", 0, 0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    LogCapture log;
    animator->Play("nope");
    EXPECT_TRUE(log.Contains("State could not be found: nope"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "blink");
}

// Writes each enter and exit to a list it does not own. Both states get the same list, which makes
// the order between them visible.
class CountingBehaviour : public StateMachineBehaviour {
public:
    explicit CountingBehaviour(std::vector<std::string>* log) : log_(log) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { log_->push_back("enter " + s.name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { log_->push_back("exit " + s.name); }

private:
    std::vector<std::string>* log_;
};

TEST_F(AnimatorTest, TransitionsParametersAndStateBehaviours) {
    std::vector<std::string> log;
    auto idle = AnimationClip::Make("idle", true);
    idle->SetLength(1);
    auto jump = AnimationClip::Make("jump");
    jump->SetLength(0.5f);
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("idle", idle).AddBehaviour<CountingBehaviour>(&log);
    ctrl->AddState("jump", jump).AddBehaviour<CountingBehaviour>(&log);
    ctrl->AddParameter("go", AnimatorControllerParameterType::Trigger);
    ctrl->AddParameter("height", AnimatorControllerParameterType::Float);
    auto& up = ctrl->AddTransition("idle", "jump");
    // Both conditions must hold in the same frame. The trigger alone neither starts the transition
    // nor is used up.
    up.conditions = {{AnimatorCondition::Mode::If, "go", 0}, {AnimatorCondition::Mode::Greater, "height", 1}};
    // Without conditions, this transition waits only for the clip: 0.55 s is enough for the
    // half-second jump to end.
    ctrl->AddTransition("jump", "idle").hasExitTime = true;

    auto* go = GameObject::Create("hero");
    auto* animator = go->AddComponent<Animator>(ctrl);
    // No frame has run yet: adding the component already enters the first state.
    EXPECT_EQ(log, (std::vector<std::string>{"enter idle"}));
    animator->SetTrigger("go");
    Frames(2);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "idle");  // height not yet above 1
    EXPECT_TRUE(animator->GetBool("go"));                              // the trigger waits
    animator->SetFloat("height", 2);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "jump");
    EXPECT_FALSE(animator->GetBool("go"));  // used up
    RunFor(0.55);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "idle");
    EXPECT_EQ(log, (std::vector<std::string>{"enter idle", "exit idle", "enter jump", "exit jump", "enter idle"}));

    LogCapture warnings;
    animator->SetFloat("speed", 1);
    // The name exists but was declared as a Float, so this gives a different warning from the
    // unknown name above.
    animator->SetInteger("height", 1);
    EXPECT_TRUE(warnings.Contains("parameter 'speed' does not exist"));
    EXPECT_TRUE(warnings.Contains("parameter 'height' is of another type"));
}

}  // namespace
