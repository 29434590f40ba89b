#pragma once
// Pool objects borrowed by a component's timed sequences, so they can all go back at once.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "services/Singleton.h"

class SequenceCtrl : public VellUtils::Singleton<SequenceCtrl> {
public:
    // host has borrowed go from the pool poolType.
    void Add(engine::Component* host, const std::string& poolType, engine::GameObject* go);
    // Forgets go and returns it to its pool, if it was recorded.
    void Remove(engine::Component* host, const std::string& poolType, engine::GameObject* go);
    // Stops host's timed sequences and returns everything it borrowed.
    void Clear(engine::Component* host);

    // Borrowed objects by host, then by pool name. Hosts are held by handle: a destroyed host's
    // entry is dropped when next touched.
    struct Entry {
        engine::Ref<engine::Component> host;
        std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> pools;
    };
    std::map<const engine::Component*, Entry> recordInfo;
};
