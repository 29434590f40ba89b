#pragma once
// Switches the children of an object by number: one selected, or the first n shown (or hidden),
// by activation, by their frame or colour index, or by scaling them to nothing.
#include "engine/math/Math.h"
#include "ui/framework/IUIIndex.h"
#include "ui/widgets/UISwitchBase.h"

class UISwitchChild : public UISwitchBase, public IUIIndex {
public:
    enum class ACTION { OBJECT_ACTIVE = 0, FRAME_INDEX = 1, COLOR_INDEX = 2, SCALE_ZERO = 3 };

    ACTION action = ACTION::OBJECT_ACTIVE;

    int index() const override { return UISwitchBase::index(); }
    void SetIndex(int value) override { UISwitchBase::SetIndex(value); }

    // World position of the child at the clamped position (reverse order honoured), or the
    // origin when there is none.
    engine::Vector3 GetChildPosition(int index) const;
    // The first child of this component's own object whose own active flag is set.
    engine::GameObject* GetActiveChild() const;

protected:
    void UpdateChild(engine::Transform* child, bool state) override;
};
