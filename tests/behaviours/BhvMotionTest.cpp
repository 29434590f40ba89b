// Motion behaviours: moving to a target, shaking, turning, pinning, clamping angles, bullets and
// children on a circle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/EngineFixture.h"
#include "behaviours/BhvAngleClamp.h"
#include "behaviours/BhvBullet.h"
#include "behaviours/BhvCircle2D.h"
#include "behaviours/BhvMoveTo.h"
#include "behaviours/BhvPin.h"
#include "behaviours/BhvRotateAlone.h"
#include "behaviours/BhvRotateAround.h"
#include "behaviours/BhvShake.h"
#include "engine/core/GameObject.h"
#include "services/MyRandom.h"

using namespace engine;

namespace {

// Steps the engine clock by hand and compares the transforms that movement components produce with
// numbers worked out in advance. A test attaches a component to a fresh object, sets its fields or
// calls its start method, runs a chosen number of frames through Frames, then reads position,
// angles or state flags. SetUp raises the delta time limit so that long steps count in full, and
// seeds MyRandom so that its draws repeat. Tests that call Engine::Reset inside a loop set the
// limit again, because SetUp runs only once per test.
class BhvMotionTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Steps of up to 0.5 s are used below. A lower limit would cut them short, and a mover at
        // speed 5 would no longer cover 2.5 units in one frame.
        E().maximumDeltaTime = 1.f;
        VellUtils::MyRandom::SetSeed(11);
    }
};

TEST_F(BhvMotionTest, MoveToAcceleratesUpToItsCapAndNoFurther) {
    auto* go = GameObject::Create("mover");
    auto* move = go->AddComponent<BhvMoveTo>();
    // Start speed 0, cap 2, acceleration 10: each 0.05 s frame adds 0.5, so the cap is reached on
    // the fourth frame.
    move->setSpeed(0.f, 2.f, 10.f);
    move->isRotateToTarget = false;
    move->MoveTo({100, 0, 0});
    const float expected[] = {0.5f, 1.f, 1.5f, 2.f, 2.f, 2.f, 2.f};
    float travelled = 0;
    for (float speed : expected) {
        Frames(1, 0.05);
        EXPECT_FLOAT_EQ(move->speed, speed);
        // The speed is raised before the step is taken, so the first frame already travels 0.5 x
        // 0.05 = 0.025. Moving with the old speed would leave x one frame behind this sum.
        travelled += speed * 0.05f;
        EXPECT_NEAR(go->transform()->position().x, travelled, 1e-5f);
    }
    // A negative acceleration stops at 0, never backwards.
    move->setSpeed(0.1f, 2.f, -10.f);
    const float x = go->transform()->position().x;
    // The first frame would bring the speed to 0.1 - 0.5 = -0.4, which is held at 0. As that
    // happens before the step, x must stay exactly equal, not just close.
    Frames(3, 0.05);
    EXPECT_EQ(move->speed, 0.f);
    EXPECT_EQ(go->transform()->position().x, x);
}

TEST_F(BhvMotionTest, MoveToFinishesOnceWhenCloseOrEveryCloseFrameWhenFollowingForever) {
    for (bool forever : {false, true}) {
        Engine::Reset();
        // SetUp ran once, before the loop, so the limit is set again after each Reset.
        E().maximumDeltaTime = 1.f;
        auto* go = GameObject::Create("mover");
        auto* move = go->AddComponent<BhvMoveTo>();
        move->followForever = forever;
        move->setSpeed(1.f, 1.f, 0.f);
        int finished = 0;
        move->onFinishEvents.AddListener([&] { ++finished; });
        move->MoveTo({0.75f, 0, 0});
        Frames(3, 0.25);  // arrives on frame 3; closeness is seen from the next frame on
        EXPECT_EQ(finished, 0);
        // Three steps of 0.25 at speed 1 add up to 0.75 without rounding in binary, which is why
        // an exact comparison works here.
        EXPECT_EQ(go->transform()->position().x, 0.75f);
        Frames(4, 0.25);
        // Frames 4 to 7 all see the mover at its target. Following forever raises the event on
        // each of the four, while a plain move raises it on frame 4 and stops running.
        EXPECT_EQ(finished, forever ? 4 : 1) << "forever " << forever;
        EXPECT_EQ(move->isRunning(), forever);
    }
}

