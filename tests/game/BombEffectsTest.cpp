// Bomb and prop effects: the blast with its areas and chain reaction, the thrown circle bomb,
// the rainbow, the position sort and the bomb shower after a passed level.
#include <algorithm>
#include <map>

#include "engine/render/Screen.h"
#include "game/PropTestSupport.h"

namespace {

using namespace proptest;

constexpr double kFrame = 1.0 / 60.0;

class BombEffects : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        GlobalEvent::Addlistener(GlobalEvents::CupDirty, &BombEffects::OnCup);
        cups = 0;
    }
    static void OnCup(const S_TaskInfo&) { ++cups; }
    static inline int cups = 0;

    // Runs frames until pred holds (at most `seconds`); the time it first held, or -1.
    template <class P>
    double Until(P pred, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            Frames(1);
            if (pred()) return Time::time();
        }
        return -1;
    }
    // No refill: the board holds only what a test puts there.
    void NoRefill() { FruitItemCtrl::I().fruitNumMax = 0; }
};

TEST_F(BombEffects, AChainGoesOffHalfASecondApartInTheOrderTheBlastFoundIt) {
    StartLevel("1_10");
    NoRefill();
    GameObject* line = PlaceBomb(E_PropType::Bomb_line, {0, -5});
    // The cross bomb is older but only in the blast's circle (1.2 above, beyond the row's
    // 0.45 + 0.55); the list bomb is in the row, which is searched first.
    GameObject* cross = PlaceBomb(E_PropType::Bomb_cross, {0, -3.8f});
    GameObject* list = PlaceBomb(E_PropType::Bomb_list, {-3, -5});
    jjtest::Tap(line);
    const double t0 = Time::time() - kFrame;  // the tap is read at the start of its frame
    EXPECT_FALSE(line->activeSelf());  // went off at once and is back in its pool
    EXPECT_TRUE(cross->activeSelf());
    EXPECT_TRUE(list->activeSelf());
    EXPECT_FALSE(BombOf(cross)->isDie());  // caught bombs wait live
    const double listAt = Until([&] { return !list->activeSelf(); }, 2);
    const double crossAt = Until([&] { return !cross->activeSelf(); }, 2);
    EXPECT_NEAR(listAt - t0, 0.5, kFrame + 1e-6);
    EXPECT_NEAR(crossAt - t0, 1.0, kFrame + 1e-6);
    // 8 for the first blast, 2 for the two bombs it caught, 8 for each of theirs.
    EXPECT_EQ(scores, (std::vector<int>{Points(8), Points(8) + Points(2), 2 * Points(8) + Points(2), 3 * Points(8) + Points(2)}));
    EXPECT_EQ(PropCtrl::I().propNum, 0);
    EXPECT_TRUE(PropCtrl::I().mBombList.empty());
    // The chained bombs had their own sounds and particles.
    EXPECT_FALSE(TimesOf(sounds, "bombCross").empty());
}

TEST_F(BombEffects, AFruitInEveryAreaIsCollectedOnceNearestFirstWithoutScore) {
    StartLevel("1_10");
    NoRefill();
    GameObject* cross = PlaceBomb(E_PropType::Bomb_cross, {0, -5});
    GameObject* inAll = PlaceFruit(101, {0.4f, -5});  // row, column and circle
    GameObject* inRow = PlaceFruit(1, {3.5f, -5});
    GameObject* inColumn = PlaceFruit(101, {0, -1.5f});
    GameObject* outside = PlaceFruit(1, {2.5f, -2});
    GameCtrl::I().HandleClick_propItem(Host(), cross);
    EXPECT_EQ(scores, (std::vector<int>{Points(8)}));
    for (GameObject* g : {inAll, inRow, inColumn}) EXPECT_TRUE(g->GetComponent<FruitItem>()->isDie());
    EXPECT_FALSE(outside->GetComponent<FruitItem>()->isDie());
    const auto bursts = TimesOf(effects, E_EasyPollType::FruitItemBomb);
    ASSERT_EQ(bursts.size(), 3u);  // all in the same frame
    EXPECT_EQ(bursts.front(), bursts.back());
    RunFor(0.5);
    EXPECT_EQ(TimesOf(effects, E_EasyPollType::FruitItemBomb).size(), 3u);
    EXPECT_EQ(scores.size(), 1u);
    // They left the board in order of distance: the pool takes them back in that order.
    const auto& freed = EasyPoolMgr::I->FindPool(E_EasyPollType::FruitItem)->stack();
    ASSERT_GE(freed.size(), 3u);
    EXPECT_EQ(freed[freed.size() - 3].Get(), inAll);
    EXPECT_EQ(freed[freed.size() - 2].Get(), inRow);
    EXPECT_EQ(freed[freed.size() - 1].Get(), inColumn);
    // Each fruit pours into the cup of its own kind: one task fruit, one arrival.
    RunFor(3);
    EXPECT_EQ(cups, 1);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0).ownNum, 1);
}

