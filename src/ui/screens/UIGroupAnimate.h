#pragma once
// A staggered entrance and exit for the children of a panel: child k starts its tween
// `delayTime` + k x `offsetDelayTime` after the call (the exit runs the delays backwards). The
// children's poses are recorded the first time they are seen, and every entrance ends there.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}

class UIGroupAnimate : public engine::Component {
public:
    JJ_COPYABLE(UIGroupAnimate)

    enum class AnimateType : std::int32_t {
        Fade = 0,
        MoveCenterHorizontal = 1,
        MoveCenterVertical = 2,
        Scale = 3,
        MoveBottomToTop = 4,
    };
    JJ_ENUM_IN_CLASS(AnimateType, Fade, MoveCenterHorizontal, MoveCenterVertical, Scale, MoveBottomToTop)

    struct CacheState {
        engine::Vector3 localPosition{0, 0, 0};
        engine::Vector3 localAngles{0, 0, 0};
        engine::Vector3 localScale{1, 1, 1};
        float alpha = 1.f;
        JJ_FIELDS(CacheState, localPosition, localAngles, localScale, alpha)
    };

    AnimateType animateType = AnimateType::Fade;
    bool isAutoStartAnimate = true;
    float speedPopIn = 0.5f;
    engine::Ease easePopIn = engine::Ease::OutSine;
    // The power p of the entrance: how far (a fraction of the size, of 400 units, of the scale
    // or of the alpha) the children start from their poses.
    float easeValuePopIn = 1.f;
    float speedPopOut = 0.5f;
    engine::Ease easePopOut = engine::Ease::OutSine;
    float easeValuePopOut = 1.f;
    float offsetDelayTime = 0.1f;
    float delayTime = 0.f;
    // Child's instance id (as text) -> its recorded pose.
    std::map<std::string, CacheState> cacheDic;

    void PopStart();
    void PopEnd();

    void Start() override;
    void OnDestroy() override;

private:
    // The pose of a child, recorded the first time it is asked for.
    const CacheState& Cache(engine::Transform* child);
    // Left of (or below) the panel's centre, by world position.
    bool IsLeftOfPanel(const engine::Transform* child) const;
    bool IsBelowPanel(const engine::Transform* child) const;
};