// The target's position is read again while the chase goes on, so moving the target between frames
// changes both the direction of travel and the facing. Turning towards the target is left at its
// default here, unlike in the acceleration test, which switches it off.
TEST_F(BhvMotionTest, MoveToObjectChasesItAndFacesIt) {
    auto* target = GameObject::Create("target");
    target->transform()->SetPosition({0, 0, 10});
    auto* go = GameObject::Create("chaser");
    auto* move = go->AddComponent<BhvMoveTo>();
    move->setSpeed(5.f, 5.f, 0.f);
    move->MoveToObject(target);
    Frames(1, 0.5);
    EXPECT_NEAR(go->transform()->position().z, 2.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(go->transform()->forward(), Vector3(0, 0, 1)), 0.f, 1e-5f);
    // The new place has the same z as the chaser, 2.5, so the next step must run purely along +x
    // and turn the forward vector from +z to +x.
    target->transform()->SetPosition({10, 0, 2.5f});
    Frames(1, 0.5);
    EXPECT_NEAR(go->transform()->position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(go->transform()->forward(), Vector3(1, 0, 0)), 0.f, 1e-5f);
    // A move to a fixed point forgets the object.
    move->MoveTo({-10, 0, 2.5f});
    EXPECT_FALSE(move->targetObject);
}

struct ShakeCase {
    float time;
    float lasts;
};

TEST_F(BhvMotionTest, ShakeLastsItsTimeOrTheDefaultAndThenRestsExactlyWhereItWas) {
    // A time of zero or below selects the default length of 0.5 s; a positive time is used as
    // given.
    const ShakeCase cases[] = {{1.2f, 1.2f}, {0.f, 0.5f}, {-1.f, 0.5f}};
    for (const ShakeCase& c : cases) {
        Engine::Reset();
        E().maximumDeltaTime = 1.f;
        auto* go = GameObject::Create("shaky");
        go->transform()->SetLocalPosition({1, 2, 3});
        auto* shake = go->AddComponent<BhvShake>();
        shake->Shake(c.time, 2.f);
        // Strength 2 gives 0.1 on each axis, which is also the largest offset allowed in the loop
        // below.
        EXPECT_EQ(shake->_intensity, Vector3(0.1f));
        // The float quotient can land just under a whole number, so it is rounded: 1.2 / 0.05
        // gives 24 frames and 0.5 / 0.05 gives 10. A plain cast could lose one.
        const int frames = static_cast<int>(std::lround(c.lasts / 0.05f));
        bool moved = false;
        for (int f = 0; f < frames - 1; ++f) {
            Frames(1, 0.05);
            ASSERT_TRUE(shake->isShaking) << "time " << c.time << " frame " << f;
            const Vector3 off = go->transform()->localPosition() - Vector3(1, 2, 3);
            ASSERT_LE(std::fabs(off.x), 0.1f + 1e-6f);
            // One frame may happen to draw a zero offset, so it is enough that some frame moved
            // the object.
            moved = moved || off != Vector3(0);
        }
        // The loop stopped one frame short of the end. Two more frames pass the end even if the
        // summed float time falls slightly below the nominal length.
        Frames(2, 0.05);
        EXPECT_FALSE(shake->isShaking) << "time " << c.time;
        EXPECT_TRUE(moved);
        EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    }
}

