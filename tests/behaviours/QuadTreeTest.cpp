// Quad tree: splitting, quadrant rules on the centre lines, the circle and rectangle tests,
// queries against a brute-force search, the shared result list and the node pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <vector>

#include "behaviours/QuadTree.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Fills quad trees with point bodies and checks where the bodies are stored, what the queries
// return and how nodes go to and from the shared pool. The fixture owns the bodies while a tree
// holds only pointers to them; adding one more than a leaf's limit splits that leaf into four
// children unless it is at the deepest level. Queries descend through the nodes that meet the
// shape and gather bodies in one shared list, so a result has to be used or copied before the next
// query.
struct Body : IQuadTreeBody {
    explicit Body(Vector2 p) : pos(p) {}
    Vector2 Position() const override { return pos; }
    Vector2 pos;
};

class QuadTreeTest : public ::testing::Test {
protected:
    // The tree keeps the address it is given, so a body must neither move nor die before the tree.
    // A deque leaves existing elements in place when it grows at the end, where a vector could
    // move them, and the fixture outlives a tree local to a test.
    Body* Add(QuadTree& tree, Vector2 p) {
        bodies.emplace_back(p);
        tree.AddBody(&bodies.back());
        return &bodies.back();
    }
    std::deque<Body> bodies;  // stable addresses
};

// Relies on a split node having all four children. Each split replaces one leaf with four, so n
// splits give 3n + 1 leaves.
int CountLeaves(const QuadTree& t) {
    if (t.isLeaf()) return 1;
    return CountLeaves(*t.childA()) + CountLeaves(*t.childB()) + CountLeaves(*t.childC()) + CountLeaves(*t.childD());
}

TEST_F(QuadTreeTest, TheSeventhBodySplitsALeafButNotAtTheDeepestLevel) {
    // The arguments are the bounds as x, y, width and height, then the most bodies a leaf holds
    // before it splits, then the deepest level.
    QuadTree tree({0, 0, 16, 16}, 6, 1);
    for (int k = 0; k < 6; ++k) Add(tree, {1.f + static_cast<float>(k), 1});
    EXPECT_TRUE(tree.isLeaf());
    Add(tree, {12, 12});
    ASSERT_FALSE(tree.isLeaf());
    // A split hands all the bodies down: the six near the origin go to childA, the one at (12, 12)
    // to childC, and the parent keeps none.
    EXPECT_TRUE(tree.bodies().empty());
    EXPECT_EQ(tree.childA()->bodies().size(), 6u);
    EXPECT_EQ(tree.childC()->bodies().size(), 1u);
    EXPECT_EQ(tree.childA()->level(), 1);
    EXPECT_EQ(tree.childA()->parent(), &tree);
    EXPECT_EQ(tree.childB()->bounds(), (Rect{8, 0, 8, 8}));
    EXPECT_EQ(tree.childC()->bounds(), (Rect{8, 8, 8, 8}));
    EXPECT_EQ(tree.childD()->bounds(), (Rect{0, 8, 8, 8}));
    // Level 1 is the deepest: the full leaf keeps growing.
    for (int k = 0; k < 10; ++k) Add(tree, {2, 2});
    EXPECT_TRUE(tree.childA()->isLeaf());
    EXPECT_EQ(tree.childA()->bodies().size(), 16u);
}

TEST_F(QuadTreeTest, SplittingCascadesWhileAQuadrantIsStillTooFull) {
    QuadTree tree({0, 0, 16, 16}, 2, 6);
    Add(tree, {1, 1});
    Add(tree, {1.5f, 1.5f});
    Add(tree, {0.5f, 0.5f});  // all three in the same 2x2 corner: split down to level 3
    // The nodes at levels 0 to 3 all split. In the 2x2 node the centre is (1, 1), so (1.5, 1.5)
    // goes to the upper quadrant and the other two stay together within the limit of 2.
    EXPECT_EQ(tree.GetLowestChild({1, 1})->level(), 4);
    EXPECT_LE(tree.GetLowestChild({1, 1})->bodies().size(), 2u);
    // Four splits give 3 x 4 + 1 = 13 leaves.
    EXPECT_EQ(CountLeaves(tree), 13);
}

