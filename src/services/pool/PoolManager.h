#pragma once
// Pools of the library, kept by one manager object that survives scene changes. Each pool is
// named by the resource path of its template (or by the template object's name).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "services/SingletonComponent.h"
#include "services/pool/Pool.h"

namespace VellUtils {

// Instance() makes "[PoolManager]" on first use, kept across scene loads; it moves itself far out
// of view so its pooled objects are never seen.
class PoolManager : public SingletonComponent<PoolManager> {
public:
    void Awake() override;
    void OnDestroy() override;

    // Makes the pool of the template at resource path loadPath; size is accepted for callers but
    // a new pool always starts with one copy. False (with an error) when there is no template.
    bool InitPool(const std::string& loadPath, int size, PoolInflationType type = PoolInflationType::DOUBLE);
    // The same for a given template, keyed by its name.
    bool InitPool(engine::GameObject* templ, int size, PoolInflationType type = PoolInflationType::DOUBLE);
    // An object of the pool; a missing pool is made first when autoCreate is above 0.
    engine::GameObject* GetFromPool(const std::string& poolName, bool autoActive = true, int autoCreate = 0);
    // Returns go to the pool named in its PoolObject.
    void PutToPool(engine::GameObject* go);

    Pool* FindPool(const std::string& poolName) const;

private:
    bool AddPool(const std::string& poolName, engine::GameObject* templ, PoolInflationType type);

    std::unordered_map<std::string, std::unique_ptr<Pool>> pools_;
};

}  // namespace VellUtils
