/*
 * Keeps free objects in a stack and their ids in a hash set that answers quickly whether an object
 * is already waiting. FreeList holds entries_ and ids_ in step, index by index, and adds to or
 * removes from members_ with them. IdSet resolves collisions by stepping to the next slot, and
 * marks erased slots so that these searches still work.
 */
#include "services/pool/PoolFreeList.h"

#include <cstdint>

namespace pool_detail {

// Needs a non-empty table. In 16 slots the ids 1, 2 and 3 land in 9, 2 and 11.
std::size_t IdSet::Slot(int id) const {
    // Fibonacci hashing spreads consecutive ids; the table size is a power of two.
    return static_cast<std::size_t>(static_cast<std::uint32_t>(id) * 2654435769u) & (slots_.size() - 1);
}

// Capacity must be a power of two for the mask in Slot. Tombstones are not carried over, so used_
// equals live_ afterwards.
void IdSet::Rehash(std::size_t capacity) {
    std::vector<int> old = std::move(slots_);
    slots_.assign(capacity, kEmpty);
    used_ = 0;
    live_ = 0;
    for (int id : old) {
        if (id > 0) Insert(id);
    }
}

bool IdSet::Insert(int id) {
    // Keeps the table at most half used, which guarantees the empty slot that ends every search.
    // With 8 of 16 used the next insert rehashes: 8 live ids need 36 and get 64 slots, but 2 live
    // ids among tombstones need 12 and stay at 16.
    if ((used_ + 1) * 2 > slots_.size()) {
        // Sized by the live ids, so tombstones left by ever-new ids don't make it grow for ever.
        std::size_t capacity = 16;
        while (capacity < (live_ + 1) * 4) capacity *= 2;
        Rehash(capacity);
    }
    std::size_t i = Slot(id);
    std::size_t reuse = slots_.size();
    for (;; i = (i + 1) & (slots_.size() - 1)) {
        const int v = slots_[i];
        if (v == id) return false;
        // The first tombstone is only remembered, since id may still sit further along. Filling it
        // leaves used_ alone, as tombstones are counted there already.
        if (v == kGone && reuse == slots_.size()) reuse = i;
        if (v == kEmpty) break;
    }
    if (reuse != slots_.size()) {
        slots_[reuse] = id;
    } else {
        slots_[i] = id;
        ++used_;
    }
    ++live_;
    return true;
}

void IdSet::Erase(int id) {
    if (slots_.empty()) return;
    for (std::size_t i = Slot(id);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == id) {
            // Marking it empty would cut off ids that had stepped past this slot.
            slots_[i] = kGone;
            --live_;
            return;
        }
        if (slots_[i] == kEmpty) return;
    }
}

bool IdSet::Contains(int id) const {
    if (slots_.empty()) return false;
    for (std::size_t i = Slot(id);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == id) return true;
        if (slots_[i] == kEmpty) return false;
    }
}

void IdSet::Clear() {
    std::fill(slots_.begin(), slots_.end(), kEmpty);
    used_ = 0;
    live_ = 0;
}

bool FreeList::Push(engine::GameObject* obj) {
    if (!obj || obj->IsDestroying()) return false;
    if (!members_.Insert(obj->GetInstanceID())) return false;
    entries_.emplace_back(obj);
    ids_.push_back(obj->GetInstanceID());
    return true;
}

engine::GameObject* FreeList::Pop() {
    while (!entries_.empty()) {
        engine::GameObject* obj = entries_.back().Get();
        // The id comes from ids_ because a destroyed object can no longer be asked for it.
        members_.Erase(ids_.back());
        entries_.pop_back();
        ids_.pop_back();
        if (obj && !obj->IsDestroying()) return obj;
    }
    return nullptr;
}

bool FreeList::HasFree() {
    while (!entries_.empty()) {
        const engine::GameObject* obj = entries_.back().Get();
        if (obj && !obj->IsDestroying()) return true;
        members_.Erase(ids_.back());
        entries_.pop_back();
        ids_.pop_back();
    }
    return false;
}

bool FreeList::Contains(const engine::GameObject* obj) const {
    return obj && members_.Contains(obj->GetInstanceID());
}

void FreeList::Clear() {
    entries_.clear();
    ids_.clear();
    members_.Clear();
}

// Set the final parent of t first, since it decides between local and world values.
void PlaceLikeTemplate(engine::Transform* t, const engine::Transform* templ) {
    t->SetLocalScale(templ->localScale());
    if (t->parent() == templ->parent()) {
        // Siblings (the template is usually the pool's first child): the local values are the world ones.
        t->SetLocalRotation(templ->localRotation());
        t->SetLocalPosition(templ->localPosition());
        return;
    }
    t->SetRotation(templ->rotation());
    t->SetPosition(templ->position());
}

}  // namespace pool_detail