struct PhaseCase {
    const char* name;
    bool bombState;
    bool otherBombGoesOff;
    int iceCounterAfter;
};

class BlastPhase : public BombEffects, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(BlastPhase, DuringTheBombPhaseABlastCollectsFruitsOnly) {
    const PhaseCase& c = GetParam();
    StartLevel("1_10", 2);  // the ice of the second test theme sits at (2, -5), radius 1
    NoRefill();
    auto* ice = NodeRecordCtrl::I().barrierContainer->GetComponentInChildren<BarrierFragileItem>();
    ASSERT_EQ(ice->mBrokenTimes, 1);
    GameObject* bomb = PlaceBomb(E_PropType::Bomb_line, {0, -5});
    GameObject* other = PlaceBomb(E_PropType::Bomb_list, {-2, -5});
    GameObject* fruit = PlaceFruit(101, {-1, -5});
    GameCtrl& game = GameCtrl::I();
    game.isBombState = c.bombState;
    // As its callers do: a tap marks the bomb, the bomb phase does not.
    BombOf(bomb)->SetIsDie(!c.bombState);
    game.HandleProp_bomb(Host(), BombOf(bomb), bomb->transform()->position(), 0.5f);
    // Only the pass-level check sets bombs off from here on: keep it still.
    game.isBombState = false;
    EXPECT_TRUE(fruit->GetComponent<FruitItem>()->isDie());
    EXPECT_EQ(ice->mBrokenTimes, c.iceCounterAfter);
    RunFor(0.6);
    EXPECT_EQ(!other->activeSelf(), c.otherBombGoesOff);
    EXPECT_FALSE(BombOf(other)->isDie());
}

