#pragma once
// Hides or destroys its object a set time after it starts (pooled effects come back with a
// full lifetime, as it is refilled when it runs out).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UIEvent.h"

class BhvLifeTime : public engine::Component {
public:
    JJ_COPYABLE(BhvLifeTime)

    enum class DestoryMode : std::int32_t { Destory = 0, Hide = 1 };
    JJ_ENUM_IN_CLASS(DestoryMode, Destory, Hide)

    float lifeTime = 1.f;
    float lifeTimeMax = 1.f;
    // Raised when the time runs out, before the object is hidden or destroyed.
    engine::UIEvent<> onLifeTimeEnd;
    DestoryMode destoryMode = DestoryMode::Destory;

    void ResetLifeTime() { lifeTime = lifeTimeMax; }

    void Start() override;
    void Update() override;
};
