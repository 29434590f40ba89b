/*
 * Keeps finished objects switched off under the pool's own object and hands them out again,
 * copying a template when none is free. Get switches an object on, places it and then calls
 * OnRecycleGet; Put calls OnRecyclePut first, then switches it off and stacks it. Prefilling,
 * PutAll, FillChild and the delayed return all end in Put, so its checks cover them too.
 */
#include "services/pool/BhvEasyPool.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

using namespace engine;

// Prefilling depends on the children already present: with initCacheSize 5, five children still
// lead to five more copies, six lead to none.
void BhvEasyPool::Awake() {
    if (!cloneObject) TakeFirstChildAsTemplate();
    // A pool left without a template is given one later through Init.
    if (cloneObject && initCacheSize >= 1 && transform()->childCount() <= initCacheSize) MakeCopies(initCacheSize);
}

void BhvEasyPool::OnDestroy() { stack_.Clear(); }

void BhvEasyPool::TakeFirstChildAsTemplate() {
    if (transform()->childCount() == 0) return;
    GameObject* first = transform()->GetChild(0)->gameObject();
    first->SetActive(false);
    cloneObject = first;
}

GameObject* BhvEasyPool::MakeCopy() {
    GameObject* templ = cloneObject.Get();
    if (!templ) {
        Log::Error("BhvEasyPool " + name() + " has no cloneObject to copy");
        return nullptr;
    }
    GameObject* copy = Instantiate(templ, transform());
    if (copy) copy->SetName(templ->name());
    return copy;
}

void BhvEasyPool::MakeCopies(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        GameObject* copy = MakeCopy();
        if (!copy) return;
        // New copies are stored through Put as well, so a copy's OnRecyclePut runs before its
        // first OnRecycleGet.
        Put(copy);
    }
}

bool BhvEasyPool::Dying() const { return IsDestroying() || gameObject()->IsDestroying(); }

GameObject* BhvEasyPool::Get() {
    // Nothing may be placed under a pool that is going away: it would be left without a parent.
    if (Dying()) return nullptr;
    GameObject* obj = stack_.Pop();
    if (!obj) obj = MakeCopy();
    if (!obj) return nullptr;
    Ref<GameObject> ref(obj);
    obj->SetActive(true);
    if (!ref) return nullptr;  // an OnEnable destroyed it
    obj->transform()->SetParent(transform());
    if (const GameObject* templ = cloneObject.Get()) pool_detail::PlaceLikeTemplate(obj->transform(), templ->transform());
    if (IPoolRecycle* r = pool_detail::FindInterface<BhvEasyPool::IPoolRecycle>(obj)) r->OnRecycleGet();
    // Read through the Ref again, because OnRecycleGet may have destroyed the object; the caller
    // then gets nullptr.
    return ref.Get();
}

void BhvEasyPool::Put(GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    // The template is never handed out, or later copies would be made from a moved, live object.
    if (obj == cloneObject.Get()) return;
    // Put moves the object under the pool, so accepting one that stands above the pool would make
    // the hierarchy a loop.
    if (transform()->IsChildOf(obj->transform())) {
        Log::Error("BhvEasyPool " + name() + " cannot take in " + obj->name() + ", which holds the pool itself");
        return;
    }
    if (Dying()) {
        // As for a kind without a pool.
        Destroy(obj);
        return;
    }
    // OnRecyclePut and switching off both run component code that may destroy obj, so the Ref is
    // tested after each.
    Ref<GameObject> ref(obj);
    if (IPoolRecycle* r = pool_detail::FindInterface<BhvEasyPool::IPoolRecycle>(obj)) r->OnRecyclePut();
    if (!ref || obj->IsDestroying()) return;
    obj->SetActive(false);
    if (!ref) return;
    if (obj->transform()->parent() != transform()) obj->transform()->SetParent(transform());
    stack_.Push(obj);
    cacheCount = transform()->childCount();
}

void BhvEasyPool::Put(GameObject* obj, float time) {
    if (!obj) return;
    StartRoutine(PutLater(Ref<GameObject>(obj), time));
}

Routine BhvEasyPool::PutLater(Ref<GameObject> obj, float time) {
    co_await Wait(time);
    // If the object was destroyed during the wait, the Ref yields nullptr, which Put ignores.
    Put(obj.Get());
}

void BhvEasyPool::Init(GameObject* templ, std::int32_t size) {
    if (templ) cloneObject = templ;
    else TakeFirstChildAsTemplate();
    initCacheSize = size;
    MakeCopies(size);
}

void BhvEasyPool::PutAll() {
    // Collected before any return, as Refs, because one object's OnRecyclePut may destroy another
    // that is still waiting.
    std::vector<Ref<GameObject>> on;
    for (Transform* child : transform()->children()) {
        if (child->gameObject()->activeSelf()) on.emplace_back(child->gameObject());
    }
    for (auto& ref : on) Put(ref.Get());
}

void BhvEasyPool::ClearAll() {
    stack_.Clear();
    const GameObject* templ = cloneObject.Get();
    std::vector<GameObject*> doomed;
    for (Transform* child : transform()->children()) {
        if (child->gameObject() != templ) doomed.push_back(child->gameObject());
    }
    for (GameObject* g : doomed) Destroy(g);
}

void BhvEasyPool::FillChild(Transform* layout, int maxCount) {
    if (!layout) {
        Log::Error("BhvEasyPool.FillChild: layout is missing (" + name() + ")");
        return;
    }
    if (maxCount < 0) maxCount = 0;
    const int count = layout->childCount();
    if (count > maxCount) {
        // Collected first because each Put takes a child out of layout and shifts the later
        // indices: with 5 children and maxCount 3, indices 3 and 4 are returned.
        std::vector<Ref<GameObject>> extra;
        for (int i = maxCount; i < count; ++i) extra.emplace_back(layout->GetChild(i)->gameObject());
        for (auto& ref : extra) {
            GameObject* g = ref.Get();
            if (!g) continue;
            g->SetActive(false);
            Put(g);  // moves it from the layout back under the pool
        }
        return;
    }
    const GameObject* templ = cloneObject.Get();
    for (int i = count; i < maxCount; ++i) {
        GameObject* g = Get();
        // When Get has nothing to give, layout keeps what was added so far, fewer than maxCount.
        if (!g) return;
        if (templ) g->SetName(templ->name());
        g->transform()->SetParent(layout, false);
    }
}
