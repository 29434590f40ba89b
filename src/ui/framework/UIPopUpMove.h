#pragma once
// A popup that slides in from a side: its settings are declared for the editor, its motion is
// not written (Open and Close do nothing).
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "ui/framework/UIPopUpAmnBase.h"

class UIPopUpMove : public UIPopUpAmnBase {
public:
    JJ_COPYABLE(UIPopUpMove)
    enum class E_Dir : std::int32_t { Up = 0, Left = 1, Down = 2, Right = 3 };
    JJ_ENUM_IN_CLASS(E_Dir, Up, Left, Down, Right)

    UIPopUpMove() = default;

    bool fromBorder = true;
    E_Dir mDir = E_Dir::Up;
    engine::Vector2 posOffset{0, 1};
    engine::Ease easing = engine::Ease::InOutSine;
    float lifeTime = 1;

    virtual void Open() {}
    virtual void Close() {}
};
