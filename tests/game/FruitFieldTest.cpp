// The fruit field: the mix, weighted creation, the group search and the board's queries.
#include <algorithm>
#include <map>
#include <set>

#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "game/LevelTestSupport.h"

namespace {

using namespace leveltest;

// Checks the fruit field through its public calls: the mix it parses, the fruits it draws from
// that mix, the groups and areas it finds and the counts it keeps. Each test begins on a started
// level and sets another mix with GenerateFruitData where it needs one. Fruits are mostly placed
// by hand with PlaceFruit, and the order of those calls matters, because several results follow
// list order. Where a test needs a second layout, it calls Reset first to empty the board.
class FruitField : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        StartLevel("101_5");
    }
    // Gives a braced list the vector type that the queries return; a bare braced list cannot stand
    // as an operand inside EXPECT_EQ. Vectors compare element by element, so the order of the
    // fruits is checked too.
    static std::vector<GameObject*> Members(std::initializer_list<GameObject*> list) { return list; }
    FruitItemCtrl& Field() { return FruitItemCtrl::I(); }
};

TEST_F(FruitField, MixTextGivesKindsRatesAndFamilyColours) {
    Field().GenerateFruitData("203_10");
    ASSERT_EQ(Field().fruitInfo.size(), 1u);
    // An entry reads kind_rate, and the kind splits into its hundreds and the rest: 203_10 becomes
    // type 2, number 3, rate 10.
    EXPECT_EQ(Field().fruitInfo[0], S_FruitInfo(2, 3, 10));
    GameObject* fruit = Field().GenerateFruitItem();
    ASSERT_NE(fruit, nullptr);
    auto* item = fruit->GetComponent<FruitItem>();
    EXPECT_EQ(item->typeId, 203);
    EXPECT_EQ(item->fruitInfo().type, 2);
    // The colour belongs to the family, not to the single kind: 205 gets the same one below.
    // 0.6862745 is 175 / 255.
    EXPECT_EQ(item->curC, Color(0.6862745f, 0, 0.6862745f, 1));
    EXPECT_EQ(fruit->GetComponent<BhvAtlasFrame>()->frameName(), "fruit_203");

    // A new mix replaces the old one: the total becomes 30 + 30 + 40 = 100, without the 10 from
    // before.
    Field().GenerateFruitData("0_30,101_30,205_40");
    EXPECT_EQ(Field().fruitTotalRate(), 100);
    EXPECT_EQ(Field().fruitInfo[0].typeId(), 0);
    EXPECT_EQ(Field().fruitInfo[1].typeId(), 101);
    EXPECT_EQ(Field().fruitInfo[2].aimColor(), Color(0.6862745f, 0, 0.6862745f, 1));
    // One fruit was created above, so a zero here shows that setting a mix also restarts the
    // count.
    EXPECT_EQ(Field().fruitNum, 0);
}

// The shares fit a whole-number draw from 0 to total - 1 that goes to the first kind whose running
// sum of rates is not below it. For "1_1,2_1,3_1" the sums are 1, 2, 3 and the draws 0, 1, 2:
// draws 0 and 1 give kind 1, draw 2 gives kind 2, and kind 3 is out of reach.
TEST_F(FruitField, WeightedCreationGivesTheFirstKindOneChanceMore) {
    const struct {
        const char* mix;
        std::vector<int> kinds;
        std::vector<double> shares;  // expected share of each kind
    } cases[] = {
        {"1_1,2_1", {1, 2}, {1, 0}},
        {"1_2,2_1", {1, 2}, {1, 0}},
        {"1_1,2_1,3_1", {1, 2, 3}, {2.0 / 3, 1.0 / 3, 0}},
        {"1_1,2_3", {1, 2}, {0.5, 0.5}},
    };
    for (const auto& c : cases) {
        Field().GenerateFruitData(c.mix);
        std::map<int, int> made;
        const int n = 600;
        for (int i = 0; i < n; ++i) {
            GameObject* fruit = Field().GenerateFruitItem();
            ASSERT_NE(fruit, nullptr);
            ++made[fruit->GetComponent<FruitItem>()->typeId];
            DestroyImmediate(fruit);
        }
        for (std::size_t k = 0; k < c.kinds.size(); ++k) {
            const double share = static_cast<double>(made[c.kinds[k]]) / n;
            // A kind that cannot be drawn must be absent altogether. The others may stray by 0.06,
            // about three standard deviations for a share of one half over 600 draws (0.0204
            // each).
            if (c.shares[k] == 0) EXPECT_EQ(made[c.kinds[k]], 0) << c.mix << " kind " << c.kinds[k];
            else EXPECT_NEAR(share, c.shares[k], 0.06) << c.mix << " kind " << c.kinds[k];
        }
    }
}