TEST_F(QuadTreeTest, PointsOnTheCentreLinesGoToTheLowerSide) {
    QuadTree tree({0, 0, 10, 10}, 0, 1);
    Add(tree, {1, 1});  // splits at once
    ASSERT_FALSE(tree.isLeaf());
    struct Case {
        Vector2 p;
        const QuadTree* expected;
    };
    // Each axis is compared with the centre on its own, and equal counts as lower: (5, 7) is low
    // in x and high in y, so childD. Bounds are not checked, so even (-50, 80) gets a quadrant.
    const Case cases[] = {
        {{5, 5}, tree.childA()}, {{5, 7}, tree.childD()},  {{7, 5}, tree.childB()},
        {{5.001f, 5.001f}, tree.childC()}, {{4, 4}, tree.childA()}, {{-50, 80}, tree.childD()},
    };
    for (const Case& c : cases) EXPECT_EQ(tree.GetQuadrant(c.p), c.expected) << c.p.x << "," << c.p.y;
    // A leaf has no quadrants to choose from and answers with null, which callers must expect.
    EXPECT_EQ(tree.childA()->GetQuadrant({1, 1}), nullptr);
}

TEST_F(QuadTreeTest, CircleAndRectangleTestsOfANode) {
    QuadTree node({0, 0, 2, 2}, 6, 6);
    struct Case {
        Vector2 c;
        float r;
        bool meets;
    };
    // The test asks for overlap, not containment, and touching counts. For (3, 3) the nearest
    // point of the node is its corner (2, 2), about 1.414 away, which lies between the two radii
    // tried.
    const Case circles[] = {
        {{1, 1}, 0.1f, true},    // inside
        {{3, 1}, 1.f, true},     // touches the right edge
        {{3.01f, 1}, 1.f, false},
        {{3, 3}, 1.41f, false},  // the box around the corner region is not enough
        {{3, 3}, 1.42f, true},   // sqrt(2) from the corner
        {{-1, -1}, 1.42f, true},
        {{1, 3.5f}, 1.4f, false},
    };
    for (const Case& c : circles) {
        EXPECT_EQ(node.ContainsCircle(c.c, c.r), c.meets) << c.c.x << "," << c.c.y << " r " << c.r;
    }
    EXPECT_TRUE(node.ContainsRect({1, 1, 5, 5}));
    EXPECT_TRUE(node.ContainsRect({2, 0, 1, 1}));  // sharing an edge counts
    EXPECT_TRUE(node.ContainsRect({-3, -3, 10, 10}));
    EXPECT_FALSE(node.ContainsRect({2.1f, 0, 1, 1}));
    // This rectangle ends at y = -0.1, just short of the node.
    EXPECT_FALSE(node.ContainsRect({0, -2, 1, 1.9f}));
}

TEST_F(QuadTreeTest, QueriesReturnEveryBodyInsideTheShapeAsABruteForceSearchFindsIt) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.f, 100.f);
    QuadTree tree({0, 0, 100, 100}, 6, 6);
    // The fixed seed gives the same sequence on each run, so a failure can be repeated by its
    // query number.
    for (int k = 0; k < 800; ++k) Add(tree, {u(rng), u(rng)});
    Add(tree, {50, 50});  // on both centre lines
    for (int q = 0; q < 200; ++q) {
        const Vector2 c(u(rng), u(rng));
        const float r = u(rng) / 8.f;
        const auto& found = tree.GetBodies(c, r);
        // The result is copied into a set because the rectangle query below overwrites the list
        // that found refers to. An equal size shows that no body was listed twice.
        const std::set<const IQuadTreeBody*> got(found.begin(), found.end());
        ASSERT_EQ(got.size(), found.size()) << "no body twice";
        for (const Body& b : bodies) {
            if (glm::distance(b.pos, c) <= r) {
                // The check goes one way: a body inside the shape must be listed, but extra bodies
                // from a visited leaf would not fail it. Callers that need an exact answer have to
                // measure the distance themselves.
                ASSERT_TRUE(got.count(&b)) << "circle query " << q;
            }
        }
        const Rect rect{u(rng), u(rng), u(rng) / 5.f, u(rng) / 5.f};
        const auto& inRect = tree.GetBodies(rect);
        const std::set<const IQuadTreeBody*> gotRect(inRect.begin(), inRect.end());
        for (const Body& b : bodies) {
            if (b.pos.x >= rect.xMin() && b.pos.x <= rect.xMax() && b.pos.y >= rect.yMin() && b.pos.y <= rect.yMax()) {
                ASSERT_TRUE(gotRect.count(&b)) << "rect query " << q;
            }
        }
    }
    // A rectangle starting exactly on the centre line still finds the body on it.
    const auto& edge = tree.GetBodies(Rect{50, 50, 1, 1});
    // The body on the centre lines is stored in the lower quadrant, which meets this rectangle
    // only at its corner. It is found because sharing an edge counts as meeting.
    EXPECT_NE(std::find(edge.begin(), edge.end(), &bodies.back()), edge.end());
    // A 3D point is taken in its x-z plane.
    const auto& flat = tree.GetBodies(Vector3(50, 999, 50), 0.01f);
    EXPECT_NE(std::find(flat.begin(), flat.end(), &bodies.back()), flat.end());
}

