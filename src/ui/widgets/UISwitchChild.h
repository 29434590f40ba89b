#pragma once
// Switches the children of an object by number: one selected, or the first n shown (or hidden),
// by activation, by their frame or colour index, or by scaling them to nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "ui/framework/IUIIndex.h"

class UISwitchChild : public engine::Component, public IUIIndex {
public:
    enum class MODE { SELECT_ONE = 0, DISPLAY_COUNT = 1, HIDE_COUNT = 2 };
    enum class ACTION { OBJECT_ACTIVE = 0, FRAME_INDEX = 1, COLOR_INDEX = 2, SCALE_ZERO = 3 };

    // Whose children are switched; this object when none is set.
    engine::Ref<engine::Transform> parent;
    MODE mode = MODE::SELECT_ONE;
    ACTION action = ACTION::OBJECT_ACTIVE;
    // Counts children from the last one.
    bool isReverse = false;

    int index() const override { return index_; }
    // Clamped to 0..n-1 (SELECT_ONE) or 0..n (the counting modes), applied to every child,
    // then kept.
    void SetIndex(int value) override;

    // World position of the child at the clamped position (reverse order honoured), or the
    // origin when there is none.
    engine::Vector3 GetChildPosition(int index) const;
    // The first child of this component's own object whose own active flag is set.
    engine::GameObject* GetActiveChild() const;
    int GetMaxIndex() const;

private:
    engine::Transform* Parent() const;
    int Clamp(int value) const;
    engine::Transform* ChildAt(int k) const;
    void UpdateChild(engine::Transform* child, bool state) const;
    int index_ = 0;
};
