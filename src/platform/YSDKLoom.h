#pragma once
// Carries work from other threads onto the main thread: tasks posted from any thread (the login
// answers of the native SDK side) run in the next frame, in posting order, outside the lock.
//
// It lives on an object of the loading scene that survives scene loads; without one, posted tasks
// wait and never run.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

class YSDKLoom : public engine::Component {
public:
    static constexpr const char* kObjectName = "YSDKLoom";


    // Any thread. Appends under the lock; never creates the dispatcher.
    static void PostTask(std::function<void()> task);
    // The dispatcher; made (on an object kept across scene loads) when there is none and the game
    // is not quitting.
    static YSDKLoom* Instance();
    // Tasks waiting for the next frame (any thread).
    static std::size_t PendingCount();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Posted tasks and their lock. Never destroyed: a native side shutting down at exit may still
    // post its last answers after static objects are gone.
    struct PostQueue {
        std::mutex lock;
        std::vector<std::function<void()>> tasks;
    };
    static PostQueue& Posted();

    static inline engine::InstanceSlot<YSDKLoom> instance;
    static inline std::vector<std::function<void()>> executing;  // main thread only
    static inline bool running = false;
};
