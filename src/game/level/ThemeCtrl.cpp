#include "game/level/ThemeCtrl.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/level/GameCtrl.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/Theme.h"

using engine::GameObject;

Theme* ThemeCtrl::LoadTheme(std::int32_t index) {
    GameObject* root = NodeRecordCtrl::I().themeRoot.Get();
    if (!root) {
        engine::Log::Error("LoadTheme: no themeRoot registered");
        return nullptr;
    }
    // At once, so the old theme and every sequence it hosts are gone before the new one exists.
    const std::string path = kThemePath + std::to_string(index);
    std::vector<GameObject*> old;
    std::vector<std::string> oldPrefabs;
    for (engine::Transform* child : root->transform()->children()) {
        old.push_back(child->gameObject());
        if (const auto& prefab = child->gameObject()->prefab(); prefab && prefab->path != path) {
            oldPrefabs.push_back(prefab->path);
        }
    }
    for (GameObject* g : old) engine::DestroyImmediate(g);
    // The loaded prefab of a theme no longer shown would keep its art in memory.
    for (const std::string& p : oldPrefabs) engine::Prefabs::Unload(p);

    GameObject* instance = engine::Instantiate(path);
    preloaded_.reset();  // the theme holds its own art now
    if (!instance) {
        engine::Log::Error("LoadTheme: no theme " + std::to_string(index));
        return nullptr;
    }
    Theme* theme = instance->GetComponent<Theme>();
    instance->transform()->SetParent(root->transform());
    instance->transform()->SetPosition({0, 0, 0});
    if (!theme) {
        engine::Log::Error("LoadTheme: " + instance->name() + " has no Theme");
        return nullptr;
    }
    theme->Init();
    GameCtrl::I().InitBarrierData();
    return theme;
}

void ThemeCtrl::PreloadTheme(std::int32_t index) { preloaded_ = engine::Prefabs::Warm(kThemePath + std::to_string(index)); }
