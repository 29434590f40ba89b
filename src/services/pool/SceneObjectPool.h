#pragma once
// A pool as a plain object: copies of a template kept switched off under a parent, taken and
// returned like BhvEasyPool's (newest first, growing by one when empty).
#include <vector>

#include "engine/core/GameObject.h"
#include "services/pool/PoolFreeList.h"

namespace VellUtils {

class SceneObjectPool {
public:
    // The template is the given one or else the first child of parent (switched off); makes
    // cacheCount copies under parent. maxPoolCount is kept for callers and not enforced.
    explicit SceneObjectPool(engine::GameObject* templ, engine::Transform* parent = nullptr, int cacheCount = 3,
                             int maxPoolCount = -1);

    engine::Ref<engine::GameObject> cloneObject;
    engine::Ref<engine::Transform> parent;
    int cacheCount;
    int maxPoolCount;

    // nullptr with the warning "CloneObject Is Null!" when there is no template.
    engine::GameObject* Get();
    void Put(engine::GameObject* obj);
    // Returns every switched-on object under the parent (every switched-on copy without one).
    void PutAll();
    // Destroys the free objects when destroyAll, and forgets them either way.
    void Clear(bool destroyAll = true);

    const std::vector<engine::Ref<engine::GameObject>>& stack() const { return stack_.entries(); }

private:
    engine::GameObject* MakeCopy();
    bool ParentDying() const;

    pool_detail::FreeList stack_;
    // Without a parent there are no children to look at, so PutAll walks the copies made here.
    std::vector<engine::Ref<engine::GameObject>> made_;
};

}  // namespace VellUtils