INSTANTIATE_TEST_SUITE_P(Cases, BlastPhase,
                         ::testing::Values(PhaseCase{"InPlay", false, true, 0}, PhaseCase{"BombPhase", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BombEffects, ABlastWithNoAreasStillScoresAndRecyclesItsBomb) {
    StartLevel("1_10");
    GameObject* bomb = PlaceBomb(E_PropType::Bomb_line, {0, -5});
    GameObject* fruit = PlaceFruit(101, {0, -5});
    BombItem* item = BombOf(bomb);
    item->bombArea_line = item->bombArea_list = {0, 0};
    item->bombArea_radius = 0;
    GameCtrl::I().HandleClick_propItem(Host(), bomb);
    EXPECT_EQ(scores, (std::vector<int>{Points(8)}));
    EXPECT_FALSE(fruit->GetComponent<FruitItem>()->isDie());
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_EQ(PropCtrl::I().propNum, 0);
}

TEST_F(BombEffects, AChainSkipsABombThatLeftTheBoardWhileItWaited) {
    StartLevel("1_10");
    NoRefill();
    GameObject* first = PlaceBomb(E_PropType::Bomb_list, {0, -5});
    GameObject* caught = PlaceBomb(E_PropType::Bomb_line, {0, -2});
    GameCtrl::I().HandleClick_propItem(Host(), first);
    // Merged away meanwhile, and its pooled object out again as a new bomb elsewhere.
    PropCtrl::I().RecycleProp(BombOf(caught));
    GameObject* again = PlaceBomb(E_PropType::Bomb_line, {3, 2});
    ASSERT_EQ(again, caught);
    RunFor(0.7);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_FALSE(BombOf(again)->isDie());
    EXPECT_EQ(PropCtrl::I().propNum, 1);
}

TEST_F(BombEffects, TheCircleBombBlastsWhereItsTargetWasWhenThrown) {
    StartLevel("1_10");
    NoRefill();
    GameObject* button = Button(E_PropType::Bomb_Circle);
    GameObject* target = PlaceFruit(101, {1, -4});
    const Vector3 aimed = target->transform()->position();
    DataManager::I().PropDirty(E_PropType::Bomb_Circle, 3);
    GameCtrl::I().HandleClick_propItem(Host(), button);
    const double t0 = Time::time();
    EXPECT_TRUE(button->GetComponent<BombItem>()->isDie());
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Bomb_Circle), 2);
    ASSERT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_BombCircle_PS.name), true).size(), 1u);
    // The bomb flies in from just outside the screen's top-left corner at 1000 pixels a second.
    GameObject* flying = nullptr;
    for (Transform* t : NodeRecordCtrl::I().uiCupRoot->transform()->children())
        if (t->gameObject()->name() == E_EasyPollType::PropItemBombCircle && t->gameObject()->activeSelf()) flying = t->gameObject();
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->transform()->localScale(), Vector3(3, 3, 3));
    const Vector3 aimScreen = camera->WorldToScreenPoint(aimed);
    const float flight = glm::distance(Vector2(-150, static_cast<float>(Screen::height())), Vector2(aimScreen.x, aimScreen.y)) / 1000.f;

    // The target leaves the board; two fruits come to lie around the point it had.
    GameObject* container = NodeRecordCtrl::I().fruitContainer.Get();
    Host()->StartRoutine(GameCtrl::I().PutGroupInOrder({target}, 1));
    GameObject* left = PlaceFruit(1, {0, -4});
    GameObject* right = PlaceFruit(1, {2.5f, -4.5f});
    GameObject* far = PlaceFruit(1, {-3, -4});
    const double particleAt = Until([&] { return ShowingOnBoard(E_EasyPollType::Particle_BombCircle) > 0; }, 3);
    EXPECT_NEAR(particleAt - t0, flight + 0.05, 2 * kFrame);
    GameObject* fx = nullptr;
    for (Transform* t : container->transform()->children())
        if (t->gameObject()->name() == E_EasyPollType::Particle_BombCircle) fx = t->gameObject();
    ExpectNear(fx->transform()->position(), aimed);
    const double blastAt = Until([&] { return left->GetComponent<FruitItem>()->isDie(); }, 1);
    EXPECT_NEAR(blastAt - t0, flight + 0.15, 2 * kFrame);
    EXPECT_TRUE(right->GetComponent<FruitItem>()->isDie());
    EXPECT_FALSE(far->GetComponent<FruitItem>()->isDie());
    const auto freed = BusyTimes(std::string(GlobalEvents::UIProp_BombCircle_PS.name), false);
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_DOUBLE_EQ(freed[0], blastAt);
    EXPECT_FALSE(button->GetComponent<BombItem>()->isDie());  // usable again
    EXPECT_FALSE(flying->activeSelf());                       // landed and pooled
    Frames(1);
    EXPECT_FALSE(TimesOf(sounds, "propBombCircleBomb").empty());
}

TEST_F(BombEffects, TheCircleBombOnAnEmptyBoardIsNotThrownNorUsedUp) {
    StartLevel("1_10");
    GameObject* button = Button(E_PropType::Bomb_Circle);
    DataManager::I().PropDirty(E_PropType::Bomb_Circle, 2);
    LogCapture log;
    GameCtrl::I().HandleClick_propItem(Host(), button);
    EXPECT_TRUE(log.Contains("nothing thrown"));
    EXPECT_FALSE(button->GetComponent<BombItem>()->isDie());
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Bomb_Circle), 2);
    EXPECT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_BombCircle_PS.name), true).size(), 1u);
    EXPECT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_BombCircle_PS.name), false).size(), 1u);
    EXPECT_EQ(Showing(NodeRecordCtrl::I().uiCupRoot.Get(), E_EasyPollType::PropItemBombCircle), 0);
    EXPECT_EQ(GameData::I().mScore, 0);
}

