/*
 * Checks how a camera converts between world, screen, viewport and target pixels, which camera
 * counts as the main one, and what size Screen reports. The conversion tests choose a recorder of
 * known size before making a camera, because the expected pixels follow from that size and the
 * camera's orthographic size. Screen and viewport points count y upwards from the bottom left,
 * while target pixels count it down from the top.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public jjtest::EngineTest {
protected:
    // The size is half the visible height, so 9.6 shows 19.2 units. From the default position, a
    // point at z 0 lies at depth 10. The tag is what lets Camera::main find this camera.
    Camera* MakeCamera(float size, Vector3 pos = {0, 0, -10}) {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        return cam;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ReferenceScreenShowsTenPointEightUnitsAcross) {
    RenderSystem::Get().UseRecorder(1080, 1920);
    Camera* cam = MakeCamera(9.6f);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
    // 1920 pixels over 19.2 units is 100 per unit, so x is 540 + 5.4 * 100 = 1080 and y is 960 +
    // 9.6 * 100 = 1920. The third value is the depth from the camera, 0 - (-10).
    ExpectNear(cam->WorldToScreenPoint({5.4f, 9.6f, 0}), {1080, 1920, 10});
    ExpectNear(cam->WorldToScreenPoint({-5.4f, -9.6f, 0}), {0, 0, 10});
    ExpectNear(cam->ScreenToWorldPoint({0, 1920, 10}), {-5.4f, 9.6f, 0});
    // 2.7 / 10.8 + 0.5 = 0.75 across and -4.8 / 19.2 + 0.5 = 0.25 up.
    ExpectNear(cam->WorldToViewportPoint({2.7f, -4.8f, 0}), {0.75f, 0.25f, 10});
    const Rect view = cam->WorldViewRect();
    EXPECT_NEAR(view.width, 10.8f, 1e-4f);
    EXPECT_NEAR(view.height, 19.2f, 1e-4f);
}

// The viewport is given in fractions of the target, and the roll turns the camera about z.
struct AspectCase {
    int w, h;
    Rect viewport;
    Vector3 cameraPos;
    float rollDegrees;
};

TEST_F(CameraTest, ConversionsRoundTripAtSeveralAspects) {
    const AspectCase cases[] = {
        {1080, 1920, {0, 0, 1, 1}, {0, 0, -10}, 0},     // 9:16
        {1080, 2160, {0, 0, 1, 1}, {1, -2, -10}, 0},    // 9:18, moved
        {1440, 1920, {0, 0, 1, 1}, {0, 3, -5}, 0},      // 3:4
        {1920, 1080, {0, 0, 1, 1}, {0, 0, -10}, 0},     // landscape
        {540, 960, {0.25f, 0.1f, 0.5f, 0.8f}, {0, 0, -10}, 0},  // partial viewport
        {720, 1280, {0, 0, 1, 1}, {2, 2, -10}, 30},     // rolled camera
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Engine::Reset();
        RenderSystem::Get().UseRecorder(c.w, c.h);
        EXPECT_EQ(Screen::width(), c.w);
        EXPECT_EQ(Screen::height(), c.h);
        Camera* cam = MakeCamera(9.6f, c.cameraPos);
        cam->rect = c.viewport;
        cam->transform()->SetEulerAngles({0, 0, c.rollDegrees});
        // The aspect follows the viewport's pixels, not the whole target's: the partial case gives
        // 270 / 768, about 0.352.
        EXPECT_NEAR(cam->aspect(), (c.w * c.viewport.width) / (c.h * c.viewport.height), 1e-5f);
        // The last point lies off the z 0 plane, so the round trip also has to carry a depth that
        // differs from the others.
        for (Vector3 world : {Vector3{0, 0, 0}, Vector3{3.3f, -7.1f, 0}, Vector3{-5.4f, 9.6f, 2}}) {
            const Vector3 screen = cam->WorldToScreenPoint(world);
            ExpectNear(cam->ScreenToWorldPoint(screen), world);
            const Vector3 vp = cam->WorldToViewportPoint(world);
            ExpectNear(cam->ViewportToWorldPoint(vp), world);
            ExpectNear(cam->ViewportToScreenPoint(vp), screen);
            ExpectNear(cam->ScreenToViewportPoint(screen), vp);
            // The drawing matrix puts the point at the same pixel, counted from the top.
            const Vector4 px = cam->WorldToTargetPixels(c.w, c.h) * Vector4(world, 1);
            EXPECT_NEAR(px.x, screen.x, 1e-2f);
            EXPECT_NEAR(px.y, c.h - screen.y, 1e-2f);
        }
        // The viewport's corners map onto the camera's pixel rect.
        const Rect pr = cam->pixelRect();
        // In the partial case this corner is (0.25 + 0.5) * 540 = 405 across and (0.1 + 0.8) * 960
        // = 864 up.
        ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {pr.xMax(), pr.yMax(), 0});
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndLooksForward) {
    RenderSystem::Get().UseRecorder(1080, 1920);
    Camera* cam = MakeCamera(9.6f);
    // Pixel 1080 is the right edge, 5.4 units from the middle, and 960 is half the height, so y is
    // 0.
    const Ray ray = cam->ScreenPointToRay({1080, 960, 0});
    ExpectNear(ray.origin, {5.4f, 0, -10 + cam->nearClipPlane});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    // A camera without the tag is not taken as main, even when it is the only one.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera(5);
    EXPECT_EQ(Camera::main(), main);
    main->gameObject()->SetActive(false);
    // Switching off the tagged camera leaves no main at all; the untagged one does not step in,
    // though it stays in allCameras.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], other);
    DestroyImmediate(other->gameObject());
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, ScreenReadsTheBackendOrTheReference) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetResolution(600, 800);
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(90, 160));
    // With a backend in place, the new size replaces the 90 x 160 it was created with.
    Screen::SetResolution(45, 80);
    EXPECT_EQ(Screen::width(), 45);
    EXPECT_EQ(Screen::height(), 80);
    Screen::SetResolution(0, 80);  // refused
    // One bad side refuses the whole request, so the earlier width stays.
    EXPECT_EQ(Screen::width(), 45);
}

}  // namespace
