// BhvEasyPool: taking, returning, start-up copies, FillChild, ClearAll, delayed returns.
#include <set>

#include "PoolTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace pooltest;

namespace {

using EasyPoolTest = PoolTest;

TEST_F(EasyPoolTest, EmptyPoolGrowsByOneCopyNamedPlacedScaledAndTurnedLikeTheTemplate) {
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    GameObject* templ = pool->cloneObject.Get();
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->activeSelf());
    // With an initCacheSize of 0 no copies are made at the start, so the switched-off template is
    // the only child and the first Get has to grow the pool.
    ASSERT_EQ(pool->transform()->childCount(), 1);

    GameObject* a = pool->Get();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, templ);
    EXPECT_EQ(pool->transform()->childCount(), 2);
    EXPECT_EQ(a->name(), "fruitItem");
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_TRUE(a->activeInHierarchy());
    ExpectNear(a->transform()->localScale(), templ->transform()->localScale());
    ExpectNear(a->transform()->position(), templ->transform()->position());
    ExpectSameRotation(a->transform()->rotation(), templ->transform()->rotation());
    ASSERT_NE(a->GetComponent<Tag>(), nullptr);
    // The value shows that a copy takes over component data, not just the component types.
    EXPECT_EQ(a->GetComponent<Tag>()->value, 42);

    // A second take with nothing free grows by exactly one more.
    GameObject* b = pool->Get();
    EXPECT_NE(b, a);
    EXPECT_EQ(pool->transform()->childCount(), 3);
}

TEST_F(EasyPoolTest, ReusedObjectIsPlacedLikeTheTemplateAgainWhereverTheTakerLeftIt) {
    BhvEasyPool* pool = MakePool("FruitItem", 1);
    const Transform* templ = pool->cloneObject->transform();
    GameObject* other = GameObject::Create("board");
    // The board stands away from the pool, so an object that kept its old parent or position after
    // the round trip would differ from the template below.
    other->transform()->SetPosition({-50, 7, 0});

    GameObject* a = pool->Get();
    a->transform()->SetParent(other->transform());
    a->transform()->SetPosition({3, 3, 3});
    a->transform()->SetLocalScale({9, 9, 9});
    a->transform()->SetLocalEulerAngles({0, 0, 170});
    pool->Put(a);
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_FALSE(a->activeSelf());

    // It has to be the same object. A fresh copy would match the template anyway and prove nothing
    // about resetting a used one.
    ASSERT_EQ(pool->Get(), a);
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    ExpectNear(a->transform()->localScale(), templ->localScale());
    ExpectNear(a->transform()->position(), templ->position());
    ExpectSameRotation(a->transform()->rotation(), templ->rotation());
}

TEST_F(EasyPoolTest, ReuseIsLastInFirstOutAndReturningTwiceLeavesOneEntry) {
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    GameObject* a = pool->Get();
    GameObject* b = pool->Get();
    pool->Put(a);
    pool->Put(b);
    // The second return of b must leave the free list as it is: two entries, with b still on top.
    pool->Put(b);
    EXPECT_EQ(pool->stack().size(), 2u);
    EXPECT_EQ(pool->cacheCount, 3);  // template and both objects are children

    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), a);
    // Had b been listed twice it would now be handed out a second time.
    GameObject* c = pool->Get();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    // Template, a, b and the new c.
    EXPECT_EQ(pool->transform()->childCount(), 4);
}

TEST_F(EasyPoolTest, ReturningAMissingObjectOrThePoolsOwnHolderDoesNothing) {
    GameObject* mgr = GameObject::Create("PoolMgr");
    BhvEasyPool* pool = MakePool("FruitItem", 2, 0, mgr->transform());
    pool->Put(nullptr);
    pool->Put(nullptr, 0.1f);
    // Lets time pass for the delayed return of null, which must be harmless when it comes due as
    // well as when it is requested.
    Frames(10);
    LogCapture logs;
    // The manager is the parent of the pool. Taking it in would hang an ancestor under its own
    // descendant and switch the pool off along with it, so the pool refuses and logs it.
    pool->Put(mgr);
    pool->Put(pool->gameObject());
    EXPECT_EQ(logs.Count("BhvEasyPool FruitItem cannot take in PoolMgr, which holds the pool itself"), 1);
    EXPECT_TRUE(pool->gameObject()->activeInHierarchy());
    EXPECT_EQ(pool->stack().size(), 2u);
}

