/*
 * Counts down by frame time; the first frame to find the count spent refills it and calls a copy
 * of the handlers.
 */
#include "data/TimeTrigger.h"

#include "engine/core/Engine.h"

void TimeTrigger::Start() { mTimeCount = isTriggerActive ? -1.f : triggerInterval; }

void TimeTrigger::Update() {
    if (mTimeCount > 0) {
        mTimeCount -= engine::Time::deltaTime();
        return;
    }
    mTimeCount = triggerInterval;
    const auto handlers = eventT;  // a handler may change the list
    for (const auto& h : handlers) {
        if (h) h();
    }
    if (!isLoop) SetEnabled(false);
}