TEST_F(QuadTreeTest, TwoQueriesInARowShareOneListAndTheFirstResultIsOverwritten) {
    QuadTree tree({0, 0, 10, 10}, 1, 4);
    Body* a = Add(tree, {1, 1});
    Body* b = Add(tree, {9, 9});
    const auto& first = tree.GetBodies(Vector2(1, 1), 0.5f);
    ASSERT_EQ(first, std::vector<IQuadTreeBody*>{a});
    const auto& second = tree.GetBodies(Vector2(9, 9), 0.5f);
    EXPECT_EQ(&first, &second);
    // The reference taken from the first query now shows the second result, so a caller that needs
    // both has to copy the first.
    EXPECT_EQ(first, std::vector<IQuadTreeBody*>{b});
}

TEST_F(QuadTreeTest, ClearReturnsTheNodesToThePoolAndTheTreeIsReusable) {
    // The pool is shared by all trees, so the count is taken before this tree draws from it and
    // later checks are relative to it.
    const std::size_t spare = QuadTreePool::spareCount();
    EXPECT_GE(spare, static_cast<std::size_t>(QuadTreePool::_maxPoolCount));
    QuadTree tree({0, 0, 8, 8}, 1, 3);
    for (int k = 0; k < 20; ++k) Add(tree, {0.4f * static_cast<float>(k), 0.4f * static_cast<float>(k)});
    const int nodes = CountLeaves(tree);
    // One split makes exactly four leaves, so more than four means that nested nodes were taken
    // from the pool as well.
    EXPECT_GT(nodes, 4);
    EXPECT_LT(QuadTreePool::spareCount(), spare);
    tree.Clear();
    EXPECT_TRUE(tree.isLeaf());
    EXPECT_TRUE(tree.bodies().empty());
    EXPECT_TRUE(tree.GetBodies(Rect{0, 0, 8, 8}).empty());
    EXPECT_LE(QuadTreePool::spareCount(), static_cast<std::size_t>(QuadTreePool::_maxPoolCount) + 1);
    // Clear has to hand the nodes back up to the pool's limit; without that, each fill and clear
    // would drain the pool further.
    EXPECT_GE(QuadTreePool::spareCount(), std::min(spare, static_cast<std::size_t>(QuadTreePool::_maxPoolCount)));
    // Pooled nodes come back as fresh children with this tree's limits.
    Add(tree, {1, 1});
    Add(tree, {7, 7});
    ASSERT_FALSE(tree.isLeaf());
    EXPECT_EQ(tree.childC()->level(), 1);
    EXPECT_EQ(tree.childC()->bodies().size(), 1u);
    // A node from the pool must not bring along bodies from its earlier use: the two new bodies go
    // to childA and childC, and this one is empty.
    EXPECT_TRUE(tree.childB()->bodies().empty());
}

TEST_F(QuadTreeTest, OutlinesAreDrawnForEveryNodeInTheGroundPlane) {
    QuadTree tree({0, 0, 4, 4}, 1, 2);
    Add(tree, {1, 1});
    Add(tree, {3, 3});
    int lines = 0;
    tree.DrawGizmos([&](const Vector3& a, const Vector3& b, const engine::Color& c) {
        ++lines;
        EXPECT_EQ(a.y, 0.1f);
        EXPECT_EQ(b.y, 0.1f);
        EXPECT_EQ(c, engine::Color(0, 1, 1, 1));
    });
    // Two bodies with a limit of 1 cause a single split. The root and its four children make five
    // nodes, each drawn with four edges.
    EXPECT_EQ(lines, 4 * 5);
}

}  // namespace
