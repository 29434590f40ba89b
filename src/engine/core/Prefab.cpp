/*
 * Keeps prefabs as build functions under a path, and copies objects made from them or by hand.
 * Load runs the build function once in the asset scene and reuses that template while it lives.
 * Instantiate copies an original in the asset scene too, sets name and placement there, and only
 * then moves the copy under its parent or into the target scene. The engine's buildScene decides
 * where new objects land, so both paths set it through a guard.
 */
#include "engine/core/Prefab.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::unordered_map<std::string, std::shared_ptr<PrefabAsset>>& Registry() {
    static std::unordered_map<std::string, std::shared_ptr<PrefabAsset>> registry;
    return registry;
}

// Weak handles: a template destroyed elsewhere reads as null here and is built again by the next
// Load.
std::unordered_map<std::string, Ref<GameObject>>& Loaded() {
    static std::unordered_map<std::string, Ref<GameObject>> loaded;
    return loaded;
}

std::unordered_map<std::string, Prefabs::Warmer>& Warmers() {
    static std::unordered_map<std::string, Prefabs::Warmer> warmers;
    return warmers;
}

std::string LastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sets the builder scene for the lifetime of the guard.
struct BuildScope {
    Scene* previous;
    // Guards nest: a build function that loads another prefab gets its own build scene back
    // afterwards.
    explicit BuildScope(Scene* s) : previous(Engine::Get().buildScene) { Engine::Get().buildScene = s; }
    ~BuildScope() { Engine::Get().buildScene = previous; }
};

}  // namespace

struct PrefabAccess {
    static void SetPrefab(GameObject* g, std::shared_ptr<const PrefabAsset> p) { g->prefab_ = std::move(p); }
    static void CopyBasics(const GameObject* from, GameObject* to) {
        to->tag = from->tag;
        to->layer = from->layer;
        to->activeSelf_ = from->activeSelf_;
    }
    static void SwapTransform(GameObject* g, std::unique_ptr<Transform> t) { g->SwapTransform(std::move(t)); }
    static void MoveToScene(GameObject* g, Scene* scene) {
        Engine& e = Engine::Get();
        e.RemoveRoot(g);
        e.SetRootOf(g, scene);
        // The new scene may be loaded where the old one was not, so the active state is worked out
        // again after the move.
        g->RefreshActivation();
    }
};

namespace {

GameObject* BuildPrefab(const std::shared_ptr<PrefabAsset>& asset) {
    GameObject* root = GameObject::Create(LastPart(asset->path));
    // Set before the build function runs, so the object is already tied to its prefab during the
    // build.
    PrefabAccess::SetPrefab(root, asset);
    asset->build(*root);
    return root;
}

void CopyPlacement(const Transform* from, Transform* to) {
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
}

// Copies one object and its children; called while objects are made dormant in the asset scene.
GameObject* DeepCopy(const GameObject* from, Transform* parent) {
    // An object built from a prefab is built anew instead of cloned. Only its name, placement,
    // tag, layer and active flag are carried over; components and children come from the build
    // function.
    if (from->prefab()) {
        GameObject* g = BuildPrefab(std::const_pointer_cast<PrefabAsset>(from->prefab()));
        if (parent) g->transform()->SetParent(parent, false);
        g->SetName(from->name());
        CopyPlacement(from->transform(), g->transform());
        PrefabAccess::CopyBasics(from, g);
        return g;
    }
    GameObject* g = GameObject::Create(from->name(), parent);
    PrefabAccess::CopyBasics(from, g);
    // The transform may be a subclass (layout rectangle) with settings of its own.
    auto t = from->transform()->CloneTransform();
    // A plain Transform needs no swap, as Create has already made one. SwapTransform takes the
    // placement of the transform it replaces, so the original's placement has to be copied after
    // it.
    if (typeid(*t) != typeid(Transform)) PrefabAccess::SwapTransform(g, std::move(t));
    CopyPlacement(from->transform(), g->transform());
    const auto& comps = from->components();
    // Starts at 1 because slot 0 is the Transform, handled above.
    for (std::size_t i = 1; i < comps.size(); ++i) {
        const Component* c = comps[i].get();
        if (c->IsDestroying()) continue;
        if (auto copy = c->Clone()) {
            g->AddComponentInstance(std::move(copy));
        } else {
            Log::Warning("Instantiate: " + c->TypeName() + " on " + from->name() + " cannot be copied; left out");
        }
    }
    for (Transform* child : from->transform()->children()) DeepCopy(child->gameObject(), g->transform());
    return g;
}

}  // namespace

void Prefabs::Register(const std::string& path, std::function<void(GameObject&)> build) {
    Registry()[path] = std::make_shared<PrefabAsset>(PrefabAsset{path, std::move(build)});
    // Drops the cached template so the next Load uses the new build function. Objects already
    // built hold the old asset, and copies of them still use it.
    Loaded().erase(path);
}

bool Prefabs::Has(const std::string& path) { return Registry().count(path) > 0; }

GameObject* Prefabs::Load(const std::string& path) {
    if (auto it = Loaded().find(path); it != Loaded().end()) {
        if (GameObject* g = it->second.Get()) return g;
    }
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Warning("Resources: no prefab at " + path);
        return nullptr;
    }
    // The template stays in the asset scene, apart from the scene being played.
    BuildScope scope(&Engine::Get().assetScene());
    GameObject* g = BuildPrefab(it->second);
    Loaded()[path] = Ref<GameObject>(g);
    return g;
}

// Forgets the handles without destroying the templates, unlike Unload.
void Prefabs::ForgetLoaded() { Loaded().clear(); }

void Prefabs::Unload(const std::string& path) {
    auto it = Loaded().find(path);
    if (it == Loaded().end()) return;
    if (GameObject* g = it->second.Get()) DestroyImmediate(g);
    Loaded().erase(path);
}

void Prefabs::SetWarmer(const std::string& path, Warmer warm) { Warmers()[path] = std::move(warm); }

std::shared_ptr<const void> Prefabs::Warm(const std::string& path) {
    auto it = Warmers().find(path);
    // An unknown path and an empty function both give null.
    return it == Warmers().end() || !it->second ? nullptr : it->second();
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    Engine& e = Engine::Get();
    // Read before the guard below replaces buildScene. During a prefab's build this is the asset
    // scene, so copies made there stay with the template.
    Scene* target = e.buildScene ? e.buildScene : &e.activeScene();
    GameObject* copy;
    {
        BuildScope scope(&e.assetScene());
        copy = DeepCopy(original, nullptr);
    }
    copy->SetName(original->name() + "(Clone)");
    // With a parent and worldPositionStays false, the copied local placement is kept and now
    // counts relative to that parent.
    if (worldPositionStays || !parent) {
        // Same world placement as the original.
        copy->transform()->SetPosition(original->transform()->position());
        copy->transform()->SetRotation(original->transform()->rotation());
    }
    if (parent) {
        copy->transform()->SetParent(parent, worldPositionStays);
    } else {
        // Comes last, because the move can activate the copy, whose callbacks should find its
        // final name and placement.
        PrefabAccess::MoveToScene(copy, target);
    }
    return copy;
}

GameObject* Instantiate(const std::string& prefabPath, Transform* parent) {
    GameObject* asset = Prefabs::Load(prefabPath);
    if (!asset) return nullptr;
    // Passes false so the prefab's local placement applies under the parent.
    return Instantiate(asset, parent, false);
}

}  // namespace engine
