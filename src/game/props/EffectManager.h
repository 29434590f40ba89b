#pragma once
// The scene's managed effects: pools of the templates under the resource folder "sfx", made on
// demand beneath the manager's own object, handing out BhvParticlesCtrl objects.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Math.h"
#include "game/props/BhvParticlesCtrl.h"
#include "services/pool/PoolFactory.h"

class EffectManager : public engine::Component {
public:
    static constexpr const char* kTemplateRoot = "sfx";
    // The manager of the scene; empty once it is destroyed.
    static inline engine::InstanceSlot<EffectManager> Instace;

    std::unique_ptr<PoolFactory> poolFactory;
    std::unordered_map<std::string, engine::Ref<BhvEasyPool>> pools;

    // An object of pool name with its BhvParticlesCtrl (added, marked fromEffectManager, when the
    // template has none), recycled at its stop when usePool; nullptr when there is none.
    BhvParticlesCtrl* GetParticles(const std::string& name, bool usePool = true, int cacheMax = 0);
    engine::GameObject* GetObject(const std::string& name, bool usePool = true, int cacheMax = 0);
    // The child of root named poolName, or a new one from the pool, at root's origin with scale
    // (or (1, 1, 1) for a zero scale).
    BhvParticlesCtrl* AddParticlesAt(engine::Transform* root, const std::string& poolName,
                                     const engine::Vector3& scale = {0, 0, 0});
    BhvParticlesCtrl* GetParticlesAt(engine::Transform* root, const std::string& poolName);
    // Back to pool name, if that pool exists.
    void PutParticles(BhvParticlesCtrl* particle, const std::string& name);
    void PutObject(engine::GameObject* obj, const std::string& name);
    void RemoveParticlesAt(engine::Transform* root, const std::string& poolName);
    void RemoveAllParticlesAt(engine::Transform* root);

    void Awake() override;
    void OnDestroy() override;

private:
    static void StripClone(engine::GameObject* go);
    static engine::Transform* ChildNamed(engine::Transform* root, const std::string& name);
};