TEST_F(FruitField, RatesThatWouldPassTheIntegerLimitOrNeverSpawnAreLeftOut) {
    engine::LogCapture log;
    // Entries are judged one after another against 2147483647. 2147483000 + 1000 would pass it, so
    // kind 2 is dropped; the negative rate is dropped as well; 2147483000 + 600 = 2147483600 still
    // fits, so a later entry can be kept after an earlier one was refused.
    Field().GenerateFruitData("1_2147483000,2_1000,3_-5,101_600");
    ASSERT_EQ(Field().fruitInfo.size(), 2u);
    EXPECT_EQ(Field().fruitTotalRate(), 2147483600);
    EXPECT_EQ(Field().fruitInfo[1].typeId(), 101);
    EXPECT_TRUE(log.Contains("2_1000 takes the total rate past its limit"));
    for (int i = 0; i < 20; ++i) {
        GameObject* fruit = Field().GenerateFruitItem();
        ASSERT_NE(fruit, nullptr);
        const int kind = fruit->GetComponent<FruitItem>()->typeId;
        EXPECT_TRUE(kind == 1 || kind == 101) << kind;
        DestroyImmediate(fruit);
    }
}

TEST_F(FruitField, NewFruitsAppearAroundTheSpawnMarkerAndAreCounted) {
    Field().GenerateFruitData("");
    const Vector3 mask = NodeRecordCtrl::I().fruitMask->transform()->position();
    for (int i = 0; i < 20; ++i) {
        GameObject* fruit = Field().GenerateFruitItem();
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(fruit->GetComponent<FruitItem>()->typeId, 0);  // an empty mix makes kind 0
        EXPECT_EQ(fruit->transform()->parent(), NodeRecordCtrl::I().fruitContainer->transform());
        // The offset from the marker is random within one unit on x and y, while z is taken over
        // unchanged.
        const Vector3 d = fruit->transform()->position() - mask;
        EXPECT_LE(std::abs(d.x), 1.f);
        EXPECT_LE(std::abs(d.y), 1.f);
        EXPECT_EQ(d.z, 0.f);
    }
    EXPECT_EQ(Field().fruitNum, 20);
    // The need is the maximum less the count, so it falls by one with each fruit created.
    EXPECT_EQ(Field().fruitNumNeed, Field().fruitNumMax - 20);
}

TEST_F(FruitField, GroupChainsTouchingFruitsOfTheTappedKind) {
    // Centres 1.15 apart touch (1.1 + 0.1); 1.25 apart do not.
    GameObject* a = PlaceFruit(101, {0, -5});
    GameObject* b = PlaceFruit(101, {1.15f, -5});
    GameObject* c = PlaceFruit(101, {2.3f, -5});
    PlaceFruit(1, {0, -3.85f});  // another kind touching the tapped fruit
    // a and c are 2.3 apart, beyond the reach of 1.2, so c joins only through b. The tapped fruit
    // comes first, which is why starting from c reverses the order.
    EXPECT_EQ(Field().GetTargetGroup(a), Members({a, b, c}));
    EXPECT_EQ(Field().GetTargetGroup(c), Members({c, b, a}));

    // Empties the board, since x goes to the very spot where a lay and would otherwise chain with
    // b and c.
    Field().Reset();
    Field().GenerateFruitData("101_1");
    GameObject* x = PlaceFruit(101, {0, -5});
    PlaceFruit(101, {1.25f, -5});
    // A fruit with no neighbour in reach still forms a group, of itself alone.
    EXPECT_EQ(Field().GetTargetGroup(x), Members({x}));
}

