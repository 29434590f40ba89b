#pragma once
// Switches the children of an object by number, like UISwitchChild, but leaves what a child's
// state means to the derived switch (UpdateChild).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class UISwitchBase : public engine::Component {
public:
    enum class MODE { SELECT_ONE = 0, DISPLAY_COUNT = 1, HIDE_COUNT = 2 };

    // Whose children are switched; this object when none is set.
    engine::Ref<engine::Transform> parent;
    MODE mode = MODE::SELECT_ONE;
    // Counts children from the last one.
    bool isReverse = false;

    int index() const { return index_; }
    // Clamped to 0..n-1 (SELECT_ONE) or 0..n (the counting modes), every child's state handed
    // to UpdateChild, then kept.
    void SetIndex(int value);
    int GetMaxIndex() const;

protected:
    // k-th child (reverse order honoured) and whether the index selects it.
    virtual void UpdateChild(engine::Transform* child, bool state) = 0;
    engine::Transform* Parent() const;
    int Clamp(int value) const;
    engine::Transform* ChildAt(int k) const;

private:
    int index_ = 0;
};
