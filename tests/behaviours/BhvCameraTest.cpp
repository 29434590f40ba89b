// Camera rigs: the follow rig's wanted place and timed modes, the orbit rig's drag, zoom and limits.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/InputFixture.h"
#include "behaviours/BhvCameraFollow.h"
#include "behaviours/CameraSurround.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIFactory.h"

using namespace engine;

namespace {

// Runs two camera behaviours through simulated frames and checks the numbers they reach. This
// fixture builds a follow rig and its target, and the orbit fixture derived from it adds a camera
// under a turning parent. Tests change a field or queue pointer input, run frames of a chosen
// length, then read the behaviour's fields and the transforms. Input takes effect in the next
// frame, so a Frames call stands between a pointer step and its check.
class BhvCameraTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The follow tests use frames as long as 0.25 s; the raised limit lets such a step count
        // in full, which the easing factors worked out below depend on.
        E().maximumDeltaTime = 1.f;
    }
    // A target at (10, 0, 0) heading along +x, and a rig at the origin set to trail it.
    BhvCameraFollow* MakeFollow() {
        target = GameObject::Create("car");
        target->transform()->SetPosition({10, 0, 0});
        target->transform()->SetEulerAngles({0, 90, 0});
        rig = GameObject::Create("rig");
        // The rig stays inactive until target, offset and rotation are set, so nothing the
        // behaviour does on activation can find them unset.
        rig->SetActive(false);
        auto* f = rig->AddComponent<BhvCameraFollow>();
        f->followTarget = target->transform();
        f->pinOffset = {0, 2, -5};
        f->defaultRotation = {20, 0, 0};
        rig->SetActive(true);
        return f;
    }
    GameObject* target = nullptr;
    GameObject* rig = nullptr;
};

TEST_F(BhvCameraTest, FollowEasesTowardTheOffsetTurnedWithTheTargetsHeading) {
    auto* f = MakeFollow();
    // A heading of 90 degrees turns the offset's -5 along z into -5 along x, so the wanted place
    // is (10 - 5, 2, 0).
    EXPECT_NEAR(glm::distance(f->WantedPosition(), Vector3(5, 2, 0)), 0.f, 1e-5f);
    Frames(1, 0.1);  // starts following (followAtStart); k = 2 x 1 x 0.1
    EXPECT_TRUE(f->isFollow);
    // One fifth of the way from the origin to (5, 2, 0). The angles ease by the same k: 20 x 0.2 =
    // 4 of pitch and 90 x 0.2 = 18 of yaw.
    EXPECT_NEAR(glm::distance(rig->transform()->position(), Vector3(1, 0.4f, 0)), 0.f, 1e-5f);
    const Vector3 e = rig->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 4.f, 1e-3f);
    EXPECT_NEAR(e.y, 18.f, 1e-3f);
    f->ForceSetPostion();
    EXPECT_NEAR(glm::distance(rig->transform()->position(), Vector3(5, 2, 0)), 0.f, 1e-5f);
    // Rotation eases the short way: from 350 toward 20 goes up through 0.
    rig->transform()->SetEulerAngles({0, 350, 0});
    target->transform()->SetEulerAngles({0, 20, 0});
    Frames(1, 0.25);  // k = 0.5
    // Halfway from 350 to 380 is 365, read back as 5. Easing the plain numbers 350 and 20 would
    // give 185.
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 5.f, 1e-3f);
}

