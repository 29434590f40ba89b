#pragma once
// The health tip window: one of two fixed messages for minors. The Tip message only informs;
// the OverTime one ends the game when its button is pressed.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

enum class E_HealthTipType : std::int32_t {
    OverTime = 0,
    Tip = 1,
};
JJ_ENUM(E_HealthTipType, OverTime, Tip)

class UITapTapHealthTip : public engine::Component, public IUIBtnClickHandler {
public:
    JJ_COPYABLE(UITapTapHealthTip)

    // String table keys of the two messages and their buttons.
    static constexpr const char* kTipDesc = "health_tip";
    static constexpr const char* kTipBtn = "health_tip_btn";
    static constexpr const char* kOverTimeDesc = "health_overtime";
    static constexpr const char* kOverTimeBtn = "health_overtime_btn";
    // The button bound to BtnSure.
    static constexpr const char* kSureButton = "btnSure";

    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtBtn;
    E_HealthTipType mType = E_HealthTipType::Tip;

    void Open(E_HealthTipType type);
    void BtnSure();
    void Close();
    void OnBtnClick(engine::GameObject* btn) override;

    void Awake() override;
};
