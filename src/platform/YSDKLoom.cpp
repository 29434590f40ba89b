#include "platform/YSDKLoom.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

using namespace engine;

YSDKLoom::PostQueue& YSDKLoom::Posted() {
    static PostQueue* queue = new PostQueue;
    return *queue;
}

void YSDKLoom::PostTask(std::function<void()> task) {
    if (!task) return;
    {
        PostQueue& q = Posted();
        std::lock_guard lock(q.lock);
        q.tasks.push_back(std::move(task));
    }
    // An idle frame loop sleeps until an event: the task should not wait for the player's next one.
    Application::WakeMainLoop();
}

std::size_t YSDKLoom::PendingCount() {
    PostQueue& q = Posted();
    std::lock_guard lock(q.lock);
    return q.tasks.size();
}

YSDKLoom* YSDKLoom::Instance() {
    if (YSDKLoom* loom = instance.Get(); loom && !loom->IsDestroying()) return loom;
    if (Application::IsQuitRequested()) return nullptr;
    auto* go = GameObject::Create(kObjectName);
    return go->AddComponent<YSDKLoom>();
}

void YSDKLoom::Awake() {
    // One dispatcher: a second would run this frame what was posted while the first ran its tasks.
    if (YSDKLoom* other = instance.Get(); other && other != this && !other->IsDestroying()) {
        Log::Warning("YSDKLoom: a dispatcher exists already; this one is removed");
        Destroy(this);
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // Answers a native side gave after the last dispatcher went must not reach the next process.
    OnProcessReset([] {
        PostQueue& q = Posted();
        std::lock_guard lock(q.lock);
        q.tasks.clear();
    });
}

void YSDKLoom::Update() {
    if (instance.Get() != this) return;
    {
        PostQueue& q = Posted();
        std::lock_guard lock(q.lock);
        executing.swap(q.tasks);
        q.tasks.clear();
    }
    running = true;
    for (std::size_t i = 0; i < executing.size(); ++i) {
        try {
            executing[i]();
        } catch (const std::exception& e) {
            Log::Error(std::string("YSDKLoom: a task failed: ") + e.what());
        } catch (...) {
            Log::Error("YSDKLoom: a task failed with an unknown error");
        }
    }
    running = false;
    executing.clear();
}

void YSDKLoom::OnDestroy() {
    if (instance.Get() != this && instance.Get()) return;
    {
        PostQueue& q = Posted();
        std::lock_guard lock(q.lock);
        q.tasks.clear();
    }
    // A task running now is not pulled from under itself: Update empties the list when it ends.
    if (!running) executing.clear();
    instance.Reset();
}
