// The 3D ray caster the drag facility uses: boxes and spheres under rotation and scale.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class PhysicsRaycastTest : public jjtest::EngineTest {};

void ExpectVec(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(PhysicsRaycastTest, NearestHitAcrossTurnedScaledBoxesAndSpheres) {
    // A unit box stretched 3x along its own x, turned so that x runs along world z.
    auto* box = GameObject::Create("box");
    // Half of the stretched length is 3 x 0.5 = 1.5, so the turned box covers z from 3.5 to 6.5.
    // An unturned one would begin at 4.5.
    box->transform()->SetPosition({0, 0, 5});
    box->transform()->SetEulerAngles({0, 90, 0});
    box->transform()->SetLocalScale({3, 1, 1});
    box->AddComponent<BoxCollider>();
    auto* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 0, 10});
    // The largest scale axis sets the radius, so the ball's near surface is at z = 10 - 1 = 9.
    // Using the z scale of 1 would put it at 9.5.
    ball->transform()->SetLocalScale({2, 0.5f, 1});
    ball->AddComponent<SphereCollider>();  // radius 0.5 x 2

    const Ray forward({0, 0, 0}, {0, 0, 2});  // direction is normalised
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.gameObject(), box);
    // Distances are in world units, although the direction was given with length 2.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4);
    ExpectVec(hit.point, {0, 0, 3.5f});
    ExpectVec(hit.normal, {0, 0, -1});

    const auto all = Physics::RaycastAll(forward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject(), ball);
    EXPECT_NEAR(all[1].distance, 9.f, 1e-4);

    EXPECT_FALSE(Physics::Raycast(forward, hit, 3.f)) << "beyond the distance limit";
    // From z = 5 the ball's surface is 4 away, so the limit of 3 keeps it from being hit in the
    // box's place.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), hit, 3.f)) << "starting inside the box misses it";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 2, 0}, {0, 0, 1}), hit)) << "passes above both";
    // A direction of zero length cannot be normalised; the cast must answer with no hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit));

    // Side-on: the box's face normal turns with it.
    ASSERT_TRUE(Physics::Raycast(Ray({5, 0, 5}, {-1, 0, 0}), hit));
    // Across its length the box is unscaled, so the face is at x = 0.5 and the distance is 5 -
    // 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    ExpectVec(hit.normal, {1, 0, 0});
}

TEST_F(PhysicsRaycastTest, OnlyActiveCollidersAreHitAndKeptHitsReadEmptyAfterDestruction) {
    auto* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 0, 4});
    ball->AddComponent<SphereCollider>();
    RaycastHit hit;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    ball->SetActive(false);
    // A second result leaves hit untouched by the later casts, so its handle can be read after the
    // ball is destroyed.
    RaycastHit none;
    EXPECT_FALSE(Physics::Raycast(ray, none));
    ball->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray, none));
    DestroyImmediate(ball);
    EXPECT_EQ(hit.gameObject(), nullptr);
    EXPECT_FALSE(Physics::Raycast(ray, none));
}

}  // namespace
