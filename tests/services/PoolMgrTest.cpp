// EasyPoolMgr: pools found among its children, taking and returning by kind name.
#include <set>

#include "PoolTestSupport.h"
#include "engine/core/Log.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;
using namespace pooltest;

namespace {

// The tests build the manager on the spot, through MakeMgr or by hand, and no frame is needed
// before using it: adding the component to an active object already fills `ht` and the slot `I`.
class EasyPoolMgrTest : public PoolTest {
protected:
    // A manager with a "FruitItem" and a "FruitJuicePS" pool, built as a scene builder would:
    // children first, the manager component last.
    EasyPoolMgr* MakeMgr() {
        // The root is active, so the manager collects its children as soon as AddComponent runs.
        // The pools therefore have to be in place first; a child added later would not be in `ht`
        // in these tests.
        GameObject* root = GameObject::Create("PoolMgr");
        MakePool(E_EasyPollType::FruitItem, 2, 0, root->transform());
        MakePool(E_EasyPollType::FruitJuice1, 2, 0, root->transform());
        // A child without a pool component must be passed over: the tests expect two entries in
        // `ht`, not three.
        GameObject::Create("notAPool", root->transform());
        return root->AddComponent<EasyPoolMgr>();
    }
};

TEST_F(EasyPoolMgrTest, PoolNamesAreTheTableTexts) {
    // The constant's name and its text differ. Lookups go by the text, so "FruitJuice" finds
    // nothing while "FruitJuicePS" does.
    EXPECT_STREQ(E_EasyPollType::FruitJuice1, "FruitJuicePS");
    // A set drops repeated texts, so equal sizes prove that no two kinds share one. Two kinds with
    // the same text would end up at the same entry of `ht`.
    std::set<std::string> names(E_EasyPollType::All.begin(), E_EasyPollType::All.end());
    EXPECT_EQ(names.size(), E_EasyPollType::All.size());
    EXPECT_TRUE(names.count("Particle_StarCircle"));
}

TEST_F(EasyPoolMgrTest, RegistersEachChildPoolByNameAndIsReachableThroughI) {
    EasyPoolMgr* mgr = MakeMgr();
    EXPECT_EQ(EasyPoolMgr::I.Get(), mgr);
    EXPECT_EQ(mgr->ht.size(), 2u);
    GameObject* fruit = mgr->GetTarget("FruitItem");
    ASSERT_NE(fruit, nullptr);
    // A taken object stays under its pool's object until someone moves it, so the parent's name
    // tells which pool served the request.
    EXPECT_EQ(fruit->transform()->parent()->gameObject()->name(), "FruitItem");
    GameObject* juice = mgr->GetTarget(E_EasyPollType::FruitJuice1);
    ASSERT_NE(juice, nullptr);
    EXPECT_EQ(juice->transform()->parent()->gameObject()->name(), "FruitJuicePS");

    mgr->PutTarget("FruitItem", fruit);
    EXPECT_TRUE(mgr->ht["FruitItem"]->IsFree(fruit));

    Destroy(mgr->gameObject());
    Frames(1);
    // The slot must read as empty once the manager is gone, or later callers would reach a
    // destroyed object through it.
    EXPECT_FALSE(EasyPoolMgr::I);
}

TEST_F(EasyPoolMgrTest, UnknownKindGivesNoneAndReturningToItDestroys) {
    EasyPoolMgr* mgr = MakeMgr();
    EXPECT_EQ(mgr->GetTarget("FruitJuice"), nullptr);
    // Held through a Ref because the object is expected to die: the Ref then tests false, where a
    // raw pointer would dangle.
    Ref<GameObject> stray(GameObject::Create("stray"));
    mgr->PutTarget("FruitJuice", stray.Get());
    Frames(1);
    EXPECT_FALSE(stray);
}

TEST_F(EasyPoolMgrTest, PutAllReturnsEveryChildOfTheTarget) {
    EasyPoolMgr* mgr = MakeMgr();
    GameObject* field = GameObject::Create("field");
    std::vector<GameObject*> fruits;
    // The pool was started with 2 objects, so four takes use up the cache and force it to make two
    // more.
    for (int i = 0; i < 4; ++i) {
        fruits.push_back(mgr->GetTarget("FruitItem"));
        // Moving the fruits out of the pool matters: PutAll has to find them as children of
        // `field` and bring them back.
        fruits.back()->transform()->SetParent(field->transform());
    }
    mgr->PutAll("FruitItem", field);
    // Returning a child removes it from `field` while PutAll works through the list. A count of 0
    // shows that none was skipped as the list shrank.
    EXPECT_EQ(field->transform()->childCount(), 0);
    for (GameObject* g : fruits) EXPECT_TRUE(mgr->ht["FruitItem"]->IsFree(g));
}

TEST_F(EasyPoolMgrTest, PutAllWithoutPoolDestroysTheChildrenButNotTheTarget) {
    EasyPoolMgr* mgr = MakeMgr();
    Ref<GameObject> field(GameObject::Create("field"));
    Ref<GameObject> a(GameObject::Create("a", field->transform()));
    Ref<GameObject> b(GameObject::Create("b", field->transform()));
    mgr->PutAll("Nope", field.Get());
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(field);
}

TEST_F(EasyPoolMgrTest, PutAllOnThePoolObjectItselfEnds) {
    EasyPoolMgr* mgr = MakeMgr();
    BhvEasyPool* pool = mgr->ht["FruitItem"].Get();
    GameObject* a = mgr->GetTarget("FruitItem");
    // Its children never leave it, so a loop "until it has no children" would never end.
    mgr->PutAll("FruitItem", pool->gameObject());
    EXPECT_FALSE(a->activeSelf());
    // The cache held 2, the take left 1, and the return brings it back to 2. A larger number would
    // mean that the child that was still free had been pushed a second time, or the template along
    // with it.
    EXPECT_EQ(pool->stack().size(), 2u);
    // The template among the children is not made a free object.
    EXPECT_FALSE(pool->IsFree(pool->cloneObject.Get()));
}

TEST_F(EasyPoolMgrTest, SecondPoolOfTheSameNameIsReportedAndTheFirstKept) {
    GameObject* root = GameObject::Create("PoolMgr");
    BhvEasyPool* first = MakePool("FruitItem", 1, 0, root->transform());
    MakePool("FruitItem", 1, 0, root->transform());
    // Capturing must begin before the manager is added, because the name clash is found and logged
    // during AddComponent.
    LogCapture logs;
    EasyPoolMgr* mgr = root->AddComponent<EasyPoolMgr>();
    EXPECT_EQ(mgr->ht["FruitItem"].Get(), first);
    EXPECT_TRUE(logs.Contains("FruitItem", LogLevel::Error));
}

TEST_F(EasyPoolMgrTest, ManagerBuiltInASceneFindsItsPoolsWhenTheSceneLoads) {
    // The opposite order to MakeMgr: inside a scene builder the manager may come before its pools,
    // since its start waits until the whole scene is built.
    SceneManager::RegisterScene("PoolScene", [](Scene&) {
        GameObject* root = GameObject::Create("PoolMgr");
        root->AddComponent<EasyPoolMgr>();  // before its children: it starts only with the scene
        GameObject* pool = GameObject::Create("FruitItem", root->transform());
        GameObject::Create("fruitItem", pool->transform());
        pool->AddComponent<BhvEasyPool>();
    });
    SceneManager::LoadScene("PoolScene");
    ASSERT_TRUE(EasyPoolMgr::I);
    BhvEasyPool* pool = EasyPoolMgr::I->ht["FruitItem"].Get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->stack().size(), 5u);  // the default initCacheSize
}