struct StartCase {
    int extraChildren;  // besides the template
    int initCacheSize;
    // Copies expected at the start: initCacheSize of them if the children, template included,
    // number at most initCacheSize, otherwise none.
    int copies;
};

class EasyPoolStartTest : public PoolTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EasyPoolStartTest, CopiesAreMadeOnlyWhenThePoolHasNoMoreChildrenThanInitCacheSize) {
    const StartCase c = GetParam();
    BhvEasyPool* pool = MakePool("FruitItem", c.initCacheSize, c.extraChildren);
    // The template counts as a child. StartCase{4, 5, 5} starts with 1 + 4 = 5 children, not more
    // than 5, so five copies bring it to 10. StartCase{5, 5, 0} starts with 6 and gets none.
    const int before = 1 + c.extraChildren;
    EXPECT_EQ(pool->transform()->childCount(), before + c.copies);
    // Only copies the pool made itself are listed as free. Children that were there before stay
    // out, so StartCase{9, 5, 0} has ten children and an empty stack.
    EXPECT_EQ(pool->stack().size(), static_cast<std::size_t>(c.copies));
    for (const auto& ref : pool->stack()) {
        EXPECT_EQ(ref->name(), "fruitItem");
        EXPECT_FALSE(ref->activeSelf());
    }
    if (c.copies > 0) {
        EXPECT_EQ(pool->cacheCount, before + c.copies);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EasyPoolStartTest,
                         ::testing::Values(StartCase{0, 5, 5},    // default size, template only
                                           StartCase{4, 5, 5},    // exactly initCacheSize children
                                           StartCase{5, 5, 0},    // one more than initCacheSize
                                           StartCase{9, 5, 0},    // already filled in the editor
                                           StartCase{0, 0, 0},    // copies switched off
                                           StartCase{0, -2, 0}));

TEST_F(EasyPoolTest, PoolWithoutTemplateGivesNoneAndSaysWhy) {
    GameObject* holder = GameObject::Create("Empty");
    // The component is added directly to a childless holder instead of through MakePool, so there
    // is nothing that could serve as a template.
    auto* pool = holder->AddComponent<BhvEasyPool>();
    LogCapture logs;
    EXPECT_EQ(pool->Get(), nullptr);
    EXPECT_TRUE(logs.Contains("has no cloneObject", LogLevel::Error));
}

TEST_F(EasyPoolTest, InitSetsTheTemplateAndMakesItsCopiesAtOnce) {
    GameObject* holder = GameObject::Create("Pool");
    auto* pool = holder->AddComponent<BhvEasyPool>();  // starts empty: no child, no template
    GameObject* templ = GameObject::Create("tip");
    pool->Init(templ, 4);
    EXPECT_EQ(pool->cloneObject.Get(), templ);
    EXPECT_EQ(pool->stack().size(), 4u);
    // The four children are all copies. The template was created as a root object and Init does
    // not move it under the pool.
    EXPECT_EQ(holder->transform()->childCount(), 4);

    // Without a template the first child becomes one, switched off.
    GameObject* holder2 = GameObject::Create("Pool2");
    auto* pool2 = holder2->AddComponent<BhvEasyPool>();
    // The child has to exist before Init is called, because Init picks the template from the
    // children present at that moment. Together with two copies it makes the three children
    // counted below.
    GameObject* first = GameObject::Create("first", holder2->transform());
    pool2->Init(nullptr, 2);
    EXPECT_EQ(pool2->cloneObject.Get(), first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(holder2->transform()->childCount(), 3);
}

TEST_F(EasyPoolTest, FreeObjectDestroyedByOthersIsNeverHandedOut) {
    BhvEasyPool* pool = MakePool("FruitItem", 2);
    // The back of the stack is what Get hands out next. Destroying that object leaves a dead
    // reference on top, which Get has to drop before it reaches the live one below.
    GameObject* top = pool->stack().back().Get();
    GameObject* below = pool->stack().front().Get();
    DestroyImmediate(top);
    EXPECT_EQ(pool->Get(), below);
    // Both start copies are used up by now, one destroyed and one taken, so this call has to make
    // a new copy.
    GameObject* fresh = pool->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(EasyPoolTest, PutAllReturnsEverySwitchedOnChildAndLeavesTheTemplate) {
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    std::vector<GameObject*> out{pool->Get(), pool->Get(), pool->Get()};
    // PutAll goes by the active state of the children. The template is a child too, but it is
    // switched off and so stays out of the free list.
    pool->PutAll();
    EXPECT_EQ(pool->stack().size(), 3u);
    for (GameObject* g : out) EXPECT_FALSE(g->activeSelf());
    EXPECT_FALSE(pool->IsFree(pool->cloneObject.Get()));
}

TEST_F(EasyPoolTest, ClearAllDestroysEverythingButTheTemplateAndForgetsTheFreeObjects) {
    BhvEasyPool* pool = MakePool("FruitItem", 3);
    // A Ref turns empty once its object is destroyed, which a raw pointer could not show. This
    // object is in use, and ClearAll must destroy it along with the free ones.
    Ref<GameObject> out(pool->Get());
    pool->ClearAll();
    Frames(1);
    EXPECT_FALSE(out);
    EXPECT_EQ(pool->stack().size(), 0u);
    ASSERT_EQ(pool->transform()->childCount(), 1);
    EXPECT_EQ(pool->transform()->GetChild(0)->gameObject(), pool->cloneObject.Get());
    EXPECT_NE(pool->Get(), nullptr);  // grows again from the kept template
}

TEST_F(EasyPoolTest, FillChildAddsMissingChildrenAndReturnsTheExtraOnesFromTheEnd) {
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    GameObject* layout = GameObject::Create("layout");
    // The offset separates local from world placement: a child that kept its world position would
    // end up with a local x shifted by 100.
    layout->transform()->SetPosition({100, 0, 0});

    pool->FillChild(layout->transform(), 5);
    ASSERT_EQ(layout->transform()->childCount(), 5);
    std::vector<GameObject*> kids;
    for (Transform* t : layout->transform()->children()) {
        kids.push_back(t->gameObject());
        EXPECT_EQ(t->gameObject()->name(), "fruitItem");
        EXPECT_TRUE(t->gameObject()->activeSelf());
        // Local placement under the pool is kept under the layout.
        ExpectNear(t->localPosition(), pool->cloneObject->transform()->localPosition());
    }

    // Going from five to two removes children from the end, so kids[0] and kids[1] keep their
    // places and the other three go back under the pool, switched off.
    pool->FillChild(layout->transform(), 2);
    ASSERT_EQ(layout->transform()->childCount(), 2);
    EXPECT_EQ(layout->transform()->GetChild(0)->gameObject(), kids[0]);
    EXPECT_EQ(layout->transform()->GetChild(1)->gameObject(), kids[1]);
    ASSERT_EQ(pool->stack().size(), 3u);
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(pool->IsFree(kids[i]));
        EXPECT_FALSE(kids[i]->activeSelf());
        EXPECT_EQ(kids[i]->transform()->parent(), pool->transform());
    }

    // Up again reuses the returned ones before making any new copy.
    const int children = pool->transform()->childCount();
    // Two more are needed and three are free. Both come off the stack, which leaves one, and they
    // move from the pool to the layout. A new copy would show as a pool child count other than
    // children - 2.
    pool->FillChild(layout->transform(), 4);
    EXPECT_EQ(layout->transform()->childCount(), 4);
    EXPECT_EQ(pool->stack().size(), 1u);
    EXPECT_EQ(pool->transform()->childCount(), children - 2);

    LogCapture logs;
    pool->FillChild(nullptr, 3);
    EXPECT_TRUE(logs.Contains("FillChild", LogLevel::Error));
}

TEST_F(EasyPoolTest, DelayedReturnHappensAfterItsTime) {
    BhvEasyPool* pool = MakePool("FruitItem", 1);
    GameObject* a = pool->Get();
    pool->Put(a, 0.5f);
    // The return is due at 0.5 s. The checks at about 0.3 s and 0.6 s stay clear of that moment,
    // so the length of a frame does not decide the result.
    RunFor(0.3);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(pool->IsFree(a));
    RunFor(0.3);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool->IsFree(a));
}

TEST_F(EasyPoolTest, DelayedReturnDoesNotHappenWhenThePoolIsDestroyedFirst) {
    BhvEasyPool* pool = MakePool("FruitItem", 1);
    GameObject* board = GameObject::Create("board");
    GameObject* a = pool->Get();
    // Moved out of the pool so that it outlives it. As a child of the pool it would be destroyed
    // too, and the checks at the end would have no object to look at.
    a->transform()->SetParent(board->transform());
    pool->Put(a, 0.5f);
    RunFor(0.2);
    Destroy(pool->gameObject());
    RunFor(1.0);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), board->transform());
}

