// Child layouts: a line, a circle, a hexagonal board and stacked shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/EngineFixture.h"
#include "behaviours/Bhv3DShapeLayout.h"
#include "behaviours/BhvCircleLayout.h"
#include "behaviours/BhvHexLayout.h"
#include "behaviours/BhvLineLayout.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Checks where layout behaviours put the children of one parent, and the static functions that
// work the positions out. Parent makes the children in order, so GetChild(k) is the k-th one made
// and position k of a layout belongs to it. Some layouts place children as soon as they are
// called, while the circle does so during a frame. The shape layout works in two steps, first
// storing points and then moving children to them.
class BhvLayoutTest : public jjtest::EngineTest {
protected:
    // The parent can stand away from the origin, so that a layout mixing up local and world
    // positions gives wrong numbers.
    GameObject* Parent(int children, Vector3 at = {0, 0, 0}) {
        auto* p = GameObject::Create("layout");
        p->transform()->SetPosition(at);
        for (int k = 0; k < children; ++k) GameObject::Create("c" + std::to_string(k), p->transform());
        return p;
    }
};

// One line layout: children present, count asked for, pivot and direction, and the offsets
// expected, in units of gridSize. The number of offsets is also the number of children that must
// be shown.
struct LineCase {
    int children;
    int count;
    float pivot;
    Vector3 direction;
    std::vector<float> along;  // offsets of the shown children along the direction
};

