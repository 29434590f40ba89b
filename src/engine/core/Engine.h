#pragma once
// The frame loop (Engine.cpp), the objects' lifecycle (EngineObjects.cpp) and the scene switches
// (SceneManager.cpp); routines and named calls live in RoutineScheduler. One Tick runs, in order:
// input; fixed steps of 1/50 s (FixedUpdate, physics, routines waiting for the physics step);
// Start of new components; Update; routines waiting for time or a frame; scheduled calls by name;
// tweens; LateUpdate; render; end-of-frame destruction and scene switches (a paused engine runs
// only input, render and the end of the frame). Time is virtual: callers pass the frame's duration.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
// The engine's three per-frame component lists.
constexpr int kUpdateList = 0, kFixedList = 1, kLateList = 2;
}  // namespace detail

// A part of the engine that runs in the frame loop (physics, tweens, input, render, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    // Once per fixed step, after every FixedUpdate; dt is the fixed step.
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnTweens(float /*dt*/, float /*unscaledDt*/) {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    // The active scene is about to be replaced (its objects are still there).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

class Time {
public:
    static float deltaTime();          // fixedDeltaTime inside a fixed step
    static float unscaledDeltaTime();
    static double time();              // game time since start (scaled)
    static double unscaledTime();
    static float fixedDeltaTime();
    static std::uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static bool inFixedTimeStep();
};

class Engine {
public:
    static Engine& Get();
    // Destroys every object, scene, routine and system: a clean process state for tests.
    static void Reset();

    // One frame of dt seconds (clamped to maximumDeltaTime).
    void Tick(double dt);

    // Systems are owned by the engine and made on first use.
    template <class T>
    T& System() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(std::type_index(typeid(T)), std::move(sys), T::kOrder);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Automatic simulation of the physics step (the physics system reads it).
    bool autoSimulation = true;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;
    float timeScale = 1.f;
    // While set, a frame runs only its input phase, drawing and end-of-frame work: no fixed steps
    // (so no physics), no Start, Update or LateUpdate, no routines, scheduled calls or tweens, and
    // game time stands still. Clearing it carries on from exactly where the game stopped.
    bool paused = false;

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Dormant objects that prefabs are copied from.
    Scene& assetScene() { return *assets_; }
    bool inFrame() const { return inFrame_; }
    // Scaled time not yet consumed by fixed steps (less than fixedDeltaTime after a frame's steps).
    double fixedAccumulator() const { return fixedAccumulator_; }
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t routineCount() const { return routines_.Count(); }
    // Where the frame stands, for the routines' waits.
    SchedulerClock Clock() const { return {time_, frame_, fixedStep_}; }

    // Application events, passed to every live component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();

    // Objects are made in this scene while set (scene and prefab builders).
    Scene* buildScene = nullptr;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Time;
    friend struct PrefabAccess;
    friend void Destroy(GameObject*);
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);

    Engine();

public:
    ~Engine();

private:
    void Shutdown();
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys, int order);

    GameObject* NewObject(std::string name, Transform* parent);
    void FreeObject(GameObject* obj);
    void SetRootOf(GameObject* obj, Scene* scene);  // obj becomes a root of scene
    void RemoveRoot(GameObject* obj);

    // Lifecycle plumbing.
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void Register(Component* c);
    void Unregister(Component* c);
    void RunStarts();
    void RunList(int which);
    void CompactList(int which);
    void DestroyObjectNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void ProcessSceneSwitch();
    void SwitchTo(std::unique_ptr<Scene> scene);
    void BuildInto(Scene& scene, const std::string& name);


    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> active_, persistent_, assets_;
    std::vector<Component*> lists_[3];  // indexed by the k*List constants
    std::size_t listHoles_[3] = {0, 0, 0};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroy_;
    RoutineScheduler routines_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::pair<int, EngineSystem*>> systemOrder_;
    std::vector<EngineSystem*> systemsSnapshot_, snapshotCopy_;
    const std::vector<EngineSystem*>& SystemsSnapshot();

    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

    double time_ = 0, unscaledTime_ = 0;
    float delta_ = 0, unscaledDelta_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frame_ = 0, fixedStep_ = 0;
    bool inFrame_ = false, inFixed_ = false;
};

}  // namespace engine