TEST_F(BhvMotionTest, ShakeOnAShakeKeepsTheFirstRestPositionAndDecayEndsEarly) {
    auto* go = GameObject::Create("shaky");
    go->transform()->SetLocalPosition({1, 0, 0});
    auto* shake = go->AddComponent<BhvShake>();
    shake->Shake(1.f, 1.f);
    Frames(3, 0.05);
    // The object is displaced at this moment. If the second call took the current position as the
    // rest position, the object would settle off {1, 0, 0}.
    shake->Shake(1.f, 1.f);
    Frames(30, 0.05);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0));

    // Damping 1 takes 5% of the intensity off per 1/60 s: below 0.01 from 0.05 well before 10 s.
    shake->decayMode = true;
    shake->damping = 1.f;
    go->SendMessage("OnEventShake");
    // With ten seconds on the timer and only one second of frames to come, the timer can't end
    // this shake; only the decay can. At 5% off what is left per frame, 0.05 x 0.95^32 is about
    // 0.0097, so some 32 of the 60 frames are enough.
    shake->_timer = 10.f;
    Frames(60, 1.0 / 60);
    EXPECT_FALSE(shake->isShaking);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0));
}

TEST_F(BhvMotionTest, AngleClampWrapsToMinus180To180AndClampsEachListedAxis) {
    // The range is open at -180 and closed at 180: 180 stays as it is while 181 becomes -179.
    // Several full turns are removed too, as 720 shows.
    const std::pair<float, float> wraps[] = {{350, -10}, {180, 180}, {181, -179}, {0, 0}, {90, 90}, {-30, -30}, {720, 0}};
    for (auto [in, out] : wraps) EXPECT_FLOAT_EQ(BhvAngleClamp::WrapAngle(in), out) << in;

    auto* go = GameObject::Create("turret");
    auto* clamp = go->AddComponent<BhvAngleClamp>();
    clamp->clampData.push_back({true, BhvAngleClamp::ClampAxis::Y, -30.f, 30.f});
    // Angles are wrapped before they are clamped. 200 becomes -160 and so stops at -30; clamped
    // unwrapped, it would stop at +30.
    const std::pair<float, float> yaws[] = {{350, -10}, {90, 30}, {200, -30}, {20, 20}};
    for (auto [in, out] : yaws) {
        go->transform()->SetLocalEulerAngles({0, in, 0});
        Frames(1);
        // The transform may report -10 as 350, so the reading is wrapped before it is compared.
        EXPECT_NEAR(BhvAngleClamp::WrapAngle(go->transform()->localEulerAngles().y), out, 1e-3f) << in;
    }
    // Only the listed axis is touched.
    go->transform()->SetLocalEulerAngles({0, 0, 100});
    Frames(1);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 100.f, 1e-3f);
}

