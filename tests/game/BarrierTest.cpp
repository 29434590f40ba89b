// Fragile ice: hits, sprites and scale steps through to breaking, the break particle, the hit
// test of a collected group and the blast queries.
#include "content/level/BoardPrefabs.h"
#include "content/level/ThemePrefabs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/PropTestSupport.h"

namespace {

using namespace proptest;

class Barrier : public PropTest {
protected:
    // The themes' ice slab (five hits, 1 down to 0.6) under the barrier layer.
    BarrierFragileItem* Ice(Vector3 at) {
        // Built while the layer is off, as a theme builds it, so it wakes with its particle set.
        GameObject* layer = NodeRecordCtrl::I().barrierContainer.Get();
        layer->SetActive(false);
        GameObject* ice = content::MakeIceBarrier(layer->transform(), at, 0);
        layer->SetActive(true);
        return ice->GetComponent<BarrierFragileItem>();
    }
    // A bare fragile barrier (no particle) with the given counter and top value.
    BarrierFragileItem* Bare(Vector3 at, int counter, int maxTimes, float maxRadius = 1.f) {
        auto* g = GameObject::Create("bare", NodeRecordCtrl::I().barrierContainer->transform());
        g->SetActive(false);
        g->transform()->SetLocalPosition(at);
        g->AddComponent<SpriteRenderer>();
        auto* b = g->AddComponent<BarrierFragileItem>();
        b->spNormal = Sprite::Create(Texture::Solid(Color::White()));
        b->spBroken = Sprite::Create(Texture::Solid(Color(0.5f, 0.5f, 0.5f, 1)));
        b->mBrokenTimes = counter;
        b->maxTimes = maxTimes;
        b->maxScale = 1;
        b->minScale = 0.5f;
        b->maxRadius = maxRadius;
        g->SetActive(true);
        return b;
    }
    static bool Cracked(BarrierFragileItem* b) {
        return b->gameObject()->GetComponent<SpriteRenderer>()->sprite == b->spBroken;
    }
};

TEST_F(Barrier, FiveHitsCrackShrinkAndBreakTheIce) {
    StartLevel("101_10");
    BarrierFragileItem* ice = Ice({0, -3, 0});
    BarrierItemCtrl::I().Init();
    EXPECT_EQ(BarrierItemCtrl::I().barrierNum, 1);
    ASSERT_GT(ice->mParticleMaxTime, 0.f);
    ASSERT_EQ(ice->mBrokenTimes, 4);
    EXPECT_FALSE(Cracked(ice));
    EXPECT_FLOAT_EQ(ice->transform()->localScale().x, 1.f);
    GameObject* shards = ice->psBroken->gameObject();
    EXPECT_FALSE(shards->activeSelf());

    struct Step {
        int counter;
        bool cracked;
        float scale;
    };
    // Cracked at odd counts; whole again and a step smaller at even ones.
    const Step steps[] = {{3, true, 1.f}, {2, false, 0.8f}, {1, true, 0.8f}, {0, false, 0.6f}};
    for (const Step& s : steps) {
        ice->Hit();
        EXPECT_EQ(ice->mBrokenTimes, s.counter);
        EXPECT_EQ(Cracked(ice), s.cracked) << s.counter;
        EXPECT_NEAR(ice->transform()->localScale().x, s.scale, 1e-5) << s.counter;
        EXPECT_NEAR(ice->radius(), 1.15f * s.scale, 1e-5);
        EXPECT_TRUE(shards->activeSelf());
        RunFor(0.7);
        EXPECT_FALSE(shards->activeSelf());  // the particle ran its time
    }
    sounds.clear();
    ice->Hit();  // the fifth: hidden at once, gone after its particle
    EXPECT_EQ(ice->mBrokenTimes, -1);
    EXPECT_FALSE(ice->gameObject()->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_TRUE(ice->gameObject()->activeSelf());
    Frames(1);
    EXPECT_EQ(TimesOf(sounds, "fragmenttation").size(), 1u);
    RunFor(0.7);
    EXPECT_FALSE(ice->gameObject()->activeSelf());
    EXPECT_TRUE(BarrierItemCtrl::I().GetAllBarrierFragileItemWithinCircle({0, -3, 0}, 5).empty());
    // It still counts against the refill cap.
    EXPECT_EQ(BarrierItemCtrl::I().barrierNum, 1);
}

TEST_F(Barrier, AHitOnBrokenIcePlaysNothing) {
    StartLevel("101_10");
    BarrierFragileItem* b = Bare({0, -3, 0}, 0, 1);
    b->Hit();
    EXPECT_EQ(b->mBrokenTimes, -1);
    Frames(1);
    sounds.clear();
    b->Hit();
    Frames(1);
    EXPECT_EQ(b->mBrokenTimes, -1);
    EXPECT_TRUE(sounds.empty());
    // Without a particle the broken barrier is only hidden and stays in the scene.
    EXPECT_EQ(b->mParticleMaxTime, 0.f);
    RunFor(1);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(Barrier, InitLowersACounterAboveTheTopAndShowsTheDefaultsCracked) {
    StartLevel("101_10");
    BarrierFragileItem* high = Bare({-2, -3, 0}, 7, 4);
    BarrierFragileItem* low = Bare({0, -3, 0}, 2, 4);
    BarrierFragileItem* plain = Bare({2, -3, 0}, 1, 1);
    BarrierItemCtrl::I().Init();
    EXPECT_EQ(high->mBrokenTimes, 4);
    EXPECT_EQ(low->mBrokenTimes, 2);  // never raised to the top
    EXPECT_NEAR(low->transform()->localScale().x, 0.75f, 1e-5);
    // The defaults: counter 1 of 1, cracked at the largest size; whole and smallest; broken.
    EXPECT_TRUE(Cracked(plain));
    EXPECT_FLOAT_EQ(plain->transform()->localScale().x, 1.f);
    plain->Hit();
    EXPECT_FALSE(Cracked(plain));
    EXPECT_FLOAT_EQ(plain->transform()->localScale().x, 0.5f);
    plain->Hit();
    EXPECT_FALSE(plain->gameObject()->GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(Barrier, BlastAreasReachAsFarAsTheIcesOwnRadius) {
    StartLevel("101_10");
    BarrierFragileItem* reached = Bare({1.5f, 0, 0}, 4, 4, 0.5f);  // 0.5 beyond a rectangle of 1
    BarrierFragileItem* missed = Bare({-1.5f, 0, 0}, 4, 4, 0.49f);
    (void)missed;
    BarrierItemCtrl& ctrl = BarrierItemCtrl::I();
    EXPECT_EQ(ctrl.GetAllBarrierFragileItemWithinRectangle({0, 0}, {1, 1}), (std::vector<GameObject*>{reached->gameObject()}));
    EXPECT_EQ(ctrl.GetAllBarrierFragileItemWithinCircle({0, 0, 0}, 1.f), (std::vector<GameObject*>{reached->gameObject()}));
    // A blast that reaches it hits it once, through the level controller.
    GameObject* bomb = PlaceBomb(E_PropType::Bomb_list, {0.5f, 0});
    GameCtrl::I().HandleClick_propItem(Host(), bomb);
    EXPECT_EQ(reached->mBrokenTimes, 3);
}

TEST_F(Barrier, AGroupOfFourHitsEveryIceItTouchesOnce) {
    StartLevel("101_10");
    // Reaches: half a fruit 0.55 + own radius + 0.1.
    BarrierFragileItem* left = Bare({-3, -4, 0}, 4, 4, 1.f);   // reach 1.65
    BarrierFragileItem* right = Bare({3.5f, -4, 0}, 4, 4, 0.5f);  // reach 1.15
    BarrierFragileItem* far = Bare({0, 0, 0}, 4, 4, 1.f);
    std::vector<GameObject*> group;
    for (int i = 0; i < 4; ++i) group.push_back(PlaceFruit(101, {-1.4f + 1.1f * static_cast<float>(i), -4}));
    // Fruits at -1.4 (1.6 from the left ice) and 1.9 (1.6 from the right ice, beyond its 1.15).
    BarrierItemCtrl::I().CheckFragileItemBroken(group, 0.55f);
    EXPECT_EQ(left->mBrokenTimes, 3);
    EXPECT_EQ(right->mBrokenTimes, 4);
    EXPECT_EQ(far->mBrokenTimes, 4);
    group.push_back(PlaceFruit(101, {2.4f, -4}));  // 1.1 from the right ice: within
    BarrierItemCtrl::I().CheckFragileItemBroken(group, 0.55f);
    EXPECT_EQ(left->mBrokenTimes, 2);
    EXPECT_EQ(right->mBrokenTimes, 3);
}

TEST_F(Barrier, TheIceThemesCarryFragileIce) {
    content::RegisterThemePrefabs();
    for (int theme : {3, 4}) {
        GameObject* t = Instantiate(content::ThemePath(theme));
        ASSERT_NE(t, nullptr);
        const auto ice = t->GetComponentsInChildren<BarrierFragileItem>(true);
        EXPECT_GE(ice.size(), 2u) << theme;
        for (BarrierFragileItem* b : ice) {
            EXPECT_GT(b->mParticleMaxTime, 0.f);  // a broken slab leaves the scene
            EXPECT_NE(b->spNormal, nullptr);
        }
        DestroyImmediate(t);
    }
}

}  // namespace
