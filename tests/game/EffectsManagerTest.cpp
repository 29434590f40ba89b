// BhvParticlesCtrl's setters and stop handling, and EffectManager's pools of "sfx" templates.
#include "EffectsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/props/BhvParticlesCtrl.h"
#include "game/props/EffectManager.h"

using namespace engine;
using namespace fxtest;

namespace {

// A looping system that plays when shown.
ParticleSystem* AddLoop(GameObject& go) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->main.duration = 0.2f;
    ps->main.loop = true;
    // Once looping is switched off, emission can go on to the end of the 0.2 s cycle and the last
    // particles live 0.3 s more, so a freshly started system is finished by about 0.5 s. The waits
    // in the tests below are chosen around that sum.
    ps->main.startLifetime = 0.3f;
    ps->emission.rateOverTime = 30.f;
    return ps;
}

class ParticlesCtrlTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // EffectManager is asked for "TestLoop" and looks under "sfx/" for it. This template has
        // no BhvParticlesCtrl, so the one that GetParticles returns has to be added by the
        // manager.
        Prefabs::Register("sfx/TestLoop", [](GameObject& root) { AddLoop(root); });
        Prefabs::Register("sfx/TestCtrl", [](GameObject& root) {
            AddLoop(root);
            root.AddComponent<BhvParticlesCtrl>()->FadeAnimation = true;
        });
    }
    // A looping effect inside a scene pool, handed out and parented under a board object.
    BhvParticlesCtrl* Pooled() {
        // Each call builds a whole new pool manager, so a test calls this once and takes further
        // objects straight from EasyPoolMgr.
        MakePools({{"Glow", [](GameObject& g) {
                        AddLoop(g);
                        g.AddComponent<BhvParticlesCtrl>();
                    }}});
        GameObject* go = EasyPoolMgr::I->GetTarget("Glow");
        return go->GetComponent<BhvParticlesCtrl>();
    }
    EffectManager* Manager() {
        GameObject* go = GameObject::Create("EffectManager");
        return go->AddComponent<EffectManager>();
    }
};

TEST_F(ParticlesCtrlTest, EndingALoopRecyclesIntoThePoolAmongItsAncestors) {
    BhvParticlesCtrl* ctrl = Pooled();
    GameObject* go = ctrl->gameObject();
    EXPECT_EQ(ctrl->SetLoop(false), ctrl);
    ASSERT_TRUE(ctrl->particle);
    EXPECT_FALSE(ctrl->particle->main.loop);
    // Counting from the start of the cycle, 0.4 s falls after emission has ended but before the
    // last particles die at about 0.5 s; the next wait reaches 0.6 s, when the stop has been
    // handled.
    RunFor(0.4);
    EXPECT_TRUE(go->activeSelf());  // the last particles still live
    RunFor(0.2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(Pool("Glow")->IsFree(go));
}

TEST_F(ParticlesCtrlTest, NoRecycleLeavesItAndAutoRecycleOffIgnoresTheStop) {
    BhvParticlesCtrl* ctrl = Pooled();
    // The system still stops, well within the 0.8 s wait, but with recycle off that stop must not
    // send the object home.
    ctrl->recycle = false;
    ctrl->SetLoop(false);
    RunFor(0.8);
    EXPECT_TRUE(ctrl->gameObject()->activeSelf());

    ctrl->recycle = true;
    // With recycle switched on again, the auto-recycle setting is the only thing left that can
    // hold the object back.
    ctrl->Reset()->SetAutoRecycle(false);
    RunFor(0.8);
    // Checked first so that the next line means something: the object is still shown although its
    // system has really stopped, not because it is still running.
    EXPECT_TRUE(ctrl->particle->isStopped());
    EXPECT_TRUE(ctrl->gameObject()->activeSelf());
}

TEST_F(ParticlesCtrlTest, LifeTimeEndsALoopingEffectAndZeroWaitsForTheStop) {
    BhvParticlesCtrl* ctrl = Pooled();
    GameObject* go = ctrl->gameObject();
    // Looping stays on, so the system never stops by itself and only the 0.5 s life time can end
    // the effect: shown at 0.45 s, back in the pool at 0.55 s.
    ctrl->SetLifeTime(0.5f);
    RunFor(0.45);
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.1);
    EXPECT_TRUE(Pool("Glow")->IsFree(go));

    go = EasyPoolMgr::I->GetTarget("Glow");
    ctrl = go->GetComponent<BhvParticlesCtrl>();
    ctrl->SetLifeTime(0.5f)->SetLifeTime(0);  // the wait is dropped; the system's stop decides
    // Twice the dropped life time passes, so a wait that was still pending would have recycled the
    // object by now.
    RunFor(1.0);
    EXPECT_TRUE(go->activeSelf());
    // Stopping ends the emission, but live particles run out their 0.3 s first; the 0.4 s wait
    // covers that.
    ctrl->Stop();
    RunFor(0.4);
    EXPECT_TRUE(Pool("Glow")->IsFree(go));
}

TEST_F(ParticlesCtrlTest, FadeShrinksToNothingBeforeRecycling) {
    BhvParticlesCtrl* ctrl = Pooled();
    GameObject* go = ctrl->gameObject();
    ctrl->FadeAnimation = true;
    ctrl->fadeTime = 0.5f;
    // The arguments are scale, position and Euler angles, in that order. Starting at scale 2 makes
    // half of the fade easy to recognise as 1.
    ctrl->SetTransform({2, 2, 2}, {1, 2, 0}, {0, 0, 90});
    EXPECT_FLOAT_EQ(go->transform()->position().y, 2.f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.f, 1e-3f);
    // The fade begins when the life time is over, at 0.1 s, and takes 0.5 s. At 0.35 s it is 0.25
    // s in, so the scale is near 1; it ends at 0.6 s and the object is free by 0.65 s.
    ctrl->SetLifeTime(0.1f);
    RunFor(0.35);  // a half of the shrink
    EXPECT_NEAR(go->transform()->localScale().x, 1.f, 0.1f);
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.3);
    EXPECT_TRUE(Pool("Glow")->IsFree(go));
    // Taken again, it is placed like the template, full size.
    GameObject* again = EasyPoolMgr::I->GetTarget("Glow");
    EXPECT_EQ(again, go);
    EXPECT_FLOAT_EQ(again->transform()->localScale().x, 1.f);
}

