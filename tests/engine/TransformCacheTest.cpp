// World matrices are cached per transform; every kind of change up the chain must show through.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The world matrix from scratch, for comparison.
Matrix4 Uncached(const Transform* t) {
    // The walk goes from t up to the root and puts each parent's matrix on the left, so a leaf
    // under mid under root ends as root * mid * leaf. A null t skips the loop and gives the
    // identity.
    Matrix4 m(1.f);
    for (; t; t = t->parent()) {
        Matrix4 local = glm::mat4_cast(t->localRotation());
        // Scaling the three columns of the rotation gives rotation times scale. Writing the
        // position into the fourth column then makes the usual translate, rotate, scale order, in
        // which the scale leaves the translation alone.
        local[0] *= t->localScale().x;
        local[1] *= t->localScale().y;
        local[2] *= t->localScale().z;
        local[3] = Vector4(t->localPosition(), 1.f);
        m = local * m;
    }
    return m;
}

// The index order is column then row, as glm stores matrices, and a failure prints the same pair.
void ExpectNear(const Matrix4& a, const Matrix4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << c << "," << r;
}

class TransformCacheTest : public jjtest::EngineTest {};

TEST_F(TransformCacheTest, EveryChangeUpTheChainReachesTheCachedMatrix) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    auto* other = GameObject::Create("other");
    other->transform()->SetPosition({5, -2, 0});
    leaf->transform()->SetLocalPosition({1, 2, 0});
    Transform* t = leaf->transform();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in order on one chain and build on each other. "new parent moved" only
    // reaches the leaf because the step before it hung mid under root again.
    const std::vector<Change> changes = {
        {"root moved", [&] { root->transform()->SetPosition({3, 0, 0}); }},
        {"root turned", [&] { root->transform()->SetLocalEulerAngles({0, 0, 30}); }},
        {"mid scaled", [&] { mid->transform()->SetLocalScale({2, 0.5f, 1}); }},
        {"leaf moved in the world", [&] { t->SetPosition({-1, 4, 0}); }},
        {"mid reparented keeping its place", [&] { mid->transform()->SetParent(other->transform(), true); }},
        {"mid reparented keeping its local placement", [&] { mid->transform()->SetParent(root->transform(), false); }},
        {"new parent moved", [&] { root->transform()->Translate({0, 1, 0}); }},
        {"mid made a root", [&] { mid->transform()->SetParent(nullptr); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        (void)t->localToWorldMatrix();  // cached before the change
        (void)t->worldToLocalMatrix();
        // Both matrices were read just before this call, so a change that failed to drop a cached
        // value would leave the old matrix to be compared below.
        c.apply();
        ExpectNear(t->localToWorldMatrix(), Uncached(t));
        ExpectNear(t->worldToLocalMatrix(), glm::inverse(Uncached(t)));
        // The round trip takes a point out to world space and back, so it checks that the two
        // cached matrices still belong together.
        const Vector3 p = t->TransformPoint({0.5f, 0.5f, 0});
        const Vector3 back = t->InverseTransformPoint(p);
        EXPECT_NEAR(back.x, 0.5f, 1e-4f);
        EXPECT_NEAR(back.y, 0.5f, 1e-4f);
    }
}

}  // namespace
