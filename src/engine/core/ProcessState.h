#pragma once
// Process-wide state (singletons, instance slots, the bus) that tests clear between cases. Each
// holder registers its own reset when it makes its state, so one call reaches every holder,
// including ones added later, without a list to keep.
#include <cstddef>

#include "engine/core/Object.h"

namespace engine {

// Runs fn(state) at the next ResetProcessState. The same pair registered again before that reset
// is one entry; after the reset the holder registers again when it makes its state anew.
void OnProcessReset(void (*fn)(void*), void* state);
void OnProcessReset(void (*fn)());

// Destroys the engine (every object, scene, routine and system), then runs every registered
// reset, newest first. Resets that make new state (a destructor reaching for a singleton) are
// run in further passes.
void ResetProcessState();
// How many resets are registered now (tests of the mechanism).
std::size_t PendingProcessResets();

// A static slot holding the one live instance of a component (set in its Awake). Reads like the
// handle it wraps; forgets its target at ResetProcessState.
template <class T>
class InstanceSlot {
public:
    InstanceSlot& operator=(T* target) {
        if (target) OnProcessReset(&Forget, this);
        ref_ = target;
        return *this;
    }
    T* Get() const { return ref_.Get(); }
    T* operator->() const { return ref_.operator->(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    bool operator==(const T* p) const { return ref_ == p; }
    void Reset() { ref_.Reset(); }

private:
    static void Forget(void* self) { static_cast<InstanceSlot*>(self)->Reset(); }
    Ref<T> ref_;
};

}  // namespace engine
