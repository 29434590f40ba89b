// The library's other pool designs: SceneObjectPool and PoolManager with Pool and PoolObject.
#include "PoolTestSupport.h"
#include "engine/core/Log.h"
#include "services/pool/IPoolRecycle.h"
#include "services/pool/PoolManager.h"
#include "services/pool/PoolObject.h"
#include "services/pool/SceneObjectPool.h"

using namespace engine;
using namespace pooltest;
using VellUtils::PoolInflationType;
using VellUtils::PoolManager;
using VellUtils::PoolObject;
using VellUtils::SceneObjectPool;

namespace {

// Implements the library's own IPoolRecycle, a different interface from BhvEasyPool::IPoolRecycle,
// and records only which call came, not the active state.
struct LibRecorder : Component, VellUtils::IPoolRecycle {
    JJ_COPYABLE(LibRecorder)
    void OnRecycleGet() override { Note("Get"); }
    void OnRecyclePut() override { Note("Put"); }
    void Note(const char* s) {
        // Without a list to write to, the call is dropped.
        if (gCalls) gCalls->push_back(s);
    }
};

using SceneObjectPoolTest = PoolTest;

TEST_F(SceneObjectPoolTest, FirstChildOfTheParentIsTheTemplateAndCopiesWaitUnderTheParent) {
    GameObject* holder = GameObject::Create("tips");
    GameObject* templ = GameObject::Create("tip", holder->transform());
    templ->transform()->SetLocalScale({2, 2, 2});
    // Added before the pool is built, so the start copies carry the recorder as well.
    templ->AddComponent<LibRecorder>();
    SceneObjectPool pool(nullptr, holder->transform(), 2);
    EXPECT_EQ(pool.cloneObject.Get(), templ);
    EXPECT_FALSE(templ->activeSelf());
    EXPECT_EQ(holder->transform()->childCount(), 3);
    EXPECT_EQ(pool.stack().size(), 2u);
    // The start copies are put into the pool like returned objects, so each gets a Put call before
    // it has ever been taken.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Put", "Put"}));

    GameObject* a = pool.Get();
    GameObject* b = pool.Get();
    GameObject* c = pool.Get();  // grows by one
    EXPECT_EQ(holder->transform()->childCount(), 4);
    EXPECT_EQ(c->name(), "tip");
    ExpectNear(c->transform()->localScale(), {2, 2, 2});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Get", "Get", "Get"}));

    pool.Put(a);
    pool.Put(a);
    EXPECT_EQ(pool.stack().size(), 1u);
    pool.PutAll();
    // a was already free and is not listed again, so PutAll adds just b and c.
    EXPECT_EQ(pool.stack().size(), 3u);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
}

TEST_F(SceneObjectPoolTest, TakingWithoutATemplateWarns) {
    // Building a pool with neither template nor parent is accepted. The warning comes only when
    // something is taken, and the capture starts after construction to count just that one.
    SceneObjectPool pool(nullptr, nullptr);
    LogCapture logs;
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_EQ(logs.Count("CloneObject Is Null!", LogLevel::Warning), 1);
}

TEST_F(SceneObjectPoolTest, PoolWithoutParentKeepsItsCopiesAsRootsAndPutAllFindsThem) {
    GameObject* templ = GameObject::Create("bubble");
    SceneObjectPool pool(templ, nullptr, 2, 10);
    EXPECT_EQ(pool.maxPoolCount, 10);
    GameObject* a = pool.Get();
    GameObject* b = pool.Get();
    EXPECT_EQ(a->transform()->parent(), nullptr);
    // There is no parent whose children could be searched, so the pool has to know the objects it
    // handed out in some other way.
    pool.PutAll();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool.stack().size(), 2u);
}

TEST_F(SceneObjectPoolTest, ClearDestroysTheFreeObjectsOnlyWhenAsked) {
    GameObject* holder = GameObject::Create("tips");
    GameObject::Create("tip", holder->transform());
    SceneObjectPool pool(nullptr, holder->transform(), 3);
    Ref<GameObject> out(pool.Get());
    // Clear(false) only forgets the two free objects. They stay in the scene under the holder,
    // next to the template and the taken one, which makes four children.
    pool.Clear(false);
    EXPECT_EQ(pool.stack().size(), 0u);
    EXPECT_EQ(holder->transform()->childCount(), 4);

    pool.Put(out.Get());
    // The returned object is now the only one the pool knows as free, so the default Clear
    // destroys that one and the holder goes from four children to three.
    pool.Clear();
    Frames(1);
    EXPECT_FALSE(out);
    EXPECT_EQ(holder->transform()->childCount(), 3);  // template and the two forgotten earlier
}

class PoolManagerTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        Prefabs::Register("Prefab/Coin", [](GameObject& root) { root.AddComponent<Tag>()->value = 3; });
    }
};

TEST_F(PoolManagerTest, FirstUseMakesAFarAwayManagerThatSurvivesSceneLoads) {
    SceneManager::RegisterScene("Other", [](Scene&) {});
    PoolManager* m = PoolManager::Instance();
    EXPECT_EQ(m->gameObject()->name(), "[PoolManager]");
    // Floats of this size are a whole unit apart, so a tolerance of 1 allows for a single rounding
    // step.
    ExpectNear(m->transform()->position(), {9999999, 9999999, 9999999}, 1.f);
    EXPECT_EQ(PoolManager::Instance(), m);
    SceneManager::LoadScene("Other");
    EXPECT_EQ(PoolManager::Instance(), m);
    DestroyImmediate(m->gameObject());
    // Asked through HasInstance, because Instance would create a new manager.
    EXPECT_FALSE(PoolManager::HasInstance());
}

