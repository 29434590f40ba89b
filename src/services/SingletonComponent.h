#pragma once
// Scene-object singletons. Instance() makes, on first use, a scene object named "[" + T's name
// + "]" carrying a T. SingletonComponent's object is kept across scene loads and destroyed when
// the application quits; SceneComponent's belongs to the current scene. Either way the instance
// is forgotten once its component is destroyed (the handle reads empty), and the next use makes
// a new one.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "services/TypeName.h"

namespace VellUtils {

namespace detail {
// The slot registers its own reset (engine::ResetProcessState) each time it is filled.
template <class T>
T* MakeSceneSingleton(engine::Ref<T>& slot, bool keepAcrossLoads) {
    engine::OnProcessReset([](void* s) { static_cast<engine::Ref<T>*>(s)->Reset(); }, &slot);
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "[" + std::string(...).
    std::string name = "[";
    name += ShortTypeName<T>();
    name += ']';
    auto* go = engine::GameObject::Create(std::move(name));
    if (keepAcrossLoads) engine::DontDestroyOnLoad(go);
    // Inactive while the component is added, so the handle is set before T's Awake runs and an
    // Awake that reaches for Instance() finds this one instead of making another.
    go->SetActive(false);
    T* t = go->template AddComponent<T>();
    slot = t;
    go->SetActive(true);
    return slot.Get();
}
}  // namespace detail

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        if (T* t = instance_.Get(); t && !t->IsDestroying()) return t;
        return detail::MakeSceneSingleton(instance_, true);
    }
    static bool HasInstance() { return instance_.Get() && !instance_.Get()->IsDestroying(); }

    // Subclasses overriding this call the base so the object goes with the application.
    void OnApplicationQuit() override {
        if (gameObject()) engine::Destroy(gameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};

template <class T>
class SceneComponent : public engine::Component {
public:
    static T* Instance() {
        if (T* t = instance_.Get(); t && !t->IsDestroying()) return t;
        return detail::MakeSceneSingleton(instance_, false);
    }
    static bool HasInstance() { return instance_.Get() && !instance_.Get()->IsDestroying(); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace VellUtils