TEST_F(BombEffects, TheRainbowClearsOneKindWithoutJuiceThenRefills) {
    StartLevel("1_10", 1, "1_1");
    GameObject* button = Button(E_PropType::Rainbow);
    std::map<int, std::vector<GameObject*>> kinds;
    for (int i = 0; i < 4; ++i) kinds[1].push_back(PlaceFruit(1, {-3.f + 1.2f * static_cast<float>(i), -5}));
    for (int i = 0; i < 3; ++i) kinds[101].push_back(PlaceFruit(101, {-3.f + 1.2f * static_cast<float>(i), -3}));
    FruitItemCtrl& field = FruitItemCtrl::I();
    field.fruitNumMax = 7;
    field.fruitNumNeed = 0;
    DataManager::I().PropDirty(E_PropType::Rainbow, 1);
    GameCtrl::I().HandleClick_propItem(Host(), button);
    const double t0 = Time::time();
    // One kind is chosen and every fruit of it marked at once; the other kind is left alone.
    const int cleared = kinds[1][0]->GetComponent<FruitItem>()->isDie() ? 1 : 101;
    const int kept = cleared == 1 ? 101 : 1;
    for (GameObject* g : kinds[cleared]) EXPECT_TRUE(g->GetComponent<FruitItem>()->isDie());
    for (GameObject* g : kinds[kept]) EXPECT_FALSE(g->GetComponent<FruitItem>()->isDie());
    EXPECT_TRUE(button->GetComponent<PropItem>()->isDie());
    RunFor(0.7);
    // Every trail has landed: the kind is gone, without juice, cups or score; no refill yet.
    EXPECT_EQ(FruitsOfKind(cleared), 0);
    EXPECT_EQ(FruitsOfKind(kept), static_cast<int>(kinds[kept].size()));
    EXPECT_EQ(TimesOf(effects, E_EasyPollType::FruitItemBomb).size(), kinds[cleared].size());
    EXPECT_EQ(cups, 0);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0).ownNum, 0);
    EXPECT_TRUE(scores.empty());
    EXPECT_EQ(field.fruitNum, static_cast<int>(kinds[kept].size()));
    // 0.75 s after the last launch (one launch a frame): the refill, and the button is free.
    const double freedAt = Until([&] { return !button->GetComponent<PropItem>()->isDie(); }, 1);
    const double lastLaunch = t0 + kFrame * static_cast<double>(kinds[cleared].size() - 1);
    EXPECT_NEAR(freedAt - lastLaunch, 0.75, kFrame + 1e-6);
    EXPECT_EQ(field.fruitNum, 7);
}

TEST_F(BombEffects, TheRainbowOnAnEmptyBoardEndsAsUsualAndCostsNothing) {
    StartLevel("1_10");
    GameObject* button = Button(E_PropType::Rainbow);
    DataManager::I().PropDirty(E_PropType::Rainbow, 1);
    GameCtrl::I().HandleClick_propItem(Host(), button);
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Rainbow), 1);
    RunFor(0.8);
    EXPECT_FALSE(button->GetComponent<PropItem>()->isDie());
    EXPECT_EQ(BusyTimes(std::string(GlobalEvents::UIProp_Rainbow_PS.name), false).size(), 1u);
}

TEST_F(BombEffects, ThePositionSortFliesEveryFruitToItsSortedPlaceWithPhysicsOff) {
    StartLevel("1_10", 1, "1_1");
    NoRefill();
    const Vector2 spots[] = {{-3, -5}, {-1.8f, -5}, {-0.6f, -5}, {0.6f, -5}, {1.8f, -5}, {3, -5}, {-2.4f, -3.9f}, {0, -3.9f}};
    for (int i = 0; i < 8; ++i) PlaceFruit(i % 2 ? 1 : 101, spots[i]);
    GameObject* bomb = PlaceBomb(E_PropType::Bomb_list, {2.4f, -3.9f});
    const Vector3 bombAt = bomb->transform()->position();
    const auto sorted = FruitItemCtrl::I().GetAllFruitPosBySort();
    Physics2D::SetAutoSimulation(true);
    Host()->StartRoutine(GameCtrl::I().HandleProp_position());
    EXPECT_FALSE(Physics2D::autoSimulation());
    const double t0 = Time::time();
    const double onAt = Until([] { return Physics2D::autoSimulation(); }, 1);
    ASSERT_GT(onAt, 0);
    EXPECT_LE(onAt - t0, 0.6 + 3 * kFrame);
    EXPECT_GE(onAt - t0, 0.4);
    for (const auto& [typeId, positions] : sorted) {
        auto* list = FruitItemCtrl::I().GetTargetGroupByType(typeId);
        ASSERT_EQ(list->size(), positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) ExpectNear((*list)[i]->transform()->position(), positions[i], 1e-3f);
    }
    ExpectNear(bomb->transform()->position(), bombAt, 1e-3f);
    EXPECT_TRUE(scores.empty());
}

