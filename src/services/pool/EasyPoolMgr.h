#pragma once
// The game scene's pool manager: one BhvEasyPool per object kind, found among its children and
// reached by the kind's name (E_EasyPollType).
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "services/pool/BhvEasyPool.h"

class EasyPoolMgr : public engine::Component {
public:
    // The manager of the scene; set when the component is created, empty once it is destroyed.
    static inline engine::InstanceSlot<EasyPoolMgr> I;

    std::unordered_map<std::string, engine::Ref<BhvEasyPool>> ht;

    void Awake() override;
    void OnDestroy() override;

    // Registers each child's pool under the child's name.
    void init();
    // An object of the pool named type, or nullptr when there is no such pool.
    engine::GameObject* GetTarget(const std::string& type);
    // Returns target to the pool named type; without such a pool target is destroyed.
    void PutTarget(const std::string& type, engine::GameObject* target);
    // Returns every child of target to the pool named type (destroys them without such a pool).
    void PutAll(const std::string& type, engine::GameObject* target);

    BhvEasyPool* FindPool(const std::string& type) const;

    // The scene's pools, for callers that do not hold the manager. An object of the pool named
    // type; nullptr without a manager, without such a pool or when the pool gives nothing.
    static engine::GameObject* TryTake(const std::string& type);
    // TryTake that says so: "<who>: no object from the pool <type>" (without `who`, the line
    // starts at "no object").
    static engine::GameObject* Take(const std::string& type, std::string_view who,
                                    engine::LogLevel level = engine::LogLevel::Warning);
    // Gives target back to the pool named type; without a manager or such a pool it cannot be
    // reused and is destroyed.
    static void Return(const std::string& type, engine::GameObject* target);
    // Gives target back only when the pool exists; false (target untouched) otherwise.
    static bool ReturnIfPooled(const std::string& type, engine::GameObject* target);
};
