#pragma once
// Components: behaviour attached to a GameObject, driven by the engine's lifecycle calls.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Which per-frame calls a component type overrides; found at compile time so the engine only
// walks components that have something to do.
struct UpdateMask {
    bool update = false;
    bool fixedUpdate = false;
    bool lateUpdate = false;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // ---- lifecycle (order and timing: docs/engine.md) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // A copy for Instantiate of objects not built by a prefab; nullptr when not copyable.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // The class's own name, without namespaces ("AudioManager" for a ::AudioManager, "Tag" for
    // a ns::Outer::Tag), for messages, object names and animation bindings. Derived from the
    // type; a class overrides it only to be known by another name.
    virtual std::string TypeName() const;

    // ---- timed sequences hosted by this component ----
    // Runs the routine at once up to its first wait. Refused (with a warning) on an inactive object.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // ---- calls and messages by name ----
    using Handler = std::function<void(const std::any&)>;
    void RegisterHandler(std::string name, Handler handler);
    void RegisterHandler(std::string name, std::function<void()> handler);
    template <class Arg>
    void RegisterHandlerOf(std::string name, std::function<void(Arg)> handler) {
        RegisterHandler(std::move(name), Handler([h = std::move(handler)](const std::any& a) {
                            if (const auto* v = std::any_cast<std::decay_t<Arg>>(&a)) h(*v);
                        }));
    }
    bool HasHandler(std::string_view name) const;
    // Calls the named handler; false when there is none.
    bool CallHandler(std::string_view name, const std::any& arg = {});

    // Calls the named handler after delay seconds (then every repeatRate seconds, if positive).
    void Invoke(std::string name, float delay);
    void InvokeRepeating(std::string name, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    UpdateMask updateMask() const { return mask_; }

protected:
    Component() = default;
    // Copies carry settings only: the copy is not attached, awake or registered anywhere.
    // Handlers capture their component, so each component registers its own (in Awake).
    Component(const Component& other) : Object(other), enabled_(other.enabled_), mask_(other.mask_) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakeCalled_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startPending_ = false;
    UpdateMask mask_;
    int listSlot_[3] = {-1, -1, -1};
    using HandlerMap = std::unordered_map<std::string, Handler>;
    std::unique_ptr<HandlerMap> handlers_;
};

template <class T>
constexpr UpdateMask MaskOf() {
    UpdateMask m;
    m.update = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
    m.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
    m.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
    return m;
}

// Implements Clone() for a component whose copy constructor gives a proper copy.
#define JJ_COPYABLE(T) \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<T>(*this); }

}  // namespace engine
