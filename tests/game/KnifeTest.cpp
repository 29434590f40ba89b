// The knife sweep: its path inside the theme's corners, its timing, and what it collects.
#include <set>

#include "engine/render/TrailRenderer.h"
#include "game/PropTestSupport.h"

namespace {

using namespace proptest;

// Follows the knife sweep from the random path it draws, through its flight and the fruits it
// takes, to its return to the pool. Most tests swap the theme's corners for chosen ones before
// launching; giving the lower and upper corners one height turns every random path into the same
// straight line, so times and contacts can be worked out in advance. The running knife is then
// looked up among the fruit container's children. One frame at 60 per second serves as the
// tolerance for times that can only be observed between frames.
constexpr double kFrame = 1.0 / 60.0;

class Knife : public PropTest {
protected:
    // A border of the given corners in place of the theme's.
    void Border(Vector3 ld, Vector3 lu, Vector3 rd, Vector3 ru) {
        auto* border = GameObject::Create("border");
        const std::pair<const char*, Vector3> corners[] = {{"pointLD", ld}, {"pointLU", lu}, {"pointRD", rd}, {"pointRU", ru}};
        for (const auto& [name, at] : corners) GameObject::Create(name, border->transform())->transform()->SetPosition(at);
        // Only the reference is switched; the theme's own border is not destroyed here.
        NodeRecordCtrl::I().borderRoot = border;
    }
    // Pooled knives that are switched off are passed over, so nullptr means that no sweep is
    // running.
    GameObject* ActiveKnife() {
        for (Transform* t : NodeRecordCtrl::I().fruitContainer->transform()->children())
            if (t->gameObject()->GetComponent<PropKnifeAct>() && t->gameObject()->activeSelf()) return t->gameObject();
        return nullptr;
    }
};

TEST_F(Knife, EverySweepEntersLeftOfTheLeftEdgeAndLeavesRightOfTheRightOne) {
    StartLevel("101_10");  // corners (-4, -6), (-4, 1), (4, -6), (4, 1): 8 wide
    const auto corners = PropKnifeAct::ReadCorners();
    ASSERT_TRUE(corners);
    std::set<float> heights, bands;
    for (int i = 0; i < 300; ++i) {
        const auto p = PropKnifeAct::BuildPath(*corners);
        EXPECT_FLOAT_EQ(p[0].x, -5.f);
        EXPECT_FLOAT_EQ(p[3].x, 6.f);
        // The inner points lie 20 to 45 percent of the width in from their own side: p[1].x
        // between -2.4 and -0.4, p[2].x between 0.4 and 2.4. The two ranges cannot overlap, so the
        // path runs from left to right.
        EXPECT_GE(p[1].x, -4.f + 0.2f * 8 - 1e-4f);
        EXPECT_LE(p[1].x, -4.f + 0.45f * 8 + 1e-4f);
        EXPECT_GE(p[2].x, 4.f - 0.45f * 8 - 1e-4f);
        EXPECT_LE(p[2].x, 4.f - 0.2f * 8 + 1e-4f);
        for (const Vector3& q : p) {
            EXPECT_GE(q.y, -6.f);
            EXPECT_LE(q.y, 1.f);
            EXPECT_EQ(q.z, 0.f);
            heights.insert(q.y);
        }
        bands.insert(p[1].x);
    }
    // Fresh draws each time: the heights and bands spread over their ranges.
    EXPECT_GT(heights.size(), 100u);
    // The range of p[1].x is 0.25 * 8 = 2 wide, so 300 draws should cover more than 1.5 of it.
    EXPECT_GT(*bands.rbegin() - *bands.begin(), 1.5f);
}

TEST_F(Knife, CornersAreReadByNameAndTheLaterOfTwoCounts) {
    StartLevel("101_10");
    Border({-3, -5, 0}, {-3, 2, 0}, {3, -5, 0}, {3, 2, 0});
    GameObject* border = NodeRecordCtrl::I().borderRoot.Get();
    // A second child of the same name, added later, replaces the first one's position; the unknown
    // name below is ignored.
    GameObject::Create("pointLD", border->transform())->transform()->SetPosition({-2, -4, 0});
    GameObject::Create("pointXX", border->transform())->transform()->SetPosition({9, 9, 0});
    auto corners = PropKnifeAct::ReadCorners();
    ASSERT_TRUE(corners);
    // The result is ordered LD, LU, RD, RU, so index 0 is the lower left and index 3 the upper
    // right corner.
    ExpectNear((*corners)[0], {-2, -4, 0});
    ExpectNear((*corners)[3], {3, 2, 0});
    // Removed at once rather than at the end of the frame, so the next read already lacks it.
    // Three corners are not enough: the result is empty.
    DestroyImmediate(border->transform()->Find("pointRU")->gameObject());
    EXPECT_FALSE(PropKnifeAct::ReadCorners());
}

TEST_F(Knife, APathOfNinePointSixUnitsTakesOneSecondThenATenthMore) {
    StartLevel("101_10");
    // Flat corners: every path is the straight line from 1 left of x = -3.3 to 2 right of 3.3.
    Border({-3.3f, -4, 0}, {-3.3f, -4, 0}, {3.3f, -4, 0}, {3.3f, -4, 0});
    GameObject* button = Button(E_PropType::Knife);
    DataManager::I().PropDirty(E_PropType::Knife, 2);
    GameCtrl::I().HandleClick_propItem(Host(), button);
    const double t0 = Time::time();
    GameObject* knife = ActiveKnife();
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Knife), 1);
    // The button stays blocked during the sweep and is released when it ends.
    EXPECT_TRUE(button->GetComponent<PropItem>()->isDie());
    ExpectNear(knife->transform()->position(), {-4.3f, -4, 0});
    ASSERT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_Knife_PS.name), true), (std::vector<double>{t0}));
    RunFor(0.5);
    // The path runs from -4.3 to 5.3, so half of it is 4.8. The knife covers about 0.16 in a
    // frame, which the tolerance of 0.2 allows for.
    EXPECT_NEAR(knife->transform()->position().x, -4.3f + 4.8f, 0.2f);  // half way at half time
    auto* trail = knife->GetComponentInChildren<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_GT(trail->positionCount(), 2);
    // Reaches the far end at 1 s, lingers 0.1 s, then ends.
    const double endAt = [&] {
        // Half a second has passed already, so these 60 frames watch up to about 1.5 s. If the
        // knife never goes inactive, -1 makes the check below fail.
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            if (!knife->activeSelf()) return Time::time();
        }
        return -1.0;
    }();
    EXPECT_NEAR(endAt - t0, 1.1, kFrame + 1e-6);
    EXPECT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_Knife_PS.name), false), (std::vector<double>{endAt}));
    EXPECT_FALSE(button->GetComponent<PropItem>()->isDie());
    EXPECT_EQ(trail->positionCount(), 0);  // its drawn trail erased
    EXPECT_TRUE(EasyPoolMgr::I->FindPool(E_EasyPollType::PropKnifeActItem)->IsFree(knife));
}

