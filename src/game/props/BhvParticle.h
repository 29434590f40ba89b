#pragma once
// A one-shot particle object: Play shows it, starts its particle system after delayPlayTime and,
// once the particle time of its hierarchy has passed, hides it, returns it to its pool or
// destroys it (particleType).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

enum class E_ParticleType : std::int32_t { Visible = 0, Pool = 1, Destroy = 2 };
JJ_ENUM(E_ParticleType, Visible, Pool, Destroy)

class BhvParticle : public engine::Component {
public:
    BhvParticle() = default;
    BhvParticle(const BhvParticle& other)
        : Component(other), particleType(other.particleType), delayPlayTime(other.delayPlayTime) {}
    JJ_COPYABLE(BhvParticle)

    E_ParticleType particleType = E_ParticleType::Pool;
    float delayPlayTime = 0;      // seconds before the particle system starts
    float mParticleMaxTime = 0;   // the particle time of this object's hierarchy, set in Awake
    std::string mPoolName;        // the pool given to the last Play

    // A Pool-type object returns to the scene pool manager's pool of this name; a name the
    // manager does not know (an empty one too) destroys it.
    void Play(const std::string& poolName);

    void Awake() override;

private:
    engine::Routine PlaySequence();
    void StartParticles();
    void Finish();
    engine::RoutineId routine_ = 0;
};