TEST_F(BhvCameraTest, FollowTimedModesGoBackByThemselves) {
    auto* f = MakeFollow();
    Frames(1, 0.1);
    f->SetRotateSpeedUp(0.5f);
    EXPECT_FLOAT_EQ(f->followLerpSpeedPlus, 5.f);
    // Both timers start together and run out apart: after four frames of 0.1 s the 0.3 s look has
    // ended while the 0.5 s speed-up still holds, and the fifth frame puts the speed back to 1.
    f->SetLookAtDelay(0.3f);
    // It turns to face the target from where it stands, then moves.
    const Vector3 toTarget = glm::normalize(target->transform()->position() - rig->transform()->position());
    Frames(1, 0.1);
    EXPECT_TRUE(f->isLookAt);
    EXPECT_NEAR(glm::distance(rig->transform()->forward(), toTarget), 0.f, 1e-4f);
    Frames(3, 0.1);
    EXPECT_FALSE(f->isLookAt);
    EXPECT_FLOAT_EQ(f->followLerpSpeedPlus, 5.f);
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(f->followLerpSpeedPlus, 1.f);

    f->UnFollow();
    EXPECT_FALSE(f->isFollow);
    EXPECT_EQ(f->pinOffset, Vector3(0));
    const Vector3 at = rig->transform()->position();
    Frames(3, 0.1);
    EXPECT_EQ(rig->transform()->position(), at);
    // A target destroyed under the rig simply ends the following.
    f->Follow(target->transform(), {1, 1, 1});
    // The vector given to Follow does not land in pinOffset, which still holds the zero left by
    // UnFollow.
    EXPECT_EQ(f->pinOffset, Vector3(0));
    // No frame has run since Follow, so the rig has not moved yet and must still stand at the old
    // place after the target is gone.
    DestroyImmediate(target);
    Frames(2, 0.1);
    EXPECT_EQ(rig->transform()->position(), at);
}

// Adds an orbit rig: the parent object turns and its child camera zooms. It builds on the follow
// fixture for the long frame limit and makes no follow rig.
class CameraSurroundTest : public BhvCameraTest {
protected:
    void SetUp() override {
        BhvCameraTest::SetUp();
        orbit = GameObject::Create("orbit");
        // The camera and its size come before the rig, which finds the camera by itself and scales
        // from this size: 5 at scale 1, 10 at scale 2.
        cam = GameObject::Create("cam", orbit->transform())->AddComponent<Camera>();
        cam->orthographicSize = 5.f;
        rigC = orbit->AddComponent<CameraSurround>();
        rigC->isUIBlock = true;  // no UI event system: nothing blocks
    }
    void Frame() { Frames(1, 1.0 / 60); }
    // Euler angles read back from 0 to 360, so a pitch just below zero would show as 359.9.
    // Bringing it to -0.1 lets the limit checks compare it directly.
    float Pitch() const {
        float x = orbit->transform()->eulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    GameObject* orbit = nullptr;
    Camera* cam = nullptr;
    CameraSurround* rigC = nullptr;
};

TEST_F(CameraSurroundTest, DragTurnsFromTheSecondFrameAndPitchStaysWithinItsLimits) {
    ASSERT_EQ(rigC->mCamera.Get(), cam);
    jjtest::Pointer().Press({100, 100});
    Frame();
    // The first frame of a drag has no earlier position to measure from, so it turns nothing.
    EXPECT_EQ(rigC->targetEulerAngles, Vector3(0));
    jjtest::Pointer().Move({150, 100});
    Frame();
    // 50 pixels sideways make 10 degrees, 0.2 per pixel.
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, 10.f);
    jjtest::Pointer().Move({150, 50});
    Frame();
    // Dragging down raises the pitch target, which stops at the upper limit of 7.3.
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.x, 7.3f);
    // The target jumps but the transform eases after it, so the limits are checked on each of the
    // 60 frames to catch an overshoot as well as a wrong end value.
    for (int f = 0; f < 60; ++f) {
        Frame();
        ASSERT_GE(Pitch(), -1e-3f);
        ASSERT_LE(Pitch(), 7.3f + 1e-3f);
    }
    EXPECT_NEAR(Pitch(), 7.3f, 0.01f);
    jjtest::Pointer().Move({150, 300});  // a 250 pixel jerk is held to 15 degrees
    Frame();
    // 7.3 - 15 is -7.7, which the lower limit brings to 0.
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.x, 0.f);
    for (int f = 0; f < 60; ++f) {
        Frame();
        ASSERT_GE(Pitch(), -1e-3f);
        ASSERT_LE(Pitch(), 7.3f + 1e-3f);
    }
    // A new drag far away starts without a jump.
    jjtest::Pointer().Release({150, 300});
    // This frame shows the rig the released button before the next press, 750 pixels further
    // right, which must leave both targets as they were.
    Frame();
    jjtest::Pointer().Press({900, 900});
    Frame();
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, 10.f);
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.x, 0.f);
}

