#include "services/pool/PoolFreeList.h"

namespace pool_detail {

bool FreeList::Push(engine::GameObject* obj) {
    if (!obj || obj->IsDestroying()) return false;
    if (!members_.insert(obj->GetInstanceID()).second) return false;
    entries_.emplace_back(obj);
    ids_.push_back(obj->GetInstanceID());
    return true;
}

engine::GameObject* FreeList::Pop() {
    while (!entries_.empty()) {
        engine::GameObject* obj = entries_.back().Get();
        members_.erase(ids_.back());
        entries_.pop_back();
        ids_.pop_back();
        if (obj && !obj->IsDestroying()) return obj;
    }
    return nullptr;
}

bool FreeList::HasFree() {
    while (!entries_.empty()) {
        const engine::GameObject* obj = entries_.back().Get();
        if (obj && !obj->IsDestroying()) return true;
        members_.erase(ids_.back());
        entries_.pop_back();
        ids_.pop_back();
    }
    return false;
}

bool FreeList::Contains(const engine::GameObject* obj) const {
    return obj && members_.count(obj->GetInstanceID()) > 0;
}

void FreeList::Clear() {
    entries_.clear();
    ids_.clear();
    members_.clear();
}

void PlaceLikeTemplate(engine::Transform* t, const engine::Transform* templ) {
    t->SetLocalScale(templ->localScale());
    t->SetRotation(templ->rotation());
    t->SetPosition(templ->position());
}

}  // namespace pool_detail
