// PoolFactory: pools made on demand from templates loaded by resource path.
#include "PoolTestSupport.h"
#include "engine/core/Log.h"
#include "services/pool/PoolFactory.h"

using namespace engine;
using namespace pooltest;

namespace {

class PoolFactoryTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // The factory is built with the folder sfx and asked for Boom, which it joins to this
        // path. The scale, the Tag value and the child object are marks by which the tests
        // recognise a faithful copy.
        Prefabs::Register("sfx/Boom", [](GameObject& root) {
            root.transform()->SetLocalScale({3, 3, 1});
            root.AddComponent<Tag>()->value = 7;
            GameObject::Create("spark", root.transform());
        });
        effects = GameObject::Create("EffectManager");
    }
    GameObject* effects = nullptr;
};

TEST_F(PoolFactoryTest, FirstUseMakesANamedPoolWithThreeCopiesOfTheTemplate) {
    PoolFactory factory(effects->transform(), "sfx");
    BhvEasyPool* pool = factory.GetPool("Boom");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name(), "Boom");
    EXPECT_EQ(pool->transform()->parent(), effects->transform());
    EXPECT_TRUE(pool->gameObject()->activeSelf());
    // The three children are all copies. The template is the loaded prefab, not a child of the
    // pool, unlike the pools that MakePool builds.
    EXPECT_EQ(pool->transform()->childCount(), 3);
    EXPECT_EQ(pool->stack().size(), 3u);
    EXPECT_EQ(pool->cacheCount, 3);
    for (Transform* t : pool->transform()->children()) {
        EXPECT_EQ(t->gameObject()->name(), "Boom");
        EXPECT_FALSE(t->gameObject()->activeSelf());
        ASSERT_NE(t->gameObject()->GetComponent<Tag>(), nullptr);
        EXPECT_EQ(t->childCount(), 1);  // rebuilt from the prefab, child included
    }
    GameObject* boom = factory.GetObjectFromPool("Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->activeInHierarchy());
    ExpectNear(boom->transform()->localScale(), {3, 3, 1});
    EXPECT_EQ(factory.GetPool("Boom"), pool);
}

TEST_F(PoolFactoryTest, CreatingTwiceSaysSoAndGivesTheSamePool) {
    PoolFactory factory(effects->transform(), "sfx");
    BhvEasyPool* pool = factory.CreatePool("Boom", 2);
    EXPECT_EQ(pool->stack().size(), 2u);
    LogCapture logs;
    // Asking again is reported but harmless: the caller gets the existing pool, and the single
    // child of effects shows that no second holder was made.
    EXPECT_EQ(factory.CreatePool("Boom"), pool);
    EXPECT_EQ(logs.Count("Boom 对象池已生成，请勿重复创建"), 1);
    EXPECT_EQ(effects->transform()->childCount(), 1);
}

TEST_F(PoolFactoryTest, MissingTemplateIsAWarningAndGivesNone) {
    PoolFactory factory(effects->transform(), "sfx");
    LogCapture logs;
    EXPECT_EQ(factory.GetObjectFromPool("Fizz"), nullptr);
    EXPECT_EQ(logs.Count("Fizz 对象池创建失败，不存在路径:sfx/Fizz", LogLevel::Warning), 1);
    // A failed creation leaves neither a holder object nor a map entry behind, so nothing
    // half-made is found under that name later.
    EXPECT_EQ(effects->transform()->childCount(), 0);
    EXPECT_EQ(factory.pools.count("Fizz"), 0u);
}

TEST_F(PoolFactoryTest, ReturningToAPoolThatCannotBeMadeDestroysTheObject) {
    PoolFactory factory(effects->transform(), "sfx");
    Ref<GameObject> stray(GameObject::Create("Fizz"));
    LogCapture logs;
    // No prefab is registered for Fizz, so no pool can take the object. The caller has given it up
    // by returning it, and the factory destroys it instead of leaving it in the scene.
    factory.PutObject(stray.Get(), "Fizz");
    Frames(1);
    EXPECT_FALSE(stray);
}

TEST_F(PoolFactoryTest, PutObjectMakesThePoolWhenNeeded) {
    PoolFactory factory(effects->transform(), "sfx");
    GameObject* loose = GameObject::Create("Boom");
    factory.PutObject(loose, "Boom");
    // Indexing the map adds an empty entry if the name is absent, in which case Get gives null and
    // the assertion below stops the test.
    BhvEasyPool* pool = factory.pools["Boom"].Get();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsFree(loose));
    // The three start copies and the returned object, which was put in last and is therefore the
    // first to be handed out.
    EXPECT_EQ(pool->stack().size(), 4u);
    EXPECT_EQ(factory.GetObjectFromPool("Boom"), loose);
}

struct CacheCase {
    // The pool refuses when nothing is free and its cacheCount is above this value, while 0 means
    // no cap. With five objects in use, 4 refuses because 5 > 4, whereas 5 still lets the pool
    // grow to six.
    int cacheMax;
    bool oneFree;
    bool gives;
};

class PoolFactoryCacheTest : public PoolFactoryTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(PoolFactoryCacheTest, CacheMaxRefusesOnlyAFullPoolWithNothingFree) {
    const CacheCase c = GetParam();
    PoolFactory factory(effects->transform(), "sfx");
    BhvEasyPool* pool = factory.CreatePool("Boom", 5);
    std::vector<GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(factory.GetObjectFromPool("Boom"));
    if (c.oneFree) pool->Put(out.back());
    // Objects in use count as well. The cap cases rely on exactly five here, whether or not one
    // was returned.
    ASSERT_EQ(pool->cacheCount, 5);

    GameObject* got = factory.GetObjectFromPool("Boom", c.cacheMax);
    if (!c.gives) {
        EXPECT_EQ(got, nullptr);
        // A refusal must not leave a new copy behind in the pool.
        EXPECT_EQ(pool->transform()->childCount(), 5);
    } else if (c.oneFree) {
        EXPECT_EQ(got, out.back());
    } else {
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(pool->transform()->childCount(), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PoolFactoryCacheTest,
                         ::testing::Values(CacheCase{4, false, false},  // full and nothing free
                                           CacheCase{4, true, true},    // a free object is given
                                           CacheCase{5, false, true},   // not above the cap: grows
                                           CacheCase{0, false, true},   // no cap
                                           CacheCase{1, false, false}));

TEST_F(PoolFactoryTest, PoolDestroyedWithItsSceneIsMadeAgain) {
    PoolFactory factory(effects->transform(), "sfx");
    BhvEasyPool* first = factory.GetPool("Boom");
    // The factory still has an entry for Boom, but its reference is dead. GetPool has to treat
    // that as no pool at all and build a new one without reporting a duplicate.
    DestroyImmediate(first->gameObject());
    LogCapture logs;
    BhvEasyPool* again = factory.GetPool("Boom");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stack().size(), 3u);
    EXPECT_FALSE(logs.Contains("请勿重复创建"));
}

TEST_F(PoolFactoryTest, ClearAllEmptiesEveryPoolItMade) {
    PoolFactory factory(effects->transform(), "sfx");
    BhvEasyPool* pool = factory.GetPool("Boom");
    Ref<GameObject> out(factory.GetObjectFromPool("Boom"));
    factory.ClearAll();
    Frames(1);
    EXPECT_FALSE(out);
    EXPECT_EQ(pool->stack().size(), 0u);
    // No child is left, not even a template, since this pool never had one among its children.
    EXPECT_EQ(pool->transform()->childCount(), 0);
    EXPECT_NE(factory.GetObjectFromPool("Boom"), nullptr);  // the template is the loaded asset
}

}  // namespace