TEST_F(BhvLayoutTest, LineShowsTheFirstCountChildrenSpacedAroundThePivot) {
    // Pivot 0.5 centres the row on the parent. With pivot 0 an odd count starts on the parent
    // itself, at 0, while an even count starts half a step out, at 0.5.
    const LineCase cases[] = {
        {4, 4, 0.5f, {1, 0, 0}, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {5, 3, 0.5f, {0, 2, 0}, {-1, 0, 1}},  // the direction is normalised
        {3, 10, 0.5f, {1, 0, 0}, {-1, 0, 1}},  // count held to the children
        {4, 4, 0.f, {1, 0, 0}, {0.5f, 1.5f, 2.5f, 3.5f}},
        {3, 3, 0.f, {1, 0, 0}, {0, 1, 2}},
        {2, 0, 0.5f, {1, 0, 0}, {}},
    };
    for (const LineCase& c : cases) {
        Engine::Reset();
        auto* p = Parent(c.children, {10, 0, 0});
        auto* line = p->AddComponent<BhvLineLayout>();
        line->gridSize = 2.f;
        line->pivot = c.pivot;
        line->direction = c.direction;
        // SetCount places the children at once; no frame runs before the checks. A count of 10
        // with three children is held to 3.
        line->SetCount(c.count);
        EXPECT_EQ(line->count(), static_cast<int>(c.along.size()));
        const Vector3 dir = glm::normalize(c.direction);
        for (int k = 0; k < c.children; ++k) {
            const Transform* child = p->transform()->GetChild(k);
            const bool shown = k < static_cast<int>(c.along.size());
            EXPECT_EQ(child->gameObject()->activeSelf(), shown) << k;
            if (shown) {
                // For direction (0, 2, 0) the three children stand at y -2, 0 and 2 with x still
                // 10: gridSize 2 sets the spacing, and the length of the direction does not.
                EXPECT_NEAR(glm::distance(child->position(), Vector3(10, 0, 0) + dir * (2.f * c.along[k])), 0.f, 1e-5f)
                    << "children " << c.children << " count " << c.count << " child " << k;
            }
        }
    }
}

TEST_F(BhvLayoutTest, CircleSpreadsChildrenEvenlyOrByAFixedStepInEitherPlane) {
    auto* p = Parent(5, {1, 1, 1});
    auto* circle = p->AddComponent<BhvCircleLayout>();
    circle->radius = 2.f;
    circle->lookAtToPivot = true;
    Frames(1);
    // Horizontal: about world up, from forward.
    for (int k = 0; k < 5; ++k) {
        const Transform* c = p->transform()->GetChild(k);
        const Vector3 off = c->position() - Vector3(1, 1, 1);
        // Five children share the circle at 360 / 5 = 72 degrees apart, the first straight ahead
        // of the parent.
        const Vector3 expected = AngleAxis(72.f * static_cast<float>(k), {0, 1, 0}) * Vector3(0, 0, 2);
        EXPECT_NEAR(glm::distance(off, expected), 0.f, 1e-5f) << k;
        // With lookAtToPivot set, a child's forward points away from the centre, not toward it.
        EXPECT_NEAR(glm::distance(c->forward(), glm::normalize(off)), 0.f, 1e-5f) << k;
    }
    circle->mode = BhvCircleLayout::ModeEnum::FixedStep;
    circle->spacing = 30.f;
    circle->offset = 90.f;
    circle->circleAxis = BhvCircleLayout::CircleAxis::Vertical;
    // The changed fields are picked up by the next frame without a call to the layout.
    Frames(1);
    for (int k = 0; k < 5; ++k) {
        const Vector3 off = p->transform()->GetChild(k)->position() - Vector3(1, 1, 1);
        // The fixed step does not depend on the number of children: from straight up, they stand
        // at 90, 120, 150, 180 and 210 degrees about z.
        const Vector3 expected = AngleAxis(90.f + 30.f * static_cast<float>(k), {0, 0, 1}) * Vector3(0, 2, 0);
        EXPECT_NEAR(glm::distance(off, expected), 0.f, 1e-5f) << k;
    }
}

TEST_F(BhvLayoutTest, HexBoardOfThreeRingsHoldsNineteenCellsTopRowFirstMiddleOutwards) {
    // One child more than the 1 + 6 + 12 = 19 cells of three rings, to show that a child without a
    // cell is hidden. The centre cell counts as the first ring.
    auto* p = Parent(20);
    auto* hex = p->AddComponent<BhvHexLayout>();
    hex->boardRadius = 3;
    hex->innerRadius = 3;
    hex->width = 10.f;
    hex->UpdateLayout();
    ASSERT_EQ(hex->_posArr.size(), 19u);
    // Five cells across: 2h apart, so 5 cells span 10 units.
    EXPECT_NEAR(hex->_cellSize, 1.f, 1e-5f);
    EXPECT_FALSE(p->transform()->GetChild(19)->gameObject()->activeSelf());
    for (int k = 0; k < 19; ++k) EXPECT_TRUE(p->transform()->GetChild(k)->gameObject()->activeSelf()) << k;
    // Rows from the top; inside a row |x| grows.
    for (std::size_t k = 1; k < hex->_posArr.size(); ++k) {
        const Vector2 a = hex->_posArr[k - 1], b = hex->_posArr[k];
        // The slack on |x| lets the two mirrored cells of a row, equally far from the middle, come
        // in either order.
        if (std::fabs(a.y - b.y) < 1e-4f) EXPECT_LE(std::fabs(a.x), std::fabs(b.x) + 1e-4f) << k;
        else EXPECT_GT(a.y, b.y) << k;
    }
    // Every cell has a neighbour exactly two cell sizes away and none closer.
    for (const Vector2& a : hex->_posArr) {
        float nearest = 1e9f;
        for (const Vector2& b : hex->_posArr) {
            // Cells are told apart by address, not by value, so two cells on the same spot would
            // give a distance of 0 and fail.
            if (&a != &b) nearest = std::min(nearest, glm::distance(a, b));
        }
        EXPECT_NEAR(nearest, 2.f, 1e-4f);
    }
    const Vector3 first = p->transform()->GetChild(0)->localPosition();
    EXPECT_NEAR(first.y, 0.f, 1e-6f);
    // Board positions are flat pairs: their y becomes the child's local z, and the child's own y
    // stays 0.
    EXPECT_NEAR(first.z, hex->_posArr[0].y, 1e-6f);
    EXPECT_NEAR(first.z, 4.f, 1e-4f);  // the ring-2 corner straight up
    EXPECT_NEAR(first.x, 0.f, 1e-4f);
}

TEST_F(BhvLayoutTest, HexRingsNeededForACountOfCells) {
    // r rings hold 3r(r - 1) + 1 cells, which is 1, 7, 19, 37 and so on. The cases stand on both
    // sides of each step: 7 cells fit two rings, 8 need a third. No cells still give one ring.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 2}, {8, 3}, {19, 3}, {20, 4}, {37, 4}, {38, 5}};
    for (auto [cells, rings] : cases) EXPECT_EQ(BhvHexLayout::GetHexLayoutWidth(cells), rings) << cells;
    float h = 0;
    const auto pos = BhvHexLayout::GetHexLayoutPositions(8, 5.f, &h);
    // Asking for 8 cells returns the whole three-ring board, so a caller gets more positions than
    // it asked for.
    EXPECT_EQ(pos.size(), 19u);
    EXPECT_NEAR(h, 1.f, 1e-5f);  // three rings fitted into a width of 10
}

TEST_F(BhvLayoutTest, HexBoardWithASpacingOfNoSizeSaysSoAndMovesNothing) {
    LogCapture log;
    auto* p = Parent(3);
    // Put away from the origin, so that a layout writing zeros would show up as well as one
    // writing broken numbers.
    p->transform()->GetChild(0)->SetLocalPosition({7, 7, 7});
    auto* hex = p->AddComponent<BhvHexLayout>();
    hex->innerRadius = 1.f / 3.f;  // 3r - 1 = 0: with no width, 0 / 0
    hex->width = 0.f;
    hex->UpdateLayout();
    EXPECT_TRUE(log.Contains("BhvHexLayout: no cell size"));
    EXPECT_EQ(p->transform()->GetChild(0)->localPosition(), Vector3(7, 7, 7));
}

struct HeightCase {
    int children, bottom, offset;
    std::vector<int> levels;
};

TEST_F(BhvLayoutTest, TowerLevelSizesFromTheBottomUp) {
    // The pyramid goes from bottom down by offset while the size is above zero, and children
    // beyond it add levels of the bottom size. For 20 with bottom 5 the pyramid holds 15, and the
    // other 5 make one more level. For 16 with bottom 3 it holds 6, and the other 10 need four
    // levels of 3, so the sizes add up to 18, more than the children. A bottom of 0 counts as 1.
    const HeightCase cases[] = {
        {20, 5, 1, {5, 5, 4, 3, 2, 1}},
        {15, 5, 1, {5, 4, 3, 2, 1}},
        {7, 5, 1, {5, 2}},
        {3, 5, 1, {3}},
        {12, 5, 0, {5, 5, 2}},
        {16, 3, 1, {3, 3, 3, 3, 3, 2, 1}},  // the remainder of one still gets a whole level
        {9, 4, 2, {4, 4, 2}},
        {0, 5, 1, {}},
        {3, 0, 1, {1, 1, 1}},
    };
    for (const HeightCase& c : cases) {
        EXPECT_EQ(Bhv3DShapeLayout::GetTowerHeights(c.children, c.bottom, c.offset), c.levels)
            << c.children << " / " << c.bottom << " / " << c.offset;
    }
}

TEST_F(BhvLayoutTest, FittedBottomCountIsTheSmallestPyramidThatHoldsTheChildren) {
    struct Case {
        int children, bottom, offset, expected;
    };
    // The pyramid grows from a single item at its tip by offset per level. With offset 1, 1 + 2 +
    // 3 = 6 is too few for 7 children, so the bottom is 4. With offset 2, 12 children need 1 + 3 +
    // 5 + 7, so it is 7 and not 6. The given bottom is the upper limit, and with offset 0 the
    // answer is the smaller of children and bottom.
    const Case cases[] = {{7, 10, 1, 4}, {6, 10, 1, 3}, {7, 3, 1, 3}, {7, 10, 0, 7}, {3, 10, 0, 3},
                          {12, 10, 2, 7}, {1, 10, 1, 1}, {0, 10, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bhv3DShapeLayout::GetFitTowerBottomCount(c.children, c.bottom, c.offset), c.expected)
            << c.children << " / " << c.bottom << " / " << c.offset;
    }
}

TEST_F(BhvLayoutTest, TowerRingsShrinkPerDistinctSizeAndRiseByTheCellHeight) {
    Bhv3DShapeLayout::TowerInfo info;
    info.bottomCount = 5;
    info.offsetCount = 1;
    info.bottomRadius = 2.f;
    info.offsetRadius = 0.25f;
    info.offsetTowerSpin = 10.f;
    const auto pts = Bhv3DShapeLayout::GetPositions(20, info, {1, 0.5f, 1}, Bhv3DShapeLayout::Shape::Tower);
    ASSERT_EQ(pts.size(), 20u);
    // Levels 5, 5, 4, 3, 2, 1: both fives at the bottom radius; the four 0.25 in and turned -10.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(glm::length(Vector2(pts[i].x, pts[i].z)), 2.f, 1e-5f) << i;
    EXPECT_NEAR(pts[5].y, 0.5f, 1e-6f);
    EXPECT_NEAR(pts[10].y, 1.f, 1e-6f);
    // The levels start at points 0, 5, 10, 14, 17 and 19, so point 10 is the first of the four. It
    // is on the third level but the second size, hence one step inward and one turn.
    EXPECT_NEAR(glm::length(Vector2(pts[10].x, pts[10].z)), 1.75f, 1e-5f);
    EXPECT_NEAR(std::atan2(pts[10].z, pts[10].x) * kRad2Deg, -10.f, 1e-3f);
    // The top is level 5 counted from 0, so its height is 5 x 0.5 = 2.5.
    EXPECT_EQ(pts[19], Vector3(0, 2.5f, 0));  // a single item sits on the axis
}

TEST_F(BhvLayoutTest, AutoSizedHeapAndPlaneRowsAreOneCellApart) {
    Bhv3DShapeLayout::TowerInfo info;
    info.bottomCount = 10;
    info.offsetCount = 1;
    info.autoSize = true;
    const Vector3 cell(0.5f, 0.4f, 0.6f);
    // 6 children: levels 3, 2, 1 (fitted bottom 3).
    const auto heap = Bhv3DShapeLayout::GetPositions(6, info, cell, Bhv3DShapeLayout::Shape::Heap);
    ASSERT_EQ(heap.size(), 6u);
    // The bottom count of 10 is cut to the fitted 3. Three cells of 0.5 centred on the axis give
    // -0.5, 0 and 0.5, and the row of two above gives -0.25 and 0.25.
    EXPECT_NEAR(heap[0].x, -0.5f, 1e-5f);
    EXPECT_NEAR(heap[1].x, 0.f, 1e-5f);
    EXPECT_NEAR(heap[2].x, 0.5f, 1e-5f);
    EXPECT_NEAR(heap[3].x, -0.25f, 1e-5f);
    EXPECT_NEAR(heap[3].y, 0.4f, 1e-5f);
    EXPECT_EQ(heap[5], Vector3(0, 0.8f, 0));
    const auto plane = Bhv3DShapeLayout::GetPositions(6, info, cell, Bhv3DShapeLayout::Shape::Plane);
    ASSERT_EQ(plane.size(), 6u);
    // Rows lie flat, centred on z; widths never below cellSize.z.
    EXPECT_NEAR(plane[0].z, -0.6f, 1e-5f);
    EXPECT_NEAR(plane[5].z, 0.6f, 1e-5f);
    EXPECT_EQ(plane[3].y, 0.f);
    EXPECT_NEAR(plane[3].x, -0.25f, 1e-5f);
    // Narrow cells: a plane row is never narrower than cellSize.z, a heap row than cellSize.x.
    const Vector3 thin(0.1f, 0.4f, 0.6f);
    // A row's width is its count times cellSize.x, and the items divide it evenly. Three thin
    // cells make 0.3, which the plane raises to 0.6, so they stand 0.2 apart and the first is at
    // -0.2. The heap's minimum of 0.1 changes nothing, so its spacing stays 0.1.
    EXPECT_NEAR(Bhv3DShapeLayout::GetPositions(6, info, thin, Bhv3DShapeLayout::Shape::Plane)[0].x, -0.2f, 1e-5f);
    EXPECT_NEAR(Bhv3DShapeLayout::GetPositions(6, info, thin, Bhv3DShapeLayout::Shape::Heap)[0].x, -0.1f, 1e-5f);
}

TEST_F(BhvLayoutTest, AutoSizedTowerRingsFollowTheirTable) {
    Bhv3DShapeLayout::TowerInfo info;
    info.bottomCount = 6;
    info.autoSize = true;  // no offset: levels of min(bottom, n)
    const auto pts = Bhv3DShapeLayout::GetPositions(6, info, {2, 1, 1}, Bhv3DShapeLayout::Shape::Tower);
    ASSERT_EQ(pts.size(), 6u);
    // The radius is half the cell's 2 times the factor for a ring of six, 1.15.
    EXPECT_NEAR(glm::length(Vector2(pts[0].x, pts[0].z)), 2.f * 1.15f / 2.f, 1e-5f);
    EXPECT_FLOAT_EQ(Bhv3DShapeLayout::AutoRingFactor(3), 0.67f);
    EXPECT_FLOAT_EQ(Bhv3DShapeLayout::AutoRingFactor(8), 1.15f + 0.28f);
}

TEST_F(BhvLayoutTest, PlacingParksEveryChildThenUsesTheStoredPoints) {
    auto* p = Parent(4, {1, 0, 0});
    auto* shape = p->AddComponent<Bhv3DShapeLayout>();
    shape->shape = Bhv3DShapeLayout::Shape::Heap;
    shape->towerInfo.bottomCount = 3;
    shape->towerInfo.offsetCount = 1;
    shape->towerInfo.bottomRadius = 3.f;
    shape->towerInfo.offsetRadius = 1.f;
    shape->CalculatePositions();
    // With autoSize left alone, bottomRadius is the full width of the bottom row: 3 over three
    // items puts them at x -1, 0 and 1.
    ASSERT_EQ(shape->_sortPosition.size(), 4u);  // 3 + 1 ... levels 3, 1
    shape->_sortPosition.resize(3);              // stored points may be fewer than children
    // UpdateLayout moves children to the stored points without working them out again; otherwise
    // the fourth child would get its point back.
    shape->UpdateLayout();
    EXPECT_EQ(p->transform()->GetChild(0)->localPosition(), shape->_sortPosition[0]);
    EXPECT_NEAR(p->transform()->GetChild(2)->localPosition().x, 1.f, 1e-5f);
    // The parking place is in world space: the parent stands at x 1, so a local 999 would read as
    // 1000 here.
    EXPECT_EQ(p->transform()->GetChild(3)->position(), Vector3(999, 999, 999));
}

}  // namespace
