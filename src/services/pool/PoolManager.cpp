/*
 * Routes takes and returns to named pools. GetFromPool finds a pool by the name it is given,
 * optionally making it through InitPool, while PutToPool reads the name from the object's
 * PoolObject. Both InitPool forms end in AddPool, which builds the Pool under this manager's
 * transform. A pool whose root is gone counts as missing throughout, so its entry can be replaced.
 */
#include "services/pool/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "services/pool/PoolObject.h"

using namespace engine;

namespace VellUtils {

void PoolManager::Awake() { transform()->SetPosition(Vector3(9999999.f, 9999999.f, 9999999.f)); }

// Drops the Pool records; Pool itself does not destroy its root, which was created under this
// transform.
void PoolManager::OnDestroy() { pools_.clear(); }

Pool* PoolManager::FindPool(const std::string& poolName) const {
    auto it = pools_.find(poolName);
    return it == pools_.end() ? nullptr : it->second.get();
}

bool PoolManager::AddPool(const std::string& poolName, GameObject* templ, PoolInflationType type) {
    // A live pool stays as it is, even if templ or type differ from those it was made with.
    if (Pool* existing = FindPool(poolName); existing && existing->root()) return true;
    pools_[poolName] = std::make_unique<Pool>(poolName, templ, transform(), type);
    return true;
}

bool PoolManager::InitPool(const std::string& loadPath, int /*size*/, PoolInflationType type) {
    if (Pool* existing = FindPool(loadPath); existing && existing->root()) return true;
    GameObject* templ = Prefabs::Load(loadPath);
    if (!templ) {
        Log::Error("PoolManager: no template to pool at " + loadPath);
        return false;
    }
    return AddPool(loadPath, templ, type);
}

bool PoolManager::InitPool(GameObject* templ, int /*size*/, PoolInflationType type) {
    if (!templ) {
        Log::Error("PoolManager: the template to pool is null");
        return false;
    }
    // Two templates with the same name therefore share the pool of the first.
    return AddPool(templ->name(), templ, type);
}

GameObject* PoolManager::GetFromPool(const std::string& poolName, bool autoActive, int autoCreate) {
    Pool* pool = FindPool(poolName);
    if ((!pool || !pool->root()) && autoCreate > 0) {
        // The name is used as a resource path here, so a pool made from a template object comes
        // back only if its name is also a valid path.
        InitPool(poolName, autoCreate);
        pool = FindPool(poolName);
    }
    if (!pool || !pool->root()) {
        Log::Error("PoolManager: no pool named " + poolName);
        return nullptr;
    }
    return pool->NextAvailableObject(autoActive);
}

void PoolManager::PutToPool(GameObject* go) {
    if (!go || go->IsDestroying()) return;
    auto* po = go->GetComponent<PoolObject>();
    if (!po) {
        Log::Error("PoolManager: " + go->name() + " does not come from a pool");
        return;
    }
    Pool* pool = FindPool(po->poolName);
    // The object is left as it was, neither switched off nor destroyed.
    if (!pool || !pool->root()) {
        Log::Error("PoolManager: no pool named " + po->poolName + " for " + go->name());
        return;
    }
    pool->AddObjectToPool(po);
}

}  // namespace VellUtils