TEST_F(PoolManagerTest, NewPoolHoldsOneSwitchedOffCopyUnderItsRoot) {
    PoolManager* m = PoolManager::Instance();
    // The requested size of 50 is not created up front: the pool starts with one copy and grows as
    // objects are taken.
    ASSERT_TRUE(m->InitPool("Prefab/Coin", 50));
    VellUtils::Pool* pool = m->FindPool("Prefab/Coin");
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool->root(), nullptr);
    EXPECT_EQ(pool->root()->name(), "Prefab/CoinPool");
    EXPECT_EQ(pool->root()->transform()->parent(), m->transform());
    ASSERT_EQ(pool->root()->transform()->childCount(), 1);
    GameObject* copy = pool->root()->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(copy->activeSelf());
    auto* po = copy->GetComponent<PoolObject>();
    ASSERT_NE(po, nullptr);
    // The copy carries the full path as its pool name, which is how PutToPool later finds the pool
    // it belongs to.
    EXPECT_EQ(po->poolName, "Prefab/Coin");
    EXPECT_TRUE(po->isPooled);
}

struct GrowthCase {
    PoolInflationType type;
    // A take that finds fewer than two free objects refills first. DOUBLE starts with 1 and goes
    // to 2, then to 4. The third take finds two free and adds nothing, the fourth finds one and
    // doubles to 8, which lasts through the seventh. INCREMENT adds one object on each take, as
    // each finds only one free.
    std::vector<int> totalAfterEachTake;  // objects the pool holds, free and in use
};

class PoolManagerGrowthTest : public PoolManagerTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PoolManagerGrowthTest, RefillsWhenFewerThanTwoAreFree) {
    const GrowthCase c = GetParam();
    PoolManager* m = PoolManager::Instance();
    GameObject* templ = GameObject::Create("Gem");
    ASSERT_TRUE(m->InitPool(templ, 1, c.type));
    VellUtils::Pool* pool = m->FindPool("Gem");
    std::vector<int> totals;
    for (std::size_t i = 0; i < c.totalAfterEachTake.size(); ++i) {
        GameObject* g = m->GetFromPool("Gem");
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->activeSelf());
        EXPECT_FALSE(g->GetComponent<PoolObject>()->isPooled);
        totals.push_back(pool->freeCount() + pool->inUseCount());
    }
    EXPECT_EQ(totals, c.totalAfterEachTake);
}

INSTANTIATE_TEST_SUITE_P(Table, PoolManagerGrowthTest,
                         ::testing::Values(GrowthCase{PoolInflationType::DOUBLE, {2, 4, 4, 8, 8, 8, 8}},
                                           GrowthCase{PoolInflationType::INCREMENT, {2, 3, 4, 5}}));

TEST_F(PoolManagerTest, PutToPoolReturnsByTheObjectsOwnPoolName) {
    PoolManager* m = PoolManager::Instance();
    EXPECT_EQ(m->GetFromPool("Prefab/Coin"), nullptr);  // no pool and no autoCreate
    // The second argument leaves the object switched off, and the third, a positive size, lets the
    // manager create the pool that the call above could not find.
    GameObject* coin = m->GetFromPool("Prefab/Coin", false, 4);
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->activeSelf());  // autoActive off
    EXPECT_EQ(coin->GetComponent<Tag>()->value, 3);
    // Switched on by hand, so that finding it inactive later shows that PutToPool switched it off.
    coin->SetActive(true);
    VellUtils::Pool* pool = m->FindPool("Prefab/Coin");
    const int freeBefore = pool->freeCount();
    m->PutToPool(coin);
    // The object is already marked as pooled, so a second return must not add it to the free ones
    // again.
    m->PutToPool(coin);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(coin->GetComponent<PoolObject>()->isPooled);
    EXPECT_EQ(pool->freeCount(), freeBefore + 1);
}

TEST_F(PoolManagerTest, ObjectOfAnotherPoolIsRefusedByName) {
    PoolManager* m = PoolManager::Instance();
    m->InitPool("Prefab/Coin", 1);
    GameObject* templ = GameObject::Create("Gem");
    m->InitPool(templ, 1);
    GameObject* coin = m->GetFromPool("Prefab/Coin");
    LogCapture logs;
    // Calls the pool directly. PutToPool looks up the pool by the object's own name and would not
    // bring about this mismatch.
    m->FindPool("Gem")->AddObjectToPool(coin->GetComponent<PoolObject>());
    EXPECT_EQ(logs.Count("Trying to add object to incorrect pool Coin Gem", LogLevel::Error), 1);
    // The refused object is left as it was, still active and in use.
    EXPECT_TRUE(coin->activeSelf());
}

TEST_F(PoolManagerTest, MissingTemplatesAreErrorsNamingThem) {
    PoolManager* m = PoolManager::Instance();
    LogCapture logs;
    EXPECT_FALSE(m->InitPool("Prefab/Nothing", 3));
    EXPECT_TRUE(logs.Contains("Prefab/Nothing", LogLevel::Error));
    EXPECT_FALSE(m->InitPool(nullptr, 3));
    // Allowing automatic creation does not help when there is no prefab to create from.
    EXPECT_EQ(m->GetFromPool("Prefab/Nothing", true, 2), nullptr);
    GameObject* loose = GameObject::Create("loose");
    // This object was not made by a pool and has no PoolObject to name one, so the manager can
    // only report it.
    m->PutToPool(loose);
    EXPECT_TRUE(logs.Contains("loose", LogLevel::Error));
}

}  // namespace
