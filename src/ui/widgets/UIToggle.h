#pragma once
// A switch that steps through its states on every click: the handle takes each state's place
// and sprite, and the mark shows in every state but the first.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalRef.h"
#include "engine/ui/UIEvent.h"

class UIToggle : public engine::Component, public engine::IPointerClickHandler {
public:
    struct HandleState {
        engine::Color color = engine::Color::White();
        std::shared_ptr<engine::Sprite> sprite;
        engine::Vector3 position{0, 0, 0};
    };

    UIToggle() = default;
    UIToggle(const UIToggle& other);
    JJ_COPYABLE(UIToggle)

    engine::LocalRef<engine::Image> background;
    engine::LocalRef<engine::Image> mark;
    engine::LocalRef<engine::Image> handle;
    std::vector<HandleState> handleStates;
    engine::UIEvent<> onEventToggle;
    std::function<void(int)> onToggle;

    int index() const { return index_; }
    // Clamped to the states; an empty list changes nothing.
    void SetIndex(int value);
    // The next state (the first after the last), then onEventToggle and onToggle with it.
    void Toggle();
    // Keeps the handle's present sprite and place as a new state (for laying states out).
    void SaveHandleState();

    void OnPointerClick(engine::PointerEventData& data) override;

private:
    int index_ = 0;
};
