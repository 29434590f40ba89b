// BhvEasyRecycle: the self-return countdown.
#include "PoolTestSupport.h"
#include "services/pool/BhvEasyRecycle.h"

using namespace engine;
using namespace pooltest;

namespace {

// These pools stand alone, without a manager: a recycled object finds its pool by looking upwards
// from where it hangs, not by kind name.
class EasyRecycleTest : public PoolTest {
protected:
    // A pool whose template returns itself after lifeTimeMax seconds.
    BhvEasyPool* MakeRecyclingPool(float lifeTimeMax) {
        // The cache size has to be 0. MakePool starts the pool before the recycle component is
        // added to the template, so objects cached at that point would be copies without a timer.
        // With none cached, Get copies the finished template.
        BhvEasyPool* pool = MakePool("FruitItemBomb", 0);
        auto* r = pool->cloneObject->AddComponent<BhvEasyRecycle>();
        r->lifeTimeMax = lifeTimeMax;
        return pool;
    }
};

TEST_F(EasyRecycleTest, ObjectGoesBackToItsPoolAfterItsLifetime) {
    BhvEasyPool* pool = MakeRecyclingPool(0.5f);
    GameObject* a = pool->Get();
    // At 0.4 s of 0.5 s the object must still be out; the next step takes it to 0.6 s, past the
    // end.
    RunFor(0.4);
    EXPECT_TRUE(a->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool->IsFree(a));
    // Ready for the next round at full length.
    EXPECT_FLOAT_EQ(a->GetComponent<BhvEasyRecycle>()->lifeTime, 0.5f);
}

TEST_F(EasyRecycleTest, ObjectUnderAPoolDeeperDownReturnsToTheNearestPool) {
    BhvEasyPool* pool = MakeRecyclingPool(0.2f);
    GameObject* a = pool->Get();
    GameObject* inner = GameObject::Create("inner", a->transform());
    inner->AddComponent<BhvEasyRecycle>()->lifeTimeMax = 0.1f;
    RunFor(0.15);
    // inner has no pool of its own: the nearest is a's pool, so it is kept there.
    EXPECT_TRUE(pool->IsFree(inner));
    // Only 0.15 s have passed and `a` has 0.2 s, so returning the child must not take its parent
    // along.
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(EasyRecycleTest, ObjectWithoutAPoolIsDestroyed) {
    Ref<GameObject> loose(GameObject::Create("loose"));
    // The length is set after AddComponent has returned on an active object, so the countdown must
    // pick up the value later than that.
    loose->AddComponent<BhvEasyRecycle>()->lifeTimeMax = 0.2f;
    RunFor(0.3);
    EXPECT_FALSE(loose);
}

TEST_F(EasyRecycleTest, ZeroLifetimeNeverReturns) {
    // Zero means no timer at all, not one that runs out in the first frame.
    BhvEasyPool* pool = MakeRecyclingPool(0.f);
    GameObject* a = pool->Get();
    RunFor(5.0);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(pool->IsFree(a));
}

TEST_F(EasyRecycleTest, CountdownPausesWhileReturnedEarlyAndResumesWhereItStopped) {
    BhvEasyPool* pool = MakeRecyclingPool(1.f);
    GameObject* a = pool->Get();
    RunFor(0.6);
    pool->Put(a);  // someone else returns it early
    RunFor(3.0);   // switched off: no countdown
    ASSERT_EQ(pool->Get(), a);
    RunFor(0.3);
    EXPECT_TRUE(a->activeSelf());  // 0.9 s used so far
    // 0.9 s plus 0.2 s passes the 1 s limit. Had Get restarted the countdown, only 0.5 s would be
    // used and the object would still be out.
    RunFor(0.2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool->IsFree(a));
}

TEST_F(EasyRecycleTest, ResetLifeTimeRestartsTheCountdown) {
    BhvEasyPool* pool = MakeRecyclingPool(1.f);
    GameObject* a = pool->Get();
    RunFor(0.6);
    pool->Put(a);
    ASSERT_EQ(pool->Get(), a);
    // Without this call the 0.6 s already used would count, and the next 0.8 s would make 1.4 s
    // and return the object. Restarted, it is still out at 0.8 s and goes back by 1.1 s.
    a->GetComponent<BhvEasyRecycle>()->ResetLifeTime();
    RunFor(0.8);
    EXPECT_TRUE(a->activeSelf());
    RunFor(0.3);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(EasyRecycleTest, ResetLifeTimeWithAValueSetsBothLengths) {
    BhvEasyPool* pool = MakeRecyclingPool(1.f);
    GameObject* a = pool->Get();
    // Lets the countdown get under way at 1 s, so that the new value has to replace a running one.
    Frames(1);
    auto* r = a->GetComponent<BhvEasyRecycle>();
    r->ResetLifeTime(0.25f);
    EXPECT_FLOAT_EQ(r->lifeTimeMax, 0.25f);
    EXPECT_FLOAT_EQ(r->lifeTime, 0.25f);
    RunFor(0.3);
    EXPECT_TRUE(pool->IsFree(a));
    // `r` is still valid because a returned object is switched off, not destroyed. The pool has
    // made just this one object, so the Get below hands out the same one.
    r->ResetLifeTime(0.f);  // switches the timer off
    pool->Get();
    RunFor(2.0);
    EXPECT_TRUE(a->activeSelf());
}

}  // namespace
