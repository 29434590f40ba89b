#pragma once
// Pools made on demand from templates loaded by resource path (templateRootPath + "/" + name),
// each under its own new object beneath `parent`.
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "services/pool/BhvEasyPool.h"

class PoolFactory {
public:
    explicit PoolFactory(engine::Transform* root, std::string resourceRootPath = "");

    std::unordered_map<std::string, engine::Ref<BhvEasyPool>> pools;
    std::string templateRootPath;
    engine::Ref<engine::Transform> parent;

    // The named pool, made with 3 copies on first use; nullptr when its template is missing.
    BhvEasyPool* GetPool(const std::string& poolName);
    BhvEasyPool* CreatePool(const std::string& poolName, int initCacheSize = 3);
    // An object of the named pool; nullptr when the pool cannot be made, or when cacheMax is not 0,
    // nothing is free and the pool already holds more than cacheMax objects.
    engine::GameObject* GetObjectFromPool(const std::string& poolName, int cacheMax = 0);
    // Returns obj to the named pool; when that pool cannot be made obj is destroyed.
    void PutObject(engine::GameObject* obj, const std::string& poolName);
    void ClearAll();

private:
    BhvEasyPool* Live(const std::string& poolName) const;
};
