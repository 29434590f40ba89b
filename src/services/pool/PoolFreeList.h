#pragma once
// The free-object stack shared by the pool designs: last in first out, each object at most once,
// and objects destroyed while waiting in it are skipped instead of handed out.
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"

namespace pool_detail {

class FreeList {
public:
    // False (and nothing changes) when the object is missing, dying or already free.
    bool Push(engine::GameObject* obj);
    // The most recently pushed live object, or nullptr when none is left.
    engine::GameObject* Pop();
    // Drops dead entries from the top so the answer means "Pop will give something".
    bool HasFree();
    bool Contains(const engine::GameObject* obj) const;
    // Entries, dead ones included until they reach the top.
    std::size_t size() const { return entries_.size(); }
    const std::vector<engine::Ref<engine::GameObject>>& entries() const { return entries_; }
    void Clear();

private:
    std::vector<engine::Ref<engine::GameObject>> entries_;
    // Instance ids never repeat, so a dead entry's id can't be mistaken for a new object.
    std::vector<int> ids_;
    std::unordered_set<int> members_;
};

// Local scale, world rotation and world position of the template, as every taken object gets them.
void PlaceLikeTemplate(engine::Transform* t, const engine::Transform* templ);

}  // namespace pool_detail
