#pragma once
// The free-object stack shared by the pool designs: last in first out, each object at most once,
// and objects destroyed while waiting in it are skipped instead of handed out.
#include <algorithm>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace pool_detail {

// A set of instance ids (all positive) in one flat table, so steady-state takes and returns
// allocate nothing.
class IdSet {
public:
    bool Insert(int id);
    void Erase(int id);
    bool Contains(int id) const;
    void Clear();

private:
    static constexpr int kEmpty = 0, kGone = -1;
    std::size_t Slot(int id) const;
    void Rehash(std::size_t capacity);
    std::vector<int> slots_;
    std::size_t used_ = 0;  // live ids and tombstones
    std::size_t live_ = 0;
};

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
    IdSet members_;
};

// Local scale, world rotation and world position of the template, as every taken object gets them.
void PlaceLikeTemplate(engine::Transform* t, const engine::Transform* templ);

// The first live component of obj implementing the interface I, or nullptr. Pooled objects are
// checked on every take and return, and most of their components implement nothing of the kind,
// so whether a component type implements I is worked out once per type.
template <class I>
I* FindInterface(const engine::GameObject* obj) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    for (const auto& c : obj->components()) {
        if (c->IsDestroying()) continue;
        const std::type_info* type = &typeid(*c);
        auto it = std::find_if(known.begin(), known.end(), [type](const auto& k) { return k.first == type; });
        if (it == known.end()) {
            known.emplace_back(type, dynamic_cast<I*>(c.get()) != nullptr);
            it = known.end() - 1;
        }
        if (it->second) return dynamic_cast<I*>(c.get());
    }
    return nullptr;
}

}  // namespace pool_detail
