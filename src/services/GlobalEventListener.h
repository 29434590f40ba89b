#pragma once
// Connects a bus event to actions set up in the scene: while enabled, a post of EVENT_NAME
// (no arguments) runs every action of events, in order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace VellEvents {

class GlobalEventListener : public engine::Component {
public:
    std::string EVENT_NAME = "DefaultEvent";
    std::vector<std::function<void()>> events;

    void OnEnable() override;
    void OnDisable() override;
    JJ_COPYABLE(GlobalEventListener)

    void OnEvent();

private:
    // The name listened to, so a change of EVENT_NAME while enabled still removes the listener.
    std::string listening_;
    bool registered_ = false;
};

}  // namespace VellEvents
