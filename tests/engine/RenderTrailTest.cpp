#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TrailTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rec_ = &RenderSystem::Get().UseRecorder(1080, 1920);
        auto* cam = GameObject::Create("cam");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;  // 100 pixels per unit
        knife_ = GameObject::Create("knife");
        trail_ = knife_->AddComponent<TrailRenderer>();
        trail_->time = 0.5f;
        trail_->minVertexDistance = 0.25f;
        trail_->widthMultiplier = 0.4f;
    }
    // Moves the knife along x at `speed` units per second for `seconds`.
    void Sweep(float speed, double seconds) {
        const int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) {
            knife_->transform()->Translate({speed * static_cast<float>(kFrame), 0, 0});
            Frames(1);
        }
    }
    RecordingBackend* rec_ = nullptr;
    GameObject* knife_ = nullptr;
    TrailRenderer* trail_ = nullptr;
};

TEST_F(TrailTest, DropsPointsAsItMovesAndForgetsOldOnes) {
    Sweep(6, 1.0);  // 0.1 units a frame: a point every third frame
    EXPECT_NEAR(trail_->positionCount(), 10, 1);  // only the last 0.5 s live
    for (int i = 1; i < trail_->positionCount(); ++i) {
        EXPECT_GE(trail_->GetPosition(i).x - trail_->GetPosition(i - 1).x, 0.25f);
    }
    EXPECT_GE(trail_->GetPosition(0).x, 6 - 3.1f);
    // Standing still, the trail shrinks away.
    Frames(40);
    EXPECT_LE(trail_->positionCount(), 1);
}

TEST_F(TrailTest, RibbonNarrowsToTheTailAndClearErasesIt) {
    Sweep(6, 0.3);
    ASSERT_EQ(rec_->draws().size(), 1u);
    const auto& v = rec_->draws()[0].vertices;
    // Two triangles for each span between the head and the points behind it.
    const std::size_t points = static_cast<std::size_t>(trail_->positionCount());
    EXPECT_TRUE(v.size() == points * 6 || v.size() == (points - 1) * 6) << v.size();
    // The widest cross-section is at the head: widthMultiplier in pixels.
    float widest = 0;
    for (const auto& p : v) widest = std::max(widest, std::fabs(p.position.y - 960.f) * 2);
    EXPECT_NEAR(widest, 40.f, 0.5f);
    // Head opaque, tail transparent.
    int maxAlpha = 0, minAlpha = 255;
    for (const auto& p : v) {
        maxAlpha = std::max<int>(maxAlpha, p.color.a);
        minAlpha = std::min<int>(minAlpha, p.color.a);
    }
    EXPECT_EQ(maxAlpha, 255);
    EXPECT_EQ(minAlpha, 0);

    trail_->Clear();
    EXPECT_EQ(trail_->positionCount(), 0);
    // Jumping elsewhere after a clear draws no streak across the board.
    knife_->transform()->SetPosition({-5, 3, 0});
    Frames(1);
    EXPECT_TRUE(rec_->draws().empty());
}

}  // namespace
