#pragma once
// The live 3D colliders, for ray casts.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Collider;

class PhysicsSystem3D : public EngineSystem {
public:
    static constexpr int kOrder = -99;
    void Add(Collider* c);
    void Remove(Collider* c);
    const std::vector<Collider*>& colliders() const { return colliders_; }

private:
    std::vector<Collider*> colliders_;
};

}  // namespace engine