TEST_F(ParticlesCtrlTest, ManagerHandsOutNamedEffectsThatComeBackAtTheirStop) {
    EffectManager* mgr = Manager();
    EXPECT_EQ(EffectManager::Instace.Get(), mgr);
    BhvParticlesCtrl* ctrl = mgr->GetParticles("TestLoop");
    ASSERT_NE(ctrl, nullptr);
    GameObject* go = ctrl->gameObject();
    EXPECT_EQ(go->name(), "TestLoop");
    EXPECT_TRUE(ctrl->fromEffectManager);
    // The manager learns that the effect has ended from the system's stop callback, so the stop
    // action has to be Callback for the effect to come back.
    EXPECT_EQ(ctrl->particle->main.stopAction, ParticleSystemStopAction::Callback);
    BhvEasyPool* pool = mgr->poolFactory->pools.at("TestLoop").Get();
    EXPECT_EQ(pool->transform()->parent(), mgr->transform());

    // Moved under some board object, it still goes home to the manager's pool.
    GameObject* holder = GameObject::Create("holder");
    // The pool is no longer among the object's ancestors, so the upward search that serves scene
    // pools could not find it; the return has to go through the manager.
    go->transform()->SetParent(holder->transform());
    ctrl->SetLoop(false);
    RunFor(0.6);
    EXPECT_TRUE(pool->IsFree(go));

    // A template with its own ctrl keeps it (not marked as the manager's) and its settings.
    BhvParticlesCtrl* own = mgr->GetParticles("TestCtrl", false);
    EXPECT_FALSE(own->fromEffectManager);
    EXPECT_TRUE(own->FadeAnimation);
    EXPECT_EQ(own->particle->main.stopAction, ParticleSystemStopAction::None);

    LogCapture log;
    // An unknown name gives null, and the log names both the effect and the full path that was
    // tried.
    EXPECT_EQ(mgr->GetParticles("NoSuchFx"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchFx 对象池创建失败，不存在路径:sfx/NoSuchFx"));
}

TEST_F(ParticlesCtrlTest, ParticlesAtARootAreReusedPlacedAndRemoved) {
    EffectManager* mgr = Manager();
    GameObject* root = GameObject::Create("bomb");
    root->transform()->SetPosition({3, 4, 0});
    BhvParticlesCtrl* a = mgr->AddParticlesAt(root->transform(), "TestLoop");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), root->transform());
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 3.f);
    // The effect already under the root is found and returned, not taken from the pool a second
    // time.
    EXPECT_EQ(mgr->GetParticlesAt(root->transform(), "TestLoop"), a);
    EXPECT_EQ(mgr->AddParticlesAt(root->transform(), "TestLoop", {2, 2, 1}), a);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.f);
    // No TestCtrl is under the root yet, so here the same call creates one, which brings the child
    // count to two.
    BhvParticlesCtrl* b = mgr->GetParticlesAt(root->transform(), "TestCtrl");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(root->transform()->childCount(), 2);

    mgr->RemoveParticlesAt(root->transform(), "TestLoop");
    EXPECT_EQ(root->transform()->childCount(), 1);
    EXPECT_TRUE(mgr->poolFactory->pools.at("TestLoop")->IsFree(a->gameObject()));
    mgr->AddParticlesAt(root->transform(), "TestLoop");
    // The second effect sits one level deeper, under a plain object. RemoveAllParticlesAt must
    // reach it there, yet leave "inner" itself in place because it is not an effect.
    GameObject* inner = GameObject::Create("inner", root->transform());
    mgr->AddParticlesAt(inner->transform(), "TestLoop");
    mgr->RemoveAllParticlesAt(root->transform());
    EXPECT_EQ(root->transform()->childCount(), 1);  // only "inner" is left
    EXPECT_EQ(inner->transform()->childCount(), 0);

    // A pool the manager never made is not made for a return.
    GameObject* stray = GameObject::Create("stray");
    mgr->PutObject(stray, "Unknown");
    EXPECT_TRUE(stray->activeSelf());
    // Uses count rather than operator[], which would itself insert the missing entry into a map.
    EXPECT_EQ(mgr->poolFactory->pools.count("Unknown"), 0u);
}

// Three objects are made and one is put back. With a limit of 2 the free one is still handed out,
// the next request is refused because nothing is free and 3 exceeds 2, and a limit of 0 means no
// limit, so the last request succeeds.
TEST_F(ParticlesCtrlTest, CacheMaxRefusesOnlyWhenThePoolIsFullAndBusy) {
    EffectManager* mgr = Manager();
    std::vector<GameObject*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(mgr->GetObject("TestLoop"));
    mgr->PutObject(taken.back(), "TestLoop");  // cacheCount is refreshed on a return
    taken.pop_back();
    EXPECT_NE(mgr->GetObject("TestLoop", true, 2), nullptr);  // a free one exists
    EXPECT_EQ(mgr->GetObject("TestLoop", true, 2), nullptr);  // none free, 3 > 2
    EXPECT_NE(mgr->GetObject("TestLoop", true, 0), nullptr);
}

}  // namespace
