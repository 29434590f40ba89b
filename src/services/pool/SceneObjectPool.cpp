/*
 * Hands out copies of a template and takes them back through a free stack. Get pops a waiting copy
 * or makes one, switches it on, places it and then tells its IPoolRecycle; Put tells the component
 * first, then switches the object off, parents it and pushes it. Engine calls and callbacks on the
 * way may destroy the object, so a Ref is checked after them.
 */
#include "services/pool/SceneObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "services/pool/IPoolRecycle.h"

using namespace engine;

namespace VellUtils {

SceneObjectPool::SceneObjectPool(GameObject* templ, Transform* parentTransform, int cache, int maxCount)
    : cloneObject(templ), parent(parentTransform), cacheCount(cache), maxPoolCount(maxCount) {
    if (!cloneObject && parentTransform && parentTransform->childCount() > 0) {
        GameObject* first = parentTransform->GetChild(0)->gameObject();
        first->SetActive(false);
        cloneObject = first;
    }
    if (!cloneObject) return;
    // Goes through Put, so new copies get OnRecyclePut before their first OnRecycleGet.
    for (int i = 0; i < cacheCount; ++i) {
        if (GameObject* copy = MakeCopy()) Put(copy);
    }
}

GameObject* SceneObjectPool::MakeCopy() {
    GameObject* templ = cloneObject.Get();
    GameObject* copy = Instantiate(templ, parent.Get());
    if (!copy) return nullptr;
    copy->SetName(templ->name());
    made_.emplace_back(copy);
    return copy;
}

// No parent counts as not dying, which lets a pool without one work.
bool SceneObjectPool::ParentDying() const {
    const Transform* home = parent.Get();
    return home && home->gameObject()->IsDestroying();
}

GameObject* SceneObjectPool::Get() {
    if (ParentDying()) return nullptr;
    GameObject* templ = cloneObject.Get();
    // Popped before the template is checked, so waiting copies can still be used after the
    // template is gone.
    GameObject* obj = stack_.Pop();
    if (!obj) {
        if (!templ) {
            Log::Warning("CloneObject Is Null!");
            return nullptr;
        }
        obj = MakeCopy();
        if (!obj) return nullptr;
    }
    Ref<GameObject> ref(obj);
    obj->SetActive(true);
    if (!ref) return nullptr;
    obj->transform()->SetParent(parent.Get());
    if (templ) pool_detail::PlaceLikeTemplate(obj->transform(), templ->transform());
    // Called once the object is on and placed, so a position set by the callback is kept.
    if (IPoolRecycle* r = pool_detail::FindInterface<IPoolRecycle>(obj)) r->OnRecycleGet();
    return ref.Get();
}

void SceneObjectPool::Put(GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    if (obj == cloneObject.Get()) return;  // never handed out: copies are made from it
    // Parenting obj under home would close a loop, as home lies beneath obj.
    if (const Transform* home = parent.Get(); home && home->IsChildOf(obj->transform())) {
        Log::Error("SceneObjectPool cannot take in " + obj->name() + ", which holds the pool itself");
        return;
    }
    if (ParentDying()) {
        // Parenting it under an object that is going away would leave it without a parent.
        Destroy(obj);
        return;
    }
    Ref<GameObject> ref(obj);
    if (IPoolRecycle* r = pool_detail::FindInterface<IPoolRecycle>(obj)) r->OnRecyclePut();
    if (!ref || obj->IsDestroying()) return;
    obj->SetActive(false);
    if (!ref) return;
    Transform* home = parent.Get();
    if (obj->transform()->parent() != home) obj->transform()->SetParent(home);
    stack_.Push(obj);
}

void SceneObjectPool::PutAll() {
    std::vector<Ref<GameObject>> on;
    if (Transform* home = parent.Get()) {
        for (Transform* child : home->children()) {
            if (child->gameObject()->activeSelf()) on.emplace_back(child->gameObject());
        }
    } else {
        // Empty Refs must go first, as the loop below uses each one unchecked.
        std::erase_if(made_, [](const Ref<GameObject>& r) { return !r; });
        for (auto& r : made_) {
            if (r->activeSelf()) on.push_back(r);
        }
    }
    // Collected beforehand because Put can change the child list or destroy objects; Put skips the
    // template if it is among them.
    for (auto& ref : on) Put(ref.Get());
}

// Objects in use are untouched. Without destroyAll the free ones stay switched off where they are,
// but Get no longer finds them.
void SceneObjectPool::Clear(bool destroyAll) {
    if (destroyAll) {
        for (const auto& ref : stack_.entries()) {
            if (GameObject* g = ref.Get()) Destroy(g);
        }
    }
    stack_.Clear();
}

}  // namespace VellUtils