// The static helpers every taker and returner goes through: the fallback without a manager or
// a pool, and the one log line naming who asked.
TEST_F(EasyPoolMgrTest, StaticTakeAndReturnFallBackAndSayWho) {
    LogCapture log;
    GameObject* loose = GameObject::Create("loose");
    EXPECT_EQ(EasyPoolMgr::TryTake(E_EasyPollType::FruitItem), nullptr);  // no manager yet
    EXPECT_EQ(EasyPoolMgr::Take(E_EasyPollType::FruitItem, "Spawn", LogLevel::Error), nullptr);
    // One entry after two calls: Take logged the miss at the level it was given, with the caller's
    // name in front, and TryTake added no such error.
    EXPECT_EQ(log.Count("Spawn: no object from the pool FruitItem", LogLevel::Error), 1);
    // ReturnIfPooled only reports that there is no pool and leaves the object to the caller.
    // Return, given the same object below, destroys it.
    EXPECT_FALSE(EasyPoolMgr::ReturnIfPooled(E_EasyPollType::FruitItem, loose));
    EXPECT_FALSE(loose->IsDestroying());
    Ref<GameObject> looseRef(loose);
    EasyPoolMgr::Return(E_EasyPollType::FruitItem, loose);  // nowhere to go: it cannot be reused
    EXPECT_FALSE(looseRef);

    EasyPoolMgr* mgr = MakeMgr();
    GameObject* fruit = EasyPoolMgr::Take(E_EasyPollType::FruitItem, "Spawn");
    ASSERT_NE(fruit, nullptr);
    EXPECT_TRUE(fruit->activeSelf());
    EasyPoolMgr::Return(E_EasyPollType::FruitItem, fruit);
    EXPECT_FALSE(fruit->activeSelf());
    // The pool still holds its second object, yet the one just returned comes out: the last one in
    // is the first one out.
    EXPECT_EQ(EasyPoolMgr::TryTake(E_EasyPollType::FruitItem), fruit);  // back in its pool
    EXPECT_TRUE(EasyPoolMgr::ReturnIfPooled(E_EasyPollType::FruitItem, fruit));
    EXPECT_FALSE(fruit->IsDestroying());

    // No level is passed here, and the miss is logged as a warning.
    EXPECT_EQ(EasyPoolMgr::Take("Nope", {}), nullptr);
    EXPECT_EQ(log.Count("no object from the pool Nope", LogLevel::Warning), 1);
    GameObject* stray = GameObject::Create("stray");
    EXPECT_FALSE(EasyPoolMgr::ReturnIfPooled("Nope", stray));
    Ref<GameObject> strayRef(stray);
    EasyPoolMgr::Return("Nope", stray);
    EXPECT_FALSE(strayRef);
    // Null must be accepted, so that a caller need not check what it hands back.
    EasyPoolMgr::Return("Nope", nullptr);
    (void)mgr;
}

}  // namespace