// 360 / 7 is about 51.43, cut to a step of 51 degrees. The children therefore stand at 10, 61, 112
// and so on up to 316, and the gap from the last back to the first is 54 degrees.
TEST_F(BhvMotionTest, CircleOfSevenChildrenStepsInWholeDegrees) {
    auto* ring = GameObject::Create("ring");
    auto* circle = ring->AddComponent<BhvCircle2D>();
    circle->radius = 2.f;
    circle->offsetAngle = 10.f;
    circle->lookAtToPivot = true;
    for (int k = 0; k < 7; ++k) GameObject::Create("c", ring->transform());
    Frames(1);
    for (int k = 0; k < 7; ++k) {
        const Transform* c = ring->transform()->GetChild(k);
        const Vector3 p = c->localPosition();
        // atan2 answers between -180 and 180, so from k = 4 on a full turn comes off: 10 + 204 =
        // 214 reads as -146.
        EXPECT_NEAR(std::atan2(p.z, p.x) * kRad2Deg, 10.f + 51.f * static_cast<float>(k) - (k >= 4 ? 360.f : 0.f),
                    1e-3f)
            << k;
        EXPECT_NEAR(glm::length(p), 2.f, 1e-5f);
        EXPECT_NEAR(p.y, 0.f, 1e-6f);
        // With lookAtToPivot set, forward equals the direction from the centre to the child, so
        // the children face outwards.
        EXPECT_NEAR(glm::distance(c->forward(), glm::normalize(p)), 0.f, 1e-5f);
    }
    circle->lookAtToPivot = false;
    Frames(1);
    // Clearing the flag does not keep the last facing: the next frame puts the child back to the
    // identity rotation.
    EXPECT_EQ(ring->transform()->GetChild(3)->localRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(BhvMotionTest, BulletSpeedsUpAlongItsForwardWhileSinkingSteadily) {
    auto* go = GameObject::Create("bullet");
    go->transform()->SetEulerAngles({0, 90, 0});  // forward = +x
    auto* b = go->AddComponent<BhvBullet>();
    b->speed = 1.f;
    b->acceleration = 2.f;
    b->gravity = 4.f;
    Frames(2, 0.5);
    // speed 2 then 3: x = 1 + 1.5; y sinks 2 per half second, not faster.
    EXPECT_NEAR(go->transform()->position().x, 2.5f, 1e-5f);
    // A sink rate that built up like a real fall would give 1 and then 2, ending at -3; the steady
    // rate gives 2 twice.
    EXPECT_NEAR(go->transform()->position().y, -4.f, 1e-5f);
    EXPECT_NEAR(go->transform()->position().z, 0.f, 1e-5f);
}

TEST_F(BhvMotionTest, RotateAroundOrbitsThePivotAndAZeroAxisStaysPut) {
    auto* pivot = GameObject::Create("pivot");
    pivot->transform()->SetPosition({1, 0, 0});
    auto* go = GameObject::Create("moon");
    go->transform()->SetPosition({3, 0, 0});
    auto* orbit = go->AddComponent<BhvRotateAround>();
    orbit->pivot = pivot;
    orbit->speed = 90.f;
    Frames(3, 0.5);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 0));  // default axis is zero
    orbit->rotateAxis = {0, 0, 1};
    Frames(2, 0.5);  // 90 degrees about +z
    // 90 degrees per second for one second turns the offset from the pivot, (2, 0, 0), into (0, 2,
    // 0); adding the pivot gives (1, 2, 0). The object's own rotation turns by the same angle.
    EXPECT_NEAR(glm::distance(go->transform()->position(), Vector3(1, 2, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90.f, 1e-3f);
}

TEST_F(BhvMotionTest, RotateAloneSpinsInWorldSpaceWhateverTheParentDoes) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    child->transform()->SetEulerAngles({0, 30, 0});
    auto* spin = child->AddComponent<BhvRotateAlone>();
    spin->speed = 60.f;
    // The component picks up the world yaw the object has when it is added, so the angle must be
    // set before AddComponent.
    EXPECT_NEAR(spin->angles.y, 30.f, 1e-3f);
    for (int f = 1; f <= 4; ++f) {
        parent->transform()->Rotate({0, 45, 0});
        Frames(1, 0.25);
        // Each frame adds 60 x 0.25 = 15 degrees. If the parent's 45 degrees leaked in, the yaw
        // would grow by 60 per frame instead.
        EXPECT_NEAR(child->transform()->eulerAngles().y, 30.f + 15.f * static_cast<float>(f), 1e-3f);
    }
}

TEST_F(BhvMotionTest, PinFollowsItsTargetUntilTheTargetIsGone) {
    auto* target = GameObject::Create("target");
    auto* go = GameObject::Create("pinned");
    auto* pin = go->AddComponent<BhvPin>();
    pin->Pin(target->transform());
    target->transform()->SetPosition({4, 5, 6});
    Frames(1);
    EXPECT_EQ(go->transform()->position(), Vector3(4, 5, 6));
    pin->UnPin();
    target->transform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(go->transform()->position(), Vector3(4, 5, 6));
    pin->Pin(target->transform());
    // The target is destroyed before a frame runs, so the new pin never gets to copy (0, 0, 0).
    // The following frames must drop the reference and leave the object where it stood.
    DestroyImmediate(target);
    Frames(2);
    EXPECT_FALSE(pin->target);
    EXPECT_EQ(go->transform()->position(), Vector3(4, 5, 6));
}

}  // namespace
