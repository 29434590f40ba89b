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
    std::vector<GameObject*> old;
    for (engine::Transform* child : root->transform()->children()) old.push_back(child->gameObject());
    for (GameObject* g : old) engine::DestroyImmediate(g);

    GameObject* instance = engine::Instantiate(kThemePath + std::to_string(index));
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
