#include "services/GlobalEventListener.h"

#include "services/GlobalEvent.h"

namespace VellEvents {

void GlobalEventListener::OnEnable() {
    listening_ = EVENT_NAME;
    registered_ = true;
    GlobalEvent::Addlistener(listening_, this, &GlobalEventListener::OnEvent);
}

void GlobalEventListener::OnDisable() {
    if (!registered_) return;
    GlobalEvent::Removelistener(listening_, this, &GlobalEventListener::OnEvent);
    registered_ = false;
}

void GlobalEventListener::OnEvent() {
    if (events.empty()) return;
    // An action may edit the list; this post runs the actions it started with.
    const auto actions = events;
    for (const auto& a : actions)
        if (a) a();
}

}  // namespace VellEvents
