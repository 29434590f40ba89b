// The prop field: board bombs from large groups, the line-bomb merge, the trigger's particle and
// delay, the area queries and recycling.
#include "game/PropTestSupport.h"

namespace {

using namespace proptest;

// Adds a row builder and a lookup for the synthesis flash to the prop scene.
class PropField : public PropTest {
protected:
    std::vector<GameObject*> Row(int typeId, int n, Vector2 from) {
        std::vector<GameObject*> row;
        // A step of 1.15 leaves a gap of 0.05 between fruits of radius 0.55, so they do not
        // overlap. Starting at x = -3, the fourth fruit stands at 0.45.
        for (int i = 0; i < n; ++i) row.push_back(PlaceFruit(typeId, {from.x + 1.15f * static_cast<float>(i), from.y}));
        return row;
    }
    // The flash is expected as a child of the bomb itself, so null means that this bomb shows
    // none.
    static GameObject* SynthesisOn(GameObject* bomb) {
        Transform* t = bomb->transform()->Find(E_EasyPollType::Particle_SynthesisBomb);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(PropField, AGroupOfFourLeavesALineBombWhereItsFourthFruitWas) {
    StartLevel("1_10", 1, "1_1");
    auto three = Row(101, 3, {-3, -5});
    jjtest::Tap(three[0]);
    RunFor(0.5);
    EXPECT_EQ(PropCtrl::I().propNum, 0);  // three fruits leave nothing

    auto four = Row(201, 4, {-3, -3});
    // Saved before the tap, because the fruit may be gone or moved by the time the bomb appears.
    const Vector3 fourth = four[3]->transform()->position();
    jjtest::Tap(four[0]);  // the tap is read at the start of that frame
    RunFor(0.2);
    // Together with the next check this brackets the moment: no bomb after 0.2 s, one bomb after
    // 0.24 s.
    EXPECT_EQ(PropCtrl::I().propNum, 0);
    RunFor(0.04);
    PropCtrl& props = PropCtrl::I();
    // These are ASSERTs because the list is indexed right after; an empty one must stop the test.
    ASSERT_EQ(props.propNum, 1);
    ASSERT_EQ(props.mBombList.size(), 1u);
    GameObject* bomb = props.mBombList[0].Get();
    EXPECT_EQ(bomb->name(), "propItemBombLine");
    EXPECT_EQ(BombOf(bomb)->propType, E_PropType::Bomb_line);
    EXPECT_EQ(bomb->transform()->parent(), NodeRecordCtrl::I().fruitContainer->transform());
    ExpectNear(bomb->transform()->position(), fourth);
    EXPECT_EQ(props.mPropList.size(), 1u);
    EXPECT_FALSE(BombOf(bomb)->isDie());

    // The synthesis flash grows on the new bomb from nothing to full size in 0.2 s.
    GameObject* flash = SynthesisOn(bomb);
    ASSERT_NE(flash, nullptr);
    // The flash has just started, so its scale is still well below full size.
    EXPECT_LT(flash->transform()->localScale().x, 0.5f);
    RunFor(0.2);
    EXPECT_NEAR(flash->transform()->localScale().x, 1.f, 1e-4);
    EXPECT_TRUE(TimesOf(sounds, "synthesisBomb").size() >= 1u);
}

TEST_F(PropField, ACrossBombShowsTheFlashAListBombDoesNot) {
    StartLevel("1_10");
    EXPECT_NE(SynthesisOn(PlaceBomb(E_PropType::Bomb_cross, {0, -5})), nullptr);
    EXPECT_EQ(SynthesisOn(PlaceBomb(E_PropType::Bomb_list, {2, -5})), nullptr);
    EXPECT_EQ(PropCtrl::I().propNum, 2);
}

TEST_F(PropField, KindsWithoutABoardTemplateAreRefusedWithALogLine) {
    StartLevel("1_10");
    // Must exist before the requests below, whose log lines it collects.
    LogCapture log;
    for (E_PropType kind : {E_PropType::Position, E_PropType::Bomb_Circle, E_PropType::Rainbow, E_PropType::Knife}) {
        EXPECT_EQ(GameCtrl::I().GeneratePropByType(kind, {0, 0, 0}), nullptr);
        EXPECT_TRUE(log.Contains("GeneratePropByType fail propType = " + std::string(EnumName(kind))));
    }
    // 9 has no enumerator name, so the log line is expected to show the bare number.
    EXPECT_EQ(GameCtrl::I().GeneratePropByType(static_cast<E_PropType>(9), {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("GeneratePropByType fail propType = 9"));
    EXPECT_EQ(PropCtrl::I().propNum, 0);
    EXPECT_TRUE(PropCtrl::I().mPropList.empty());
    // The sound plays for every request, placed or not.
    Frames(1);
    // The sound list is filled in LateUpdate, so one frame has to pass before this check.
    EXPECT_FALSE(TimesOf(sounds, "synthesisBomb").empty());
}

TEST_F(PropField, OnlyBombKindsAreBombs) {
    // Raw numbers let the table include values outside the enum, such as -1 and 75. The value is
    // printed on failure because the loop shares one EXPECT.
    const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, false},
                                          {5, false}, {6, true}, {7, false}, {-1, false}, {75, false}};
    for (const auto& [value, bomb] : cases) EXPECT_EQ(PropCtrl::IsBombType(static_cast<E_PropType>(value)), bomb) << value;
}

// One row of the merge table: the second bomb's kind and state, whether the tasks are already
// done, and the expected outcome. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct MergeCase {
    const char* name;
    E_PropType other;
    bool otherDead;
    bool tasksDone;
    bool merges;
};

class PropMerge : public PropField, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(PropMerge, TwoTouchingLiveLineBombsBecomeOneCrossBombAtTheirMidpoint) {
    const MergeCase& c = GetParam();
    StartLevel("1_10");
    PropCtrl& props = PropCtrl::I();
    // The centres are 0.9 apart, less than two radii of 0.55, so the bombs overlap from the start
    // and need no fall to touch. Their midpoint is x = -0.95, y = -5.5.
    GameObject* a = PlaceBomb(E_PropType::Bomb_line, {-1.4f, -5.5f});
    GameObject* b = PlaceBomb(c.other, {-0.5f, -5.5f});
    // Set while physics is still off, so a dead bomb is already dead when the contact begins.
    BombOf(b)->SetIsDie(c.otherDead);
    if (c.tasksDone) {
        // The last task complete: merging stops at once.
        GameCtrl::I().taskInfo[0].OwnNumDirty(10);
        // The task "1_10" asks for 10, so the count added above completes it, and this call is
        // what makes the game notice.
        GameCtrl::I().CheckTaskComplete();
        EXPECT_FALSE(props.isEnableSynthesisBigBomb);
    }
    Physics2D::SetAutoSimulation(true);
    // Taken before the first step, because both bombs move as soon as they merge.
    const Vector3 mid = (a->transform()->position() + b->transform()->position()) * 0.5f;
    Frames(2);  // the contact begins in the first physics step
    // Without a merge nothing may change: both bombs stay on the board and keep the dead flag the
    // case gave them. Half a second is well beyond the time a merge takes.
    if (!c.merges) {
        RunFor(0.5);
        EXPECT_EQ(props.propNum, 2);
        EXPECT_FALSE(BombOf(a)->isDie());
        EXPECT_EQ(BombOf(b)->isDie(), c.otherDead);
        EXPECT_TRUE(a->activeInHierarchy());
        EXPECT_TRUE(b->activeInHierarchy());
        return;
    }
    // Both are marked and slide together; neither falls or pushes any more.
    EXPECT_TRUE(BombOf(a)->isDie());
    EXPECT_TRUE(BombOf(b)->isDie());
    // One bomb is checked for the trigger flag and the other for gravity, as samples of a change
    // made to both.
    EXPECT_TRUE(a->GetComponent<Collider2D>()->isTrigger());
    EXPECT_EQ(b->GetComponent<Rigidbody2D>()->gravityScale(), 0.f);
    // While they slide, both line bombs still count; the number drops only when the cross bomb
    // replaces them.
    EXPECT_EQ(props.propNum, 2);
    RunFor(0.22);
    EXPECT_EQ(props.propNum, 1);  // one more, two less
    ASSERT_EQ(props.mBombList.size(), 1u);
    GameObject* cross = props.mBombList[0].Get();
    EXPECT_EQ(BombOf(cross)->propType, E_PropType::Bomb_cross);
    // The tolerance leaves room for a small shift in the physics steps before the slide.
    EXPECT_NEAR(cross->transform()->position().x, mid.x, 0.05f);
    EXPECT_NEAR(cross->transform()->position().y, mid.y, 0.05f);
    // The line bombs are back in their pool, restored for their next use.
    for (GameObject* g : {a, b}) {
        // Pooled objects are reused, so a leftover dead flag, trigger flag or zero gravity would
        // break the next bomb taken from the pool.
        EXPECT_FALSE(g->activeSelf());
        EXPECT_FALSE(BombOf(g)->isDie());
        EXPECT_FALSE(g->GetComponent<Collider2D>()->isTrigger());
        EXPECT_EQ(g->GetComponent<Rigidbody2D>()->gravityScale(), 1.f);
        EXPECT_TRUE(EasyPoolMgr::I->FindPool(E_EasyPollType::PropItemBombLine)->IsFree(g));
    }
}

// Only two live line bombs with open tasks merge; each other row changes one condition.
INSTANTIATE_TEST_SUITE_P(Cases, PropMerge,
                         ::testing::Values(MergeCase{"LineAndLine", E_PropType::Bomb_line, false, false, true},
                                           MergeCase{"LineAndCross", E_PropType::Bomb_cross, false, false, false},
                                           MergeCase{"LineAndList", E_PropType::Bomb_list, false, false, false},
                                           MergeCase{"LineAndDeadLine", E_PropType::Bomb_line, true, false, false},
                                           MergeCase{"AfterTheTasks", E_PropType::Bomb_line, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropField, ATriggerShowsItsParticleAtOnceAndRunsTheEffectAfterTheDelay) {
    StartLevel("1_10");
    BombItem* bomb = BombOf(PlaceBomb(E_PropType::Bomb_line, {1, -4}));
    bomb->delayHandleTime = 0.3f;
    int calls = 0;
    bomb->Trigger([&calls] { ++calls; });
    // Checked before a frame has run, so the particle must appear inside the Trigger call itself.
    EXPECT_EQ(ShowingOnBoard(E_EasyPollType::Particle_BombLine), 1);
    GameObject* fx = nullptr;
    // The count above is 1, so the scan finds a single match. The particle is a child of the fruit
    // container, not of the bomb.
    for (Transform* t : NodeRecordCtrl::I().fruitContainer->transform()->children())
        if (t->gameObject()->name() == E_EasyPollType::Particle_BombLine) fx = t->gameObject();
    ExpectNear(fx->transform()->position(), bomb->transform()->position());
    // 0.28 s is just short of the 0.3 s delay, and the next 0.04 s carries it past.
    RunFor(0.28);
    EXPECT_EQ(calls, 0);
    RunFor(0.04);
    EXPECT_EQ(calls, 1);
    // Without a delay the effect runs inside the trigger.
    bomb->delayHandleTime = 0;
    bomb->Trigger([&calls] { ++calls; });
    EXPECT_EQ(calls, 2);
    // A null callback is allowed and leaves the count at 2 + 1 = 3 only if it wrongly ran the old
    // one; it must stay as it was.
    bomb->Trigger(nullptr);  // the particle alone
    EXPECT_EQ(calls, 2);
}

TEST_F(PropField, ThePositionPropsParticleRisesFromUnderTheJar) {
    StartLevel("1_10");
    GameObject* button = Button(E_PropType::Position);
    button->GetComponent<PropItem>()->Trigger(nullptr);
    GameObject* fx = nullptr;
    for (Transform* t : NodeRecordCtrl::I().fruitContainer->transform()->children())
        if (t->gameObject()->name() == E_EasyPollType::Particle_Position) fx = t->gameObject();
    ASSERT_NE(fx, nullptr);
    // The expected point is taken from the container, so it holds wherever the theme places the
    // jar.
    ExpectNear(fx->transform()->position(), NodeRecordCtrl::I().fruitContainer->transform()->position() - Vector3(0, 1.67f, 0));
    // The rainbow and the knife have no trigger particle.
    const int before = static_cast<int>(NodeRecordCtrl::I().fruitContainer->transform()->childCount());
    // Comparing the number of children also catches a particle added in an inactive state.
    Button(E_PropType::Rainbow)->GetComponent<PropItem>()->Trigger(nullptr);
    Button(E_PropType::Knife)->GetComponent<PropItem>()->Trigger(nullptr);
    EXPECT_EQ(static_cast<int>(NodeRecordCtrl::I().fruitContainer->transform()->childCount()), before);
}

TEST_F(PropField, AreaQueriesReachAsFarAsEachBombsOwnRadiusAndSkipDeadOnes) {
    StartLevel("1_10");
    PropCtrl& props = PropCtrl::I();
    GameObject* near = PlaceBomb(E_PropType::Bomb_line, {1.5f, 0});   // 0.5 outside a rect of 1, reach 0.55
    GameObject* far = PlaceBomb(E_PropType::Bomb_list, {1.6f, 0});    // 0.6 outside
    // Lies inside both areas, so only its dead flag can keep it out of the results.
    GameObject* dead = PlaceBomb(E_PropType::Bomb_cross, {0, 0.5f});
    BombOf(dead)->SetIsDie(true);
    auto inRect = props.GetAllBombItemWithinRectangle({0, 0}, {1, 1});
    // Comparing whole vectors checks the order as well: bombs come back in the order they were
    // placed.
    EXPECT_EQ(inRect, (std::vector<GameObject*>{near}));
    // The circle's reach is 1.06 + 0.55 = 1.61, which takes in the bomb at 1.5 and the one at 1.6.
    auto inCircle = props.GetAllPropWithinCircle({0, 0, 0}, 1.06f);  // 1.06 + 0.55 > 1.6
    EXPECT_EQ(inCircle, (std::vector<GameObject*>{near, far}));
    EXPECT_EQ(props.GetPropPosList().size(), 2u);
    // A member without a prop component is named in the log and skipped.
    auto* stray = GameObject::Create("stray");
    // Put straight into the list, past the usual placing code. The query must still return the one
    // valid bomb.
    props.mPropList.emplace_back(stray);
    LogCapture log;
    EXPECT_EQ(props.GetAllBombItemWithinRectangle({0, 0}, {1, 1}).size(), 1u);
    EXPECT_TRUE(log.Contains("GetAllBombItemWithinRectangle item.name = stray"));
}

TEST_F(PropField, RecyclingTheHudCircleBombLeavesTheButtonAndFreesIt) {
    StartLevel("1_10");
    // A board bomb makes propNum 1, so the last check can show that recycling the button does not
    // lower the count.
    PlaceBomb(E_PropType::Bomb_line, {0, -5});
    GameObject* button = Button(E_PropType::Bomb_Circle);
    auto* prop = button->GetComponent<BombItem>();
    // Marked dead as if in use; recycling has to clear the flag so that the button works again.
    prop->SetIsDie(true);
    const Vector3 at = button->transform()->position();
    PropCtrl::I().RecycleProp(prop);
    EXPECT_FALSE(prop->isDie());
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(button->transform()->parent(), canvas->transform());
    ExpectNear(button->transform()->position(), at);
    EXPECT_EQ(PropCtrl::I().propNum, 1);
}

}  // namespace