TEST_F(EasyPoolTest, DelayedReturnOfAnObjectDestroyedMeanwhileIsSkipped) {
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    GameObject* a = pool->Get();
    pool->Put(a, 0.2f);
    // The object dies while its return is still pending. When the time comes nothing may be
    // pushed, or a later Get would meet a dead entry.
    DestroyImmediate(a);
    RunFor(0.5);
    EXPECT_EQ(pool->stack().size(), 0u);
}

TEST_F(EasyPoolTest, RecycleCallsComeAfterSwitchingOnAndBeforeSwitchingOff) {
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    pool->cloneObject->AddComponent<Recorder>();
    // Empties the list of recorded calls, so what adding the component to the template recorded
    // does not mix with the calls of the copy.
    Take();
    GameObject* a = pool->Get();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake", "OnEnable", "Get active=1"}));
    pool->Put(a);
    // The object is told while it is still active, so its handler can work with a live object
    // before OnDisable follows.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Put active=1", "OnDisable"}));
    pool->Get();
    // There is no Awake this time, because the object is reused and not created again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnEnable", "Get active=1"}));
}

TEST_F(EasyPoolTest, RecycleCallSeesTheObjectPlacedLikeTheTemplate) {
    struct Probe : Component, BhvEasyPool::IPoolRecycle {
        JJ_COPYABLE(Probe)
        Vector3 seenScale{0};
        Transform* seenParent = nullptr;
        void OnRecycleGet() override {
            // Stored during the call itself. Checks made after Get returns could not tell whether
            // the placement came before or after the notification.
            seenScale = transform()->localScale();
            seenParent = transform()->parent();
        }
        void OnRecyclePut() override {}
    };
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    pool->cloneObject->AddComponent<Probe>();
    GameObject* a = pool->Get();
    auto* probe = a->GetComponent<Probe>();
    ExpectNear(probe->seenScale, pool->cloneObject->transform()->localScale());
    EXPECT_EQ(probe->seenParent, pool->transform());
}

}  // namespace

namespace {

// Returns `stray` to the pool from inside the pool's own destruction.
struct ReturnsOnDisable : Component {
    BhvEasyPool* pool = nullptr;
    Ref<GameObject> stray;
    void OnDisable() override {
        // The guard covers an OnDisable that runs before the test has set the pool.
        if (pool) pool->Put(stray.Get());
    }
};

TEST_F(EasyPoolTest, ReturningToAPoolThatIsBeingDestroyedDestroysTheObject) {
    BhvEasyPool* pool = MakePool("FruitItem", 0);
    Ref<GameObject> stray(GameObject::Create("stray"));
    // The hook is a child of the pool, so destroying the pool disables it and its OnDisable calls
    // Put in the middle of that destruction.
    auto* hook = GameObject::Create("hook", pool->transform())->AddComponent<ReturnsOnDisable>();
    hook->pool = pool;
    hook->stray = stray;
    Destroy(pool->gameObject());
    Frames(1);
    // The stray object never was a child of the pool, so it is Put that has to get rid of it. A
    // pool on its way out cannot keep it, and nothing else would release it.
    EXPECT_FALSE(stray);
}

}  // namespace
