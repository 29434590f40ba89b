// BhvParticle: the particle time of its hierarchy and its timeline from Play to its end action.
#include "EffectsTestSupport.h"
#include "engine/render/Curves.h"
#include "game/props/BhvParticle.h"

using namespace engine;
using namespace fxtest;

namespace {

// One row of the rule: build fills an empty object with systems, and expected is the particle time
// in seconds. The name becomes part of the test's name, so it must be unique and consist of
// letters and digits.
struct TimeCase {
    const char* name;
    Builder build;
    float expected;
};

class ParticleTimeRule : public EffectsTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ParticleTimeRule, BhvParticleTakesTheLongestCountedStartLifetime) {
    GameObject* go = GameObject::Create("fx");
    // Hidden while it is being built, so that the component does not work out its time before the
    // builder's systems and children are complete and active.
    go->SetActive(false);
    GetParam().build(*go);
    auto* bhv = go->AddComponent<BhvParticle>();
    go->SetActive(true);  // created now: the time is computed over what is active
    EXPECT_FLOAT_EQ(bhv->mParticleMaxTime, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleTimeRule,
    ::testing::Values(
        TimeCase{"Constant", [](GameObject& g) { AddBurst(g, 0.8f); }, 0.8f},
        TimeCase{"TwoConstantsCountTheLarger",
                 [](GameObject& g) { AddBurst(g, MinMaxCurve::TwoConstants(1.1f, 0.3f)); }, 1.1f},
        TimeCase{"CurveCountsZero",
                 [](GameObject& g) {
                     // Both curves stay well above zero, at 3 to 4 and at 5 and 6, so a result of
                     // 0 can only mean that curve lifetimes are not counted at all.
                     AddBurst(g, MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 3, 1, 4)));
                     AddBurst(*Child(g, "twoCurves"), MinMaxCurve::TwoCurves(AnimationCurve::Constant(0, 1, 5),
                                                                             AnimationCurve::Constant(0, 1, 6)));
                 },
                 0.f},
        TimeCase{"ChildrenCountAndTheLongestWins",
                 [](GameObject& g) {
                     AddBurst(*Child(g, "a"), 0.5f);
                     // The longest system lies two levels down and the root has none, so the
                     // search has to cover the whole hierarchy and not just direct children.
                     AddBurst(*Child(*Child(g, "b"), "deep"), 1.2f);
                 },
                 1.2f},
        TimeCase{"DisabledEmissionDoesNotCount",
                 [](GameObject& g) {
                     AddBurst(g, 0.4f);
                     // At 5 s this system would win easily if it were counted, so a result of 0.4
                     // shows it was skipped.
                     AddBurst(*Child(g, "off"), 5.f)->emission.enabled = false;
                 },
                 0.4f},
        TimeCase{"InactiveChildDoesNotCount",
                 [](GameObject& g) {
                     AddBurst(g, 0.4f);
                     GameObject* hidden = Child(g, "hidden");
                     // The system's own object is active and only its parent is hidden, so the
                     // rule has to look at whether an object is active in the hierarchy, not at
                     // its own flag.
                     AddBurst(*Child(*hidden, "below"), 5.f);
                     hidden->SetActive(false);
                 },
                 0.4f},
        TimeCase{"NoSystemsGiveZero", [](GameObject& g) { Child(g, "empty"); }, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

// A pooled effect: a root without a system of its own, children of 0.5 s and 1.2 s.
void TwoChildren(GameObject& g) {
    AddBurst(*Child(g, "short"), 0.5f);
    AddBurst(*Child(g, "long"), 1.2f);
}

TEST_F(EffectsTest, PooledParticleStartsAfterItsDelayAndReturnsAtDelayPlusParticleTime) {
    MakePools({{"Boom", [](GameObject& g) {
                    TwoChildren(g);
                    // The end is due at 0.2 s of delay plus 1.2 s for the longest child, 1.4 s in
                    // all; the checks below stand at 1.35 s and 1.45 s.
                    g.AddComponent<BhvParticle>()->delayPlayTime = 0.2f;
                }}});
    GameObject* go = EasyPoolMgr::I->GetTarget("Boom");
    ASSERT_NE(go, nullptr);
    auto* bhv = go->GetComponent<BhvParticle>();
    ASSERT_NE(bhv, nullptr);
    EXPECT_FLOAT_EQ(bhv->mParticleMaxTime, 1.2f);
    auto* longPs = go->transform()->Find("long")->gameObject()->GetComponent<ParticleSystem>();

    // Hidden first to show that Play itself turns the object on.
    go->SetActive(false);
    bhv->Play("Boom");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(bhv->mPoolName, "Boom");
    // At 0.15 s the delay still holds the systems back although the object is already shown; at
    // 0.25 s they must be running and have emitted their burst.
    RunFor(0.15);
    EXPECT_FALSE(longPs->isPlaying());
    RunFor(0.1);
    EXPECT_TRUE(longPs->isPlaying());
    EXPECT_GT(longPs->particleCount(), 0);
    RunFor(1.1);  // 1.35 s
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(Pool("Boom")->IsFree(go));
    RunFor(0.1);  // 1.45 s
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(Pool("Boom")->IsFree(go));
}

TEST_F(EffectsTest, EndActionsByParticleType) {
    MakePools({{"Boom", [](GameObject& g) { AddBurst(g, 0.3f); }}});
    struct Case {
        E_ParticleType type;
        std::string pool;
        bool destroyed;
        bool inPool;
    };
    // Pool falls back to destroying the object when its name leads to no pool, since nothing else
    // would take it. Destroy ignores the name, even that of a real pool.
    const Case cases[] = {
        {E_ParticleType::Visible, "", false, false},
        {E_ParticleType::Pool, "Boom", false, true},
        {E_ParticleType::Pool, "", true, false},         // no pool of that name
        {E_ParticleType::Pool, "NoSuchPool", true, false},
        {E_ParticleType::Destroy, "Boom", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " '" + c.pool + "'");
        GameObject* go = EasyPoolMgr::I->GetTarget("Boom");
        auto* bhv = go->AddComponent<BhvParticle>();
        bhv->particleType = c.type;
        // This reference turns null once the object is destroyed; the raw pointer would dangle, so
        // it is used after the end only if ref still holds.
        Ref<GameObject> ref(go);
        bhv->Play(c.pool);
        // The burst lives 0.3 s and there is no delay, so the end action falls between this check
        // at 0.25 s and the next at 0.35 s.
        RunFor(0.25);
        EXPECT_TRUE(go->activeSelf());
        RunFor(0.1);
        EXPECT_EQ(!ref, c.destroyed);
        if (ref) {
            EXPECT_FALSE(go->activeSelf());
            EXPECT_EQ(Pool("Boom")->IsFree(go), c.inPool);
            // Removed so that a later round cannot be handed the same object, which would then
            // carry a second BhvParticle with a timeline of its own.
            DestroyImmediate(go);
        }
    }
}

// The replay at 0.4 s moves the end from 0.5 s to 0.9 s, so the object is still shown at 0.8 s and
// hidden at 0.95 s.
TEST_F(EffectsTest, ReplayRestartsTheTimelineAndHidingCancelsIt) {
    GameObject* go = GameObject::Create("hudFx");
    AddBurst(*go, 0.5f);
    auto* bhv = go->AddComponent<BhvParticle>();
    bhv->particleType = E_ParticleType::Visible;
    bhv->Play("");
    RunFor(0.4);
    bhv->Play("");
    RunFor(0.4);  // the first play's end (0.5 s) has passed
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.15);
    EXPECT_FALSE(go->activeSelf());

    bhv->Play("");
    RunFor(0.2);
    go->SetActive(false);
    go->SetActive(true);  // shown again by someone else: the old timeline is gone
    // This reaches 0.7 s after the last Play, beyond its end at 0.5 s; a timeline that survived
    // the hiding would have turned the object off by now.
    RunFor(0.5);
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
