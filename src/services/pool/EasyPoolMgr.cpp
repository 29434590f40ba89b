#include "services/pool/EasyPoolMgr.h"

#include <vector>

#include "engine/core/Log.h"

using namespace engine;

void EasyPoolMgr::Awake() {
    I = this;
    init();
}

void EasyPoolMgr::OnDestroy() {
    // If another manager has since put itself in I, the destruction of this one must not empty the
    // slot.
    if (I.Get() == this) I.Reset();
}

void EasyPoolMgr::init() {
    for (Transform* child : transform()->children()) {
        auto* pool = child->gameObject()->GetComponent<BhvEasyPool>();
        if (!pool) continue;
        auto [it, added] = ht.try_emplace(child->gameObject()->name(), pool);
        if (!added && it->second.Get() != pool) {
            // Two pools of one name would make one of them unreachable: keep the first.
            Log::Error("EasyPoolMgr: a second pool named " + child->gameObject()->name() + " is ignored");
        }
    }
}

BhvEasyPool* EasyPoolMgr::FindPool(const std::string& type) const {
    // Uses find rather than [], so asking for an unknown name adds no empty entry.
    auto it = ht.find(type);
    return it == ht.end() ? nullptr : it->second.Get();
}

GameObject* EasyPoolMgr::GetTarget(const std::string& type) {
    BhvEasyPool* pool = FindPool(type);
    return pool ? pool->Get() : nullptr;
}

void EasyPoolMgr::PutTarget(const std::string& type, GameObject* target) {
    if (!target) return;
    if (BhvEasyPool* pool = FindPool(type)) pool->Put(target);
    else Destroy(target);
}

void EasyPoolMgr::PutAll(const std::string& type, GameObject* target) {
    if (!target) return;
    // Over a snapshot: a child that cannot leave target (target is the pool itself, or the child
    // is being destroyed) must not keep the loop going forever.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : target->transform()->children()) children.emplace_back(child->gameObject());
    BhvEasyPool* pool = FindPool(type);
    for (auto& ref : children) {
        GameObject* g = ref.Get();
        // Handling an earlier child may have destroyed this one, which leaves its Ref empty.
        if (!g) continue;
        if (pool) pool->Put(g);
        else Destroy(g);
    }
}

GameObject* EasyPoolMgr::TryTake(const std::string& type) {
    EasyPoolMgr* mgr = I.Get();
    return mgr ? mgr->GetTarget(type) : nullptr;
}

GameObject* EasyPoolMgr::Take(const std::string& type, std::string_view who, LogLevel level) {
    GameObject* g = TryTake(type);
    if (!g) {
        std::string line(who);
        line += line.empty() ? "no object from the pool " : ": no object from the pool ";
        line += type;
        Log::Write(level, line);
    }
    return g;
}

void EasyPoolMgr::Return(const std::string& type, GameObject* target) {
    if (!target) return;
    if (EasyPoolMgr* mgr = I.Get()) mgr->PutTarget(type, target);
    else Destroy(target);
}

bool EasyPoolMgr::ReturnIfPooled(const std::string& type, GameObject* target) {
    EasyPoolMgr* mgr = I.Get();
    // The pool is checked before PutTarget, which would destroy target without one; the caller
    // keeps target on false.
    if (!target || !mgr || !mgr->FindPool(type)) return false;
    mgr->PutTarget(type, target);
    return true;
}
