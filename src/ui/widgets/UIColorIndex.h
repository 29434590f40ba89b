#pragma once
// Shows one colour of a list by number: on the object's graphic (or every graphic below it), on
// its shadow effect, or handed to listeners.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UIEvent.h"
#include "ui/framework/IUIIndex.h"

class UIColorIndex : public engine::Component, public IUIIndex {
public:
    enum class TYPE { UIElement = 0, Shadow = 1, Event = 2 };

    std::vector<engine::Color> colors;
    TYPE type = TYPE::UIElement;
    engine::UIEvent<engine::Color> colorEvent;
    engine::Color curColor = engine::Color::White();
    // Colours every graphic (or shadow) on this object and under it, not only this object's.
    bool forEachChild = false;

    int index() const override { return index_; }
    void SetIndex(int value) override;

private:
    int index_ = 0;
};
