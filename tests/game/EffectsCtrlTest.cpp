// EffectCtrl: pooled effects placed, started, tinted and put back on time.
#include "EffectsTestSupport.h"
#include "engine/core/Log.h"
#include "game/props/EffectCtrl.h"

using namespace engine;
using namespace fxtest;

namespace {

// All four colours differ, so a key that was replaced can be told from one that was left alone.
const Color kA = Color::FromBytes(10, 20, 30), kB = Color::FromBytes(40, 50, 60), kC = Color::FromBytes(70, 80, 90);
const Color kFruit{0.6862745f, 0, 0.6862745f, 1};

// A burst like the game's: a root system, "Sparks" with three colour keys, "Ring" and "Glow".
void Burst3(GameObject& g) {
    // The root has exactly two colour keys, so the two-key rule is tested on it, while Sparks and
    // Ring cover systems with three.
    AddBurst(g, 0.3f)->colorOverLifetime.color = Gradient({{kA, 0}, {kB, 1}}, {{1, 0}, {0, 1}});
    ParticleSystem* sparks = AddBurst(*Child(g, "Sparks"), 0.4f);
    // The middle colour key sits at 0.3 and the middle alpha key at 0.4, so a tint that rebuilt
    // one list from the other's times would show up.
    sparks->colorOverLifetime.color = Gradient({{kA, 0}, {kB, 0.3f}, {kC, 1}}, {{0.5f, 0}, {1, 0.4f}, {0, 1}});
    ParticleSystem* ring = AddBurst(*Child(g, "Ring"), 0.3f);
    ring->colorOverLifetime.color = Gradient({{kA, 0}, {kB, 0.5f}, {kC, 1}}, {{1, 0}, {0, 1}});
    // Glow gets a start colour but no gradient here, so one test can see a gradient being put on
    // it and another can see kB being left in place.
    AddBurst(*Child(g, "Glow"), 0.2f)->main.startColor = kB;
}

class EffectCtrlTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The keys of this map become the pool names, so they must match the effect names that the
        // tests pass to EffectCtrl.
        MakePools({{"FruitItemBomb", Burst3}, {"Particle_StarCircle", [](GameObject& g) { AddBurst(g, 0.6f); }}});
        container = GameObject::Create("fruitContainer");
        // The container is moved off the origin to separate world from local placement: if the
        // position {1.5, 0.5, 0} were taken as local, the world y would come out as -1.5, not 0.5.
        container->transform()->SetPosition({0, -2, 0});
    }
    // A null child means the effect's own root. A named child must exist and carry a
    // ParticleSystem, because neither lookup is checked before use.
    static const Gradient& Colors(GameObject* go, const char* child) {
        Transform* t = child ? go->transform()->Find(child) : go->transform();
        return t->gameObject()->GetComponent<ParticleSystem>()->colorOverLifetime.color.gradient;
    }
    GameObject* container = nullptr;
};

// Alpha is left out on purpose: the tint is about r, g and b, and alpha keys are checked
// separately. The tolerance absorbs float rounding.
void ExpectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
}

TEST_F(EffectCtrlTest, FruitBurstTakesTheFruitColourAndReturnsAfterItsTime) {
    GameObject* go = EffectCtrl::I().PlayWithColorAndAutoRecycle(container->transform(), "FruitItemBomb",
                                                                        {1.5f, 0.5f, 0}, 0.45f, kFruit);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->parent(), container->transform());
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.5f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0.5f);
    EXPECT_TRUE(go->GetComponent<ParticleSystem>()->isPlaying());

    // Three keys: only the middle one takes the fruit's colour; times and alpha keys stay.
    const Gradient& sparks = Colors(go, "Sparks");
    ASSERT_EQ(sparks.colorKeys().size(), 3u);
    ExpectColor(sparks.colorKeys()[0].color, kA);
    ExpectColor(sparks.colorKeys()[1].color, kFruit);
    ExpectColor(sparks.colorKeys()[2].color, kC);
    EXPECT_FLOAT_EQ(sparks.colorKeys()[1].time, 0.3f);
    ASSERT_EQ(sparks.alphaKeys().size(), 3u);
    EXPECT_FLOAT_EQ(sparks.alphaKeys()[0].alpha, 0.5f);
    // Two keys: the second is the fruit's: the particles blend into it.
    ExpectColor(Colors(go, nullptr).colorKeys()[1].color, kFruit);
    // Ring and Glow: the fruit's colour throughout, old alpha kept; turned on where it was off.
    for (const char* name : {"Ring", "Glow"}) {
        SCOPED_TRACE(name);
        auto* ps = go->transform()->Find(name)->gameObject()->GetComponent<ParticleSystem>();
        EXPECT_TRUE(ps->colorOverLifetime.enabled);
        const Gradient& g = ps->colorOverLifetime.color.gradient;
        ASSERT_EQ(g.colorKeys().size(), 1u);
        ExpectColor(g.colorKeys()[0].color, kFruit);
        // A gradient with a single colour key has the same colour at any time, so a sample taken
        // away from the key must match too.
        ExpectColor(g.Evaluate(0.7f), kFruit);
    }
    EXPECT_EQ(Colors(go, "Ring").alphaKeys().size(), 2u);
    EXPECT_TRUE(go->transform()->Find("Sparks")->gameObject()->GetComponent<ParticleSystem>()->colorOverLifetime.enabled);

    // The return was asked for at 0.45 s: at 0.40 s the effect must still be out, and at 0.47 s it
    // must be back in the pool.
    RunFor(0.4);
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.07);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(Pool("FruitItemBomb")->IsFree(go));
}

