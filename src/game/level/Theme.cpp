/*
 * Connects a theme piece to the level in two steps. Awake publishes the anchors through
 * NodeRecordCtrl; Init, which ThemeCtrl calls once the instance is in place, swaps the cup layout
 * and hands the caps to GameCtrl and FruitItemCtrl. Init reads GameCtrl's task count, so that has
 * to be set beforehand.
 */
#include "game/level/Theme.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameCtrl.h"
#include "game/level/NodeRecordCtrl.h"

using engine::GameObject;

void Theme::Awake() {
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    nodes.fruitContainer = fruitContainer;
    nodes.fruitMask = fruitMask;
    nodes.curPointRoot = curPointRoot;
    nodes.barrierContainer = barrierContainer;
    nodes.borderRoot = borderRoot;
    nodes.theme = this;
    if (GameObject* mask = fruitMask.Get()) mask->transform()->SetLocalScale({18, 10, 1});
}

void Theme::Init() {
    if (GameObject* root = curPointRoot.Get()) {
        std::vector<GameObject*> old;
        // The children are gathered first, because destroying one at once would change the list
        // being walked.
        for (engine::Transform* child : root->transform()->children()) old.push_back(child->gameObject());
        for (GameObject* g : old) engine::DestroyImmediate(g);
        const int n = GameCtrl::I().GetTaskCount();
        // Two tasks take entry 1; a count of 0 or beyond the list gives nullptr and the error
        // below.
        GameObject* layout = n >= 1 && n <= static_cast<int>(cupPointList.size())
                                 ? cupPointList[static_cast<std::size_t>(n - 1)].Get()
                                 : nullptr;
        if (layout) {
            GameObject* placed = engine::Instantiate(layout, root->transform());
            placed->transform()->SetLocalPosition({0, 0, 0});
        } else {
            engine::Log::Error("Theme " + name() + " has no cup layout for " + std::to_string(n) + " tasks");
        }
    } else {
        engine::Log::Error("Theme " + name() + " has no curPointRoot");
    }
    // Reached after the errors above too, so the caps are set even without a layout.
    GameCtrl::I().maxItemNum = maxItemNum;
    FruitItemCtrl::I().fruitNumMax = initFruitNum;
}
