#pragma once
// Prefabs are named builder functions registered under resource paths ("Prefab/Theme/theme_3").
// Loading one gives its dormant asset object (built once, never awake); Instantiate makes live
// copies. An object built from a prefab is copied by building the prefab again; any other object
// is deep-copied component by component (components must implement Clone).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

struct PrefabAsset {
    std::string path;
    std::function<void(GameObject& root)> build;
};

class Prefabs {
public:
    // The builder fills the root it is given (named after the last part of the path).
    static void Register(const std::string& path, std::function<void(GameObject& root)> build);
    static bool Has(const std::string& path);
    // The asset object of a registered prefab, or nullptr and a warning.
    static GameObject* Load(const std::string& path);
    // Forgets the loaded asset objects (they are destroyed with the engine); builders stay.
    static void ForgetLoaded();
    // Destroys the loaded asset object of one prefab, and with it what it holds (its art); the
    // builder stays and the next Load builds it again.
    static void Unload(const std::string& path);

    // What a prefab's instances will need, loaded ahead of them (its art starts decoding off the
    // main thread): the warmer returns a handle that keeps it loaded while held.
    using Warmer = std::function<std::shared_ptr<const void>()>;
    static void SetWarmer(const std::string& path, Warmer warm);
    // The registered warmer's handle; nullptr when the prefab has none.
    static std::shared_ptr<const void> Warm(const std::string& path);
};

// A live copy of original under parent (or a root of the scene being built / the active scene),
// named original's name + "(Clone)". With worldPositionStays the copy keeps original's world
// placement; otherwise original's local values are used under the new parent.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
// Instantiate of the prefab at path; nullptr if there is none.
GameObject* Instantiate(const std::string& prefabPath, Transform* parent = nullptr);

}  // namespace engine
