// Paths: the sampled curve, its length, constant-speed travel, and path tweens on transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFakes.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenPath.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TweenPath, CatmullRomPassesThroughEveryWaypoint) {
    const std::vector<Vector3> pts = {{0, 0, 0}, {2, 3, 1}, {5, -1, 0}, {6, 4, -2}, {9, 0, 0}};
    TweenPath p;
    p.Build(pts, PathType::CatmullRom, 10);
    ASSERT_EQ(p.segmentCount(), 4);
    for (int s = 0; s < 4; ++s) {
        ExpectNear(p.SegmentPoint(s, 0.f), pts[s], 1e-5f);
        ExpectNear(p.SegmentPoint(s, 1.f), pts[s + 1], 1e-5f);
        // Just inside the segment the curve is close to its waypoint, not somewhere else.
        EXPECT_LT(glm::length(p.SegmentPoint(s, 0.001f) - pts[s]), 0.05f);
    }
    // The curve is smooth through an inner waypoint: the same heading on both sides.
    const Vector3 in = glm::normalize(p.SegmentPoint(1, 1.f) - p.SegmentPoint(1, 0.999f));
    const Vector3 out = glm::normalize(p.SegmentPoint(2, 0.001f) - p.SegmentPoint(2, 0.f));
    EXPECT_GT(glm::dot(in, out), 0.999f);
}

TEST(TweenPath, LengthOfStraightAndCurvedPaths) {
    // Evenly spaced points on a line: the curve is that line.
    EXPECT_NEAR(TweenPath::Length(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                  PathType::CatmullRom, 10),
                3.f, 1e-5f);
    EXPECT_NEAR(TweenPath::Length(std::vector<Vector3>{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, PathType::Linear, 10), 7.f,
                1e-5f);
    // Eight points round a circle of radius 5: close to its circumference, and the sampled length
    // grows towards the true one as the resolution rises (chords are never longer than arcs).
    std::vector<Vector3> ring;
    for (int i = 0; i <= 8; ++i) ring.emplace_back(5 * std::cos(i * kPi / 4), 5 * std::sin(i * kPi / 4), 0);
    const float l10 = TweenPath::Length(ring, PathType::CatmullRom, 10);
    const float l100 = TweenPath::Length(ring, PathType::CatmullRom, 100);
    const float l1000 = TweenPath::Length(ring, PathType::CatmullRom, 1000);
    EXPECT_NEAR(l1000, 2 * kPi * 5, 2 * kPi * 5 * 0.02f);
    EXPECT_LT(l10, l100);
    EXPECT_LT(l100, l1000 + 1e-4f);
    EXPECT_NEAR(l100, l1000, 1e-2f);
    EXPECT_GT(l10, 8 * 5 * 2 * std::sin(kPi / 8));  // longer than the polygon through the points
    EXPECT_EQ(TweenPath::Length(std::vector<Vector3>{{1, 1, 1}}, PathType::CatmullRom, 10), 0.f);
}

TEST(TweenPath, EqualSharesOfTheLengthAreEqualDistances) {
    // A short segment then one four times as long: per-segment timing would crawl, then race.
    const std::vector<Vector3> pts = {{0, 0, 0}, {1, 0.3f, 0}, {5, 0, 0}};
    TweenPath p;
    p.Build(pts, PathType::CatmullRom, 50);
    float lo = 1e9f, hi = 0;
    Vector3 prev = p.PointAtPercent(0);
    for (int i = 1; i <= 100; ++i) {
        const Vector3 q = p.PointAtPercent(i / 100.f);
        const float step = glm::length(q - prev);
        lo = std::min(lo, step);
        hi = std::max(hi, step);
        prev = q;
    }
    EXPECT_NEAR(lo, p.length() / 100, p.length() / 100 * 0.02f);
    EXPECT_NEAR(hi, p.length() / 100, p.length() / 100 * 0.02f);
}

class TweenPathMotion : public jjtest::TweenTest {};

TEST_F(TweenPathMotion, PathTweenStartsWhereTheObjectIsAndEndsOnTheLastPoint) {
    // The trail of the bomb shower: it starts at (0, h) and first swings out to (-2, h).
    auto* go = GameObject::Create("trail");
    go->transform()->SetPosition({0, 6, 0});
    const std::vector<Vector3> pts = {{-2, 6, 0}, {1, 2, 0}, {3, -1, 0}};
    Tweener tw = DOPath(go->transform(), pts, 1.f, PathType::CatmullRom, PathMode::Full3D, 10).SetEase(Ease::Linear);
    const float length = tw.PathLength();
    EXPECT_NEAR(length,
                TweenPath::Length(std::vector<Vector3>{{0, 6, 0}, {-2, 6, 0}, {1, 2, 0}, {3, -1, 0}},
                                  PathType::CatmullRom, 10),
                1e-5f);
    float minX = 0;
    std::vector<float> nearest(pts.size(), 1e9f);
    for (int f = 0; f < 100; ++f) {
        Run(0.01);
        const Vector3 p = go->transform()->position();
        minX = std::min(minX, p.x);
        for (std::size_t i = 0; i < pts.size(); ++i) nearest[i] = std::min(nearest[i], glm::length(p - pts[i]));
    }
    EXPECT_LT(minX, -1.9f);
    // Every waypoint is passed within one frame's travel.
    for (float d : nearest) EXPECT_LT(d, length / 100);
    EXPECT_EQ(go->transform()->position(), pts.back());
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenPathMotion, AFirstPointWhereTheObjectAlreadyIsAddsNoSegment) {
    // The knife is put at P0 and then moved along P0..P3.
    auto* knife = GameObject::Create("knife");
    const std::vector<Vector3> pts = {{-4, 1, 0}, {-1, 2, 0}, {1, 0, 0}, {5, 1.5f, 0}};
    knife->transform()->SetPosition(pts[0]);
    Tweener tw = DOPath(knife->transform(), pts, 1.f);
    const float length = tw.PathLength();
    EXPECT_NEAR(length, TweenPath::Length(pts, PathType::CatmullRom, 10), 1e-5f);
}

TEST_F(TweenPathMotion, TravelKeepsAConstantSpeedAcrossUnevenSegments) {
    auto* go = GameObject::Create("drop");
    // 3 units right, then 4 up: with no easing the corner is reached at 3/7 of the time.
    DOPath(go->transform(), {{3, 0, 0}, {3, 4, 0}}, 0.7f, PathType::Linear).SetEase(Ease::Linear);
    Run(0.3);
    EXPECT_NEAR(go->transform()->position().x, 3.f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().y, 0.f, 1e-4f);
    Run(0.2);
    EXPECT_NEAR(go->transform()->position().y, 2.f, 1e-4f);
}

TEST_F(TweenPathMotion, LocalAndRelativePaths) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    auto* child = GameObject::Create("child", parent->transform());
    DOLocalPath(child->transform(), std::vector<Vector3>{{1, 0, 0}, {1, 1, 0}}, 0.2f, PathType::Linear);
    auto* other = GameObject::Create("other");
    other->transform()->SetPosition({0, 5, 0});
    DOPath(other->transform(), {{1, 0, 0}, {1, 1, 0}}, 0.2f, PathType::Linear).SetRelative();
    Run(0.2);
    EXPECT_EQ(child->transform()->localPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(child->transform()->position(), Vector3(11, 1, 0));
    EXPECT_EQ(other->transform()->position(), Vector3(1, 6, 0));
}

}  // namespace