TEST_F(FruitField, GroupOrderIsTappedFruitThenEachPassInListOrder) {
    // List order: far, near2, tapped, near1. Pass 1 finds near2 and near1 (list order), pass 2 far.
    GameObject* far = PlaceFruit(101, {3.4f, -5});
    GameObject* near2 = PlaceFruit(101, {-1.1f, -5});
    GameObject* tapped = PlaceFruit(101, {0, -5});
    GameObject* near1 = PlaceFruit(101, {1.15f, -5});
    // far is 2.25 from near1, out of reach, so the chain stops after the first pass.
    EXPECT_EQ(Field().GetTargetGroup(tapped), Members({tapped, near2, near1}));
    // Now 1.15 from near1, far joins in the second pass and comes last although it heads the list.
    // The search works from current positions, so no other call is needed after the move.
    far->transform()->SetPosition({2.3f, -5, 0});
    EXPECT_EQ(Field().GetTargetGroup(tapped), Members({tapped, near2, near1, far}));
}

TEST_F(FruitField, DeadFruitsNeitherJoinNorCarryTheChain) {
    GameObject* a = PlaceFruit(101, {0, -5});
    GameObject* dead = PlaceFruit(101, {1.1f, -5});
    PlaceFruit(101, {2.2f, -5});  // touches the group only through the dead one
    GameObject* d = PlaceFruit(101, {0, -3.9f});
    // Only the flag changes; the fruit keeps its place between its neighbours, 1.1 from each. a
    // and the third fruit are 2.2 apart, so nothing else links them.
    dead->GetComponent<FruitItem>()->SetIsDie(true);
    EXPECT_EQ(Field().GetTargetGroup(a), Members({a, d}));
}

TEST_F(FruitField, TargetWithoutFruitIsLoggedAndGivesNoGroup) {
    LogCapture log;
    auto* rock = GameObject::Create("rock");
    EXPECT_TRUE(Field().GetTargetGroup(rock).empty());
    EXPECT_EQ(log.Count("GetTargetGroup goTarget do not has a FruitItem Component, target.name = rock"), 1);
}

TEST_F(FruitField, AreaQueriesReachHalfADiameterBeyondAndSkipTheDead) {
    GameObject* in = PlaceFruit(101, {0.5f, 0.5f});
    PlaceFruit(101, {0.6f, 0});
    GameObject* edge = PlaceFruit(1, {-0.55f, -0.55f});
    GameObject* dead = PlaceFruit(1, {0, 0});
    dead->GetComponent<FruitItem>()->SetIsDie(true);
    // Kinds in creation order (101 first), fruits in list order.
    auto rect = Field().GetAllFruitWithinRectangle({0, 0}, {0, 0});
    // A rectangle shrunk to a point still reaches 0.55 to each side. The fruit at x = 0.6 falls
    // outside, the one at exactly -0.55 counts as inside, and the dead one at the centre is
    // skipped.
    EXPECT_EQ(rect, Members({in, edge}));
    auto circle = Field().GetAllFruitWithinCircle({0, 0, 0}, 0.3f);
    EXPECT_EQ(circle.size(), 3u);  // 0.71, 0.6 and 0.78 away: all within 0.3 + 0.55
    // The reach is now 0.2 + 0.55 = 0.75, which drops the fruit 0.78 away and keeps those at 0.71
    // and 0.6.
    EXPECT_EQ(Field().GetAllFruitWithinCircle({0, 0, 0}, 0.2f).size(), 2u);
}

TEST_F(FruitField, BombPointsOnARowWidenTheirSpacing) {
    LogCapture log;
    std::map<GameObject*, float> xs;
    for (float x : {0.f, 1.f, 2.f, 3.f, 5.f, 8.f, 9.f, 15.f}) xs[PlaceFruit(101, {x, -5})] = x;
    // Compares by x, so the order of the picks does not matter, while a fruit picked twice would
    // still show up.
    std::multiset<float> picked;
    for (GameObject* g : Field().GetAllBombPointFruitItem()) picked.insert(xs[g]);
    // The gaps between picks are 2, 6 and 7. x = 5 is passed over although it lies 3 beyond the
    // pick at 2, more than the gap that was enough for the first step.
    EXPECT_EQ(picked, (std::multiset<float>{0, 2, 8, 15}));
    EXPECT_EQ(log.Count("GetAllBombPointFruitItem  bombArr.Count = 4"), 1);
}

