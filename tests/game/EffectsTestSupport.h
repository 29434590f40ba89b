#pragma once
// Scene pools of particle templates for the effect tests: an EasyPoolMgr whose pools are built
// from given template builders, and particle systems with chosen start lifetimes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/EasyPoolMgr.h"
#include "support/EngineFixture.h"

namespace fxtest {

using namespace engine;
using Builder = std::function<void(GameObject&)>;

// A one-shot system: a burst at its start, no loop, started by whoever plays it.
inline ParticleSystem* AddBurst(GameObject& go, MinMaxCurve lifetime) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = 1.f;
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.f, 10.f, 1, 0.01f, 1.f}};
    return ps;
}

inline GameObject* Child(GameObject& parent, const std::string& name) {
    return GameObject::Create(name, parent.transform());
}

class EffectsTest : public jjtest::EngineTest {
protected:
    // The scene's pool manager with one pool per entry, its template built by the builder.
    EasyPoolMgr* MakePools(const std::map<std::string, Builder>& templates) {
        GameObject* root = GameObject::Create("PoolMgr");
        root->SetActive(false);
        for (const auto& [name, build] : templates) {
            GameObject* holder = GameObject::Create(name, root->transform());
            GameObject* templ = GameObject::Create(name, holder->transform());
            build(*templ);
            holder->AddComponent<BhvEasyPool>()->initCacheSize = 2;
        }
        auto* mgr = root->AddComponent<EasyPoolMgr>();
        root->SetActive(true);
        return mgr;
    }
    BhvEasyPool* Pool(const std::string& name) { return EasyPoolMgr::I->FindPool(name); }
};

}  // namespace fxtest
