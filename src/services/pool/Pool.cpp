/*
 * Makes copies of a template and moves them between a stack of free objects and use. The
 * constructor creates the root and the first copy; a take grows the stack if it runs low, pops a
 * copy and counts it in inUse_, and a return reverses that. PoolObject::isPooled follows these
 * moves and must change together with the stack.
 */
#include "services/pool/Pool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "services/pool/PoolObject.h"

using namespace engine;

namespace VellUtils {

Pool::Pool(std::string poolName, GameObject* templ, Transform* parent, PoolInflationType type)
    : poolName_(std::move(poolName)), template_(templ), type_(type) {
    root_ = GameObject::Create(poolName_ + "Pool", parent);
    Grow(1);
}

void Pool::Grow(int count) {
    GameObject* templ = template_.Get();
    GameObject* root = root_.Get();
    // Adds nothing, without a message, once the template or root is gone; a take then uses up what
    // is free and ends in nullptr.
    if (!templ || !root || root->IsDestroying()) return;
    for (int i = 0; i < count; ++i) {
        GameObject* copy = Instantiate(templ, root->transform());
        if (!copy) return;
        copy->SetName(templ->name());
        auto* po = copy->GetComponent<PoolObject>();
        if (!po) po = copy->AddComponent<PoolObject>();
        po->poolName = poolName_;
        copy->SetActive(false);
        po->isPooled = true;
        free_.Push(copy);
    }
}

GameObject* Pool::NextAvailableObject(bool autoActive) {
    // HasFree comes first because it drops dead entries from the top, which size() would still
    // count.
    if (!free_.HasFree() || free_.size() < 2) {
        const int have = static_cast<int>(free_.size()) + inUse_;
        // With 1 free and 3 in use, DOUBLE adds 4, so 4 stay free after this take; INCREMENT would
        // leave 1.
        Grow(type_ == PoolInflationType::INCREMENT ? 1 : std::max(1, have));
    }
    GameObject* obj = free_.Pop();
    if (!obj) return nullptr;
    ++inUse_;
    if (auto* po = obj->GetComponent<PoolObject>()) po->isPooled = false;
    if (autoActive) obj->SetActive(true);
    return obj;
}

void Pool::AddObjectToPool(PoolObject* po) {
    if (!po) return;
    GameObject* obj = po->gameObject();
    if (po->poolName != poolName_) {
        Log::Error("Trying to add object to incorrect pool " + obj->name() + " " + poolName_);
        return;
    }
    if (po->isPooled || free_.Contains(obj)) return;  // already back: returning twice is harmless
    if (GameObject* root = root_.Get(); !root || root->IsDestroying()) {
        // The pool is gone or going: the object has nowhere to wait.
        Destroy(obj);
        return;
    }
    // Marked before switching off, so a second return made during SetActive would stop at the
    // check above.
    po->isPooled = true;
    obj->SetActive(false);
    if (GameObject* root = root_.Get(); root && obj->transform()->parent() != root->transform()) {
        obj->transform()->SetParent(root->transform());
    }
    free_.Push(obj);
    // The floor at 0 matters because a negative count would shrink the step by which DOUBLE grows.
    inUse_ = std::max(0, inUse_ - 1);
}

}  // namespace VellUtils