TEST_F(FruitField, BombPointsAreChosenPerRowOfOneAndAHalfUnits) {
    // Two rows (y -5 and -3.4); a fruit at -3.6 still belongs to the first (floor(1.4 / 1.5) = 0).
    GameObject* a = PlaceFruit(101, {0, -5});
    GameObject* b = PlaceFruit(101, {1, -3.6f});
    GameObject* c = PlaceFruit(101, {3, -3.4f});
    GameObject* d = PlaceFruit(101, {4, -3.4f});
    auto points = Field().GetAllBombPointFruitItem();
    std::set<GameObject*> got(points.begin(), points.end());
    // Each row starts its own selection: a and c lead theirs, while b and d, one unit further
    // along, are too near. Without the split into rows c could not be told from a later pick after
    // a.
    EXPECT_EQ(got, (std::set<GameObject*>{a, c}));
    (void)b;
    (void)d;
    Field().Reset();
    EXPECT_TRUE(Field().GetAllBombPointFruitItem().empty());
}

TEST_F(FruitField, SortedPositionsClusterKindsFromTheLowerLeft) {
    Field().GenerateFruitData("101_1,1_1");
    GameObject* g1 = PlaceFruit(101, {3, -5});
    PlaceFruit(1, {-3, -5});
    GameObject* g2 = PlaceFruit(101, {0, -5});
    PlaceFruit(1, {1, -4});
    // The four occupied places are dealt out anew, and each kind gets as many as it has fruits.
    // Kind 101 lies at x = 3 and 0 but is given -3 and 0.
    const auto sorted = Field().GetAllFruitPosBySort();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].first, 101);
    // Kind 101 takes the two fruits nearest the far lower left: x = -3 and 0.
    ASSERT_EQ(sorted[0].second.size(), 2u);
    EXPECT_EQ(sorted[0].second[0], Vector3(-3, -5, 0));
    EXPECT_EQ(sorted[0].second[1], Vector3(0, -5, 0));
    // Kind 1 then starts from the leftmost of the rest (x = 1) and takes both.
    ASSERT_EQ(sorted[1].second.size(), 2u);
    EXPECT_EQ(sorted[1].second[0], Vector3(1, -4, 0));
    EXPECT_EQ(sorted[1].second[1], Vector3(3, -5, 0));
    (void)g1;
    (void)g2;
}

TEST_F(FruitField, RandomChoicesStayAmongFruitsOnTheBoard) {
    EXPECT_EQ(Field().GetTargetGroupByRandomType(), nullptr);
    EXPECT_EQ(Field().GetRandomFruitItem(), nullptr);
    GameObject* a = PlaceFruit(101, {0, -5});
    GameObject* b = PlaceFruit(1, {2, -5});
    // Empties the list behind the field's back: a still exists in the scene, but the field can no
    // longer find it.
    Field().GetTargetGroupByType(101)->clear();  // kind 101 keeps an empty list
    // The draw among kinds passes over the empty list, so it ends at kind 1 each time.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Field().GetTargetGroupByRandomType(), Field().GetTargetGroupByType(1));
    std::set<GameObject*> seen;
    for (int i = 0; i < 60; ++i) seen.insert(Field().GetRandomFruitItem());
    // Unlike the draw of a whole group, the draw of a single fruit can land on the empty kind and
    // give nullptr, so callers must expect that even with fruits on the board.
    EXPECT_EQ(seen, (std::set<GameObject*>{nullptr, b}));
    // A kind never placed gives nullptr, whereas a kind whose fruits are gone gives an empty list.
    EXPECT_EQ(Field().GetTargetGroupByType(7), nullptr);
    (void)a;
}

TEST_F(FruitField, RemovedFruitShrinksThenReturnsToItsPool) {
    GameObject* fruit = PlaceFruit(101, {0, -5});
    Field().PutTarget(fruit);
    // The list and the count change at once, before the shrinking has run.
    EXPECT_TRUE(Field().GetTargetGroupByType(101)->empty());
    EXPECT_EQ(Field().fruitNum, 0);
    EXPECT_EQ(fruit->transform()->parent(), NodeRecordCtrl::I().fruitContainer->transform());
    // Removed again although no longer listed: the list stays, the count still drops.
    Field().PutTarget(fruit);
    EXPECT_EQ(Field().fruitNum, -1);
    EXPECT_EQ(Field().fruitNumNeed, Field().fruitNumMax + 1);
    RunFor(0.12);
    EXPECT_FALSE(fruit->activeSelf());
    // The scale is back at full size, so the next user of the pooled fruit does not get a shrunken
    // one.
    EXPECT_EQ(fruit->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(EasyPoolMgr::I->FindPool(E_EasyPollType::FruitItem)->IsFree(fruit));
}

}  // namespace