TEST_F(BombEffects, TheShowerLaunchesATrailPerBombPointThenStartsTheBombPhase) {
    StartLevel("1_10");
    NoRefill();
    // Two rows far apart, spread wide: bomb points in each.
    for (int i = 0; i < 6; ++i) PlaceFruit(101, {-3.f + 1.2f * static_cast<float>(i), -5});
    for (int i = 0; i < 4; ++i) PlaceFruit(1, {-3.f + 2.f * static_cast<float>(i), -2});
    const std::size_t points = FruitItemCtrl::I().GetAllBombPointFruitItem().size();
    ASSERT_GE(points, 3u);
    GameCtrl& game = GameCtrl::I();
    game.isTaskComplete = true;
    Theme* theme = NodeRecordCtrl::I().theme.Get();
    const double t0 = Time::time();
    theme->StartRoutine(game.GenerateBombsAfterPassLv());
    GameObject* themeRoot = NodeRecordCtrl::I().themeRoot.Get();
    // Each trail from its launch to its landing, and each bomb placed (as first seen: the bomb
    // phase sets them off soon after).
    std::map<GameObject*, std::pair<double, double>> flights;
    std::vector<std::pair<E_PropType, Vector3>> placed;
    std::vector<std::pair<GameObject*, std::uint32_t>> seen;
    double bombStateAt = -1;
    auto watch = [&] {
        for (Transform* c : themeRoot->transform()->children()) {
            GameObject* g = c->gameObject();
            if (g->name() == E_EasyPollType::Particle_Trail && g->activeSelf() && !flights.count(g))
                flights[g] = {Time::time(), -1};
        }
        for (auto& [g, f] : flights)
            if (f.second < 0 && (!g->activeSelf() || g->transform()->parent() != themeRoot->transform())) f.second = Time::time();
        for (const auto& r : PropCtrl::I().mBombList) {
            auto* p = r->GetComponent<PropItem>();
            const std::pair<GameObject*, std::uint32_t> key{r.Get(), p->mSpawnCount};
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            seen.push_back(key);
            placed.emplace_back(p->propType, r->transform()->position());
        }
    };
    std::vector<Vector3> expected;
    for (GameObject* g : FruitItemCtrl::I().GetAllBombPointFruitItem()) expected.push_back(g->transform()->position() + Vector3(0, 0.5f, 0));
    for (double t = 0; t < 6 && bombStateAt < 0; t += kFrame) {
        Frames(1);
        watch();
        if (game.isBombState) bombStateAt = Time::time();
    }
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        watch();
    }
    // Trails are reused once landed: count launches from the sound.
    const auto launches = TimesOf(sounds, "lightFly");
    ASSERT_EQ(launches.size(), points);
    EXPECT_NEAR(launches.front() - t0, 2.7, kFrame + 1e-6);
    EXPECT_NEAR(launches.back() - launches.front(), 0.1 * static_cast<double>(points - 1), kFrame * static_cast<double>(points));
    double shortest = 999;
    for (const auto& [g, f] : flights)
        if (f.second > 0) shortest = std::min(shortest, f.second - f.first);
    ASSERT_LT(shortest, 999);
    ASSERT_GT(bombStateAt, 0);
    EXPECT_NEAR(bombStateAt - (launches.back() + 0.1 + shortest), 0, 2 * kFrame);
    // Every landing left a line or a list bomb half a unit above its point.
    ASSERT_EQ(placed.size(), points);
    for (const auto& [kind, at] : placed) {
        EXPECT_TRUE(kind == E_PropType::Bomb_line || kind == E_PropType::Bomb_list);
        const bool atAPoint = std::any_of(expected.begin(), expected.end(), [&](const Vector3& e) { return glm::distance(e, at) < 1e-3f; });
        EXPECT_TRUE(atAPoint) << at.x << ", " << at.y;
    }
    // The bomb phase then emptied the board.
    EXPECT_TRUE(PropCtrl::I().mBombList.empty());
}

TEST_F(BombEffects, AShowerOverAnEmptyBoardStartsTheBombPhaseAtOnce) {
    StartLevel("1_10");
    GameCtrl& game = GameCtrl::I();
    game.isTaskComplete = true;
    NodeRecordCtrl::I().theme->StartRoutine(game.GenerateBombsAfterPassLv());
    const double t0 = Time::time();
    const double at = Until([&] { return game.isBombState; }, 3);
    EXPECT_NEAR(at - t0, 2.7, kFrame + 1e-6);
    EXPECT_TRUE(TimesOf(sounds, "lightFly").empty());
}

}  // namespace