TEST_F(Knife, EachFruitTouchedIsCollectedOnceAndTaskFruitsReachTheirCup) {
    StartLevel("101_10");
    FruitItemCtrl::I().fruitNumMax = 0;  // no refill
    Border({-3.3f, -4, 0}, {-3.3f, -4, 0}, {3.3f, -4, 0}, {3.3f, -4, 0});
    // Weightless, so the fruits wait where they are put while the trigger sweeps through them.
    Physics2D::SetGravity({0, 0});
    // The knife finds fruits through trigger contacts, which arise only while physics steps.
    Physics2D::SetAutoSimulation(true);
    GameObject* a = PlaceFruit(101, {-2, -4});
    GameObject* b = PlaceFruit(101, {1, -4.2f});
    GameObject* other = PlaceFruit(1, {2.5f, -3.8f});
    // Three units above the straight path, so the knife must miss it.
    GameObject* above = PlaceFruit(101, {0, -1});
    int cupsDirty = 0;
    // The listener is a plain function pointer and cannot capture, so it reaches the local count
    // through this static pointer, which is cleared again before the count goes out of scope.
    static int* counter = nullptr;
    counter = &cupsDirty;
    GlobalEvent::Addlistener(GlobalEvents::CupDirty, +[](const S_TaskInfo&) { ++*counter; });
    GameCtrl::I().HandleProp_knife();
    GameObject* knife = ActiveKnife();
    ASSERT_NE(knife, nullptr);
    // The knife is near x = 0.5 by now and has passed a at x = -2, so the call below is a second
    // report.
    RunFor(0.5);
    // A fruit reported again (the knife's trigger re-entering it) is not taken twice.
    knife->GetComponent<PropKnifeAct>()->OnTriggerEnter2D(*a->GetComponent<Collider2D>());
    RunFor(0.8);
    EXPECT_EQ(TimesOf(effects, E_EasyPollType::FruitItemBomb).size(), 3u);
    for (GameObject* g : {a, b, other}) EXPECT_TRUE(g->GetComponent<FruitItem>()->isDie());
    EXPECT_FALSE(above->GetComponent<FruitItem>()->isDie());
    EXPECT_TRUE(scores.empty());  // no score for the knife
    RunFor(3);
    // Only the two fruits of kind 101 count towards the task; the one of kind 1 is collected
    // without reaching a cup. The wait above gives them time to arrive.
    EXPECT_EQ(cupsDirty, 2);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0).ownNum, 2);
    counter = nullptr;
    Physics2D::SetGravity({0, -9.81f});
}

TEST_F(Knife, WithoutTheThemesCornersTheSweepEndsAtOnce) {
    StartLevel("101_10");
    NodeRecordCtrl::I().borderRoot = nullptr;
    LogCapture log;
    GameCtrl::I().HandleProp_knife();
    EXPECT_EQ(ActiveKnife(), nullptr);
    EXPECT_TRUE(log.Contains("pointLD", LogLevel::Warning));
    EXPECT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_Knife_PS.name), true).size(), 1u);
    // The end of the busy state is posted even though no knife flew, so whoever waits for it is
    // not left waiting.
    EXPECT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_Knife_PS.name), false).size(), 1u);
}

}  // namespace
