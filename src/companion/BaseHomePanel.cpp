#include "companion/BaseHomePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Empty {

bool SendMessageUpwards(engine::GameObject* obj, const std::string& method, const std::any& arg) {
    if (!obj) return false;
    bool taken = false;
    // Handlers may rearrange the hierarchy: the chain is taken before any of them runs.
    std::vector<engine::Ref<engine::GameObject>> chain;
    for (engine::Transform* t = obj->transform(); t; t = t->parent()) chain.emplace_back(t->gameObject());
    for (const auto& ref : chain) {
        if (engine::GameObject* go = ref.Get()) taken = go->SendMessage(method, arg, false) || taken;
    }
    if (!taken) engine::Log::Error("SendMessageUpwards " + method + " has no receiver (from " + obj->name() + ")");
    return taken;
}

}  // namespace Empty
