#pragma once
// One pool of the game: finished objects wait switched off under the pool's object and are
// handed out again, newest first. The pool never refuses while it has a template: when no object
// is free it makes exactly one more copy.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "services/pool/PoolFreeList.h"

class BhvEasyPool : public engine::Component {
public:
    // Implemented by a component of a pooled object that wants to hear when it is taken and returned.
    class IPoolRecycle {
    public:
        virtual ~IPoolRecycle() = default;
        virtual void OnRecycleGet() = 0;
        virtual void OnRecyclePut() = 0;
    };

    // The template copies are made from; the first child when not set before the pool starts.
    engine::Ref<engine::GameObject> cloneObject;
    // Children of the pool object as of the last return (template and handed-out objects still
    // parented here included).
    std::int32_t cacheCount = 0;
    // Copies made when the pool starts.
    std::int32_t initCacheSize = 5;

    void Awake() override;
    void OnDestroy() override;

    // An object switched on under the pool, placed like the template; nullptr only without a template.
    engine::GameObject* Get();
    // Switches the object off and keeps it for reuse; nothing for a missing object.
    void Put(engine::GameObject* obj);
    // The same after `time` seconds, unless the pool is destroyed (or switched off) first.
    void Put(engine::GameObject* obj, float time);
    // Sets the template (the first child, switched off, when none is given) and makes
    // initCacheSize copies at once.
    void Init(engine::GameObject* cloneObject, std::int32_t initCacheSize = 5);
    // Returns every switched-on child of the pool.
    void PutAll();
    // Forgets the free objects and destroys every child except the template.
    void ClearAll();
    // Makes layout have exactly maxCount children, returning the extra ones or taking the missing.
    void FillChild(engine::Transform* layout, int maxCount);

    // The free objects, most recent last.
    const std::vector<engine::Ref<engine::GameObject>>& stack() const { return stack_.entries(); }
    bool HasFree() { return stack_.HasFree(); }
    bool IsFree(const engine::GameObject* obj) const { return stack_.Contains(obj); }

private:
    bool Dying() const;
    void TakeFirstChildAsTemplate();
    void MakeCopies(std::int32_t count);
    engine::GameObject* MakeCopy();
    engine::Routine PutLater(engine::Ref<engine::GameObject> obj, float time);

    pool_detail::FreeList stack_;
};