TEST_F(CameraSurroundTest, AFingerDragsLikeThePrimaryButton) {
    jjtest::Pointer().Press({300, 300}, 0);
    Frame();
    jjtest::Pointer().Move({250, 300}, 0);
    Frame();
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, -10.f);
    Frame();  // a finger held still turns nothing more
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, -10.f);
    jjtest::Pointer().Release({250, 300}, 0);
    Frame();
    Frame();
    jjtest::Pointer().Press({900, 300}, 0);  // a new touch far away starts without a jump
    Frame();
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, -10.f);
}

TEST_F(CameraSurroundTest, YawWrapsAndDisabledAxesDoNotTurn) {
    rigC->targetEulerAngles = {0, 175, 0};
    jjtest::Pointer().Press({0, 0});
    Frame();
    jjtest::Pointer().Move({50, 0});
    Frame();
    // 175 + 10 = 185 passes 180 and comes back as 185 - 360 = -175.
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, -175.f);
    rigC->enableDragH = false;
    rigC->enableDragV = false;
    // Downward movement would raise the pitch, so a 0 here comes from the disabled axis and not
    // from the lower limit.
    jjtest::Pointer().Move({100, -100});
    Frame();
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, -175.f);
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.x, 0.f);
    // With enableInput off, a horizontal drag turns nothing even though its own axis is enabled
    // again.
    rigC->enableInput = false;
    rigC->enableDragH = true;
    jjtest::Pointer().Move({150, -100});
    Frame();
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, -175.f);
}

TEST_F(CameraSurroundTest, WheelZoomsWithinLimitsAndTheMiddleButtonResets) {
    jjtest::Pointer().Scroll({0, 3});
    Frame();
    // Three wheel steps at 14 per second over a 1/60 s frame add 0.7. The camera size eases toward
    // 5 x 1.7 = 8.5, so after one frame it lies strictly between 5 and that.
    EXPECT_NEAR(rigC->cameraScaler, 1.f + 3 * 14.f / 60.f, 1e-5f);
    EXPECT_LT(cam->orthographicSize, 5.f * rigC->cameraScaler);
    EXPECT_GT(cam->orthographicSize, 5.f);
    for (int k = 0; k < 10; ++k) {
        jjtest::Pointer().Scroll({0, 5});
        Frame();
    }
    // Ten scrolls of 5 would add about 11.7; the scale stops at its limit of 2.
    EXPECT_FLOAT_EQ(rigC->cameraScaler, 2.f);
    for (int k = 0; k < 120; ++k) Frame();
    EXPECT_NEAR(cam->orthographicSize, 10.f, 0.01f);
    // Moves angles and scale away from their starting values, so that the reset by button 2 has
    // something to undo.
    rigC->SetCameraState({5, 40, 0}, 0.5f);
    jjtest::Pointer().Press({10, 10}, PointerEvent::kMouse, 2);
    Frame();
    EXPECT_EQ(rigC->targetEulerAngles, Vector3(0));
    EXPECT_FLOAT_EQ(rigC->cameraScaler, 1.f);
}

TEST_F(CameraSurroundTest, WithUIBlockADragOverTheUIIsLeftToTheUI) {
    Screen::SetResolution(1080, 1920);
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    UIFactory::CreateImage("panel", canvas->transform(), {0, 0}, {400, 400});
    // This test needs an event system, since without one isUIBlock blocks nothing.
    EventSystem::Get();
    jjtest::Pointer().Press({540, 960});
    Frame();
    EXPECT_TRUE(rigC->IsClickUI());
    jjtest::Pointer().Move({600, 960});
    Frame();
    // The 60 pixels would have turned 12 degrees had the press not begun on the panel.
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, 0.f);
    jjtest::Pointer().Release({600, 960});
    // Release and new press arrive in the same frame, and the block from the first press must not
    // carry over to the second.
    jjtest::Pointer().Press({100, 100});
    Frame();
    EXPECT_FALSE(rigC->IsClickUI());
    jjtest::Pointer().Move({150, 100});
    Frame();
    EXPECT_FLOAT_EQ(rigC->targetEulerAngles.y, 10.f);
}

}  // namespace
