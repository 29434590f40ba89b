#pragma once
// A pooled tip that floats by posOffset and fades out, then goes back to its pool: it holds
// 0.5 s, moves for 0.7 s, stays 0.7 s and is returned at 1.9 s; its fade runs from 1.5 s to 2.0 s.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"

class UITipsFly : public engine::Component {
public:
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kMoveTime = 0.7f;
    static constexpr float kStayTime = 0.7f;
    static constexpr float kFadeDelay = 1.5f;
    static constexpr float kFadeTime = 0.5f;

    UITipsFly() = default;
    // A copy uses its own object's group.
    UITipsFly(const UITipsFly& other) : Component(other), posOffset(other.posOffset) {}
    JJ_COPYABLE(UITipsFly)

    // Local offset the tip floats by.
    engine::Vector3 posOffset{0, 0, 0};

    void Awake() override;

    // Shows the tip and floats it; at the end it goes back to the pool named poolType of the
    // scene's EasyPoolMgr (it is only switched off when there is no such pool).
    void Fly(const std::string& poolType);

private:
    engine::CanvasGroup* Group();
    void Finish(const std::string& poolType);
    engine::Ref<engine::CanvasGroup> group_;
};
