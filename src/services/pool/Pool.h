#pragma once
// One pool of PoolManager: copies of a template under a root object named poolName + "Pool".
// It keeps at least one spare: when fewer than 2 objects are free at a take it adds one copy
// (INCREMENT) or as many copies as it already has (DOUBLE).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "services/pool/PoolFreeList.h"

namespace VellUtils {

class PoolObject;

enum class PoolInflationType { INCREMENT = 0, DOUBLE = 1 };

class Pool {
public:
    // Makes the root under parent holding one switched-off copy.
    Pool(std::string poolName, engine::GameObject* templ, engine::Transform* parent, PoolInflationType type);

    const std::string& poolName() const { return poolName_; }
    PoolInflationType inflationType() const { return type_; }
    engine::GameObject* root() const { return root_.Get(); }
    int freeCount() const { return static_cast<int>(free_.size()); }
    int inUseCount() const { return inUse_; }

    // A free object (switched on when autoActive); nullptr when no copy can be made.
    engine::GameObject* NextAvailableObject(bool autoActive = true);
    // Takes back an object of this pool; objects of another pool are refused with an error.
    void AddObjectToPool(PoolObject* po);

private:
    void Grow(int count);

    std::string poolName_;
    engine::Ref<engine::GameObject> template_;
    engine::Ref<engine::GameObject> root_;
    PoolInflationType type_;
    pool_detail::FreeList free_;
    int inUse_ = 0;
};

}  // namespace VellUtils
