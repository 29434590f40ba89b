#pragma once
// Pools of the library, kept by one manager object that survives scene changes. Each pool is
// named by the resource path of its template (or by the template object's name).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "services/pool/Pool.h"

namespace VellUtils {

class PoolManager : public engine::Component {
public:
    // On first use makes "[PoolManager]" far out of view at (9999999, 9999999, 9999999), kept
    // across scene loads. Forgotten when its object is destroyed.
    static PoolManager* Instance();
    static bool HasInstance() { return static_cast<bool>(instance_); }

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

    static inline engine::Ref<PoolManager> instance_;
    std::unordered_map<std::string, std::unique_ptr<Pool>> pools_;
};

}  // namespace VellUtils
