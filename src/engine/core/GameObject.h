#pragma once
// Scene objects: a name, an active flag, a Transform and an ordered list of components.
// The engine owns every object; everything else holds Ref<GameObject> or a raw pointer it checks.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct PrefabAsset;

class GameObject : public Object {
public:
    // Made in the scene being built (or the active scene), active, at the origin.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::string tag;
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), MaskOf<T>());
        return raw;
    }
    // Attaches an existing component (a Clone), keeping the per-frame calls of its type.
    Component* AddComponentInstance(std::unique_ptr<Component> c);

    // Replaces the Transform with a subclass (layout rectangles), keeping placement and hierarchy.
    template <class T>
    T* UseTransform() {
        static_assert(std::is_base_of_v<Transform, T>);
        if (auto* t = dynamic_cast<T*>(transform_)) return t;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        SwapTransform(std::move(t));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = detail::CastComponent<T>(c.get()); t && !t->IsDestroying()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Self first, then children depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent()) {
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named handler on every component of this object that has one; logs when none
    // does and a receiver is required.
    bool SendMessage(std::string_view method, const std::any& arg = {}, bool requireReceiver = true);
    // The same on this object and all its descendants.
    void BroadcastMessage(std::string_view method, const std::any& arg = {}, bool requireReceiver = true);

    // The prefab this object was built from, if any (copies are built from it again).
    const std::shared_ptr<const PrefabAsset>& prefab() const { return prefab_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend struct PrefabAccess;
    friend class Prefabs;
    friend void DontDestroyOnLoad(GameObject*);

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c, UpdateMask mask);
    void SwapTransform(std::unique_ptr<Transform> t);
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = detail::CastComponent<T>(c.get()); t && !t->IsDestroying()) out.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        AppendComponents(out);
        for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy below a change and runs the enable/disable calls.
    void RefreshActivation();
    void MarkActivation(bool should, std::vector<Ref<GameObject>>& changed);
    bool ParentChainActive() const;

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const PrefabAsset> prefab_;
    std::size_t ownerSlot_ = 0;
};

// Scene objects are removed at the end of the frame; immediately with DestroyImmediate.
void Destroy(GameObject* obj);
void Destroy(GameObject* obj, float delaySeconds);
void Destroy(Component* component);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
