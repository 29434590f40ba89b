#pragma once
// A floating text tip: shown at its parent's centre, it holds 0.5 s, rises 200 units over 0.7 s,
// starts fading at 1.5 s and is hidden at 1.9 s. A tip still showing ignores further messages.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class MsgTip : public engine::Component {
public:
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kRiseTime = 0.7f;
    static constexpr float kRiseHeight = 200.f;
    static constexpr float kStayTime = 0.7f;
    static constexpr float kFadeDelay = 1.5f;
    static constexpr float kFadeTime = 0.5f;

    MsgTip() = default;
    // Copies find their own text (the original's belongs to the original).
    MsgTip(const MsgTip& other) : Component(other) {}
    JJ_COPYABLE(MsgTip)

    engine::Ref<engine::Text> txtInfo;  // the first text under the tip when not set
    bool isShow = false;
    // The scene pool the tip goes back to when hidden; empty: it is only switched off.
    std::string mPoolName;

    void Msg(const std::string& msg);

    void Awake() override;

private:
    engine::CanvasGroup* Group();
    void Hide();
    engine::Ref<engine::CanvasGroup> group_;
};
