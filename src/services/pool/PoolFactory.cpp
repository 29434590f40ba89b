/*
 * Looks pools up by name and builds the ones that are not there yet. Taking and returning both go
 * through GetPool, which falls back to CreatePool; that loads the template, sets up a holder
 * object and records the pool in the map. The map holds Refs, so Live can tell a destroyed pool
 * from a usable one.
 */
#include "services/pool/PoolFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

using namespace engine;

PoolFactory::PoolFactory(Transform* root, std::string resourceRootPath)
    : templateRootPath(std::move(resourceRootPath)), parent(root) {}

BhvEasyPool* PoolFactory::Live(const std::string& poolName) const {
    auto it = pools.find(poolName);
    return it == pools.end() ? nullptr : it->second.Get();
}

BhvEasyPool* PoolFactory::GetPool(const std::string& poolName) {
    if (BhvEasyPool* pool = Live(poolName)) return pool;
    return CreatePool(poolName, 3);
}

BhvEasyPool* PoolFactory::CreatePool(const std::string& poolName, int initCacheSize) {
    if (BhvEasyPool* pool = Live(poolName)) {
        Log::Info(poolName + " 对象池已生成，请勿重复创建");
        return pool;
    }
    // A pool destroyed with its scene is made again rather than handed out dead.
    pools.erase(poolName);
    const std::string path = templateRootPath + "/" + poolName;
    GameObject* templ = Prefabs::Load(path);
    // A failed load leaves no entry behind, so the next request for this name tries the load
    // again.
    if (!templ) {
        Log::Warning(poolName + " 对象池创建失败，不存在路径:" + path);
        return nullptr;
    }
    GameObject* holder = GameObject::Create(poolName, parent.Get());
    // Kept off while the component is added, so the pool cannot start before its template and copy
    // count are set.
    holder->SetActive(false);
    auto* pool = holder->AddComponent<BhvEasyPool>();
    pool->cloneObject = templ;
    pool->initCacheSize = initCacheSize;
    pools[poolName] = pool;
    // The pool starts now, with these settings, and makes its copies.
    holder->SetActive(true);
    return pool;
}

GameObject* PoolFactory::GetObjectFromPool(const std::string& poolName, int cacheMax) {
    BhvEasyPool* pool = GetPool(poolName);
    if (!pool) return nullptr;
    // With cacheMax 5 and nothing free, a cacheCount of 5 still passes and 6 is refused.
    if (cacheMax != 0 && !pool->HasFree() && pool->cacheCount > cacheMax) return nullptr;
    return pool->Get();
}

void PoolFactory::PutObject(GameObject* obj, const std::string& poolName) {
    if (!obj) return;
    // GetPool may build the pool just for this return.
    if (BhvEasyPool* pool = GetPool(poolName)) pool->Put(obj);
    else Destroy(obj);
}

void PoolFactory::ClearAll() {
    // The entries stay in the map, so later calls find the same pools again.
    for (auto& [name, ref] : pools) {
        if (BhvEasyPool* pool = ref.Get()) pool->ClearAll();
    }
}
