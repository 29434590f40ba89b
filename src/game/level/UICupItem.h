#pragma once
// The counter over a cup: the task fruit's picture and "X<left>", updated on every "CupDirty"
// of its kind.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"
#include "game/level/S_TaskInfo.h"
#include "ui/widgets/UIAtlasFrame.h"

class UICupItem : public engine::Component {
public:
    engine::Ref<engine::Text> txtNum;
    engine::Ref<UIAtlasFrame> uIAtlasFrame;
    std::int32_t typeId = -1;
    // Where the picture sits, for the task tip popup's flight onto it.
    engine::Vector3 fruitOriginPos{0, 0, 0};
    engine::Vector3 fruitOriginScale{1, 1, 1};

    void Init(const S_TaskInfo& taskInfo);
    void CupDirty(const S_TaskInfo& taskInfo);
    // Shows or hides the picture and the text; the text dissolves in when shown.
    void ActiveFruitItem(bool isActive);

    void OnEnable() override;
    void OnDisable() override;
};