TEST_F(EffectCtrlTest, StartColourVariantLeavesGlowAlone) {
    GameObject* go = EffectCtrl::I().PlayWithColorAndAutoRecycleBase1(container->transform(), "FruitItemBomb",
                                                                             {0, 0, 0}, 0.3f, kFruit);
    ASSERT_NE(go, nullptr);
    // The search includes the root itself, so four systems are compared: the root, Sparks and Ring
    // must start in the fruit's colour, and Glow must keep kB.
    for (auto* ps : go->GetComponentsInChildren<ParticleSystem>()) {
        const Color expected = ps->gameObject()->name() == "Glow" ? kB : kFruit;
        ExpectColor(ps->main.startColor.color, expected);
    }
    RunFor(0.32);
    EXPECT_TRUE(Pool("FruitItemBomb")->IsFree(go));
}

TEST_F(EffectCtrlTest, AutoRecycleWaitsForTheParticleTime) {
    EXPECT_FLOAT_EQ(EffectCtrl::I().CalculatePSTime(nullptr), 0.f);
    GameObject* star = GameObject::Create("star");
    star->transform()->SetPosition({3, 8, 0});
    GameObject* go = EffectCtrl::I().PlayAndAutoRecycle(star->transform(), "Particle_StarCircle", {3, 8, 0});
    ASSERT_NE(go, nullptr);
    // This is the start lifetime of 0.6 s alone. The 0.1 s duration set by AddBurst is not added;
    // otherwise the effect would still be out at the last check, at 0.62 s.
    EXPECT_FLOAT_EQ(EffectCtrl::I().CalculatePSTime(go->GetComponent<ParticleSystem>()), 0.6f);
    RunFor(0.55);
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.07);
    EXPECT_TRUE(Pool("Particle_StarCircle")->IsFree(go));
}

// Counting from the first play, its return is due at 0.6 s. The object is put back at 0.2 s and
// played again at once, which makes the second return due at 0.8 s. It must therefore still be
// shown at 0.7 s and be gone at 0.85 s.
TEST_F(EffectCtrlTest, AnObjectTakenAgainIsNotPulledAwayByItsEarlierReturn) {
    auto& fx = EffectCtrl::I();
    GameObject* first = fx.PlayAndAutoRecycle(container->transform(), "Particle_StarCircle", {0, 0, 0});
    RunFor(0.2);
    EasyPoolMgr::I->PutTarget("Particle_StarCircle", first);  // put away early (a board reset)
    GameObject* again = fx.PlayAndAutoRecycle(container->transform(), "Particle_StarCircle", {1, 0, 0});
    // The case depends on getting the very same object back; with a different one, the first
    // play's pending return could not touch it and the checks below would prove nothing.
    ASSERT_EQ(again, first);
    RunFor(0.5);  // past the first play's return
    EXPECT_TRUE(again->activeSelf());
    RunFor(0.15);
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(EffectCtrlTest, NoSuchPoolGivesNothingAndSaysSo) {
    LogCapture log;
    EXPECT_EQ(EffectCtrl::I().PlayAndAutoRecycle(container->transform(), "Nope", {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("EffectCtrl: no Nope effect", LogLevel::Warning));
    // With the manager reference cleared, even a name that had a pool a moment ago must yield null
    // rather than crash. The parent is null here as well.
    EasyPoolMgr::I.Reset();
    EXPECT_EQ(EffectCtrl::I().PlayWithColorAndAutoRecycle(nullptr, "FruitItemBomb", {0, 0, 0}, 0.4f, kFruit),
              nullptr);
}

}  // namespace
