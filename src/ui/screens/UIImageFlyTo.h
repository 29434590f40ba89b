#pragma once
// Reward feedback: bursts images taken from the pool on the same object out of a point and flies
// them to a target (coins flying to a counter). Each image goes back to the pool when it lands.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "services/pool/BhvEasyPool.h"

class UIImageFlyTo : public engine::Component {
public:
    enum class SpawnType : std::int32_t {
        Liner = 0,    // no burst: the images fly off from the start
        Explode = 1,  // out onto a full circle first
        Drop = 2,     // hopping out onto a quarter circle first
    };
    JJ_ENUM_IN_CLASS(SpawnType, Liner, Explode, Drop)
    enum class MoveType : std::int32_t {
        Liner = 0,   // straight to the target
        JumpTo = 1,  // one jump of random height
    };
    JJ_ENUM_IN_CLASS(MoveType, Liner, JumpTo)

    using EmitCallback = std::function<void(engine::GameObject* image, int index, int count)>;

    // The pool on the same object; looked up when the component is created (and again at a burst
    // if it was added later).
    engine::Ref<BhvEasyPool> bhvEasyPool;
    engine::Vector3 startPosition{0, 0, 0};   // world
    engine::Vector3 targetPosition{0, 0, 0};  // world
    // Where Emit(count, duration) sends the images; the origin without one.
    engine::Ref<engine::GameObject> targetObject;
    std::int32_t emitCount = 10;
    // Pause between two images; 0 or less takes them all at once.
    float emitTime = 0.05f;
    float duration = 1.f;
    // Wait of each image before its flight.
    float moveDelayTime = 0.3f;
    float radiusMin = 80.f;
    float radiusMax = 100.f;
    // Told about each image as it is taken from the pool.
    EmitCallback onParticleEmit;
    SpawnType spawnType = SpawnType::Liner;
    MoveType moveType = MoveType::JumpTo;

    void Awake() override;

    // Every Emit does nothing while the component is not active and enabled. A count of 0 means
    // emitCount, a duration of 0 means `duration`.
    // From startPosition to endPos.
    void Emit(const engine::Vector3& endPos, int count = 0, float duration = 0);
    // From this object to targetObject.
    void Emit(int count = 0, float duration = 0);
    // Keeps every argument in its field (callback, positions, count, duration), then bursts.
    void Emit(const engine::Vector3& startPos, const engine::Vector3& endPos, int count, float duration,
              EmitCallback callback);

private:
    void StartBurst(int count, float duration);
    engine::Routine Burst(engine::Vector3 start, engine::Vector3 target, int n, float flight);
    void Fly(engine::GameObject* image, const engine::Vector3& scale, const engine::Vector3& start,
             const engine::Vector3& target, int index, int n, float flight);
    BhvEasyPool* Pool();
};
