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

    static constexpr const char* kTipDesc =
        "您当前为未成年账号，已被纳入防沉迷系统。根据国家相关规定，周五、周六、周日和法定节假日的20:00 至 "
        "21:00 时的时段，可以进行游戏，超出时间后限制游玩";
    static constexpr const char* kTipBtn = "确定";
    static constexpr const char* kOverTimeDesc =
        "您当前为未成年账号，已被纳入防沉迷系统。根据国家相关规定，周五、周六、周日和法定节假日的20:00 至 "
        "21:00 时以外为<color=red>健康保护时段</color>。当前时间段无法游戏，请合理安排时间。";
    static constexpr const char* kOverTimeBtn = "退出游戏";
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
