/*
 * Records the pool objects each host component has borrowed and hands them back to EasyPoolMgr,
 * singly through Remove or all at once through Clear.
 */
#include "services/SequenceCtrl.h"

#include <algorithm>

#include "services/pool/EasyPoolMgr.h"

namespace {
void ReturnToPool(const std::string& poolType, engine::GameObject* go) {
    EasyPoolMgr::Return(poolType, go);
}
}  // namespace

void SequenceCtrl::Add(engine::Component* host, const std::string& poolType, engine::GameObject* go) {
    if (!host || !go) return;
    Entry& e = recordInfo[host];
    // The handle is empty in a newly made entry and also when a destroyed host's address is
    // reused, so the new host starts with no records.
    if (!e.host) e = Entry{engine::Ref<engine::Component>(host), {}};
    e.pools[poolType].emplace_back(go);
}

void SequenceCtrl::Remove(engine::Component* host, const std::string& poolType, engine::GameObject* go) {
    auto it = recordInfo.find(host);
    if (it == recordInfo.end() || !go) return;
    auto pool = it->second.pools.find(poolType);
    if (pool == it->second.pools.end()) return;
    auto& list = pool->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == go; });
    if (found == list.end()) return;
    list.erase(found);
    ReturnToPool(poolType, go);
}

void SequenceCtrl::Clear(engine::Component* host) {
    auto it = recordInfo.find(host);
    if (it == recordInfo.end()) return;
    // The entry leaves the map before any outside call, so a callback that reaches Add or Remove
    // cannot disturb the loop below.
    Entry entry = std::move(it->second);
    recordInfo.erase(it);
    if (engine::Component* h = entry.host.Get()) h->StopAllRoutines();
    for (auto& [poolType, list] : entry.pools) {
        for (auto& ref : list) ReturnToPool(poolType, ref.Get());
    }
}
