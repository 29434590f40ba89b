/*
 * Hands out named effect objects from a pool factory, attaches them to transforms and puts them
 * back. GetObject is the common way out and PutObject the common way back, with the pool name as
 * key in both directions. StripClone keeps an object's name equal to that key, which the lookup by
 * child name and the return by object name rely on. Awake must have run first, as it creates the
 * factory.
 */
#include "game/props/EffectManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

void EffectManager::Awake() {
    // The newest manager wins; the warning is skipped when the old one is already being destroyed.
    if (EffectManager* other = Instace.Get(); other && other != this && !other->IsDestroying()) {
        Log::Warning("EffectManager: a second manager on " + name() + " replaces the one on " + other->name());
    }
    Instace = this;
    poolFactory = std::make_unique<PoolFactory>(transform(), kTemplateRoot);
}

void EffectManager::OnDestroy() {
    // A manager that has been replaced must not clear the reference to its successor.
    if (Instace.Get() == this) Instace.Reset();
}

void EffectManager::StripClone(GameObject* go) {
    std::string n = go->name();
    const std::string clone = "(Clone)";
    // Removes every occurrence: "Spark(Clone)(Clone)" becomes "Spark".
    for (auto at = n.find(clone); at != std::string::npos; at = n.find(clone)) n.erase(at, clone.size());
    go->SetName(n);
}

Transform* EffectManager::ChildNamed(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (Transform* child : root->children()) {
        // Looks at direct children only. One that is being destroyed is passed over, so it can't
        // be reused.
        if (child->gameObject()->name() == name && !child->gameObject()->IsDestroying()) return child;
    }
    return nullptr;
}

GameObject* EffectManager::GetObject(const std::string& name, bool /*usePool*/, int cacheMax) {
    GameObject* go = poolFactory ? poolFactory->GetObjectFromPool(name, cacheMax) : nullptr;
    if (!go) return nullptr;
    StripClone(go);
    return go;
}

BhvParticlesCtrl* EffectManager::GetParticles(const std::string& name, bool usePool, int cacheMax) {
    GameObject* go = GetObject(name, usePool, cacheMax);
    if (!go) return nullptr;
    auto* ctrl = go->GetComponent<BhvParticlesCtrl>();
    if (!ctrl) {
        ctrl = go->AddComponent<BhvParticlesCtrl>();
        // Set just for a controller added here, so that Recycle brings it back to this manager;
        // one already on the object keeps its own setting.
        ctrl->fromEffectManager = true;
    }
    // With usePool false the stop report is off, and the caller has to put the object back.
    ctrl->SetAutoRecycle(usePool);
    return ctrl;
}

BhvParticlesCtrl* EffectManager::AddParticlesAt(Transform* root, const std::string& poolName, const Vector3& scale) {
    if (!root) return nullptr;
    BhvParticlesCtrl* ctrl = nullptr;
    // An effect of this name already under root is reused, so repeated calls don't pile up copies.
    if (Transform* child = ChildNamed(root, poolName)) ctrl = child->gameObject()->GetComponent<BhvParticlesCtrl>();
    if (!ctrl) ctrl = GetParticles(poolName, true, 0);
    if (!ctrl) return nullptr;
    Transform* t = ctrl->transform();
    t->SetParent(root, false);
    // A zero scale stands for the default of 1; GetParticlesAt relies on this.
    t->SetLocalScale(scale == Vector3(0, 0, 0) ? Vector3(1, 1, 1) : scale);
    t->SetLocalPosition({0, 0, 0});
    // The identity rotation, with w first.
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    return ctrl;
}

BhvParticlesCtrl* EffectManager::GetParticlesAt(Transform* root, const std::string& poolName) {
    if (Transform* child = ChildNamed(root, poolName)) {
        // An effect already there is returned with its transform untouched, whereas AddParticlesAt
        // would reset it.
        if (auto* ctrl = child->gameObject()->GetComponent<BhvParticlesCtrl>()) return ctrl;
    }
    return AddParticlesAt(root, poolName, {0, 0, 0});
}

void EffectManager::PutObject(GameObject* obj, const std::string& name) {
    if (!obj || !poolFactory) return;
    auto it = poolFactory->pools.find(name);
    // An object whose name has no pool is left where it is.
    if (it == poolFactory->pools.end()) return;
    if (BhvEasyPool* pool = it->second.Get()) pool->Put(obj);
}

void EffectManager::PutParticles(BhvParticlesCtrl* particle, const std::string& name) {
    if (particle) PutObject(particle->gameObject(), name);
}

void EffectManager::RemoveParticlesAt(Transform* root, const std::string& poolName) {
    if (!root || root->childCount() == 0) return;
    if (Transform* child = ChildNamed(root, poolName)) PutObject(child->gameObject(), poolName);
}

void EffectManager::RemoveAllParticlesAt(Transform* root) {
    if (!root) return;
    // Gathered first, because putting an object back may move it out of the hierarchy being
    // walked.
    std::vector<Ref<BhvParticlesCtrl>> found;
    for (BhvParticlesCtrl* ctrl : root->gameObject()->GetComponentsInChildren<BhvParticlesCtrl>(true)) {
        // The root's own controller is left out; only effects below it are put back.
        if (ctrl->gameObject() != root->gameObject()) found.emplace_back(ctrl);
    }
    for (auto& ref : found) {
        if (BhvParticlesCtrl* ctrl = ref.Get()) PutParticles(ctrl, ctrl->gameObject()->name());
    }
}
