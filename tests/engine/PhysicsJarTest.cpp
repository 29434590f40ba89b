// The board's physics: a pile of fruit-sized circles in a jar built of edge colliders.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kHalfWidth = 3.5f, kWallTop = 15.f, kDiameter = 1.1f;

class PhysicsJarTest : public jjtest::EngineTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // A U-shaped jar (left wall, floor, right wall) as one open chain.
    void MakeJar() {
        auto* jar = GameObject::Create("jar");
        jar->AddComponent<EdgeCollider2D>()->SetPoints(
            {{-kHalfWidth, kWallTop}, {-kHalfWidth, 0}, {kHalfWidth, 0}, {kHalfWidth, kWallTop}});
    }
    Rigidbody2D* DropFruit(Vector2 at) {
        auto* g = GameObject::Create("fruitItem");
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = g->AddComponent<Rigidbody2D>();
        g->AddComponent<CircleCollider2D>()->SetRadius(kDiameter / 2);
        return rb;
    }
};

// Piles of circles are chaotic: single circles may still slip into a gap late on, so "settled"
// means the pile as a whole is at rest, not that every body has stopped.
TEST_P(PhysicsJarTest, FiftyFiveCirclesSettleInsideTheJarWithinFiveSeconds) {
    MakeJar();
    std::mt19937 rng(GetParam());
    std::uniform_real_distribution<float> jitter(-1.f, 1.f);
    std::vector<Rigidbody2D*> fruits;
    // One fruit per physics step around a spawn point, as the board's initial fill does.
    for (int frame = 0; frame < 250; ++frame) {  // 5 s at 50 frames per second
        if (fruits.size() < 55) {
            const float x = jitter(rng), y = jitter(rng);
            fruits.push_back(DropFruit({x, 11.f + y}));
        }
        E().Tick(0.02);
    }
    ASSERT_EQ(fruits.size(), 55u);
    float fastest = 0, total = 0;
    for (Rigidbody2D* rb : fruits) {
        const Vector3 p = rb->transform()->position();
        EXPECT_GT(p.x, -kHalfWidth + kDiameter / 2 - 0.02f) << "escaped left";
        EXPECT_LT(p.x, kHalfWidth - kDiameter / 2 + 0.02f) << "escaped right";
        EXPECT_GT(p.y, kDiameter / 2 - 0.02f) << "sank into the floor";
        EXPECT_LT(p.y, 10.5f) << "left above the pile";
        const float speed = glm::length(rb->velocity());
        fastest = std::max(fastest, speed);
        total += speed;
    }
    EXPECT_LT(total / 55, 0.2f) << "the pile is still moving";
    EXPECT_LT(fastest, 2.f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PhysicsJarTest, ::testing::Values(7u, 11u, 21u));

}  // namespace
